#include "platform/fileio.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// True when the link at path (st is its own status) lies in a sticky folder that everyone may
// write to and is neither this user's nor the folder owner's: a link the system's own rule
// refuses to follow there.
bool isForeignSharedLink(const QByteArray &link, const struct stat &st)
{
    struct stat folder;
    if (::stat(folderOf(link).constData(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid;
}

// The path a write to Path lands on: symbolic links followed to the file they lead to, which
// need not exist yet. The links are followed by hand, so the system's rule for shared sticky
// folders is applied here as well. False with *Reason when a link cannot be read, is refused
// or the chain is too long.
bool resolveLinks(QByteArray *path, QString *Reason)
{
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(path->constData(), &st) != 0) {
            if (errno == ENOENT)
                return true;
            *Reason = SystemErrorText(errno);
            return false;
        }
        if (!S_ISLNK(st.st_mode))
            return true;
        if (isForeignSharedLink(*path, st)) {
            *Reason = ForeignLinkText();
            return false;
        }
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path->constData(), target.data(), size_t(target.size()));
        if (n < 0 || n >= target.size()) {
            *Reason = SystemErrorText(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        target.truncate(n);
        *path = target.startsWith('/') ? target : folderOf(*path) + '/' + target;
    }
    *Reason = SystemErrorText(ELOOP);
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

// A temporary file of a write is named after its target: ".<name>.<16 hex digits>.tmp". Its
// writer holds an exclusive lock on it until it has been renamed, so a temporary that can be
// locked was left by a write that was cut short.
constexpr int TemporaryDigits = 16;
const QByteArray TemporarySuffix = QByteArrayLiteral(".tmp");

QByteArray temporaryPrefix(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    // Cut so that the added prefix and suffix keep the name within the system's limit.
    return '.' + (slash < 0 ? target : target.mid(slash + 1)).left(200) + '.';
}

bool isTemporaryName(const QByteArray &name, const QByteArray &prefix)
{
    if (name.size() != prefix.size() + TemporaryDigits + TemporarySuffix.size() || !name.startsWith(prefix)
        || !name.endsWith(TemporarySuffix))
        return false;
    const QByteArrayView digits = QByteArrayView(name).sliced(prefix.size(), TemporaryDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes this user's temporaries of target that no writer holds any more.
void removeStaleTemporaries(const QByteArray &target)
{
    const QByteArray folder = folderOf(target);
    const QByteArray prefix = temporaryPrefix(target);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const struct dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isTemporaryName(name, prefix))
            continue;
        const QByteArray path = folder + '/' + name;
        FileHandle fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat held, named;
        // Still in place under its name once locked: its writer is gone, and no other can
        // take it while the lock is held.
        if (fd.valid() && ::fstat(fd.get(), &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid()
            && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0
            && sameEntry(held, named))
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

// Creates and locks a new temporary file beside target; the descriptor, *Name set.
int createTemporary(const QByteArray &target, mode_t mode, QByteArray *name)
{
    const QByteArray stem = folderOf(target) + '/' + temporaryPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = stem + QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(TemporaryDigits, '0')
                + TemporarySuffix;
        FileHandle fd(::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode));
        if (!fd.valid()) {
            if (errno != EEXIST)
                return -1;
            continue;
        }
        // Between its creation and the lock, a stale-temporary sweep of another write may
        // have taken the file for an abandoned one: then it is gone, and another name is tried.
        struct stat held, named;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd.get(), &held) == 0
            && ::lstat(name->constData(), &named) == 0 && sameEntry(held, named))
            return fd.take();
    }
    errno = EEXIST;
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

QString ForeignLinkText()
{
    return QStringLiteral("It is another user's symbolic link in a shared folder; such a link is neither "
                          "followed nor replaced");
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

bool WriteFileAtomically(const QString &Path, QByteArrayView Bytes, QString *Reason, WriteTarget Target,
                         const QString &PermissionsOf)
{
    return WriteFileAtomically(Path, [Bytes](const ByteSink &Write) { Write(Bytes); }, Reason, Target, PermissionsOf);
}

bool WriteFileAtomically(const QString &Path, const ByteProducer &Produce, QString *Reason, WriteTarget Target,
                         const QString &PermissionsOf)
{
    auto fail = [Reason](int error) {
        *Reason = SystemErrorText(error);
        return false;
    };
    QByteArray target = QFile::encodeName(Path);
    if (target.isEmpty())
        return fail(ENOENT);
    if (Target == WriteTarget::UsersFile && !resolveLinks(&target, Reason))
        return false;

    // Links are resolved by now where they are followed; what is left at the path is
    // replaced, a link included.
    struct stat existing;
    const bool exists = ::lstat(target.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno);
    const bool replacesFile = exists && !S_ISLNK(existing.st_mode);
    if (replacesFile && !S_ISREG(existing.st_mode)) {
        *Reason = notRegularText(existing);
        return false;
    }
    // A rename would replace a read-only file; refuse, as writing into it would.
    if (replacesFile && ::access(target.constData(), W_OK) != 0)
        return fail(errno);
    // The permissions the file gets: the model's when there is one, else the replaced file's.
    struct stat model = existing;
    bool modelled = replacesFile;
    struct stat given;
    if (!PermissionsOf.isEmpty() && ::stat(QFile::encodeName(PermissionsOf).constData(), &given) == 0) {
        model = given;
        modelled = true;
    }

    removeStaleTemporaries(target);
    QByteArray temporary;
    FileHandle fd(createTemporary(target, modelled ? 0600 : 0666, &temporary));
    if (!fd.valid())
        return fail(errno);
    auto abandon = [&](int error) {
        ::unlink(temporary.constData());
        return fail(error);
    };
    if (modelled) {
        // Only a privileged process can give the owner back, and the group only to a member
        // of it; either failing leaves the file the user's own, which is no reason to give up.
        if (model.st_uid != ::geteuid() || model.st_gid != ::getegid()) {
            const int owned = ::fchown(fd.get(), model.st_uid, model.st_gid);
            Q_UNUSED(owned)
        }
        if (::fchmod(fd.get(), model.st_mode & 07777) != 0)
            return abandon(errno);
    }
    int writeError = 0;
    const ByteSink write = [&](QByteArrayView Piece) {
        if (writeError == 0 && !writeAll(fd.get(), Piece))
            writeError = errno;
        return writeError == 0;
    };
    try {
        Produce(write);
    } catch (...) {
        // A failed write is the reason, whatever the producer made of it.
        if (writeError != 0)
            return abandon(writeError);
        ::unlink(temporary.constData());
        throw;
    }
    if (writeError != 0)
        return abandon(writeError);
    if (::fsync(fd.get()) != 0)
        return abandon(errno);
    // The file stays open, and locked, until it has its name: a sweep of stale temporaries
    // must not take it for one.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        // The system keeps another user's link in a shared sticky folder from being replaced.
        const bool foreignLink = exists && S_ISLNK(existing.st_mode) && isForeignSharedLink(target, existing);
        abandon(errno);
        if (foreignLink)
            *Reason = ForeignLinkText();
        return false;
    }
    if (!fd.close() || !syncFolder(folderOf(target)))
        return fail(errno);
    return true;
}

bool AppendToOwnFile(const QString &Path, QByteArrayView Bytes, QString *Reason)
{
    const QByteArray name = QFile::encodeName(Path);
    FileHandle fd(::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
        *Reason = SystemErrorText(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *Reason = notRegularText(st);
        return false;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0 || !writeAll(fd.get(), Bytes)
        || ::fsync(fd.get()) != 0 || !fd.close()) {
        *Reason = SystemErrorText(errno);
        return false;
    }
    return true;
}

bool ReadFileIfPresent(const QString &Path, qint64 MaxSize, QByteArray *Bytes, QString *Error)
{
    Bytes->clear();
    if (FileIsMissing(Path))
        return true;
    QString reason;
    if (ReadRegularFile(Path, MaxSize, Bytes, &reason))
        return true;
    *Error = QStringLiteral("\"%1\": %2").arg(Path, reason);
    return false;
}

bool FileIsMissing(const QString &Path)
{
    struct stat st;
    return ::stat(QFile::encodeName(Path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool IsSameFile(const QString &A, const QString &B)
{
    struct stat a, b;
    return ::stat(QFile::encodeName(A).constData(), &a) == 0 && ::stat(QFile::encodeName(B).constData(), &b) == 0
        && sameEntry(a, b);
}

namespace {

thread_local TReadWatcher *t_readWatcher = nullptr;

} // namespace

TReadWatcher::TReadWatcher()
    : m_outer(t_readWatcher)
{
    t_readWatcher = this;
}

TReadWatcher::~TReadWatcher()
{
    t_readWatcher = m_outer;
}

void ReportBytesRead(qint64 Bytes)
{
    if (t_readWatcher)
        t_readWatcher->Read(Bytes);
}
