// "zelwinmerge --stat" run as a real process on language files of known counts.

#include "toolfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Prepended to every fixture file, so each starts with the signature line and the humanize keys
// and then an empty line. The row "the signature with more on its line" is refused, so the
// signature must match this line exactly.
const QStringList Header{QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"),
                         QStringLiteral("HumanizedCR=\\r"), QStringLiteral("HumanizedCRLF=\\r\\n"),
                         QStringLiteral("HumanizedLF=\\n"), QString()};

// Result of one run. ExitCode stays -1 when the process did not finish in time or did not exit
// normally, so comparing it with 0, 1 or 2 fails instead of passing on a stale value.
struct StatRun
{
    int ExitCode = -1;
    QStringList Lines; // standard output
    QString Errors;    // standard error
};

// Starts zelwinmerge with "--stat" ahead of Args, in WorkDir so that relative names resolve there.
// It waits at most 30 s; on a timeout it returns the default StatRun with no lines.
StatRun runStat(const QStringList &Args, const QString &WorkDir)
{
    QProcess p;
    p.setWorkingDirectory(WorkDir);
    p.start(ToolDir() + QStringLiteral("zelwinmerge"), QStringList{QStringLiteral("--stat")} + Args);
    StatRun run;
    if (!p.waitForFinished(30000))
        return run;
    // An exit code only means something after a normal exit, so a crash is mapped to -1.
    run.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Empty parts are dropped, so a trailing newline adds no empty line, and QCOMPARE can match
    // the list exactly.
    run.Lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.Errors = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Every file of the folder with a digest of its content, to see that nothing changed.
QMap<QString, QByteArray> snapshot(const QString &Dir)
{
    QMap<QString, QByteArray> files;
    // Hidden files are included and subfolders are not. A file that cannot be opened is left out
    // of the map instead of failing the snapshot.
    for (const QString &name : QDir(Dir).entryList(QDir::Files | QDir::Hidden)) {
        // Dir must end with '/', because the name is appended as it stands; dir() supplies that.
        QFile f(Dir + name);
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

} // namespace

// All tests share one temporary folder for the object's lifetime, so init rebuilds its files
// before each test.
class TestMergeStat : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void countsOfEachFile();
    void fullyTranslatedFilesExitZero();
    void unreadableFileIsReported();
    void headFileOfADottedProgramName();
    void fileThatIsNoLanguageFileIsAnError_data();
    void fileThatIsNoLanguageFileIsAnError();
    void usage_data();
    void usage();

private:
    QTemporaryDir m_dir;
    // The trailing '/' lets callers append file names directly.
    QString dir() const { return m_dir.path() + QLatin1Char('/'); }
};

void TestMergeStat::init()
{
    QVERIFY(m_dir.isValid());
    // Removes files that earlier tests left, such as my.v2.lng or other.lng. Folders are not
    // removed, so a test that makes one must delete it itself.
    for (const QString &name : QDir(dir()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dir() + name);
    // Head file of demo.ru.lng. Its untranslated texts "&Open file" and "Not found" give the
    // words=4 that countsOfEachFile expects.
    WriteLines(dir() + "demo.lng", Header + QStringList{
        "[TForm1]", "Caption{1}=Main window", "Label1.Caption=Name:", "Button1.Caption=&Open file",
        "[RESOURCESTRINGS]", "65535_Unit1_rsA=Not found"});
    // 5 entries: 2 translated (one without the colon), 2 untranslated (4 words), 1 deleted;
    // one translation differs from the backup.
    WriteLines(dir() + "demo.ru.lng", Header + QStringList{
        "[TForm1]", "Caption{1}=Главное окно", "Label1.Caption=Имя", "(!)Button1.Caption=&Open file",
        "(x)Button3.Caption=Старое", "[RESOURCESTRINGS]", "(!)65535_Unit1_rsA=Not found"});
    WriteLines(dir() + "demo.ru.lng.bak", Header + QStringList{"[TForm1]", "Caption=Окно"});
    // The space in the name checks that such a name passes as one argument and is printed as given
    // before the tab. All its entries are translated.
    WriteLines(dir() + "demo en.lng", Header + QStringList{
        "[TForm1]", "Caption{1}=Main", "Label1.Caption=Name:", "Button1.Caption=&Open"});
}

void TestMergeStat::countsOfEachFile()
{
    const auto before = snapshot(dir());
    const StatRun run = runStat({"demo.ru.lng", "demo en.lng"}, dir());
    // Exit code 1 because demo.ru.lng still has untranslated entries; fullyTranslatedFilesExitZero
    // shows that 0 needs none.
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Lines, QStringList({
        "demo.ru.lng\tentries=5 translated=2 untranslated=2 deleted=1 changed=1 words=4 checks=1",
        "demo en.lng\tentries=3 translated=3 untranslated=0 deleted=0 changed=0 words=0 checks=0"}));
    // "--stat" only reads: no file of the folder may be written or changed, backups included.
    QCOMPARE(snapshot(dir()), before);
}

void TestMergeStat::fullyTranslatedFilesExitZero()
{
    // "--" ends the options, and a name after it is still counted.
    const StatRun run = runStat({"--", "demo en.lng"}, dir());
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Lines.size(), 1);
    QVERIFY(run.Lines[0].startsWith("demo en.lng\tentries=3 "));
}

void TestMergeStat::unreadableFileIsReported()
{
    // A folder with a language file's name, so the file exists but cannot be read as one.
    QVERIFY(QDir(dir()).mkdir("folder.lng"));
    const StatRun run = runStat({"missing.lng", "demo en.lng", "folder.lng"}, dir());
    // Unreadable files give exit code 2, and the readable file is still listed on standard output.
    QCOMPARE(run.ExitCode, 2);
    QCOMPARE(run.Lines.size(), 1);
    QVERIFY(run.Lines[0].startsWith("demo en.lng\t"));
    QVERIFY2(run.Errors.contains("missing.lng") && run.Errors.contains("folder.lng"), qPrintable(run.Errors));
    // Removed here because init only deletes plain files.
    QDir(dir()).rmdir("folder.lng");
}

// The program "my.v2.bin" has the head file "my.v2.lng": the untranslated words are counted
// from it, not from "my.lng".
void TestMergeStat::headFileOfADottedProgramName()
{
    // "Open the file" is three words, so the expected words=3 can only come from my.v2.lng.
    WriteLines(dir() + "my.v2.lng", Header + QStringList{"[TForm1]", "Label1.Caption=Open the file"});
    WriteLines(dir() + "my.v2.ru.lng", Header + QStringList{"[TForm1]", "(!)Label1.Caption=Open the file"});
    const StatRun run = runStat({"my.v2.ru.lng"}, dir());
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Lines, QStringList{
        "my.v2.ru.lng\tentries=1 translated=0 untranslated=1 deleted=0 changed=0 words=3 checks=0"});
}

// A file whose first line is not the signature line is no language file: an error, found
// from the file's first bytes however large it is.
void TestMergeStat::fileThatIsNoLanguageFileIsAnError_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<qint64>("size");
    // Twelve bytes of no language file, and a file exactly as long as they are.
    QTest::newRow("random bytes") << QByteArray("\x8f\x03\xd1\x00\xfe\x7f" "ELF\x01\x02\x99", 12) << qint64(12);
    // A size of 0 keeps the file at the length of start, through the qMax at resize.
    QTest::newRow("a project file") << QByteArray("[Project]\r\nProgect=demo\r\nLoc=lang/\r\nCount=1\r\n") << qint64(0);
    QTest::newRow("the signature with more on its line") << QByteArray("; Zelwin Language File. \r\n[TForm1]\r\n") << qint64(0);
    // An empty start grown to 10^9 bytes. The run must finish within runStat's 30 s wait.
    QTest::newRow("1000 MB of zero bytes") << QByteArray() << qint64(1000) * 1000 * 1000;
}

void TestMergeStat::fileThatIsNoLanguageFileIsAnError()
{
    QFETCH(QByteArray, start);
    QFETCH(qint64, size);
    QFile file(dir() + "other.lng");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The start bytes are written first; the resize then only extends the file past them.
    QCOMPARE(file.write(start), start.size());
    // A sparse file: no disk is needed for its zero bytes.
    QVERIFY(file.resize(qMax(size, qint64(start.size()))));
    file.close();
    const StatRun run = runStat({"other.lng", "demo en.lng"}, dir());
    // The bad file gives exit code 2, and the good file is still reported.
    QCOMPARE(run.ExitCode, 2);
    QCOMPARE(run.Lines.size(), 1);
    QVERIFY(run.Lines[0].startsWith("demo en.lng\t"));
    QVERIFY2(run.Errors.contains("\"other.lng\" is not a Zelwin language file"), qPrintable(run.Errors));
}

void TestMergeStat::usage_data()
{
    QTest::addColumn<QStringList>("args");
    // No file at all is a usage error.
    QTest::newRow("no file") << QStringList();
    // A merge option does not go with "--stat" and gives the usage text, not a merge.
    QTest::newRow("with a merge option") << QStringList{"-!", "demo.ru.lng"};
}

void TestMergeStat::usage()
{
    QFETCH(QStringList, args);
    const auto before = snapshot(dir());
    const StatRun run = runStat(args, dir());
    QCOMPARE(run.ExitCode, 2);
    // On a usage error nothing goes to standard output, and the usage text that names "--stat"
    // goes to standard error.
    QVERIFY(run.Lines.isEmpty());
    QVERIFY(run.Errors.contains("--stat"));
    QCOMPARE(snapshot(dir()), before);
}

QTEST_GUILESS_MAIN(TestMergeStat)
#include "tst_mergestat.moc"
