// The file reading and writing every reader and writer of the program and the tools goes
// through: only regular files are read, and a failed write leaves the old file and nothing
// else behind, with the system's reason.

#include "platform/fileio.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A write while files may grow to at most Limit bytes: the way to make a write fail on any
// file system, without privileges.
bool writeLimited(const QString &Path, const QByteArray &Bytes, rlim_t Limit, QString *Reason)
{
    const TFileSizeLimit limit(Limit);
    return WriteFileAtomically(Path, Bytes, Reason);
}

mode_t fileMode(const QString &Path)
{
    struct stat st;
    return ::stat(QFile::encodeName(Path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Makes Path a symbolic link to Target owned by User; false when this process may not.
bool linkOwnedBy(const QString &Target, const QString &Path, uid_t User)
{
    return QFile::link(Target, Path) && ::lchown(QFile::encodeName(Path).constData(), User, User) == 0;
}

constexpr uid_t OtherUser = 65534;

} // namespace

class TestFileIo : public QObject
{
    Q_OBJECT

private slots:
    void readsRegularFiles();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();
    void refusesFilesBeyondTheLimit();
    void opensRegularFilesForStreaming();
    void writesNewFileWithDefaultPermissions();
    void keepsPermissionsOfReplacedFile();
    void writesThroughSymbolicLinks();
    void refusesReadOnlyFile();
    void refusesFolderAndFifoTargets();
    void failedWriteLeavesOldFileAndNoTemporary_data();
    void failedWriteLeavesOldFileAndNoTemporary();
    void fullDiskLeavesOldFile();
    void writesPieceByPiece_data();
    void writesPieceByPiece();
    void ownFileReplacesLinkInItsPlace();
    void followsLinksWhereTheSystemWould_data();
    void followsLinksWhereTheSystemWould();
    void newFileTakesPermissionsOfModel();
    void removesStaleTemporariesOnly();
    void appendsToRegularFilesOnly();
    void sameFileThroughLinks();
};

void TestFileIo::readsRegularFiles()
{
    QTemporaryDir dir;
    const QString path = WriteFileBytes(dir.filePath(QStringLiteral("a.txt")), "hello");
    QByteArray bytes;
    QString reason;
    QVERIFY(ReadRegularFile(path, 5, &bytes, &reason));
    QCOMPARE(bytes, QByteArray("hello"));
    const QString empty = WriteFileBytes(dir.filePath(QStringLiteral("empty.txt")), QByteArray());
    QVERIFY(ReadRegularFile(empty, 5, &bytes, &reason));
    QVERIFY(bytes.isEmpty());
}

void TestFileIo::refusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("It is not a regular file");
    QTest::newRow("endless device") << QStringLiteral("/dev/zero") << QStringLiteral("It is not a regular file");
    QTest::newRow("folder") << QStringLiteral("folder") << SystemErrorText(EISDIR);
    QTest::newRow("missing file") << QStringLiteral("missing") << SystemErrorText(ENOENT);
}

void TestFileIo::refusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = kind;
    if (kind == QLatin1String("fifo")) {
        path = dir.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        path = dir.path();
    } else if (kind == QLatin1String("missing")) {
        path = dir.filePath(QStringLiteral("missing"));
    }
    // A FIFO without a writer would block an ordinary open for ever: this returns at once.
    QByteArray bytes;
    QString got;
    QVERIFY(!ReadRegularFile(path, 1 << 20, &bytes, &got));
    QCOMPARE(got, reason);
}

void TestFileIo::refusesFilesBeyondTheLimit()
{
    QTemporaryDir dir;
    const QString path = WriteFileBytes(dir.filePath(QStringLiteral("a.txt")), "123456");
    QByteArray bytes;
    QString reason;
    QVERIFY(!ReadRegularFile(path, 5, &bytes, &reason));
    QCOMPARE(reason, FileTooLargeText(5));
    QFile file;
    QVERIFY(!OpenRegularFile(file, path, 5, &reason));
    QVERIFY(!file.isOpen());
    QVERIFY(ReadRegularFile(path, 6, &bytes, &reason));
    QCOMPARE(bytes, QByteArray("123456"));
}

void TestFileIo::opensRegularFilesForStreaming()
{
    QTemporaryDir dir;
    const QString path = WriteFileBytes(dir.filePath(QStringLiteral("a.txt")), "abc");
    QFile file;
    QString reason;
    QVERIFY(OpenRegularFile(file, path, 10, &reason));
    QCOMPARE(file.readAll(), QByteArray("abc"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile other;
    QVERIFY(!OpenRegularFile(other, fifo, 10, &reason));
    QCOMPARE(reason, QStringLiteral("It is not a regular file"));
}

void TestFileIo::writesNewFileWithDefaultPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.lng"));
    QString reason;
    QVERIFY2(WriteFileAtomically(path, "content", &reason), qPrintable(reason));
    QCOMPARE(ReadFileBytes(path), QByteArray("content"));
    QCOMPARE(fileMode(path), mode_t(0666 & ~currentUmask()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("new.lng")});
}

void TestFileIo::keepsPermissionsOfReplacedFile()
{
    QTemporaryDir dir;
    const QString path = WriteFileBytes(dir.filePath(QStringLiteral("a.ini")), "old");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QString reason;
    QVERIFY2(WriteFileAtomically(path, "new", &reason), qPrintable(reason));
    QCOMPARE(ReadFileBytes(path), QByteArray("new"));
    QCOMPARE(fileMode(path), mode_t(0640));
}

void TestFileIo::writesThroughSymbolicLinks()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("real")));
    const QString target = WriteFileBytes(dir.filePath(QStringLiteral("real/a.lng")), "old");
    const QString link = dir.filePath(QStringLiteral("link.lng"));
    // A relative link, followed from the folder it lies in.
    QVERIFY(QFile::link(QStringLiteral("real/a.lng"), link));
    QString reason;
    QVERIFY2(WriteFileAtomically(link, "new", &reason), qPrintable(reason));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadFileBytes(target), QByteArray("new"));

    // A link to a file that does not exist yet creates that file.
    const QString dangling = dir.filePath(QStringLiteral("dangling.lng"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("real/b.lng")), dangling));
    QVERIFY2(WriteFileAtomically(dangling, "fresh", &reason), qPrintable(reason));
    QVERIFY(QFileInfo(dangling).isSymLink());
    QCOMPARE(ReadFileBytes(dir.filePath(QStringLiteral("real/b.lng"))), QByteArray("fresh"));

    // A loop of links is the system's error.
    const QString loop = dir.filePath(QStringLiteral("loop"));
    QVERIFY(QFile::link(loop, loop));
    QVERIFY(!WriteFileAtomically(loop, "x", &reason));
    QCOMPARE(reason, SystemErrorText(ELOOP));
}

void TestFileIo::refusesReadOnlyFile()
{
    if (::geteuid() == 0)
        QSKIP("root may write into a read-only file");
    QTemporaryDir dir;
    const QString path = WriteFileBytes(dir.filePath(QStringLiteral("a.lng")), "old");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    QString reason;
    QVERIFY(!WriteFileAtomically(path, "new", &reason));
    QCOMPARE(reason, SystemErrorText(EACCES));
    QCOMPARE(ReadFileBytes(path), QByteArray("old"));
}

void TestFileIo::refusesFolderAndFifoTargets()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString reason;
    QVERIFY(!WriteFileAtomically(fifo, "x", &reason));
    QCOMPARE(reason, QStringLiteral("It is not a regular file"));
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    QVERIFY(!WriteFileAtomically(dir.path(), "x", &reason));
    QCOMPARE(reason, SystemErrorText(EISDIR));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{QStringLiteral("fifo")});
}

void TestFileIo::failedWriteLeavesOldFileAndNoTemporary_data()
{
    QTest::addColumn<int>("size");
    // Smaller than any write buffer: such a file used to be written only when it was closed.
    QTest::newRow("small file") << 600;
    QTest::newRow("large file") << 300000;
}

void TestFileIo::failedWriteLeavesOldFileAndNoTemporary()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = WriteFileBytes(dir.filePath(QStringLiteral("a.lng")), "old content");
    QString reason;
    QVERIFY(!writeLimited(path, QByteArray(size, 'x'), 512, &reason));
    QCOMPARE(reason, SystemErrorText(EFBIG));
    QCOMPARE(ReadFileBytes(path), QByteArray("old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.lng")});
    // Within the limit the same write succeeds.
    QVERIFY2(writeLimited(path, QByteArray(500, 'y'), 512, &reason), qPrintable(reason));
    QCOMPARE(ReadFileBytes(path), QByteArray(500, 'y'));
}

void TestFileIo::fullDiskLeavesOldFile()
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(mountPoint);
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=256k") != 0)
        QSKIP("no tmpfs can be mounted here (needs root)");
    const QString path = WriteFileBytes(mountPoint + QStringLiteral("/a.lng"), "old content");
    QFile filler(mountPoint + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    QString reason;
    const bool written = WriteFileAtomically(path, "new content", &reason);
    const QStringList left = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden);
    const QByteArray kept = ReadFileBytes(path);
    ::umount(QFile::encodeName(mountPoint).constData());
    QVERIFY(!written);
    QCOMPARE(reason, SystemErrorText(ENOSPC));
    QCOMPARE(kept, QByteArray("old content"));
    QCOMPARE(left, (QStringList{QStringLiteral("a.lng"), QStringLiteral("filler")}));
}

void TestFileIo::writesPieceByPiece_data()
{
    QTest::addColumn<int>("limit");  // the file size limit; 0: none
    QTest::addColumn<bool>("thrown"); // the producer throws after its pieces
    QTest::addColumn<QString>("reason"); // of a failed write; empty: the write succeeds or throws
    QTest::newRow("made whole") << 0 << false << QString();
    QTest::newRow("producer gives up") << 0 << true << QString();
    QTest::newRow("file cannot take a piece") << 1500 << false << SystemErrorText(EFBIG);
    // The failed write is the reason, not what the producer made of it.
    QTest::newRow("file cannot take a piece, producer throws") << 1500 << true << SystemErrorText(EFBIG);
}

// A file made piece by piece is the pieces in order; a producer that throws, or a file that
// cannot take a piece, leaves the old file and no temporary file, and the producer is told to
// stop at the first piece that was not taken.
void TestFileIo::writesPieceByPiece()
{
    QFETCH(int, limit);
    QFETCH(bool, thrown);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = WriteFileBytes(dir.filePath(QStringLiteral("a.lng")), "old content");
    int offered = 0;
    const ByteProducer produce = [&](const ByteSink &Write) {
        for (const char c : {'a', 'b', 'c'}) {
            ++offered;
            if (!Write(QByteArray(1000, c)))
                break;
        }
        if (thrown)
            throw std::runtime_error("given up");
    };
    QString why;
    bool written = false, threw = false;
    try {
        std::optional<TFileSizeLimit> limited;
        if (limit > 0)
            limited.emplace(rlim_t(limit));
        written = WriteFileAtomically(path, produce, &why);
    } catch (const std::runtime_error &) {
        threw = true;
    }
    const bool succeeds = !thrown && reason.isEmpty();
    QCOMPARE(written, succeeds);
    QCOMPARE(threw, thrown && reason.isEmpty());
    QCOMPARE(why, reason);
    QCOMPARE(offered, reason.isEmpty() ? 3 : 2);
    QCOMPARE(ReadFileBytes(path), succeeds ? QByteArray(1000, 'a') + QByteArray(1000, 'b') + QByteArray(1000, 'c')
                                           : QByteArray("old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.lng")});
}

// A backup, an export or a head file is the program's own: a link planted in its place is
// replaced, and the file it leads to is left alone.
void TestFileIo::ownFileReplacesLinkInItsPlace()
{
    QTemporaryDir dir;
    const QString outside = WriteFileBytes(dir.filePath(QStringLiteral("outside.txt")), "precious");
    const QString link = dir.filePath(QStringLiteral("a.lng.bak"));
    QVERIFY(QFile::link(outside, link));
    QString reason;
    QVERIFY2(WriteFileAtomically(link, "backup", &reason, WriteTarget::OwnFile), qPrintable(reason));
    QCOMPARE(ReadFileBytes(outside), QByteArray("precious"));
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(ReadFileBytes(link), QByteArray("backup"));
    // A dangling link is replaced too, and creates nothing where it leads.
    const QString dangling = dir.filePath(QStringLiteral("b.lng.bak"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("made.txt")), dangling));
    QVERIFY2(WriteFileAtomically(dangling, "backup", &reason, WriteTarget::OwnFile), qPrintable(reason));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("made.txt"))));
    QCOMPARE(ReadFileBytes(dangling), QByteArray("backup"));
}

// A link the user names is followed, except another user's link in a sticky folder that
// everyone may write to: the system's own rule, which following links by hand would bypass.
void TestFileIo::followsLinksWhereTheSystemWould_data()
{
    QTest::addColumn<mode_t>("folderMode");
    QTest::addColumn<bool>("folderIsOthers");
    QTest::addColumn<bool>("linkIsOthers");
    QTest::addColumn<bool>("followed");
    QTest::newRow("own link in a shared folder") << mode_t(01777) << false << false << true;
    QTest::newRow("another user's link in a shared folder") << mode_t(01777) << false << true << false;
    QTest::newRow("the folder owner's link in a shared folder") << mode_t(01777) << true << true << true;
    QTest::newRow("another user's link in a folder without the sticky bit") << mode_t(0777) << false << true << true;
    QTest::newRow("another user's link in a sticky folder others may not write to") << mode_t(01775) << false << true << true;
}

void TestFileIo::followsLinksWhereTheSystemWould()
{
    QFETCH(mode_t, folderMode);
    QFETCH(bool, folderIsOthers);
    QFETCH(bool, linkIsOthers);
    QFETCH(bool, followed);
    if ((folderIsOthers || linkIsOthers) && ::geteuid() != 0)
        QSKIP("giving a link or a folder to another user needs root");
    QTemporaryDir dir;
    const QString victim = WriteFileBytes(dir.filePath(QStringLiteral("mine/victim.txt")), "precious");
    const QString shared = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    const QByteArray sharedName = QFile::encodeName(shared);
    QCOMPARE(::chmod(sharedName.constData(), folderMode), 0);
    if (folderIsOthers)
        QCOMPARE(::chown(sharedName.constData(), OtherUser, OtherUser), 0);
    const QString link = shared + QStringLiteral("/out.po");
    QVERIFY(linkOwnedBy(victim, link, linkIsOthers ? OtherUser : ::geteuid()));

    QString reason;
    const bool written = WriteFileAtomically(link, "new", &reason);
    QCOMPARE(written, followed);
    QCOMPARE(ReadFileBytes(victim), followed ? QByteArray("new") : QByteArray("precious"));
    QVERIFY(QFileInfo(link).isSymLink());
    if (!followed)
        QCOMPARE(reason, ForeignLinkText());
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("out.po")});
}

// A backup is as private as the file it keeps.
void TestFileIo::newFileTakesPermissionsOfModel()
{
    QTemporaryDir dir;
    const QString original = WriteFileBytes(dir.filePath(QStringLiteral("a.lng")), "secret");
    QCOMPARE(::chmod(QFile::encodeName(original).constData(), 0600), 0);
    const QString backup = dir.filePath(QStringLiteral("a.lng.bak"));
    QString reason;
    QVERIFY2(WriteFileAtomically(backup, "secret", &reason, WriteTarget::OwnFile, original), qPrintable(reason));
    QCOMPARE(fileMode(backup), mode_t(0600));
    // An older backup made with other permissions takes the original's as well.
    QCOMPARE(::chmod(QFile::encodeName(backup).constData(), 0644), 0);
    QVERIFY2(WriteFileAtomically(backup, "secret", &reason, WriteTarget::OwnFile, original), qPrintable(reason));
    QCOMPARE(fileMode(backup), mode_t(0600));
}

// A write cut short (kill -9) leaves its temporary file; the next write of the same file
// removes it, but not the temporary of a write still going on, nor any other file.
void TestFileIo::removesStaleTemporariesOnly()
{
    QTemporaryDir dir;
    const QString path = WriteFileBytes(dir.filePath(QStringLiteral("a.lng")), "old");
    const QString stale = WriteFileBytes(dir.filePath(QStringLiteral(".a.lng.0123456789abcdef.tmp")), "cut short");
    const QString running = WriteFileBytes(dir.filePath(QStringLiteral(".a.lng.fedcba9876543210.tmp")), "being written");
    const QStringList others{QStringLiteral(".a.lng.bak"), QStringLiteral(".a.lng.0123.tmp"),
                             QStringLiteral(".b.lng.0123456789abcdef.tmp"), QStringLiteral("a.lng.0123456789abcdef.tmp")};
    for (const QString &name : others)
        WriteFileBytes(dir.filePath(name), "keep");
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

    QString reason;
    const bool written = WriteFileAtomically(path, "new", &reason);
    ::close(held);
    QVERIFY2(written, qPrintable(reason));
    QCOMPARE(ReadFileBytes(path), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(stale));
    QCOMPARE(ReadFileBytes(running), QByteArray("being written"));
    for (const QString &name : others)
        QCOMPARE(ReadFileBytes(dir.filePath(name)), QByteArray("keep"));
}

// The error log: appended to, created when missing; a FIFO is refused without waiting for a
// reader, and a link is not followed.
void TestFileIo::appendsToRegularFilesOnly()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    QString reason;
    QVERIFY2(AppendToOwnFile(log, "one\n", &reason), qPrintable(reason));
    QVERIFY2(AppendToOwnFile(log, "two\n", &reason), qPrintable(reason));
    QCOMPARE(ReadFileBytes(log), QByteArray("one\ntwo\n"));

    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!AppendToOwnFile(fifo, "x", &reason));
    // With a reader waiting, the FIFO could be opened: it is refused for what it is.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    QVERIFY(!AppendToOwnFile(fifo, "x", &reason));
    ::close(reader);
    QCOMPARE(reason, QStringLiteral("It is not a regular file"));

    const QString outside = WriteFileBytes(dir.filePath(QStringLiteral("outside.txt")), "precious");
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    QVERIFY(QFile::link(outside, link));
    QVERIFY(!AppendToOwnFile(link, "x", &reason));
    QCOMPARE(ReadFileBytes(outside), QByteArray("precious"));
}

void TestFileIo::sameFileThroughLinks()
{
    QTemporaryDir dir;
    const QString file = WriteFileBytes(dir.filePath(QStringLiteral("demo.lng")), "x");
    const QString other = WriteFileBytes(dir.filePath(QStringLiteral("demo.en.lng")), "x");
    QVERIFY(QFile::link(QStringLiteral("demo.lng"), dir.filePath(QStringLiteral("alias.lng"))));
    QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath(QStringLiteral("hard.lng"))).constData()), 0);
    QVERIFY(IsSameFile(file, dir.filePath(QStringLiteral("alias.lng"))));
    QVERIFY(IsSameFile(file, dir.filePath(QStringLiteral("hard.lng"))));
    QVERIFY(IsSameFile(file, dir.filePath(QStringLiteral("./demo.lng"))));
    QVERIFY(!IsSameFile(file, other));
    QVERIFY(!IsSameFile(file, dir.filePath(QStringLiteral("missing.lng"))));
}

QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
