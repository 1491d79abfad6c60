#include "platform/fileio.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many symbolic links a path may pass through, as the system counts them.
constexpr int MaxLinkHops = 40;

QString notRegularText(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return SystemErrorText(EISDIR);
    return QStringLiteral("It is not a regular file");
}

// A descriptor that is closed when it goes out of scope, unless it was taken.
class FileHandle
{
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int take()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now and reports the result: a failed close may be the first sign of a lost write.
    bool close()
    {
        const int fd = take();
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Opens a regular file without blocking on a FIFO or a device; -1 with *Reason otherwise.
int openRegular(const QString &Path, qint64 MaxSize, QString *Reason)
{
    const QByteArray name = QFile::encodeName(Path);
    FileHandle fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        *Reason = SystemErrorText(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        *Reason = SystemErrorText(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *Reason = notRegularText(st);
        return -1;
    }
    if (st.st_size > MaxSize) {
        *Reason = FileTooLargeText(MaxSize);
        return -1;
    }
    // A regular file never blocks; reading it the ordinary way keeps its errors ordinary.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        *Reason = SystemErrorText(errno);
        return -1;
    }
    return fd.take();
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// The path a write to Path lands on: symbolic links followed to the file they lead to, which
// need not exist yet. False with errno set when a link cannot be read or the chain is too long.
bool resolveLinks(QByteArray *path)
{
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(path->constData(), &st) != 0) {
            if (errno == ENOENT)
                return true;
            return false;
        }
        if (!S_ISLNK(st.st_mode))
            return true;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path->constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return false;
        if (n >= target.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        target.truncate(n);
        *path = target.startsWith('/') ? target : folderOf(*path) + '/' + target;
    }
    errno = ELOOP;
    return false;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(qMin<qsizetype>(left, SSIZE_MAX)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Creates a new file beside Target, named after it and hidden; the descriptor, *Name set.
int createTemporary(const QByteArray &target, mode_t mode, QByteArray *name)
{
    const QByteArray folder = folderOf(target);
    const qsizetype slash = target.lastIndexOf('/');
    // Cut so that the added prefix and suffix keep the name within the system's limit.
    const QByteArray base = (slash < 0 ? target : target.mid(slash + 1)).left(200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = folder + "/." + base + '.'
                + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool syncFolder(const QByteArray &folder)
{
    FileHandle fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return false;
    // Some file systems cannot sync a folder; the rename is then as durable as they make it.
    return ::fsync(fd.get()) == 0 || errno == EINVAL || errno == EROFS;
}

} // namespace

QString SystemErrorText(int Error)
{
    return QString::fromLocal8Bit(::strerror(Error));
}

QString FileTooLargeText(qint64 MaxSize)
{
    return QStringLiteral("It is larger than %1 bytes").arg(MaxSize);
}

bool OpenRegularFile(QFile &File, const QString &Path, qint64 MaxSize, QString *Reason)
{
    const int fd = openRegular(Path, MaxSize, Reason);
    if (fd < 0)
        return false;
    if (!File.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        *Reason = File.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool ReadRegularFile(const QString &Path, qint64 MaxSize, QByteArray *Bytes, QString *Reason)
{
    FileHandle fd(openRegular(Path, MaxSize, Reason));
    if (!fd.valid())
        return false;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        *Reason = SystemErrorText(errno);
        return false;
    }
    QByteArray bytes;
    // One byte past the limit tells a file that grew beyond it.
    bytes.resize(qMin<qint64>(qMax<qint64>(st.st_size, 0), MaxSize) + 1);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > MaxSize) {
                *Reason = FileTooLargeText(MaxSize);
                return false;
            }
            bytes.resize(qMin<qint64>(qint64(have) * 2 + 4096, MaxSize + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *Reason = SystemErrorText(errno);
            return false;
        }
        if (n == 0)
            break;
        have += n;
    }
    if (have > MaxSize) {
        *Reason = FileTooLargeText(MaxSize);
        return false;
    }
    bytes.truncate(have);
    *Bytes = bytes;
    return true;
}

bool WriteFileAtomically(const QString &Path, QByteArrayView Bytes, QString *Reason)
{
    auto fail = [Reason](int error) {
        *Reason = SystemErrorText(error);
        return false;
    };
    QByteArray target = QFile::encodeName(Path);
    if (target.isEmpty())
        return fail(ENOENT);
    if (!resolveLinks(&target))
        return fail(errno);

    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno);
    if (exists && !S_ISREG(existing.st_mode)) {
        *Reason = notRegularText(existing);
        return false;
    }
    // A rename would replace a read-only file; refuse, as writing into it would.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(errno);

    QByteArray temporary;
    FileHandle fd(createTemporary(target, exists ? 0600 : 0666, &temporary));
    if (!fd.valid())
        return fail(errno);
    auto abandon = [&](int error) {
        if (fd.valid())
            ::close(fd.take());
        ::unlink(temporary.constData());
        return fail(error);
    };
    if (exists) {
        // Only a privileged process can give the owner back, and the group only to a member
        // of it; either failing leaves the file the user's own, which is no reason to give up.
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
            const int owned = ::fchown(fd.get(), existing.st_uid, existing.st_gid);
            Q_UNUSED(owned)
        }
        if (::fchmod(fd.get(), existing.st_mode & 07777) != 0)
            return abandon(errno);
    }
    if (!writeAll(fd.get(), Bytes) || ::fsync(fd.get()) != 0)
        return abandon(errno);
    if (!fd.close())
        return abandon(errno);
    if (::rename(temporary.constData(), target.constData()) != 0)
        return abandon(errno);
    if (!syncFolder(folderOf(target)))
        return fail(errno);
    return true;
}
