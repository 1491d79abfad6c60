#pragma once

// The channel's sockets: a Unix socket in a folder that only this user can enter, and the
// connections over it, read and written without ever blocking the event loop. A peer of another
// user, a message that does not read, or a peer that stops reading ends the connection.

#include "langfile/LiveChannel.h"

#include <QObject>

#include <memory>

class QSocketNotifier;

// Whether the process at the other end of the connected socket Fd runs as this process's user.
bool PeerIsOwnUser(int Fd);

class TLiveConnection : public QObject
{
    Q_OBJECT

public:
    // Takes over the connected socket Fd.
    explicit TLiveConnection(int Fd, QObject *Parent = nullptr);
    ~TLiveConnection() override;
    TLiveConnection(const TLiveConnection &) = delete;
    TLiveConnection &operator=(const TLiveConnection &) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Queues Bytes (an encoded message) and writes what the socket takes now.
    void Send(const QByteArray &Bytes);
    void Close();

    // Connects to the socket at Path; null, with the reason, when there is none or when it is
    // not this user's.
    static std::unique_ptr<TLiveConnection> Connect(const QString &Path, QString *Reason, QObject *Parent = nullptr);

signals:
    void Received(const TLiveMessage &Message);
    // The peer went, or the connection was ended because of what it did; sent once.
    void Closed();

private:
    void readable();
    void flush();
    void fail();

    int m_fd;
    QSocketNotifier *m_read = nullptr;
    QSocketNotifier *m_write = nullptr;
    TLiveReader m_reader;
    QByteArray m_out;
};

class TLiveListener : public QObject
{
    Q_OBJECT

public:
    explicit TLiveListener(QObject *Parent = nullptr);
    ~TLiveListener() override;
    TLiveListener(const TLiveListener &) = delete;
    TLiveListener &operator=(const TLiveListener &) = delete;

    // Makes the folder (in the user's runtime folder, else in the temporary folder) and the
    // socket in it; false with the reason when it cannot.
    bool Listen(QString *Reason);
    QString Path() const { return m_path; }

signals:
    // A connection of this user's; the listener owns it until the receiver takes it with setParent.
    void Connected(TLiveConnection *Connection);

private:
    void accept();

    int m_fd = -1;
    QString m_folder;
    QString m_path;
    QSocketNotifier *m_notifier = nullptr;
};
