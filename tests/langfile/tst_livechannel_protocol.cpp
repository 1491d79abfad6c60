// The messages between the workbench and a program it started: what is written reads back,
// a stream cut anywhere reads the same, anything malformed is refused, and the entries sent are
// put in their place among a language file's lines. The sockets: only this user's peers, and a
// connection that cannot be read is ended.

#include "langfile/LiveChannel.h"
#include "langfile/LiveSocket.h"

#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray U32(quint32 Value)
{
    char bytes[4];
    qToBigEndian(Value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray Text(const QByteArray &Utf8)
{
    return U32(quint32(Utf8.size())) + Utf8;
}

QByteArray Framed(const QByteArray &Payload)
{
    return U32(quint32(Payload.size())) + Payload;
}

// All messages a reader makes of Bytes given in pieces of Piece bytes; Malformed, when it
// refused them, ends the list as a message of kind 0.
QList<TLiveMessage> ReadAll(const QByteArray &Bytes, qsizetype Piece, bool *Malformed)
{
    TLiveReader reader;
    QList<TLiveMessage> messages;
    *Malformed = false;
    for (qsizetype at = 0; at < Bytes.size(); at += Piece) {
        reader.Append(Bytes.mid(at, Piece));
        TLiveMessage message;
        for (;;) {
            const TLiveReader::TResult result = reader.Next(&message);
            if (result == TLiveReader::TResult::NeedMore)
                break;
            if (result == TLiveReader::TResult::Malformed) {
                *Malformed = true;
                return messages;
            }
            messages.append(message);
        }
    }
    return messages;
}

const QList<TLiveEntry> Entries{{QStringLiteral("TMainForm"), QStringLiteral("windowTitle{1}"), QStringLiteral("Демо"), false},
                                {QStringLiteral("tr MainWindow"), QStringLiteral("0123456789abcdef#1"), QString(), false},
                                {QStringLiteral("RESOURCESTRINGS"), QStringLiteral("65535_Main_rsOld"), QStringLiteral("x=y"), true}};

} // namespace

class TestLiveChannelProtocol : public QObject
{
    Q_OBJECT

private slots:
    // Every kind reads back as written, whole or cut into pieces of any size.
    void messagesReadBack_data()
    {
        QTest::addColumn<int>("piece");
        for (int piece : {1, 3, 7, 64, 1 << 20})
            QTest::newRow(qPrintable(QString::number(piece))) << piece;
    }

    void messagesReadBack()
    {
        QFETCH(int, piece);
        const TLivePick pick{QStringLiteral("Say &hello"),
                             {{QStringLiteral("TMainForm"), QStringLiteral("btnHello.text")},
                              {QStringLiteral("tr MainWindow"), QStringLiteral("0123456789abcdef")}}};
        QByteArray stream = EncodeLiveShow(QStringLiteral("/home/u/demo.en.lng"), Entries).join();
        stream += EncodeLiveRaise() + EncodeLivePick(pick) + EncodeLiveShow(QString(), {}).join();
        bool malformed = true;
        const QList<TLiveMessage> read = ReadAll(stream, piece, &malformed);
        QVERIFY(!malformed);
        QCOMPARE(read.size(), 4);
        QCOMPARE(read[0].Kind, TLiveKind::Show);
        QCOMPARE(read[0].File, QStringLiteral("/home/u/demo.en.lng"));
        QCOMPARE(read[0].Entries, Entries);
        QCOMPARE(read[1].Kind, TLiveKind::Raise);
        QCOMPARE(read[2].Kind, TLiveKind::Pick);
        QCOMPARE(read[2].Pick, pick);
        QCOMPARE(read[3].Kind, TLiveKind::Show);
        QVERIFY(read[3].Entries.isEmpty());
    }

    // Entries past the size of one message go in several, none lost, none split; one too long
    // for any message is left out.
    void longListsAreSplit()
    {
        const QString value(200000, QLatin1Char('a'));
        QList<TLiveEntry> entries;
        for (int i = 0; i < 20; ++i)
            entries.append({QStringLiteral("TForm"), QStringLiteral("e%1.text").arg(i), value, false});
        entries.append({QStringLiteral("TForm"), QStringLiteral("huge.text"), QString(MaxLiveMessageSize, QLatin1Char('b')), false});
        const QList<QByteArray> messages = EncodeLiveShow(QStringLiteral("f.lng"), entries);
        QVERIFY(messages.size() > 1);
        QList<TLiveEntry> read;
        for (const QByteArray &m : messages) {
            QVERIFY(m.size() - 4 <= MaxLiveMessageSize);
            bool malformed = true;
            const QList<TLiveMessage> got = ReadAll(m, m.size(), &malformed);
            QVERIFY(!malformed);
            QCOMPARE(got.size(), 1);
            read += got[0].Entries;
        }
        QCOMPARE(read, entries.mid(0, 20));
    }

    // Whatever breaks the rules makes the stream unreadable from there on.
    void malformedIsRefused_data()
    {
        const QByteArray head("\x01\x01", 2); // version 1, Show
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("length past the limit") << U32(quint32(MaxLiveMessageSize) + 1) + QByteArray(8, 'x');
        QTest::newRow("length too small") << U32(1) + QByteArray("\x01", 1);
        QTest::newRow("unknown version") << Framed(QByteArray("\x02\x02", 2));
        QTest::newRow("unknown kind") << Framed(QByteArray("\x01\x09", 2));
        QTest::newRow("text past the message") << Framed(head + U32(100) + "abc");
        QTest::newRow("count past the message") << Framed(head + Text("f") + U32(0xffffffff));
        QTest::newRow("bytes left over") << Framed(QByteArray("\x01\x02", 2) + "x");
        QTest::newRow("not UTF-8") << Framed(head + Text("\xff\xfe") + U32(0));
        QTest::newRow("unknown flag") << Framed(head + Text("f") + U32(1) + Text("S") + Text("N") + Text("V") + "\x02");
        QTest::newRow("pick cut short") << Framed(QByteArray("\x01\x03", 2) + Text("t") + U32(1) + Text("S"));
    }

    void malformedIsRefused()
    {
        QFETCH(QByteArray, bytes);
        bool malformed = false;
        // A good message after the bad one is not read either.
        const QList<TLiveMessage> read = ReadAll(bytes + EncodeLiveRaise(), 1 << 20, &malformed);
        QVERIFY(malformed);
        QVERIFY(read.isEmpty());
    }

    // Entries replace their lines whatever marker these carry, come at the end of their section
    // when it lacks them, and a missing section is added; the last of two entries of one name counts.
    void entriesTakeTheirPlace()
    {
        const QStringList lines{QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"),
                                QStringLiteral("[TMainForm]"), QStringLiteral("windowTitle{1}=Demo"),
                                QStringLiteral("(!)btnHello.text=Привет"), QStringLiteral("; a comment"),
                                QStringLiteral("(?)lblOld.text=Q"), QStringLiteral("[RESOURCESTRINGS]"),
                                QStringLiteral("65535_Main_rsHello=Hello")};
        const QList<TLiveEntry> entries{
            {QStringLiteral("TMainForm"), QStringLiteral("btnHello.text"), QStringLiteral("first"), false},
            {QStringLiteral("TMainForm"), QStringLiteral("btnHello.text"), QStringLiteral("Hello"), false},
            {QStringLiteral("TMainForm"), QStringLiteral("lblNew.text"), QStringLiteral("New"), false},
            {QStringLiteral("TMainForm"), QStringLiteral("lblOld.text"), QStringLiteral("R"), false},
            {QStringLiteral("TOther"), QStringLiteral("windowTitle"), QStringLiteral("Other"), false},
            {QStringLiteral("RESOURCESTRINGS"), QStringLiteral("65535_Main_rsHello"), QStringLiteral("Hi"), true}};
        const QStringList expected{QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"),
                                   QStringLiteral("[TMainForm]"), QStringLiteral("windowTitle{1}=Demo"),
                                   QStringLiteral("btnHello.text=Hello"), QStringLiteral("; a comment"),
                                   QStringLiteral("lblOld.text=R"), QStringLiteral("lblNew.text=New"),
                                   QStringLiteral("[RESOURCESTRINGS]"),
                                   QStringLiteral("(x)65535_Main_rsHello=Hi"), QStringLiteral("[TOther]"),
                                   QStringLiteral("windowTitle=Other")};
        QCOMPARE(LinesWithLiveEntries(lines, entries), expected);
        QCOMPARE(LinesWithLiveEntries(lines, {}), lines);
    }

    // A connection whose peer sends what does not read is ended; one that reads is kept.
    void connectionEndsOnMalformedInput()
    {
        int fds[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0);
        QVERIFY(PeerIsOwnUser(fds[0]));
        TLiveConnection connection(fds[0]);
        QSignalSpy received(&connection, &TLiveConnection::Received);
        QSignalSpy closed(&connection, &TLiveConnection::Closed);
        const QByteArray good = EncodeLiveRaise();
        QCOMPARE(::write(fds[1], good.constData(), size_t(good.size())), ssize_t(good.size()));
        QTRY_COMPARE(received.size(), 1);
        QVERIFY(connection.IsOpen());
        const QByteArray bad = U32(quint32(MaxLiveMessageSize) + 1);
        QCOMPARE(::write(fds[1], bad.constData(), size_t(bad.size())), ssize_t(bad.size()));
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(!connection.IsOpen());
        ::close(fds[1]);
    }

    // The listener's socket lies in a folder only this user can enter, and connections to it
    // come through; it is gone with the listener.
    void listenerIsPrivate()
    {
        QString path;
        {
            TLiveListener listener;
            QString reason;
            QVERIFY2(listener.Listen(&reason), qPrintable(reason));
            path = listener.Path();
            const QFileInfo folder(QFileInfo(path).absolutePath());
            QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                             | QFile::WriteOther | QFile::ExeOther),
                     QFileDevice::Permissions());
            QSignalSpy connected(&listener, &TLiveListener::Connected);
            std::unique_ptr<TLiveConnection> client = TLiveConnection::Connect(path, &reason);
            QVERIFY2(client, qPrintable(reason));
            QTRY_COMPARE(connected.size(), 1);
        }
        QVERIFY(!QFileInfo::exists(path));
        QString reason;
        QVERIFY(!TLiveConnection::Connect(path, &reason));
        QVERIFY(!reason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLiveChannelProtocol)
#include "tst_livechannel_protocol.moc"
