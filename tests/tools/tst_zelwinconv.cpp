// zelwinconv run as a real process on real files: export and import round trips for the demo's
// language files, a generated set of 100 000 entries and randomly generated files; what an
// import writes and reports; refused input that leaves every file as it was. Every exported PO
// goes through msgfmt --check, every PO and XLIFF through Qt's lconvert.

#include "generatedlang.h"
#include "toolfixture.h"

#include "langfile/LangDocument.h"
#include "langfile/LangFile.h"
#include "langfile/TrTexts.h"
#include "tools/common/trtable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

ToolRun conv(const QStringList &args, const QString &dir)
{
    return RunTool(ToolDir() + QStringLiteral("/zelwinconv"), args, dir);
}

// A PO file of 60 000 entries exported into Dir beside its language and head file, which
// the importer reads in several parts; empty when the export failed.
QByteArray ExportedLargePo(const QString &dir)
{
    const TGeneratedLangFiles files = GenerateLangFiles(600, 100);
    WriteLangFile(dir + QStringLiteral("bench.ru.lng"), files.Language);
    WriteLangFile(dir + QStringLiteral("bench.lng"), files.Head);
    if (conv({QStringLiteral("export"), QStringLiteral("bench.ru.lng"), QStringLiteral("bench.lng"), QStringLiteral("in.po")}, dir).ExitCode != 0)
        return QByteArray();
    return ReadFileBytes(dir + QStringLiteral("in.po"));
}

ToolRun runProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun run;
    if (!p.waitForFinished(120000))
        return run;
    run.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.Output = QString::fromUtf8(p.readAll());
    return run;
}

// The peers read what was written: msgfmt --check accepts a PO, and lconvert turns a PO or an
// XLIFF into a Qt translation with one message per entry.
void checkPeersRead(const QString &path, int entries)
{
    if (path.endsWith(QLatin1String(".po"))) {
        const ToolRun msgfmt = runProgram(QStringLiteral(ZELWIN_MSGFMT), {QStringLiteral("--check"), QStringLiteral("-o"),
                                                                          QStringLiteral("/dev/null"), path});
        QVERIFY2(msgfmt.ExitCode == 0, qPrintable(msgfmt.Output));
    }
    const QString ts = path + QStringLiteral(".ts");
    const ToolRun lconvert = runProgram(QStringLiteral(ZELWIN_LCONVERT), {QStringLiteral("-i"), path, QStringLiteral("-o"), ts});
    QVERIFY2(lconvert.ExitCode == 0, qPrintable(lconvert.Output));
    QCOMPARE(QString::fromUtf8(ReadFileBytes(ts)).count(QStringLiteral("<message")), entries);
    QFile::remove(ts);
}

int reportedEntries(const QString &output)
{
    const auto m = QRegularExpression(QStringLiteral("Entries: (\\d+)")).match(output);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Export, check, import the unchanged file: the language file stays byte for byte, and so does
// every other file of the folder.
void roundTrip(const QString &dir, const QString &language, const QString &head, const QString &exchange, bool checkPeers)
{
    const ToolRun out = conv({QStringLiteral("export"), language, head, exchange}, dir);
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Output));
    if (checkPeers) {
        checkPeersRead(dir + exchange, reportedEntries(out.Output));
        if (QTest::currentTestFailed())
            return;
    }
    const QHash<QString, QByteArray> before = FolderSnapshot(dir);
    const ToolRun in = conv({QStringLiteral("import"), exchange, language}, dir);
    QVERIFY2(in.ExitCode == 0, qPrintable(in.Output));
    QVERIFY2(in.Output.contains(QStringLiteral("Changed: 0; unchanged: %1; not imported: 0").arg(reportedEntries(out.Output))),
             qPrintable(in.Output));
    QVERIFY(FolderSnapshot(dir) == before);
    QFile::remove(dir + exchange);
}

const QStringList FixtureLanguage{
    "; Zelwin Language File.", "ZelwinFile=language", "Humanize=1", "HumanizedCR=\\r", "HumanizedCRLF=\\r\\n",
    "HumanizedLF=\\n", "[TMain]", "lblA.text=Alpha", "(!)lblB.text{2}=Бета", "lblC.text=Gamma", "; a comment",
    "memo.Lines.Strings=one\\rtwo", "(x)lblOld.text=Old", "[RESOURCESTRINGS]", "65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*",
    "65533_Unit1_rsKept=Сообщение\\r\\nвторая"};
const QStringList FixtureHead{
    "; Zelwin Language File.", "ZelwinFile=head", "Humanize=1", "HumanizedCR=\\r", "HumanizedCRLF=\\r\\n", "HumanizedLF=\\n",
    "[TMain]", "lblA.text=Альфа", "lblB.text{2}=Бета", "lblC.text=Гамма", "memo.Lines.Strings=один\\rдва", "[RESOURCESTRINGS]",
    "65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*", "65533_Unit1_rsKept=Сообщение\\r\\nвторая"};
const QString FixtureName = QStringLiteral("prog.en.lng");

// The language file, its backup and the head file written into Dir, then exported to prog.po.
ToolRun ExportToPo(const QString &dir, const QStringList &language, const QStringList &backup, const QStringList &head)
{
    WriteLangFile(dir + FixtureName, language);
    WriteLangFile(dir + FixtureName + QStringLiteral(".bak"), backup);
    WriteLangFile(dir + QStringLiteral("prog.lng"), head);
    return conv({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), QStringLiteral("prog.po")}, dir);
}

void writeFixture(const QString &dir)
{
    WriteLangFile(dir + FixtureName, FixtureLanguage);
    WriteLangFile(dir + QStringLiteral("prog.lng"), FixtureHead);
}

// Imports the exchange file Name holding Content into a fresh fixture in Dir; *Before is the
// folder as it was just before the import.
ToolRun importIntoFixture(const QString &dir, const QString &name, const QString &content,
                          QHash<QString, QByteArray> *before)
{
    writeFixture(dir);
    WriteFileBytes(dir + name, content.toUtf8());
    *before = FolderSnapshot(dir);
    return conv({QStringLiteral("import"), name, FixtureName}, dir);
}

// A language file with plural and plain tr() texts, and files that other tools made of its PO
// export after a translator's edit (tests/tools/exchange: the edit is edited.po; po2xliff.xlf
// is po2xliff's, lconvert.xlf is "lconvert -target-language en"'s, msgmerge.po msgmerge's with
// the export's template; cattool.xlf is written as CAT tools write XLIFF 1.1).
QString exchangeFixtures()
{
    return QString::fromLocal8Bit(qgetenv("ZELWIN_SOURCE_DIR")) + QStringLiteral("/tests/tools/exchange/");
}

// Copies the plural fixture's language file and head file into Dir.
void writePluralFixture(const QString &dir)
{
    for (const char *name : {"prog.en.lng", "prog.lng"})
        WriteFileBytes(dir + QLatin1String(name), ReadFileBytes(exchangeFixtures() + QLatin1String(name)));
}

QString poHeader(const QString &languageFile)
{
    return QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"X-Zelwin-Language-File: %1\\n\"\n\n")
        .arg(languageFile);
}

QString xliffFile(const QString &languageFile, const QString &units)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
                          "<file original=\"%1\" source-language=\"und\" target-language=\"en\" datatype=\"plaintext\">\n"
                          "<body>\n%2</body>\n</file>\n</xliff>\n").arg(languageFile, units);
}

QString xliffUnit(const QString &key, const QString &state, const QString &target)
{
    return QStringLiteral("<trans-unit id=\"%1\" resname=\"%1\"><source>s</source><target state=\"%2\">%3</target></trans-unit>\n")
        .arg(key, state, target);
}

// A random language file: odd names, duplicate keys, every marker, version suffixes, values
// with escapes, line-break sequences, "=" and characters outside the BMP, comments and empty
// lines, in one of the encodings and line breaks the readers take.
QByteArray randomLanguageFile(quint32 seed)
{
    QRandomGenerator rng(seed);
    auto pick = [&rng](const QStringList &from) { return from.at(int(rng.bounded(quint32(from.size())))); };
    QStringList lines{QStringLiteral("; Zelwin Language File.")};
    if (rng.bounded(3) > 0) {
        lines << QStringLiteral("Humanize=1");
        const QStringList sequences{"\\r", "\\n", "\\r\\n", "~", "^", "\\", "|"};
        for (const char *key : {"HumanizeDivider", "HumanizedCR", "HumanizedCRLF", "HumanizedLF"}) {
            if (rng.bounded(2))
                lines << QString::fromLatin1(key) + QLatin1Char('=') + pick(sequences);
        }
    }
    const QStringList sections{"TForm1", "RESOURCESTRINGS", "resourcestrings", "(x)TOld", "T=x", "a]b", "TForm1"};
    const QStringList markers{"", "", "(!)", "(x)", "(a)", "( )"};
    const QStringList names{"lbl.text", "lbl.text", "65000_Unit_rs", "65001_Unit_rs", "a.b", "x{y}", "(c)", "Имя.text", "", "{1}"};
    const QStringList versions{"", "", "{2}", "{12}", "{123}"};
    const QStringList pieces{"a", "б", "=", "\\", "\\r", "\\n", "\\r\\n", "'", "''", "#13", "#10", "#1", "~", "^", "|",
                             "{", "}", " ", "\t", "😀", "\"", "<", "&", "]]>", "%s", "\\\\"};
    const int sectionCount = int(rng.bounded(1, 5));
    for (int s = 0; s < sectionCount; ++s) {
        lines << QLatin1Char('[') + pick(sections) + QLatin1Char(']');
        const int entries = int(rng.bounded(0, 12));
        for (int e = 0; e < entries; ++e) {
            const quint32 kind = rng.bounded(12);
            if (kind == 0) {
                lines << QString();
            } else if (kind == 1) {
                lines << QStringLiteral("; comment=") + pick(pieces);
            } else {
                QString value;
                const int length = int(rng.bounded(0, 6));
                for (int i = 0; i < length; ++i)
                    value += pick(pieces);
                QString line = pick(markers) + pick(names) + pick(versions);
                if (kind != 2)
                    line += QLatin1Char('=') + value;
                lines << line;
            }
        }
    }
    switch (rng.bounded(3)) {
    case 0:
        return EncodeLangFile(lines);
    case 1:
        return lines.join(QLatin1Char('\n')).toUtf8();
    default: {
        QStringEncoder utf16(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE", 2) + QByteArray(utf16.encode(lines.join(QStringLiteral("\r"))));
    }
    }
}


// Runs the converter with Args in Dir and waits for it; its peak resident memory in KiB, or -1
// when it did not exit with ExitCode. The figure is the process's own, however many ran before;
// it counts the pages of this process that the child had until it started the converter, so
// this process hands back what it freed first.
qint64 convPeakKiB(const QStringList &args, const QString &dir, int exitCode)
{
    ::malloc_trim(0);
    std::vector<QByteArray> words{QFile::encodeName(ToolDir() + QStringLiteral("zelwinconv"))};
    for (const QString &a : args)
        words.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(dir);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::chdir(folder.constData()) != 0)
            ::_exit(127);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != exitCode)
        return -1;
    return usage.ru_maxrss;
}

// A generated set of Sections sections of 100 entries in Dir, exported as Exchange, with every
// translation changed in the exchange file; the bytes an import of it reads (the exchange file
// and the language file, and for a Qt translation the head file its texts are found in).
qint64 changedExport(const QString &dir, int sections, const QString &exchange)
{
    const TGeneratedLangFiles files = GenerateLangFiles(sections, 100);
    WriteLangFile(dir + QStringLiteral("bench.ru.lng"), files.Language);
    WriteLangFile(dir + QStringLiteral("bench.lng"), files.Head);
    if (conv({QStringLiteral("export"), QStringLiteral("bench.ru.lng"), QStringLiteral("bench.lng"), exchange}, dir).ExitCode != 0)
        return -1;
    QByteArray bytes = ReadFileBytes(dir + exchange);
    bytes.replace("Перевод", "Новый перевод");
    WriteFileBytes(dir + exchange, bytes);
    const qint64 head = exchange.endsWith(QLatin1String(".ts")) ? QFileInfo(dir + QStringLiteral("bench.lng")).size() : 0;
    return bytes.size() + QFileInfo(dir + QStringLiteral("bench.ru.lng")).size() + head;
}

// A generated set of Sections sections of 100 entries in Dir: the language file
// bench.ru.lng with its backup, and the head file bench.lng; the bytes of the three.
qint64 writeGeneratedSet(const QString &dir, int sections)
{
    const TGeneratedLangFiles files = GenerateLangFiles(sections, 100);
    WriteLangFile(dir + QStringLiteral("bench.ru.lng"), files.Language);
    WriteLangFile(dir + QStringLiteral("bench.ru.lng.bak"), files.Backup);
    WriteLangFile(dir + QStringLiteral("bench.lng"), files.Head);
    qint64 bytes = 0;
    for (const QString &name : {QStringLiteral("bench.ru.lng"), QStringLiteral("bench.ru.lng.bak"), QStringLiteral("bench.lng")})
        bytes += QFileInfo(dir + name).size();
    return bytes;
}

// The line of a text's first byte, counted from 1.
int lineOf(const QByteArray &text, qsizetype at)
{
    return int(text.left(at).count('\n')) + 1;
}
} // namespace

class TestZelwinConv : public QObject
{
    Q_OBJECT

    // The column "exchange": the generated set's exchange file in each format.
    static void addExchangeFiles()
    {
        QTest::addColumn<QString>("exchange");
        QTest::newRow("po") << QStringLiteral("bench.po");
        QTest::newRow("xliff") << QStringLiteral("bench.xlf");
        QTest::newRow("ts") << QStringLiteral("bench.ts");
    }

private slots:
    void demoRoundTrip_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("exchange");
        for (const char *language : {"demo.en.lng", "demo.ru.lng"}) {
            for (const char *exchange : {"demo.po", "demo.xlf"})
                QTest::addRow("%s %s", language, exchange) << QString::fromLatin1(language) << QString::fromLatin1(exchange);
        }
    }
    void demoRoundTrip()
    {
        QFETCH(QString, language);
        QFETCH(QString, exchange);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        const QString lang = BinDir() + QStringLiteral("/demo/lang/");
        for (const QString &name : QDir(lang).entryList(QDir::Files))
            QVERIFY(QFile::copy(lang + name, dir + name));
        QVERIFY(QFile::exists(dir + language));
        roundTrip(dir, language, QStringLiteral("demo.lng"), exchange, true);
    }

    // A text that starts with U+FEFF keeps it: the character is the text's own, not a mark of
    // the exchange file's encoding.
    void leadingZeroWidthNoBreakSpaceKept_data()
    {
        QTest::addColumn<QString>("exchange");
        QTest::newRow("po") << QStringLiteral("prog.po");
        QTest::newRow("xliff") << QStringLiteral("prog.xlf");
    }
    void leadingZeroWidthNoBreakSpaceKept()
    {
        QFETCH(QString, exchange);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        QStringList language = FixtureLanguage, head = FixtureHead;
        language[language.indexOf(QStringLiteral("lblA.text=Alpha"))] = QStringLiteral("lblA.text=\uFEFFAlpha");
        language[language.indexOf(QStringLiteral("lblC.text=Gamma"))] = QStringLiteral("lblC.text=\uFEFF\uFEFF");
        head[head.indexOf(QStringLiteral("lblA.text=Альфа"))] = QStringLiteral("lblA.text=\uFEFFАльфа");
        WriteLangFile(dir + FixtureName, language);
        WriteLangFile(dir + QStringLiteral("prog.lng"), head);
        WriteLangFile(dir + FixtureName + QStringLiteral(".bak"), FixtureLanguage);
        roundTrip(dir, FixtureName, QStringLiteral("prog.lng"), exchange, true);
    }

    void templateOfHeadFile()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        writeFixture(dir);
        const ToolRun run = conv({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), QStringLiteral("prog.pot")}, dir);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        const QString pot = QString::fromUtf8(ReadFileBytes(dir + QStringLiteral("prog.pot")));
        QVERIFY(pot.contains(QStringLiteral("msgctxt \"TMain.lblA.text\"\nmsgid \"Альфа\"\nmsgstr \"\"")));
        QVERIFY(pot.contains(QStringLiteral("msgid \"\"\n\"один\\n\"\n\"два\"\nmsgstr \"\"")));
        QVERIFY(!pot.contains(QStringLiteral("Alpha")));
        QVERIFY(!pot.contains(QStringLiteral("X-Zelwin-Language-File")));
        checkPeersRead(dir + QStringLiteral("prog.pot"), 5);
        // A template carries no translations: importing it is refused.
        const QHash<QString, QByteArray> before = FolderSnapshot(dir);
        const ToolRun in = conv({QStringLiteral("import"), QStringLiteral("prog.pot"), FixtureName}, dir);
        QCOMPARE(in.ExitCode, 1);
        QVERIFY2(in.Output.contains(QStringLiteral("template")), qPrintable(in.Output));
        QVERIFY(FolderSnapshot(dir) == before);
    }

    // Markers, multi-line values and the backup's previous translations as the peers see them:
    // a previous translation is a translator's comment in PO, and "#|" holds the program's text
    // of the last update where the backup still has it (an entry the updater marked "(!)").
    // XLIFF's readers take a translated unit as finished only when it is approved.
    void exportCarriesStates()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        writeFixture(dir);
        QStringList backup = FixtureLanguage;
        backup[backup.indexOf(QStringLiteral("lblC.text=Gamma"))] = QStringLiteral("lblC.text=Gamma old");
        backup[backup.indexOf(QStringLiteral("(!)lblB.text{2}=Бета"))] = QStringLiteral("(!)lblB.text=Бета прежняя");
        WriteLangFile(dir + FixtureName + QStringLiteral(".bak"), backup);

        QVERIFY(conv({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), QStringLiteral("prog.po")}, dir).ExitCode == 0);
        const QString po = QString::fromUtf8(ReadFileBytes(dir + QStringLiteral("prog.po")));
        QVERIFY2(po.contains(QStringLiteral("#, fuzzy\n#| msgid \"Бета прежняя\"\nmsgctxt \"TMain.lblB.text{2}\"\nmsgid \"Бета\"\nmsgstr \"Бета\"")),
                 qPrintable(po));
        QVERIFY(po.contains(QStringLiteral("# Previous translation: Gamma old\nmsgctxt \"TMain.lblC.text\"\nmsgid \"Гамма\"\nmsgstr \"Gamma\"")));
        QVERIFY(!po.contains(QStringLiteral("#| msgid \"Gamma old\"")));
        QVERIFY(po.contains(QStringLiteral("#~ msgctxt \"TMain.lblOld.text\"")));
        QVERIFY(po.contains(QStringLiteral("msgctxt \"RESOURCESTRINGS.Unit1_rsKept\"\nmsgid \"\"\n\"Сообщение\\n\"\n\"вторая\"")));
        QVERIFY(po.contains(QStringLiteral("\"X-Zelwin-Header-HumanizedCRLF: \\\\r\\\\n\\n\"")));
        QVERIFY2(!po.contains(QStringLiteral("rsZelwinMark")), "the runtime's mark is no text to translate");
        checkPeersRead(dir + QStringLiteral("prog.po"), 6);

        QVERIFY(conv({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), QStringLiteral("prog.xlf")}, dir).ExitCode == 0);
        const QString xlf = QString::fromUtf8(ReadFileBytes(dir + QStringLiteral("prog.xlf")));
        QVERIFY(xlf.contains(QStringLiteral("resname=\"TMain.lblB.text{2}\" xml:space=\"preserve\">\n    <source>Бета</source>\n"
                                            "    <target state=\"needs-translation\">Бета</target>")));
        QVERIFY(xlf.contains(QStringLiteral("resname=\"TMain.lblC.text\" approved=\"yes\" xml:space=\"preserve\">")));
        QCOMPARE(xlf.count(QStringLiteral("approved=\"yes\"")), 4);
        QVERIFY(xlf.contains(QStringLiteral("<target state=\"translated\">Gamma</target>\n    <note from=\"previous\">Gamma old</note>")));
        QVERIFY(xlf.contains(QStringLiteral("<target state=\"translated\">one\ntwo</target>")));
        QVERIFY(xlf.contains(QStringLiteral("<target state=\"x-deleted\">Old</target>")));
        checkPeersRead(dir + QStringLiteral("prog.xlf"), 6);
        // Qt's tools see the translated units finished and the rest unfinished.
        const ToolRun lconvert = runProgram(QStringLiteral(ZELWIN_LCONVERT), {QStringLiteral("-i"), dir + QStringLiteral("prog.xlf"),
                                                                              QStringLiteral("-o"), dir + QStringLiteral("prog.ts")});
        QVERIFY2(lconvert.ExitCode == 0, qPrintable(lconvert.Output));
        const QString ts = QString::fromUtf8(ReadFileBytes(dir + QStringLiteral("prog.ts")));
        QVERIFY2(ts.contains(QStringLiteral("<translation>Gamma</translation>")), qPrintable(ts));
        QVERIFY2(ts.contains(QStringLiteral("<translation type=\"unfinished\">Бета</translation>")), qPrintable(ts));
    }

    // What an import writes: each changed unit into its own line, the rest untouched; units it
    // cannot place are reported and left out; the old file becomes the backup.
    void importWritesTranslations_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        const QString po = poHeader(FixtureName)
                               + QStringLiteral("msgctxt \"TMain.lblA.text\"\nmsgid \"Альфа\"\nmsgstr \"Alpha 2\"\n\n"
                                                "msgctxt \"TMain.lblB.text{2}\"\nmsgid \"Бета\"\nmsgstr \"Beta\"\n\n"
                                                "#, fuzzy\nmsgctxt \"TMain.lblC.text\"\nmsgid \"Гамма\"\nmsgstr \"Gamma\"\n\n"
                                                "msgctxt \"TMain.memo.Lines.Strings\"\nmsgid \"x\"\nmsgstr \"one\\nthree\"\n\n"
                                                "msgctxt \"RESOURCESTRINGS.Unit1_rsKept\"\nmsgid \"x\"\nmsgstr \"Message\\nline\"\n\n"
                                                "msgctxt \"TMain.lblOld.text\"\nmsgid \"x\"\nmsgstr \"Old\"\n\n"
                                                "msgctxt \"TMain.lblD.text\"\nmsgid \"x\"\nmsgstr \"D\"\n\n"
                                                "msgctxt \"TMain.lblB.text\"\nmsgid \"x\"\nmsgstr \"B\"\n");
        QTest::newRow("po") << QStringLiteral("prog.po") << po;
        // Editors on other systems save UTF-8 with a byte-order mark.
        QTest::newRow("po with a byte-order mark") << QStringLiteral("prog.po") << QStringLiteral("\uFEFF") + po;
        QTest::newRow("xliff") << QStringLiteral("prog.xlf")
                               << xliffFile(FixtureName,
                                            xliffUnit(QStringLiteral("TMain.lblA.text"), QStringLiteral("translated"), QStringLiteral("Alpha 2"))
                                                + xliffUnit(QStringLiteral("TMain.lblB.text{2}"), QStringLiteral("final"), QStringLiteral("Beta"))
                                                + xliffUnit(QStringLiteral("TMain.lblC.text"), QStringLiteral("needs-translation"), QStringLiteral("Gamma"))
                                                + xliffUnit(QStringLiteral("TMain.memo.Lines.Strings"), QStringLiteral("translated"), QStringLiteral("one\nthree"))
                                                + xliffUnit(QStringLiteral("RESOURCESTRINGS.Unit1_rsKept"), QStringLiteral("translated"), QStringLiteral("Message\nline"))
                                                + xliffUnit(QStringLiteral("TMain.lblOld.text"), QStringLiteral("translated"), QStringLiteral("Old"))
                                                + xliffUnit(QStringLiteral("TMain.lblD.text"), QStringLiteral("translated"), QStringLiteral("D"))
                                                + xliffUnit(QStringLiteral("TMain.lblB.text"), QStringLiteral("translated"), QStringLiteral("B")));
    }
    void importWritesTranslations()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        writeFixture(dir);
        const QByteArray before = ReadFileBytes(dir + FixtureName);
        const QString updaterBackup = WriteFileBytes(dir + FixtureName + QStringLiteral(".bak"), "the updater's backup");
        WriteFileBytes(dir + name, content.toUtf8());
        const ToolRun run = conv({QStringLiteral("import"), name, FixtureName}, dir);
        // Two units were not imported: the rest is written, and the exit code tells a script.
        QVERIFY2(run.ExitCode == 1, qPrintable(run.Output));
        QStringList expected = FixtureLanguage;
        expected[7] = QStringLiteral("lblA.text=Alpha 2");
        expected[8] = QStringLiteral("lblB.text{2}=Beta");
        expected[9] = QStringLiteral("(!)lblC.text=Gamma");
        expected[11] = QStringLiteral("memo.Lines.Strings=one\\rthree");
        expected[12] = QStringLiteral("lblOld.text=Old");
        expected[15] = QStringLiteral("65533_Unit1_rsKept=Message\\r\\nline");
        QCOMPARE(ReadLines(dir + FixtureName), expected);
        QCOMPARE(ReadFileBytes(dir + FixtureName + QStringLiteral(".import.bak")), before);
        QCOMPARE(ReadFileBytes(updaterBackup), QByteArray("the updater's backup"));
        QVERIFY2(run.Output.contains(QStringLiteral("Backup written: %1.import.bak").arg(FixtureName)), qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QStringLiteral("Changed: 6; unchanged: 0; not imported: 2")), qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QRegularExpression(QStringLiteral("Not imported: .*\"TMain.lblD.text\": no such entry"))),
                 qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QRegularExpression(
                     QStringLiteral("Not imported: .*\"TMain.lblB.text\": the program's text changed since the export \\(now \"TMain.lblB.text\\{2\\}\"\\)"))),
                 qPrintable(run.Output));
    }

    // A message not translated yet (PO: an empty msgstr, fuzzy or not; XLIFF: state "new" or an
    // empty target), as msgmerge brings new messages, leaves its entry as it is: neither its
    // text nor its marker changes, and no file is written. One that left the program is marked
    // deleted and keeps its text.
    void untranslatedMessageLeavesTheEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("changed");
        QTest::newRow("po, empty msgstr")
            << QStringLiteral("prog.po")
            << poHeader(FixtureName) + QStringLiteral("msgctxt \"TMain.lblA.text\"\nmsgid \"Альфа\"\nmsgstr \"\"\n\n"
                                                      "msgctxt \"TMain.lblB.text{2}\"\nmsgid \"Бета\"\nmsgstr \"\"\n")
            << 0;
        QTest::newRow("po, fuzzy empty msgstr")
            << QStringLiteral("prog.po")
            << poHeader(FixtureName) + QStringLiteral("#, fuzzy\nmsgctxt \"TMain.lblA.text\"\nmsgid \"Альфа\"\nmsgstr \"\"\n") << 0;
        QTest::newRow("xliff, new")
            << QStringLiteral("prog.xlf")
            << xliffFile(FixtureName, xliffUnit(QStringLiteral("TMain.lblA.text"), QStringLiteral("new"), QStringLiteral("Альфа"))
                                          + xliffUnit(QStringLiteral("TMain.lblC.text"), QStringLiteral("new"), QString()))
            << 0;
        QTest::newRow("xliff, empty target")
            << QStringLiteral("prog.xlf")
            << xliffFile(FixtureName, xliffUnit(QStringLiteral("TMain.lblA.text"), QStringLiteral("translated"), QString())) << 0;
        QTest::newRow("po, obsolete empty msgstr")
            << QStringLiteral("prog.po")
            << poHeader(FixtureName) + QStringLiteral("#~ msgctxt \"TMain.lblA.text\"\n#~ msgid \"Альфа\"\n#~ msgstr \"\"\n") << 1;
    }
    void untranslatedMessageLeavesTheEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(int, changed);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        QHash<QString, QByteArray> before;
        const ToolRun run = importIntoFixture(dir, name, content, &before);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QStringLiteral("Changed: %1; ").arg(changed)), qPrintable(run.Output));
        if (changed == 0) {
            QVERIFY(FolderSnapshot(dir) == before);
        } else {
            QStringList expected = FixtureLanguage;
            expected[7] = QStringLiteral("(x)lblA.text=Alpha");
            QCOMPARE(ReadLines(dir + FixtureName), expected);
        }
    }

    // Two units of one key (a PO may hold them, with different program texts): both are
    // counted, the last one's text is the one written.
    void importOfOneKeyTwiceTakesTheLast()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        writeFixture(dir);
        WriteFileBytes(dir + QStringLiteral("prog.po"),
                       (poHeader(FixtureName) + QStringLiteral("msgctxt \"TMain.lblA.text\"\nmsgid \"first\"\nmsgstr \"Alpha 1\"\n\n"
                                                               "msgctxt \"TMain.lblA.text\"\nmsgid \"second\"\nmsgstr \"Alpha 2\"\n"))
                           .toUtf8());
        const ToolRun run = conv({QStringLiteral("import"), QStringLiteral("prog.po"), FixtureName}, dir);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QStringLiteral("Changed: 2; unchanged: 0; not imported: 0")), qPrintable(run.Output));
        QStringList expected = FixtureLanguage;
        expected[7] = QStringLiteral("lblA.text=Alpha 2");
        QCOMPARE(ReadLines(dir + FixtureName), expected);
    }

    // Input that is refused: the reason with the line where there is one, exit code 1, and not
    // a byte changed in the folder.
    void badInputChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("reason");
        const QString unit = QStringLiteral("msgctxt \"TMain.lblA.text\"\nmsgid \"a\"\nmsgstr \"b\"\n");
        QTest::newRow("po syntax error") << "in.po" << poHeader(FixtureName) + QStringLiteral("msgctxt \"TMain.lblA.text\"\nmsgid \"a\nmsgstr \"b\"\n")
                                         << "\"in.po\" is not a valid PO file: line 8:";
        QTest::newRow("po duplicate") << "in.po" << poHeader(FixtureName) + unit + QLatin1Char('\n') + unit
                                      << "line 11: duplicate message definition";
        QTest::newRow("po of another file") << "in.po" << poHeader(QStringLiteral("prog.de.lng")) + unit
                                            << "was exported from the language file \"prog.de.lng\", not from \"prog.en.lng\"";
        QTest::newRow("po of another program") << "in.po"
                                               << QStringLiteral("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n") + unit
                                               << "was not exported from a language file";
        // Escapes make bytes that are no UTF-8 in a file that is; the first entry in the file
        // that cannot be taken is the one named.
        const QString notUtf8 = QStringLiteral("msgctxt \"TMain.lblC.text\"\nmsgid \"c\"\nmsgstr \"\\377\"\n");
        const QString noContext = QStringLiteral("msgid \"a\"\nmsgstr \"b\"\n");
        QTest::newRow("po escape that is no UTF-8") << "in.po" << poHeader(FixtureName) + unit + QLatin1Char('\n') + notUtf8 + QLatin1Char('\n') + noContext
                                                    << "\"in.po\": entry 2 is not valid UTF-8";
        QTest::newRow("po without context before one that is no UTF-8") << "in.po" << poHeader(FixtureName) + noContext + QLatin1Char('\n') + notUtf8
                                                                         << "\"in.po\": entry 2 is not valid UTF-8";
        QTest::newRow("po without context that is no UTF-8") << "in.po" << poHeader(FixtureName) + QStringLiteral("msgid \"\\377\"\nmsgstr \"b\"\n\n") + unit
                                                              << "\"in.po\": entry 1 is not valid UTF-8";
        QTest::newRow("po in another charset") << "in.po"
                                               << QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n"
                                                                 "\"X-Zelwin-Language-File: prog.en.lng\\n\"\n\n") + unit
                                               << "only UTF-8 is read";
        QTest::newRow("xliff not well formed") << "in.xlf" << xliffFile(FixtureName, QStringLiteral("<trans-unit resname=\"a\"><target>b</tar></trans-unit>\n"))
                                               << "line 5: ";
        QTest::newRow("xliff cut off") << "in.xlf" << xliffFile(FixtureName, xliffUnit("TMain.lblA.text", "translated", "x")).left(300)
                                       << "is not a valid XLIFF file of a language file: line";
        QTest::newRow("xliff of another file") << "in.xlf" << xliffFile(QStringLiteral("other.en.lng"), xliffUnit("TMain.lblA.text", "translated", "x"))
                                               << "was exported from the language file \"other.en.lng\"";
        QTest::newRow("not xliff") << "in.xlf" << QStringLiteral("<?xml version=\"1.0\"?>\n<html><body/></html>\n")
                                   << "line 2: the document is no XLIFF 1.2";
        QTest::newRow("xliff markup in a target") << "in.xlf"
                                                  << xliffFile(FixtureName, QStringLiteral("<trans-unit resname=\"TMain.lblA.text\"><target>a<g id=\"1\">b</g></target></trans-unit>\n"))
                                                  << "line 5: ";
        QTest::newRow("xliff duplicate") << "in.xlf"
                                         << xliffFile(FixtureName, xliffUnit("TMain.lblA.text", "translated", "x") + xliffUnit("TMain.lblA.text", "translated", "y"))
                                         << "line 6: a second trans-unit with the resname \"TMain.lblA.text\"";
        QTest::newRow("empty po") << "in.po" << QString() << "has no PO header";
    }
    void badInputChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(QString, reason);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        QHash<QString, QByteArray> before;
        const ToolRun run = importIntoFixture(dir, name, content, &before);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(reason), qPrintable(run.Output));
        QVERIFY(run.Output.contains(QStringLiteral("No file was changed.")));
        QVERIFY(FolderSnapshot(dir) == before);
    }

    // Files that other tools made of an export come back: every edited text in its entry, the
    // forms of a plural text in theirs, the fuzzy message marked "(!)", units without keys by
    // their program text in order; the one message that names no entry is reported and skipped,
    // and the exit code says so.
    void importsFilesOfOtherTools_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("skipped");
        QTest::newRow("po with plural and without msgctxt") << "edited.po" << "(msgid \"Extra\"): it has no msgctxt";
        QTest::newRow("msgmerge") << "msgmerge.po" << "(msgid \"Extra\"): it has no msgctxt";
        QTest::newRow("po2xliff: XLIFF 1.1 without resname") << "po2xliff.xlf" << "\"10\": no entry has this key";
        QTest::newRow("lconvert: context groups") << "lconvert.xlf" << "\"_msg8\": no entry has this key";
        QTest::newRow("CAT tool: segments, ids, byte-order mark") << "cattool.xlf" << "\"Extra\": no entry has this key";
    }
    void importsFilesOfOtherTools()
    {
        QFETCH(QString, name);
        QFETCH(QString, skipped);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        writePluralFixture(dir);
        WriteFileBytes(dir + name, ReadFileBytes(exchangeFixtures() + name));
        const ToolRun run = conv({QStringLiteral("import"), name, QStringLiteral("prog.en.lng")}, dir);
        QVERIFY2(run.ExitCode == 1, qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QStringLiteral("Not imported: ")) && run.Output.contains(skipped), qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QStringLiteral("Changed: 6; ")) && run.Output.contains(QStringLiteral("; not imported: 1")),
                 qPrintable(run.Output));
        const QStringList expected{"; Zelwin Language File.", "ZelwinFile=language", "Humanize=1", "Language=en", "[TMain]", "lblA.text=Alpha new",
                                   "lblB.text=Beta", "(!)lblC.text=Gamma", "lblD.text=One", "lblE.text=One too", "[tr Dialog]",
                                   "0123456789abcdef#0=%n file!", "0123456789abcdef#1=%n files!", "1111111111111111=Open"};
        QCOMPARE(ReadLines(dir + QStringLiteral("prog.en.lng")), expected);
    }

    // A plural tr() text is one plural message with a form per entry, which gettext's and Qt's
    // tools read; its forms are imported each into its entry, and an unchanged file comes back
    // as it was.
    void pluralTextsTravelAsPluralMessages_data()
    {
        QTest::addColumn<QString>("exchange");
        QTest::newRow("po") << QStringLiteral("prog.po");
        QTest::newRow("xliff") << QStringLiteral("prog.xlf");
    }
    void pluralTextsTravelAsPluralMessages()
    {
        QFETCH(QString, exchange);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        writePluralFixture(dir);
        const ToolRun out = conv({QStringLiteral("export"), QStringLiteral("prog.en.lng"), QStringLiteral("prog.lng"), exchange}, dir);
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Output));
        const QString text = QString::fromUtf8(ReadFileBytes(dir + exchange));
        if (exchange.endsWith(QLatin1String(".po"))) {
            QVERIFY2(text.contains(QStringLiteral("\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("msgctxt \"tr Dialog.0123456789abcdef\"\nmsgid \"%n файл(ов)\"\n"
                                                  "msgid_plural \"%n файл(ов)\"\nmsgstr[0] \"%n file\"\nmsgstr[1] \"%n files\"")),
                     qPrintable(text));
        } else {
            QVERIFY2(text.contains(QStringLiteral("<group id=\"6\" resname=\"tr Dialog.0123456789abcdef\" restype=\"x-gettext-plurals\">")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("resname=\"tr Dialog.0123456789abcdef#1\" approved=\"yes\"")), qPrintable(text));
        }
        checkPeersRead(dir + exchange, 7);
        if (QTest::currentTestFailed())
            return;
        roundTrip(dir, QStringLiteral("prog.en.lng"), QStringLiteral("prog.lng"), exchange, false);
        if (QTest::currentTestFailed())
            return;

        QVERIFY(conv({QStringLiteral("export"), QStringLiteral("prog.en.lng"), QStringLiteral("prog.lng"), exchange}, dir).ExitCode == 0);
        QString edited = QString::fromUtf8(ReadFileBytes(dir + exchange));
        edited.replace(QStringLiteral("%n files"), QStringLiteral("%n Dateien"));
        WriteFileBytes(dir + exchange, edited.toUtf8());
        const ToolRun in = conv({QStringLiteral("import"), exchange, QStringLiteral("prog.en.lng")}, dir);
        QVERIFY2(in.ExitCode == 0 && in.Output.contains(QStringLiteral("Changed: 1; unchanged: 6; not imported: 0")), qPrintable(in.Output));
        QCOMPARE(EntryValue(ReadLines(dir + QStringLiteral("prog.en.lng")), QStringLiteral("tr Dialog"), QStringLiteral("0123456789abcdef#1")),
                 QStringLiteral("%n Dateien"));
        QCOMPARE(EntryValue(ReadLines(dir + QStringLiteral("prog.en.lng")), QStringLiteral("tr Dialog"), QStringLiteral("0123456789abcdef#0")),
                 QStringLiteral("%n file"));
    }

    // Translate Toolkit's pocount counts as many translated units in the exported XLIFF and PO
    // as the updater's statistics count translated entries.
    void pocountAgreesWithTheStatistics_data()
    {
        QTest::addColumn<QString>("exchange");
        QTest::newRow("po") << QStringLiteral("demo.ru.po");
        QTest::newRow("xliff") << QStringLiteral("demo.ru.xlf");
    }
    void pocountAgreesWithTheStatistics()
    {
        QFETCH(QString, exchange);
#ifndef ZELWIN_POCOUNT
        QSKIP("pocount (translate-toolkit) is not installed");
#else
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        const QString lang = BinDir() + QStringLiteral("/demo/lang/");
        // Some entries translated, one deleted, the rest as the updater left them.
        QStringList lines = ReadLines(lang + QStringLiteral("demo.ru.lng"));
        int translated = 0;
        for (QString &line : lines) {
            if (line.startsWith(QLatin1String("(!)")) && translated < 7) {
                line.remove(0, 3);
                ++translated;
            } else if (line.startsWith(QLatin1String("(!)")) && translated == 7) {
                line.replace(0, 3, QStringLiteral("(x)"));
                ++translated;
            }
        }
        WriteLines(dir + QStringLiteral("demo.ru.lng"), lines);
        WriteFileBytes(dir + QStringLiteral("demo.lng"), ReadFileBytes(lang + QStringLiteral("demo.lng")));
        const ToolRun out = conv({QStringLiteral("export"), QStringLiteral("demo.ru.lng"), QStringLiteral("demo.lng"), exchange}, dir);
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Output));
        const ToolRun stat = RunTool(ToolDir() + QStringLiteral("zelwinmerge"), {QStringLiteral("--stat"), QStringLiteral("demo.ru.lng")}, dir);
        const auto statTranslated = QRegularExpression(QStringLiteral(" translated=(\\d+) ")).match(stat.Output);
        QVERIFY2(statTranslated.hasMatch(), qPrintable(stat.Output));
        const ToolRun count = runProgram(QStringLiteral(ZELWIN_POCOUNT), {QStringLiteral("--csv"), dir + exchange});
        QVERIFY2(count.ExitCode == 0, qPrintable(count.Output));
        // --csv: "Filename, Translated Messages, Translated Source Words, ..."
        const auto pocountTranslated = QRegularExpression(QStringLiteral("%1,\\s*(\\d+),").arg(QRegularExpression::escape(exchange))).match(count.Output);
        QVERIFY2(pocountTranslated.hasMatch(), qPrintable(count.Output));
        QCOMPARE(pocountTranslated.captured(1).toInt(), statTranslated.captured(1).toInt());
        QCOMPARE(statTranslated.captured(1).toInt(), 7);
#endif
    }

    // A Qt program that already has a translation keeps it: the .ts lupdate wrote for a program
    // with a form, plural and disambiguated texts, translated by hand (tests/tools/qttranslation),
    // and the .qm lrelease makes of it, go into the language file the updater made: tr() texts by
    // context, source and disambiguation, form texts by form class and source text, each plural
    // form into its entry; the unfinished one marked "(!)", the vanished one reported.
    void importsQtTranslations_data()
    {
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QStringList>("releaseOptions");
        QTest::newRow("ts") << QStringLiteral("app_de.ts") << QStringList();
        QTest::newRow("qm") << QStringLiteral("app_de.qm") << QStringList();
        QTest::newRow("qm, compressed") << QStringLiteral("app_de.qm") << QStringList{QStringLiteral("-compress")};
    }
    void importsQtTranslations()
    {
        QFETCH(QString, translation);
        QFETCH(QStringList, releaseOptions);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        const QString source = QString::fromLocal8Bit(qgetenv("ZELWIN_SOURCE_DIR")) + QStringLiteral("/tests/tools/qttranslation/");
        TargetFiles files;
        files.Forms = {{QStringLiteral("MainForm"), ReadFileBytes(source + QStringLiteral("mainform.ui"))}};
        // The tr() texts as the build embeds them: lupdate's table of the sources.
        files.TrTable = ReadFileBytes(source + QStringLiteral("program.ts"));
        QString error;
        QVERIFY2(BuildTarget(files, dir + QStringLiteral("app"), &error), qPrintable(error));
        const ToolRun scan = RunTool(ToolDir() + QStringLiteral("zelwinscan"), {dir + QStringLiteral("app"), dir}, dir);
        QVERIFY2(scan.ExitCode == 0, qPrintable(scan.Output));
        QVERIFY(QFile::copy(dir + QStringLiteral("app.lng"), dir + QStringLiteral("app.de.lng")));
        const ToolRun merge = RunTool(ToolDir() + QStringLiteral("zelwinmerge"), {QStringLiteral("app.de.lng"), QStringLiteral("app.lng"), QStringLiteral("-!")}, dir);
        QVERIFY2(merge.ExitCode == 0, qPrintable(merge.Output));
        const QByteArray ts = ReadFileBytes(source + QStringLiteral("app_de.ts"));
        WriteFileBytes(dir + QStringLiteral("app_de.ts"), ts);
        const ToolRun release = runProgram(QStringLiteral(ZELWIN_LRELEASE), releaseOptions + QStringList{QStringLiteral("-silent"), dir + QStringLiteral("app_de.ts"),
                                                                             QStringLiteral("-qm"), dir + QStringLiteral("app_de.qm")});
        QVERIFY2(release.ExitCode == 0, qPrintable(release.Output));

        const ToolRun in = conv({QStringLiteral("import"), translation, QStringLiteral("app.de.lng")}, dir);
        QVERIFY2(in.ExitCode == (translation.endsWith(QLatin1String(".ts")) ? 1 : 0), qPrintable(in.Output));
        const QStringList lines = ReadLines(dir + QStringLiteral("app.de.lng"));
        const auto entry = [&lines](const QString &section, const QString &name) {
            for (const QString &line : SectionLines(lines, section)) {
                if (line.contains(QLatin1Char('=')) && ParseLangEntry(line).Name == name)
                    return line;
            }
            return QString();
        };
        const auto tr = [](const char *source, const char *disambiguation) {
            return TrKeyText(TrKey("Report", source, disambiguation));
        };
        QCOMPARE(entry(QStringLiteral("MainForm"), QStringLiteral("windowTitle")), QStringLiteral("windowTitle=Hauptfenster"));
        QCOMPARE(entry(QStringLiteral("MainForm"), QStringLiteral("lblName.text")), QStringLiteral("lblName.text=Name:"));
        QCOMPARE(entry(QStringLiteral("MainForm"), QStringLiteral("btnOpen.text")), QStringLiteral("btnOpen.text=Öffnen"));
        QCOMPARE(entry(QStringLiteral("MainForm"), QStringLiteral("btnOpen.toolTip")), QStringLiteral("btnOpen.toolTip=Datei öffnen"));
        const QString open = tr("Открыть", ""), verb = tr("Открыть", "глагол в меню"), files_ = tr("%n файл(ов)", ""),
                      untranslated = tr("Без перевода", "");
        QCOMPARE(entry(QStringLiteral("tr Report"), open), open + QStringLiteral("=Öffnen"));
        QCOMPARE(entry(QStringLiteral("tr Report"), verb), verb + QStringLiteral("=Öffnen…"));
        QCOMPARE(entry(QStringLiteral("tr Report"), files_ + QStringLiteral("#0")), files_ + QStringLiteral("#0=%n Datei"));
        QCOMPARE(entry(QStringLiteral("tr Report"), files_ + QStringLiteral("#1")), files_ + QStringLiteral("#1=%n Dateien"));
        // lrelease keeps an unfinished translation, unmarked, and leaves out a vanished one.
        if (translation.endsWith(QLatin1String(".ts"))) {
            QCOMPARE(entry(QStringLiteral("tr Report"), untranslated), QStringLiteral("(!)") + untranslated + QStringLiteral("=Ohne Übersetzung"));
            QVERIFY2(in.Output.contains(QStringLiteral("Not imported: context \"Report\", source \"Старый текст\": no entry of the head file has it")),
                     qPrintable(in.Output));
        } else {
            QCOMPARE(entry(QStringLiteral("tr Report"), untranslated), untranslated + QStringLiteral("=Ohne Übersetzung"));
        }

        // Back to Qt's tools: the .ts of the language file holds every text as lupdate names it,
        // and lrelease takes it.
        const ToolRun out = conv({QStringLiteral("export"), QStringLiteral("app.de.lng"), QStringLiteral("app.lng"), QStringLiteral("back.ts")}, dir);
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Output));
        QList<TrContext> original, exported;
        QVERIFY(ReadTrTable(ts, &original, &error));
        QVERIFY2(ReadTrTable(ReadFileBytes(dir + QStringLiteral("back.ts")), &exported, &error), qPrintable(error));
        const auto messages = [](const QList<TrContext> &contexts) {
            QStringList all;
            for (const TrContext &c : contexts) {
                for (const TrMessage &m : c.Messages) {
                    if (!m.Obsolete)
                        all << c.Name + QLatin1Char('|') + m.Source + QLatin1Char('|') + m.Disambiguation + QLatin1Char('|')
                                   + m.Translations.join(QLatin1Char('/'));
                }
            }
            all.sort();
            return all;
        };
        QCOMPARE(messages(exported), messages(original));
        const ToolRun back = runProgram(QStringLiteral(ZELWIN_LRELEASE), {QStringLiteral("-silent"), dir + QStringLiteral("back.ts"),
                                                                          QStringLiteral("-qm"), dir + QStringLiteral("back.qm")});
        QVERIFY2(back.ExitCode == 0, qPrintable(back.Output));
        roundTrip(dir, QStringLiteral("app.de.lng"), QStringLiteral("app.lng"), QStringLiteral("back.ts"), false);
    }

    // A compiled translation is untrusted input like any other: a file cut short is refused with
    // its reason, unless only whole sections after the messages were cut off; it never gives a
    // part of the messages.
    void damagedQmIsRefused()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        const QString source = QString::fromLocal8Bit(qgetenv("ZELWIN_SOURCE_DIR")) + QStringLiteral("/tests/tools/qttranslation/");
        const ToolRun release = runProgram(QStringLiteral(ZELWIN_LRELEASE), {QStringLiteral("-silent"), source + QStringLiteral("app_de.ts"),
                                                                             QStringLiteral("-qm"), dir + QStringLiteral("app.qm")});
        QVERIFY2(release.ExitCode == 0, qPrintable(release.Output));
        const QByteArray qm = ReadFileBytes(dir + QStringLiteral("app.qm"));
        QList<TrContext> whole, contexts;
        QString error;
        QVERIFY2(ReadQmTable(qm, &whole, &error), qPrintable(error));
        const auto messages = [](const QList<TrContext> &from) {
            QStringList all;
            for (const TrContext &c : from) {
                for (const TrMessage &m : c.Messages)
                    all << c.Name + QLatin1Char('|') + m.Source + QLatin1Char('|') + m.Translations.join(QLatin1Char('/'));
            }
            return all;
        };
        QCOMPARE(messages(whole).size(), 8);
        int refused = 0;
        for (qsizetype size = 0; size < qm.size(); ++size) {
            error.clear();
            if (ReadQmTable(qm.left(size), &contexts, &error)) {
                QCOMPARE(messages(contexts), messages(whole));
            } else {
                QVERIFY(!error.isEmpty());
                QVERIFY(contexts.isEmpty());
                ++refused;
            }
        }
        QVERIFY(refused > qm.size() / 2);
    }

    // Two entries of a form with one program text and different translations go into a .ts told
    // apart by their path as the disambiguation: an unchanged file comes back as it was, and a
    // changed translation goes into its own entry alone.
    void tsTellsEntriesWithOneTextApart()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        writePluralFixture(dir);
        QVERIFY(conv({QStringLiteral("export"), QStringLiteral("prog.en.lng"), QStringLiteral("prog.lng"), QStringLiteral("prog.ts")}, dir).ExitCode == 0);
        QString ts = QString::fromUtf8(ReadFileBytes(dir + QStringLiteral("prog.ts")));
        QVERIFY2(ts.contains(QStringLiteral("<source>Одно</source>\n            <comment>lblE.text</comment>\n            <translation>Same too</translation>")),
                 qPrintable(ts));
        QVERIFY2(ts.contains(QStringLiteral("<translation type=\"unfinished\">Бета</translation>")), qPrintable(ts));
        const QByteArray before = ReadFileBytes(dir + QStringLiteral("prog.en.lng"));
        conv({QStringLiteral("import"), QStringLiteral("prog.ts"), QStringLiteral("prog.en.lng")}, dir);
        QCOMPARE(ReadFileBytes(dir + QStringLiteral("prog.en.lng")), before);
        WriteFileBytes(dir + QStringLiteral("prog.ts"), ts.replace(QStringLiteral(">Same too<"), QStringLiteral(">Same 2<")).toUtf8());
        const ToolRun in = conv({QStringLiteral("import"), QStringLiteral("prog.ts"), QStringLiteral("prog.en.lng")}, dir);
        QVERIFY2(in.Output.contains(QStringLiteral("Changed: 1; ")), qPrintable(in.Output));
        const QStringList lines = ReadLines(dir + QStringLiteral("prog.en.lng"));
        QVERIFY(lines.contains(QStringLiteral("lblD.text=Same")));
        QVERIFY(lines.contains(QStringLiteral("lblE.text=Same 2")));
    }

    // A write that fails midway (here: the file size limit, which the tool inherits) leaves
    // the language file, its backup and the exchange file as they were.
    void failedWriteChangesNothing_data()
    {
        QTest::addColumn<bool>("hadBackup");
        QTest::newRow("no backup before") << false;
        QTest::newRow("backup before") << true;
    }
    void failedWriteChangesNothing()
    {
        QFETCH(bool, hadBackup);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        writeFixture(dir);
        if (hadBackup)
            WriteFileBytes(dir + FixtureName + QStringLiteral(".import.bak"), "the backup before");
        WriteFileBytes(dir + QStringLiteral("in.po"), (poHeader(FixtureName) + QStringLiteral("msgctxt \"TMain.lblA.text\"\nmsgid \"a\"\nmsgstr \"%1\"\n")
                                                       .arg(QString(1000, QLatin1Char('A')))).toUtf8());
        const QHash<QString, QByteArray> before = FolderSnapshot(dir);
        ToolRun in, out;
        {
            const TFileSizeLimit limit(ReadFileBytes(dir + FixtureName).size() + 100);
            in = conv({QStringLiteral("import"), QStringLiteral("in.po"), FixtureName}, dir);
        }
        {
            const TFileSizeLimit limit(100);
            out = conv({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), QStringLiteral("out.po")}, dir);
        }
        QCOMPARE(in.ExitCode, 1);
        QVERIFY2(in.Output.contains(QStringLiteral("Error: EFCreateError: Cannot create file")), qPrintable(in.Output));
        QCOMPARE(out.ExitCode, 1);
        QVERIFY2(out.Output.contains(QStringLiteral("Error: EFCreateError: ")), qPrintable(out.Output));
        QVERIFY(FolderSnapshot(dir) == before);
    }

    // In a shared sticky folder another user planted a link named like the export's output,
    // leading to a file of the user who exports. The export is the tool's own file: the link
    // is never written through, the user's file stays as it was, and the user is told.
    void exportIntoSharedFolderLeavesTheFileALinkLeadsTo()
    {
        if (::geteuid() != 0)
            QSKIP("the users of this test can only be made by root");
        constexpr uid_t Exporter = 65533, Planter = 65534;
        QTemporaryDir dir;
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString home = dir.path() + QStringLiteral("/home/");
        QVERIFY(QDir().mkpath(home));
        writeFixture(home);
        const QString precious = WriteFileBytes(home + QStringLiteral("precious.txt"), "precious");
        for (const QString &path : {home, home + FixtureName, home + QStringLiteral("prog.lng"), precious})
            QCOMPARE(::chown(QFile::encodeName(path).constData(), Exporter, Exporter), 0);
        const QString shared = dir.path() + QStringLiteral("/shared");
        QVERIFY(QDir().mkpath(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString out = shared + QStringLiteral("/out.po");
        QVERIFY(QFile::link(precious, out));
        QCOMPARE(::lchown(QFile::encodeName(out).constData(), Planter, Planter), 0);

        const QStringList asExporter{QStringLiteral("--reuid=65533"), QStringLiteral("--regid=65533"), QStringLiteral("--clear-groups")};
        if (RunTool(QStringLiteral("setpriv"), asExporter + QStringList{QStringLiteral("test"), QStringLiteral("-x"), ToolDir() + QStringLiteral("zelwinconv")}, home).ExitCode != 0)
            QSKIP("another user cannot run the tools from this folder");
        const ToolRun run = RunTool(QStringLiteral("setpriv"), asExporter + QStringList{ToolDir() + QStringLiteral("zelwinconv"),
                                    QStringLiteral("export"), home + FixtureName, home + QStringLiteral("prog.lng"), out}, home);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(QStringLiteral("It is another user's symbolic link in a shared folder")), qPrintable(run.Output));
        QCOMPARE(ReadFileBytes(precious), QByteArray("precious"));
        QVERIFY(QFileInfo(out).isSymLink());
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList{QStringLiteral("out.po")});

        // Root may replace the link; the file it leads to stays as it was all the same.
        const ToolRun byRoot = conv({QStringLiteral("export"), home + FixtureName, home + QStringLiteral("prog.lng"), out}, home);
        QVERIFY2(byRoot.ExitCode == 0, qPrintable(byRoot.Output));
        QCOMPARE(ReadFileBytes(precious), QByteArray("precious"));
        QVERIFY(!QFileInfo(out).isSymLink());
        QVERIFY(ReadFileBytes(out).contains("msgid"));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("unknown command") << QStringList{"convert", "a.po", "b.lng"};
        QTest::newRow("export without head") << QStringList{"export", "a.lng", "a.po"};
        QTest::newRow("unknown format") << QStringList{"export", "a.lng", "h.lng", "a.txt"};
        QTest::newRow("import of a pot is a format") << QStringList{"import", "a.mo", "a.lng"};
        QTest::newRow("option") << QStringList{"-x", "import", "a.po", "a.lng"};
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QTemporaryDir tmp;
        const ToolRun run = conv(args, tmp.path());
        QCOMPARE(run.ExitCode, 2);
        QVERIFY2(run.Output.contains(QStringLiteral("Usage: zelwinconv")), qPrintable(run.Output));
        QVERIFY(QDir(tmp.path()).isEmpty());
    }

    // A text that XML cannot carry refuses the XLIFF export and writes nothing; PO takes it.
    void exportRefusesUnwritableText()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        WriteLangFile(dir + FixtureName, {"; Zelwin Language File.", "[TMain]", "lblA.text='a'#1'b'"});
        WriteLangFile(dir + QStringLiteral("prog.lng"), {"; Zelwin Language File.", "[TMain]", "lblA.text='a'"});
        const ToolRun xlf = conv({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), QStringLiteral("prog.xlf")}, dir);
        QCOMPARE(xlf.ExitCode, 1);
        QVERIFY2(xlf.Output.contains(QStringLiteral("the entry \"TMain.lblA.text\" holds the character U+0001")), qPrintable(xlf.Output));
        QVERIFY(!QFile::exists(dir + QStringLiteral("prog.xlf")));
        roundTrip(dir, FixtureName, QStringLiteral("prog.lng"), QStringLiteral("prog.po"), false);
    }

    // A text the format cannot carry is the reason of the refusal for either format, and
    // nothing is written.
    void exportRefusesEveryUnwritableCharacter_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<QString>("character");
        QTest::newRow("NUL in PO") << "'a'#0'b'" << "prog.po" << "U+0000";
        QTest::newRow("lone surrogate in PO") << "'a'#55296'b'" << "prog.po" << "U+D800";
        QTest::newRow("NUL in XLIFF") << "#0" << "prog.xlf" << "U+0000";
        QTest::newRow("lone surrogate in XLIFF") << "'a'#56320" << "prog.xlf" << "U+DC00";
        QTest::newRow("noncharacter in XLIFF") << QStringLiteral("'a\uFFFFb'") << "prog.xlf" << "U+FFFF";
    }
    void exportRefusesEveryUnwritableCharacter()
    {
        QFETCH(QString, value);
        QFETCH(QString, exchange);
        QFETCH(QString, character);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        WriteLangFile(dir + FixtureName, {"; Zelwin Language File.", "[TMain]", "lblA.text='a'", "lblB.text=" + value});
        WriteLangFile(dir + QStringLiteral("prog.lng"), {"; Zelwin Language File.", "[TMain]", "lblA.text='a'", "lblB.text='b'"});
        const ToolRun run = conv({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), exchange}, dir);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(QStringLiteral("the entry \"TMain.lblB.text\" holds the character ") + character),
                 qPrintable(run.Output));
        QVERIFY(!QFile::exists(dir + exchange));
    }

    // Of two entries with a text the format cannot carry, the refusal names the first in the
    // language file, whatever order the format writes them in (PO: the obsolete messages last;
    // TS: by context) and also when the write itself failed before.
    void exportNamesTheFirstUnwritableEntry_data()
    {
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("po") << "prog.po" << false;
        QTest::newRow("po, the write failed") << "prog.po" << true;
        QTest::newRow("ts") << "prog.ts" << false;
        QTest::newRow("ts, the write failed") << "prog.ts" << true;
    }
    void exportNamesTheFirstUnwritableEntry()
    {
        QFETCH(QString, exchange);
        QFETCH(bool, writeFails);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        // Enough entries before the second that a failed write stops before either is written.
        QStringList filler;
        for (int i = 0; i < 30000; ++i)
            filler << QStringLiteral("lblF%1.text='A text that fills the file, number %1'").arg(i);
        WriteLangFile(dir + FixtureName, QStringList{"; Zelwin Language File.", "[TMain]", "lblA.text='a'", "[TOther]",
                                                     "(x)lblX.text='x'#0", "[TMain]"}
                                             + filler + QStringList{"lblB.text='b'#0"});
        WriteLangFile(dir + QStringLiteral("prog.lng"), QStringList{"; Zelwin Language File.", "[TMain]", "lblA.text='a'", "[TOther]",
                                                                    "lblX.text='x'", "[TMain]"}
                                                            + filler + QStringList{"lblB.text='b'"});
        ToolRun run;
        {
            const TFileSizeLimit limit(writeFails ? 100 : 1 << 30);
            run = conv({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), exchange}, dir);
        }
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(QStringLiteral("the entry \"TOther.lblX.text\" holds the character U+0000")), qPrintable(run.Output));
        QVERIFY(!QFile::exists(dir + exchange));
    }

    // UTF-16 keeps a lone surrogate, which no exchange format carries: wherever a text of the
    // export holds one (a translation, a program text, a previous translation), the export is
    // refused with the entry it stands in, and nothing is written.
    void exportRefusesLoneSurrogatesOfUtf16Files_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("character");
        QTest::newRow("translation") << QString(FixtureName) << "TMain.lblA.text" << "U+D800";
        QTest::newRow("program text") << "prog.lng" << "TMain.lblB.text" << "U+DC01";
        QTest::newRow("previous translation") << QString(FixtureName + QStringLiteral(".bak")) << "TMain.lblC.text" << "U+DBFF";
    }
    void exportRefusesLoneSurrogatesOfUtf16Files()
    {
        QFETCH(QString, file);
        QFETCH(QString, entry);
        QFETCH(QString, character);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        const QStringList lines{"; Zelwin Language File.", "[TMain]", "lblA.text=a", "lblB.text=b", "lblC.text=c"};
        for (const QString &name : {QString(FixtureName), QStringLiteral("prog.lng"), FixtureName + QStringLiteral(".bak")}) {
            QStringList text = lines;
            if (name == file) {
                const char16_t unit = char16_t(character.mid(2).toUInt(nullptr, 16));
                text[entry == QLatin1String("TMain.lblA.text") ? 2 : entry == QLatin1String("TMain.lblB.text") ? 3 : 4] += QChar(unit);
            }
            // UTF-16 LE with its mark, each code unit as it stands.
            QByteArray bytes("\xFF\xFE", 2);
            for (const QChar c : text.join(QStringLiteral("\r\n"))) {
                bytes += char(c.unicode() & 0xFF);
                bytes += char(c.unicode() >> 8);
            }
            WriteFileBytes(dir + name, bytes);
        }
        const ToolRun run = conv({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), QStringLiteral("prog.po")}, dir);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(QStringLiteral("the entry \"%1\" holds the character %2").arg(entry, character)), qPrintable(run.Output));
        QVERIFY(!QFile::exists(dir + QStringLiteral("prog.po")));
    }

    // Every exported PO is byte for byte what gettext's own msgcat makes of it, so wrapping,
    // escapes and comments are gettext's: long lines of two-byte and wide characters, words
    // longer than a line, quotes, backslashes, tabs, multi-line texts, every marker, a previous
    // translation. The import of that file changes nothing.
    void exportedPoIsGettextsOwn()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        const QString russian = QStringLiteral("Длинный перевод, который не помещается в одну строку PO-файла ").repeated(4);
        const QString wide = QStringLiteral("日本語の長い翻訳テキスト、").repeated(12);
        const QString word = QStringLiteral("Слово").repeated(30);
        const QString marks = QStringLiteral("\"Кавычки\" и \\обратная\\ черта\tтабуляция ").repeated(5);
        const QStringList values{russian, wide, word, marks, russian + QStringLiteral("\\r\\n") + wide};
        QStringList language{"; Zelwin Language File.", "Humanize=1", "HumanizedCRLF=\\r\\n", "[TLong]"};
        QStringList head = language, backup = language;
        const QStringList markers{"", "(!)", "(x)", "", "(!)"};
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QString name = QStringLiteral("lbl%1.text=").arg(i);
            language << markers.at(i) + name + values.at(i);
            head << name + values.at((i + 1) % values.size());
            // The first entry is still as the updater left it: its text is the program's of then.
            backup << (i == 0 ? QStringLiteral("(!)") : QString()) + name + (i % 2 ? values.at(i) : values.at(i).left(50));
        }
        const ToolRun out = ExportToPo(dir, language, backup, head);
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Output));
        const QByteArray po = ReadFileBytes(dir + QStringLiteral("prog.po"));
        QVERIFY2(po.contains("#| msgid \"") && po.contains("# Previous translation: ") && po.contains("#~ msgctxt") && po.contains("\\t") && po.contains("\\\"Кавычки"),
                 po.constData());
        const ToolRun msgcat = runProgram(QStringLiteral(ZELWIN_MSGCAT), {QStringLiteral("-o"), dir + QStringLiteral("cat.po"),
                                                                          dir + QStringLiteral("prog.po")});
        QVERIFY2(msgcat.ExitCode == 0, qPrintable(msgcat.Output));
        QCOMPARE(po, ReadFileBytes(dir + QStringLiteral("cat.po")));
        QFile::remove(dir + QStringLiteral("cat.po"));
        roundTrip(dir, FixtureName, QStringLiteral("prog.lng"), QStringLiteral("prog.po"), true);
    }

    // A PO file of many more messages than gettext's writer is handed at a time is still byte
    // for byte what msgcat makes of it: the obsolete messages, spread over the language file,
    // all stand at its end, after every live one, and nothing is lost or doubled at the seams.
    void largePoIsGettextsOwn()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        QStringList language{"; Zelwin Language File.", "Humanize=1", "HumanizedCRLF=\\r\\n"};
        QStringList head = language, backup = language;
        int obsolete = 0, dropped = 0;
        for (int s = 0; s < 250; ++s) {
            const QString section = QStringLiteral("[TForm%1]").arg(s);
            language << section;
            head << section;
            backup << section;
            for (int e = 0; e < 100; ++e) {
                const QString name = QStringLiteral("lbl%1.text=").arg(e);
                // Every 7th deleted, a third of them without a translation, which gettext leaves out.
                const bool deleted = (s * 100 + e) % 7 == 3;
                const bool empty = deleted && e % 3 == 0;
                obsolete += deleted;
                dropped += empty;
                const QString marker = deleted ? QStringLiteral("(x)") : e % 5 == 0 ? QStringLiteral("(!)") : QString();
                language << marker + name + (empty ? QString() : QStringLiteral("Перевод %1 формы %2").arg(e).arg(s));
                head << name + QStringLiteral("Text %1 of form %2\\r\\nsecond line").arg(e).arg(s);
                backup << name + QStringLiteral("Прежний перевод %1").arg(e);
            }
        }
        const ToolRun out = ExportToPo(dir, language, backup, head);
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Output));
        const QByteArray po = ReadFileBytes(dir + QStringLiteral("prog.po"));
        QCOMPARE(po.count("\nmsgctxt \""), 25000 - obsolete);
        QCOMPARE(po.count("\n#~ msgctxt \""), obsolete - dropped);
        QVERIFY(po.lastIndexOf("\nmsgctxt \"") < po.indexOf("\n#~ msgctxt \""));
        const ToolRun msgcat = runProgram(QStringLiteral(ZELWIN_MSGCAT), {QStringLiteral("-o"), dir + QStringLiteral("cat.po"),
                                                                          dir + QStringLiteral("prog.po")});
        QVERIFY2(msgcat.ExitCode == 0, qPrintable(msgcat.Output));
        QVERIFY(po == ReadFileBytes(dir + QStringLiteral("cat.po")));
        QFile::remove(dir + QStringLiteral("cat.po"));
        const QHash<QString, QByteArray> before = FolderSnapshot(dir);
        const ToolRun in = conv({QStringLiteral("import"), QStringLiteral("prog.po"), FixtureName}, dir);
        QVERIFY2(in.ExitCode == 0
                     && in.Output.contains(QStringLiteral("Changed: 0; unchanged: %1; not imported: 0").arg(25000 - dropped)),
                 qPrintable(in.Output));
        QVERIFY(FolderSnapshot(dir) == before);
    }

    // The program's comments for translators (lupdate's "//:", a Designer text's comment and
    // extracomment) go from the scanner's head file into the language file and follow the
    // program there, beside the translators' own notes; an export carries them as "#." in PO
    // and a developer's note in XLIFF, which gettext and Qt's lconvert read as such.
    void commentsForTranslatorsTravel()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        const QString lang = dir + QStringLiteral("lang/");
        QVERIFY(QDir().mkpath(lang));
        QStringList ini = InstalledSettings();
        ini.replaceInStrings(QRegularExpression(QStringLiteral("^MustHaveChars=.*")), QStringLiteral("MustHaveChars="));
        const QString tools = MakeToolFolder(dir, ini);
        const auto scanProgram = [&](const QString &saveComment) {
            TargetFiles files;
            files.TrTable = ReadFileBytes(QStringLiteral(ZELWIN_COMMENTS_TS));
            files.Forms.append({QStringLiteral("TMain"),
                                QStringLiteral("<ui version=\"4.0\"><class>TMain</class><widget class=\"QWidget\" name=\"TMain\">"
                                               "<widget class=\"QPushButton\" name=\"btnSave\"><property name=\"text\">"
                                               "<string comment=\"toolbar\" extracomment=\"%1\">Сохранить</string></property>"
                                               "</widget></widget></ui>")
                                    .arg(saveComment)
                                    .toUtf8()});
            QString error;
            if (!BuildTarget(files, dir + QStringLiteral("target"), &error))
                return ToolRun{-1, error};
            return RunTool(tools + QStringLiteral("zelwinscan"), {dir + QStringLiteral("target"), lang}, lang);
        };
        const auto mergeLanguage = [&] {
            return RunTool(ToolDir() + QStringLiteral("zelwinmerge"),
                           {QStringLiteral("target.en.lng"), QStringLiteral("target.lng"), QStringLiteral("-!")}, lang);
        };
        ToolRun run = scanProgram(QStringLiteral("Saves the open file."));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        const QStringList head = ReadLines(lang + QStringLiteral("target.lng"));
        QCOMPARE(SectionLines(head, QStringLiteral("TMain")),
                 (QStringList{QStringLiteral(";: toolbar"), QStringLiteral(";: Saves the open file."),
                              QStringLiteral("btnSave.text=Сохранить")}));
        const auto key = [](const char *source, const char *disambiguation) {
            return TrKeyText(TrKey("TWindow", source, disambiguation));
        };
        QCOMPARE(SectionLines(head, QStringLiteral("tr TWindow")),
                 (QStringList{QStringLiteral(";: Opens a file chosen in a dialog."), key("Open", "") + QStringLiteral("=Open"),
                              QStringLiteral(";: The state of a door; a word of the status line."), QStringLiteral("; adjective"),
                              key("Open", "adjective") + QStringLiteral("=Open"), key("Close", "") + QStringLiteral("=Close"),
                              QStringLiteral(";: The files found; %n is their number."),
                              key("%n file(s) found", "") + QStringLiteral("#n=%n file(s) found")}));

        // The language file made of the head file, a translator's note added to it; then the
        // program says something else of the text.
        QVERIFY(QFile::copy(lang + QStringLiteral("target.lng"), lang + QStringLiteral("target.en.lng")));
        run = mergeLanguage();
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        QStringList language = ReadLines(lang + QStringLiteral("target.en.lng"));
        language.insert(language.indexOf(QStringLiteral("(!)btnSave.text=Сохранить")), QStringLiteral("; проверить длину"));
        WriteLines(lang + QStringLiteral("target.en.lng"), language);
        run = scanProgram(QStringLiteral("Saves the file under its name."));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        run = mergeLanguage();
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        QCOMPARE(SectionLines(ReadLines(lang + QStringLiteral("target.en.lng")), QStringLiteral("TMain")),
                 (QStringList{QStringLiteral(";: toolbar"), QStringLiteral(";: Saves the file under its name."),
                              QStringLiteral("; проверить длину"), QStringLiteral("(!)btnSave.text=Сохранить")}));

        run = conv({QStringLiteral("export"), QStringLiteral("target.en.lng"), QStringLiteral("target.lng"), QStringLiteral("target.po")}, lang);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        const QString po = QString::fromUtf8(ReadFileBytes(lang + QStringLiteral("target.po")));
        for (const char *comment : {"#. toolbar\n#. Saves the file under its name.\n", "#. Opens a file chosen in a dialog.\n",
                                    "#. The files found; %n is their number.\n"})
            QVERIFY2(po.contains(QString::fromUtf8(comment)), qPrintable(po));
        QVERIFY2(!po.contains(QStringLiteral("проверить")), qPrintable(po));
        checkPeersRead(lang + QStringLiteral("target.po"), reportedEntries(run.Output));
        const ToolRun lconvert = runProgram(QStringLiteral(ZELWIN_LCONVERT), {QStringLiteral("-i"), lang + QStringLiteral("target.po"),
                                                                              QStringLiteral("-o"), lang + QStringLiteral("target.ts")});
        QVERIFY2(lconvert.ExitCode == 0, qPrintable(lconvert.Output));
        QVERIFY2(ReadFileBytes(lang + QStringLiteral("target.ts")).contains("<extracomment>Opens a file chosen in a dialog.</extracomment>"),
                 ReadFileBytes(lang + QStringLiteral("target.ts")).constData());

        run = conv({QStringLiteral("export"), QStringLiteral("target.en.lng"), QStringLiteral("target.lng"), QStringLiteral("target.xlf")}, lang);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        const QByteArray xliff = ReadFileBytes(lang + QStringLiteral("target.xlf"));
        QVERIFY2(xliff.contains("<note from=\"developer\">Opens a file chosen in a dialog.</note>"), xliff.constData());
        checkPeersRead(lang + QStringLiteral("target.xlf"), reportedEntries(run.Output));
        // The round trip through both formats leaves the language file as it is.
        roundTrip(lang, QStringLiteral("target.en.lng"), QStringLiteral("target.lng"), QStringLiteral("target.po"), false);
        roundTrip(lang, QStringLiteral("target.en.lng"), QStringLiteral("target.lng"), QStringLiteral("target.xlf"), false);
    }

    // A PO that is not valid UTF-8 is refused with the line of the bad bytes.
    void invalidUtf8PoNamesItsLine()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        writeFixture(dir);
        WriteFileBytes(dir + QStringLiteral("in.po"), poHeader(FixtureName).toUtf8() + "msgctxt \"TMain.lblA.text\"\nmsgid \"Альфа\"\n"
                                                      "msgstr \"b\"\n\nmsgctxt \"TMain.lblC.text\"\nmsgid \"Гамма\"\nmsgstr \"\xD0\xFF\"\n");
        const QHash<QString, QByteArray> before = FolderSnapshot(dir);
        const ToolRun run = conv({QStringLiteral("import"), QStringLiteral("in.po"), FixtureName}, dir);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(QStringLiteral("\"in.po\" is not a valid PO file: line 12: invalid multibyte sequence")),
                 qPrintable(run.Output));
        QVERIFY(FolderSnapshot(dir) == before);
    }

    // Where no second thread can be started (a thread's stack, as big as the stack limit, does
    // not fit in the address space allowed), the converter does all of its work on the one it
    // has, and writes what it writes otherwise.
    void convertsWithoutSecondThread_data()
    {
        QTest::addColumn<QString>("exchange");
        QTest::newRow("po") << QStringLiteral("prog.po");
        QTest::newRow("xliff") << QStringLiteral("prog.xlf");
    }
    void convertsWithoutSecondThread()
    {
        QFETCH(QString, exchange);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        writeFixture(dir);
        const auto limited = [&dir](const QStringList &args) {
            return RunTool(QStringLiteral("/bin/sh"),
                           QStringList{QStringLiteral("-c"), QStringLiteral("ulimit -s 3000000 && ulimit -v 2500000 && exec \"$0\" \"$@\""),
                                       ToolDir() + QStringLiteral("zelwinconv")} + args,
                           dir);
        };
        QVERIFY(conv({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), QStringLiteral("free.") + exchange}, dir).ExitCode == 0);
        const ToolRun out = limited({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), exchange});
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Output));
        QCOMPARE(ReadFileBytes(dir + exchange), ReadFileBytes(dir + QStringLiteral("free.") + exchange));
        const QByteArray before = ReadFileBytes(dir + FixtureName);
        const ToolRun in = limited({QStringLiteral("import"), exchange, FixtureName});
        QVERIFY2(in.ExitCode == 0 && in.Output.contains(QStringLiteral("Changed: 0; unchanged: 6; not imported: 0")), qPrintable(in.Output));
        QCOMPARE(ReadFileBytes(dir + FixtureName), before);
    }

    void generatedSetRoundTrip_data()
    {
        QTest::addColumn<QString>("exchange");
        QTest::newRow("po") << QStringLiteral("bench.po");
        QTest::newRow("xliff") << QStringLiteral("bench.xlf");
    }
    void generatedSetRoundTrip()
    {
        QFETCH(QString, exchange);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        writeGeneratedSet(dir, 1000);
        roundTrip(dir, QStringLiteral("bench.ru.lng"), QStringLiteral("bench.lng"), exchange, true);
    }

    // Random files and the language-file corpus: an export either succeeds and its import
    // changes nothing, or it is refused with its reason and writes nothing.
    void randomFilesRoundTrip()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        QList<QPair<QString, QByteArray>> files;
        const QString corpus = QString::fromLocal8Bit(qgetenv("ZELWIN_SOURCE_DIR")) + QStringLiteral("/tests/langfile/corpus/");
        for (const QString &name : QDir(corpus).entryList(QDir::Files))
            files.append({name, ReadFileBytes(corpus + name)});
        QVERIFY(files.size() >= 6);
        for (quint32 seed = 1; seed <= 60; ++seed)
            files.append({QStringLiteral("random %1").arg(seed), randomLanguageFile(seed)});
        WriteFileBytes(dir + QStringLiteral("head.lng"), randomLanguageFile(1000));
        int exported = 0;
        for (const auto &[name, bytes] : std::as_const(files)) {
            for (const QString &exchange : {QStringLiteral("r.po"), QStringLiteral("r.xlf")}) {
                WriteFileBytes(dir + QStringLiteral("r.xx.lng"), bytes);
                const ToolRun out = conv({QStringLiteral("export"), QStringLiteral("r.xx.lng"), QStringLiteral("head.lng"), exchange}, dir);
                if (out.ExitCode != 0) {
                    QVERIFY2(out.ExitCode == 1 && (out.Output.contains(QStringLiteral("which this format cannot carry"))
                                                   || out.Output.contains(QStringLiteral("is not a Zelwin language file"))),
                             qPrintable(name + QLatin1Char(' ') + out.Output));
                    QVERIFY(!QFile::exists(dir + exchange));
                    continue;
                }
                ++exported;
                const ToolRun in = conv({QStringLiteral("import"), exchange, QStringLiteral("r.xx.lng")}, dir);
                QVERIFY2(in.ExitCode == 0 && in.Output.contains(QStringLiteral("Changed: 0;")) && in.Output.contains(QStringLiteral("not imported: 0")),
                         qPrintable(name + QLatin1Char(' ') + in.Output));
                QVERIFY2(ReadFileBytes(dir + QStringLiteral("r.xx.lng")) == bytes, qPrintable(name));
                QFile::remove(dir + exchange);
            }
        }
        QVERIFY2(exported > files.size(), "most random files go through both formats");
    }

    // The head file and the backup are looked up by an entry's key, section and path together:
    // of two entries with one key the last decides, also where a section's name with a dot and
    // a path make the key of another section's entry; a resource string goes by its qualified
    // name whatever its identifier.
    void exportLooksUpTheLastEntryOfAKey()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        const QStringList header{"; Zelwin Language File.", "Humanize=1"};
        WriteLangFile(dir + QStringLiteral("prog.lng"),
                      header + QStringList{"[T.a]", "b.text=Head first", "[T]", "a.b.text=Head second", "[TOther]",
                                           "lbl.text=One", "lbl.text=Two", "[RESOURCESTRINGS]", "65001_Unit_rsText=Program text"});
        WriteLangFile(dir + FixtureName, header + QStringList{"[T]", "a.b.text=Translation", "[TOther]", "lbl.text=Перевод",
                                                               "[RESOURCESTRINGS]", "65000_Unit_rsText=Текст"});
        WriteLangFile(dir + FixtureName + QStringLiteral(".bak"),
                      header + QStringList{"[T.a]", "b.text=Backup second", "[T]", "a.b.text=Backup first", "[TOther]",
                                           "lbl.text=Прежний", "lbl.text=Последний", "[RESOURCESTRINGS]", "65002_Unit_rsText=Старый"});
        const ToolRun out = conv({QStringLiteral("export"), FixtureName, QStringLiteral("prog.lng"), QStringLiteral("prog.po")}, dir);
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Output));
        const QString po = QString::fromUtf8(ReadFileBytes(dir + QStringLiteral("prog.po")));
        const QStringList messages{
            "# Previous translation: Backup first\nmsgctxt \"T.a.b.text\"\nmsgid \"Head second\"\nmsgstr \"Translation\"",
            "# Previous translation: Последний\nmsgctxt \"TOther.lbl.text\"\nmsgid \"Two\"\nmsgstr \"Перевод\"",
            "# Previous translation: Старый\nmsgctxt \"RESOURCESTRINGS.Unit_rsText\"\nmsgid \"Program text\"\nmsgstr \"Текст\""};
        for (const QString &m : messages)
            QVERIFY2(po.contains(m), qPrintable(m + QStringLiteral("\n---\n") + po));
    }

    // An import holds what it reads once, and little beside it: from a small set to one six times
    // as large, its peak memory grows by less than twice what it reads more, whichever format
    // it reads.
    void importPeakGrowsWithItsInputOnly_data() { addExchangeFiles(); }
    void importPeakGrowsWithItsInputOnly()
    {
        QFETCH(QString, exchange);
        qint64 input[2] = {}, peak[2] = {};
        for (int size = 0; size < 2; ++size) {
            QTemporaryDir tmp;
            const QString dir = tmp.path() + QLatin1Char('/');
            input[size] = changedExport(dir, size == 0 ? 200 : 1200, exchange);
            QVERIFY(input[size] > 0);
            peak[size] = convPeakKiB({QStringLiteral("import"), exchange, QStringLiteral("bench.ru.lng")}, dir, 0) * 1024;
            QVERIFY(peak[size] > 0);
            QVERIFY(ReadLines(dir + QStringLiteral("bench.ru.lng")).contains(QStringLiteral("Control1.Caption=Новый перевод строки 1 в форме 0")));
        }
        const qint64 more = input[1] - input[0], grown = peak[1] - peak[0];
        QVERIFY2(grown < 2 * more, qPrintable(QStringLiteral("the peak grew by %1 MB for %2 MB more input").arg(grown >> 20).arg(more >> 20)));
    }

    // An export holds its three files once, and little beside them: from a small set to one six
    // times as large, its peak memory grows by less than twice what it reads more, whichever
    // format it writes.
    void exportPeakGrowsWithItsInputOnly_data() { addExchangeFiles(); }
    void exportPeakGrowsWithItsInputOnly()
    {
        QFETCH(QString, exchange);
        qint64 input[2] = {}, peak[2] = {};
        for (int size = 0; size < 2; ++size) {
            QTemporaryDir tmp;
            const QString dir = tmp.path() + QLatin1Char('/');
            input[size] = writeGeneratedSet(dir, size == 0 ? 200 : 1200);
            peak[size] = convPeakKiB({QStringLiteral("export"), QStringLiteral("bench.ru.lng"), QStringLiteral("bench.lng"), exchange}, dir, 0) * 1024;
            QVERIFY(peak[size] > 0);
            // A message of every section was written.
            QCOMPARE(ReadFileBytes(dir + exchange).count("Text of string 7 on form "), size == 0 ? 200 : 1200);
        }
        const qint64 more = input[1] - input[0], grown = peak[1] - peak[0];
        QVERIFY2(grown < 2 * more, qPrintable(QStringLiteral("the peak grew by %1 MB for %2 MB more input").arg(grown >> 20).arg(more >> 20)));
    }

    // A large PO is read a part at a time, and what gettext checks across the whole file holds
    // as it does for gettext: a message defined twice and bytes that are no UTF-8 far apart in
    // the file are refused with the line gettext names.
    void largePoIsReadAsGettextReadsIt_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("line"); // the line of the tail that is named, from its first
        QTest::addColumn<QString>("reason");
        QTest::newRow("duplicate far apart")
            << QByteArray("\nmsgctxt \"TForm0.Control1.Caption\"\nmsgid \"Text of string 1 on form 0\\nsecond line\"\nmsgstr \"y\"\n") << 3
            << QStringLiteral("is not a valid PO file: line %1: duplicate message definition");
        QTest::newRow("no UTF-8 far in") << QByteArray("\nmsgctxt \"TForm0.Control2.Caption\"\nmsgid \"x\"\nmsgstr \"\xD0\xFF\"\n") << 4
                                         << QStringLiteral("is not a valid PO file: line %1: invalid multibyte sequence");
    }
    void largePoIsReadAsGettextReadsIt()
    {
        QFETCH(QByteArray, tail);
        QFETCH(int, line);
        QFETCH(QString, reason);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        QByteArray po = ExportedLargePo(dir);
        QVERIFY(!po.isEmpty());
        QVERIFY2(po.size() > 3 * (4 << 20) / 2, "the file is read in more than one part");
        const int first = lineOf(po, po.size());
        po += tail;
        WriteFileBytes(dir + QStringLiteral("in.po"), po);
        const QHash<QString, QByteArray> before = FolderSnapshot(dir);
        const ToolRun run = conv({QStringLiteral("import"), QStringLiteral("in.po"), QStringLiteral("bench.ru.lng")}, dir);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(reason.arg(first + line - 1)), qPrintable(run.Output));
        QVERIFY(FolderSnapshot(dir) == before);
    }

    // The messages after a "domain" keyword belong to that domain, to the end of the file or
    // the next such keyword, not to the file's own: in a large PO they are not imported.
    void poDomainKeywordTakesTheRestOfTheFile()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        QByteArray po = ExportedLargePo(dir);
        QVERIFY(!po.isEmpty());
        po.replace("Перевод", "Новый перевод");
        const qsizetype at = po.indexOf("\n\nmsgctxt", po.size() / 4) + 1;
        QVERIFY(at > 0);
        const qsizetype ownMessages = po.left(at).count("\nmsgctxt");
        po.insert(at, "\ndomain \"other\"\n");
        WriteFileBytes(dir + QStringLiteral("in.po"), po);
        const ToolRun run = conv({QStringLiteral("import"), QStringLiteral("in.po"), QStringLiteral("bench.ru.lng")}, dir);
        QVERIFY2(run.ExitCode == 0 && run.Output.contains(QStringLiteral("Exchange file: in.po (%1 entries)").arg(ownMessages)),
                 qPrintable(run.Output));
        const QStringList lines = ReadLines(dir + QStringLiteral("bench.ru.lng"));
        QVERIFY(lines.contains(QStringLiteral("Control1.Caption=Новый перевод строки 1 в форме 0")));
        QVERIFY(lines.contains(QStringLiteral("Control1.Caption=Перевод строки 1 в форме 599")));
    }
};

QTEST_GUILESS_MAIN(TestZelwinConv)
#include "tst_zelwinconv.moc"
