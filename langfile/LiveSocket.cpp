/*
 * Unix-domain stream sockets for the live channel, driven by QSocketNotifier. Listen makes a
 * private folder with mkdtemp, binds a socket named channel inside it, and accept emits Connected
 * for each peer running as the same user. Connect is the client side. A connection queues outgoing
 * bytes and writes them in flush, using the write notifier while the socket is full. readable
 * passes the bytes it receives to a TLiveReader and emits Received for each whole message. Every
 * failure goes through fail, which closes once and emits Closed.
 */
#include "langfile/LiveSocket.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Read at most this much before the event loop runs again: a peer that floods the channel
// slows it, but never holds the program.
constexpr qsizetype ReadPerEvent = 4 * MaxLiveMessageSize;
// A peer that lets this much wait unread is dropped rather than kept in memory.
constexpr qsizetype MaxUnsent = 16 * MaxLiveMessageSize;

// Fails for an empty path, or for one that leaves no room in sun_path for the terminating zero;
// the memset keeps that zero in place.
bool Address(const QString &Path, sockaddr_un *Address)
{
    const QByteArray path = QFile::encodeName(Path);
    std::memset(Address, 0, sizeof *Address);
    Address->sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof Address->sun_path)
        return false;
    std::memcpy(Address->sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// Reads errno, so callers call this before close or any other call that could change it.
QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The folder where the listener's folder is made: the user's runtime folder when it is the
// user's own and closed to others, else the temporary folder.
QString ParentFolder()
{
    // The runtime folder is used only when it is a directory owned by this user with no group or
    // other permission bits.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime.isEmpty() && ::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 077) == 0)
        return QFile::decodeName(runtime);
    return QDir::tempPath();
}

} // namespace

// Any getsockopt failure or short answer counts as a peer of another user.
bool PeerIsOwnUser(int Fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials
        && credentials.uid == ::getuid();
}

TLiveConnection::TLiveConnection(int Fd, QObject *Parent)
    : QObject(Parent), m_fd(Fd)
{
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
    // The write notifier starts disabled because nothing is queued yet; flush turns it on only
    // while a send would block.
    m_read = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    m_write = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Write, this);
    m_write->setEnabled(false);
    connect(m_read, &QSocketNotifier::activated, this, &TLiveConnection::readable);
    connect(m_write, &QSocketNotifier::activated, this, &TLiveConnection::flush);
}

TLiveConnection::~TLiveConnection()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<TLiveConnection> TLiveConnection::Connect(const QString &Path, QString *Reason, QObject *Parent)
{
    sockaddr_un address;
    if (!Address(Path, &address)) {
        *Reason = QStringLiteral("not a socket path: ") + Path;
        return nullptr;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *Reason = ErrnoText();
        return nullptr;
    }
    // A listening Unix socket accepts at once or refuses at once: the connect does not wait.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        *Reason = ErrnoText();
        ::close(fd);
        return nullptr;
    }
    // The descriptor is closed in every failure branch, so nothing leaks before the object takes
    // ownership.
    if (!PeerIsOwnUser(fd)) {
        *Reason = QStringLiteral("the socket belongs to another user");
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TLiveConnection>(fd, Parent);
}

// Bytes sent after Close are dropped. The cap is checked after appending, so a peer that stops
// reading is dropped once more than 16 MiB waits for it.
void TLiveConnection::Send(const QByteArray &Bytes)
{
    if (m_fd < 0)
        return;
    m_out.append(Bytes);
    if (m_out.size() > MaxUnsent) {
        fail();
        return;
    }
    flush();
}

void TLiveConnection::flush()
{
    while (m_fd >= 0 && !m_out.isEmpty()) {
        // MSG_NOSIGNAL makes a vanished peer return an error instead of raising SIGPIPE, and that
        // error reaches fail.
        const ssize_t n = ::send(m_fd, m_out.constData(), std::size_t(m_out.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // A partial send leaves the rest in m_out and loops again.
            m_out.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_write->setEnabled(true);
            return;
        }
        // A return of 0 or any other error ends the connection.
        fail();
        return;
    }
    // m_write is null once Close has run.
    if (m_write)
        m_write->setEnabled(false);
}

void TLiveConnection::readable()
{
    char buffer[65536];
    qsizetype read = 0;
    // At most ReadPerEvent bytes are taken per activation, in chunks of 64 KiB; data still waiting
    // is read on a later activation of the read notifier.
    while (m_fd >= 0 && read < ReadPerEvent) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            read += n;
            // Every whole message is drained after each chunk, so the reader holds only a partial
            // message when the next chunk arrives.
            m_reader.Append(QByteArray(buffer, n));
            TLiveMessage message;
            for (;;) {
                const TLiveReader::TResult result = m_reader.Next(&message);
                if (result == TLiveReader::TResult::NeedMore)
                    break;
                if (result == TLiveReader::TResult::Malformed) {
                    fail();
                    return;
                }
                emit Received(message);
                // A receiver may have closed the connection.
                if (m_fd < 0)
                    return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        fail(); // the peer went (0) or the socket failed
        return;
    }
}

void TLiveConnection::Close()
{
    if (m_fd < 0)
        return;
    // The notifiers are deleted before the descriptor is closed. Close emits no Closed; only fail
    // does.
    delete m_read;
    delete m_write;
    m_read = m_write = nullptr;
    ::close(m_fd);
    m_fd = -1;
    // Bytes still queued are dropped.
    m_out.clear();
}

void TLiveConnection::fail()
{
    // The m_fd check makes Closed go out once, however many failures follow.
    if (m_fd < 0)
        return;
    Close();
    emit Closed();
}

TLiveListener::TLiveListener(QObject *Parent)
    : QObject(Parent)
{
}

TLiveListener::~TLiveListener()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_path).constData());
    }
    if (!m_folder.isEmpty())
        ::rmdir(QFile::encodeName(m_folder).constData());
}

bool TLiveListener::Listen(QString *Reason)
{
    // mkdtemp replaces the trailing XXXXXX in place, which is why the path is a mutable
    // QByteArray.
    QByteArray folder = QFile::encodeName(ParentFolder()) + "/zelwin-live-XXXXXX";
    // mkdtemp makes the folder with mode 0700: nobody else can reach the socket inside.
    if (!::mkdtemp(folder.data())) {
        *Reason = ErrnoText();
        return false;
    }
    // Recorded at once so that the destructor removes the folder even when a later step fails.
    m_folder = QFile::decodeName(folder);
    const QString path = m_folder + QStringLiteral("/channel");
    sockaddr_un address;
    if (!Address(path, &address)) {
        *Reason = QStringLiteral("the socket path is too long: ") + path;
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The backlog of 4 is how many unaccepted connections the kernel queues.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        *Reason = ErrnoText();
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TLiveListener::accept);
    return true;
}

void TLiveListener::accept()
{
    for (;;) {
        // The loop runs until accept4 fails, typically with EAGAIN on the non-blocking socket, so
        // one activation takes every pending connection.
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!PeerIsOwnUser(fd)) {
            ::close(fd);
            continue;
        }
        // The connection is parented to the listener, so it is freed with the listener unless the
        // receiver reparents it.
        emit Connected(new TLiveConnection(fd, this));
    }
}
