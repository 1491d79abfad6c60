// The tr() texts of an ordinary Qt program through the real tools: extracted at build time,
// scanned out of the program file into one section per context, merged into a language file
// with one entry per plural form of its language, translated, and shown by the running
// program; the keys survive a rebuild in which the code moved; the updater keeps, marks and
// drops them like any other entry.

#include "RoundTrip.h"

#include "langfile/TrTexts.h"
#include "platform/stringtable.h"
#include "testfiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString BinDir()
{
    return qEnvironmentVariable("ZELWIN_BIN_DIR");
}

QString Program(const QString &name)
{
    return qEnvironmentVariable("ZELWIN_TEST_BIN_DIR") + QStringLiteral("/trtexts_builds/") + name;
}

QString Key(const char *context, const char *source, const char *disambiguation = "")
{
    return TrKeyText(TrKey(context, source, disambiguation));
}

QStringList ReadLines(const QString &path)
{
    QString text = QString::fromUtf8(ReadFileBytes(path));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

void WriteLines(const QString &path, const QStringList &lines)
{
    WriteFileBytes(path, QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// The tr() sections of a file: section line -> entry lines, as written.
QMap<QString, QStringList> TrSections(const QString &path)
{
    QMap<QString, QStringList> sections;
    QString current;
    for (const QString &line : ReadLines(path)) {
        if (line.startsWith(QLatin1Char('[')))
            current = line.contains(QLatin1String("tr ")) ? line : QString();
        else if (!current.isEmpty() && !line.startsWith(QLatin1Char(';')))
            sections[current].append(line);
    }
    return sections;
}

// Runs the real updater in the language file's folder; its output goes to Output.
bool Merge(const QString &languageFile, const QString &headFile, const QStringList &options, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(QFileInfo(languageFile).absolutePath());
    process.start(BinDir() + QStringLiteral("/zelwin5/zelwinmerge"),
                  options + QStringList{QStringLiteral("--"), QFileInfo(languageFile).fileName(), QFileInfo(headFile).fileName()});
    const bool ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    *output = QString::fromUtf8(process.readAll());
    return ok;
}

// A new language file of Language in Folder, made as the front end makes one: the head file
// copied beside it, the language file a copy of the head file, then the updater with -!.
QString NewLanguageFile(const QString &head, const QString &folder, const QString &language, QString *output)
{
    QDir().mkpath(folder);
    const QString name = QFileInfo(head).completeBaseName();
    const QString headCopy = folder + QLatin1Char('/') + QFileInfo(head).fileName();
    const QString file = folder + QStringLiteral("/%1.%2.lng").arg(name, language);
    if (!QFile::copy(head, headCopy) || !QFile::copy(head, file) || !Merge(file, headCopy, {QStringLiteral("-!")}, output))
        return QString();
    return file;
}

struct TRun
{
    QMap<QString, QString> Texts; // tag -> text
    QString Reports;
};

// Runs a build of the fixture with LanguageFile and the further arguments Args.
bool Run(const QString &program, const QString &languageFile, const QStringList &args, TRun *run)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELWIN_LANGUAGE_FILE"), languageFile);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    run->Reports = QString::fromUtf8(process.readAllStandardError());
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        QString text;
        if (fields.size() != 2 || !UnescapeText(fields[1], &text))
            return false;
        run->Texts.insert(fields[0], text);
    }
    return true;
}

// Gives the entries named by Translations (entry name -> value as written) their value and
// takes away their marker; every other line stays as it is.
void Translate(const QString &path, const QMap<QString, QString> &translations)
{
    QStringList lines = ReadLines(path);
    for (QString &line : lines) {
        const QString entry = line.startsWith(QLatin1String("(!)")) ? line.mid(3) : line;
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        if (translations.contains(name))
            line = name + QLatin1Char('=') + translations.value(name);
    }
    WriteLines(path, lines);
}

const QString Plural = Key("TrMessages", "%n file(s) copied");

// The Russian translation of the first build's texts; "Not translated" stays untranslated.
QMap<QString, QString> Russian(const QString &twoLinesValue)
{
    return {
        {Key("TrMessages", "Hello, world"), QStringLiteral("Привет, мир")},
        {Key("TrMessages", "Open", "verb"), QStringLiteral("Открыть")},
        {Key("TrMessages", "Open", "adjective"), QStringLiteral("Открытый")},
        {Key("Report", "Saved"), QStringLiteral("Сохранено")},
        {Key("TrMessages", "First line\nSecond line"),
         QString(twoLinesValue).replace(QLatin1String("First line"), QStringLiteral("Первая строка"))
             .replace(QLatin1String("Second line"), QStringLiteral("Вторая строка"))},
        {Key("TrMessages", "Only in the first build"), QStringLiteral("Только в первой сборке")},
        {Plural + QStringLiteral("#0"), QStringLiteral("%n файл скопирован")},
        {Plural + QStringLiteral("#1"), QStringLiteral("%n файла скопировано")},
        {Plural + QStringLiteral("#2"), QStringLiteral("%n файлов скопировано")},
    };
}

// The repository's scanner settings for a program whose own language is English: no letters
// are required of a text.
QByteArray EnglishProgramSettings()
{
    QByteArray settings = ReadFileBytes(qEnvironmentVariable("ZELWIN_SOURCE_DIR") + QStringLiteral("/tools/zelwinscan.ini"));
    const qsizetype at = settings.indexOf("\nMustHaveChars=");
    const qsizetype end = settings.indexOf('\n', at + 1);
    if (at < 0 || end < 0)
        return QByteArray();
    return settings.left(at) + "\nMustHaveChars=" + settings.mid(end);
}

QString ValueOf(const QStringList &entries, const QString &name)
{
    for (const QString &e : entries) {
        if (e.section(QLatin1Char('='), 0, 0) == name)
            return e.section(QLatin1Char('='), 1);
    }
    return QString();
}

} // namespace

class TestTrTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_head;      // the first build's head file
    QString m_movedHead; // the second build's
    QString m_russian;   // the first build's texts in Russian

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QByteArray settings = EnglishProgramSettings();
        QVERIFY(!settings.isEmpty());
        QString langDir, error;
        QVERIFY2(RunScanner(Program(QStringLiteral("tr_program")), m_dir.filePath(QStringLiteral("first")), &langDir, &error,
                            settings), qPrintable(error));
        m_head = langDir + QStringLiteral("/tr_program.lng");
        QVERIFY2(RunScanner(Program(QStringLiteral("tr_program_moved")), m_dir.filePath(QStringLiteral("moved")), &langDir,
                            &error, settings), qPrintable(error));
        m_movedHead = langDir + QStringLiteral("/tr_program_moved.lng");

        QString output;
        m_russian = NewLanguageFile(m_head, m_dir.filePath(QStringLiteral("ru")), QStringLiteral("ru"), &output);
        QVERIFY2(!m_russian.isEmpty(), qPrintable(output));
        const QString twoLines = ValueOf(TrSections(m_head).value(QStringLiteral("[tr TrMessages]")),
                                         Key("TrMessages", "First line\nSecond line"));
        QVERIFY(!twoLines.isEmpty());
        Translate(m_russian, Russian(twoLines));
    }

    void headFileHasOneSectionPerContext()
    {
        const QMap<QString, QStringList> sections = TrSections(m_head);
        QCOMPARE(sections.keys(), (QStringList{QStringLiteral("[tr Report]"), QStringLiteral("[tr TrMessages]")}));
        QCOMPARE(sections.value(QStringLiteral("[tr Report]")), QStringList{Key("Report", "Saved") + QStringLiteral("=Saved")});
        const QStringList texts = sections.value(QStringLiteral("[tr TrMessages]"));
        QCOMPARE(texts.size(), 7);
        // A disambiguation makes a text of its own; the program text is the source text.
        QCOMPARE(ValueOf(texts, Key("TrMessages", "Open", "verb")), QStringLiteral("Open"));
        QCOMPARE(ValueOf(texts, Key("TrMessages", "Open", "adjective")), QStringLiteral("Open"));
        QCOMPARE(ValueOf(texts, Key("TrMessages", "Hello, world")), QStringLiteral("Hello, world"));
        // A plural text is one entry in the head file, which belongs to no language.
        QCOMPARE(ValueOf(texts, Plural + TrPluralHeadSuffix), QStringLiteral("%n file(s) copied"));
    }

    void keysStayAcrossRebuildWithMovedCode()
    {
        const QMap<QString, QStringList> first = TrSections(m_head);
        const QMap<QString, QStringList> moved = TrSections(m_movedHead);
        QCOMPARE(moved.value(QStringLiteral("[tr Report]")), first.value(QStringLiteral("[tr Report]")));
        QStringList firstTexts = first.value(QStringLiteral("[tr TrMessages]"));
        QStringList movedTexts = moved.value(QStringLiteral("[tr TrMessages]"));
        const QString firstOnly = Key("TrMessages", "Only in the first build") + QStringLiteral("=Only in the first build");
        const QString secondOnly = Key("TrMessages", "Only in the second build") + QStringLiteral("=Only in the second build");
        QVERIFY(firstTexts.removeOne(firstOnly));
        QVERIFY(movedTexts.removeOne(secondOnly));
        firstTexts.sort();
        movedTexts.sort();
        QCOMPARE(movedTexts, firstTexts);
    }

    void languageFileHoldsOneEntryPerPluralForm_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("forms");
        QTest::newRow("Russian: three") << QStringLiteral("ru") << QStringList{"#0", "#1", "#2"};
        QTest::newRow("English: two") << QStringLiteral("en") << QStringList{"#0", "#1"};
        QTest::newRow("Japanese: one") << QStringLiteral("ja") << QStringList{"#0"};
    }

    void languageFileHoldsOneEntryPerPluralForm()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, forms);
        QString output;
        const QString file = NewLanguageFile(m_head, m_dir.filePath(QStringLiteral("forms-") + language), language, &output);
        QVERIFY2(!file.isEmpty(), qPrintable(output));
        QStringList found;
        for (const QString &e : TrSections(file).value(QStringLiteral("[tr TrMessages]"))) {
            if (e.startsWith(QStringLiteral("(!)") + Plural)) {
                found.append(e.mid(3 + Plural.size()).section(QLatin1Char('='), 0, 0));
                QCOMPARE(e.section(QLatin1Char('='), 1), QStringLiteral("%n file(s) copied"));
            }
        }
        QCOMPARE(found, forms);
    }

    void translatedTextsComeBack()
    {
        TRun run;
        QVERIFY(Run(Program(QStringLiteral("tr_program")), m_russian, {}, &run));
        const QMap<QString, QString> expected{
            {QStringLiteral("greeting"), QStringLiteral("Привет, мир")},
            {QStringLiteral("open-verb"), QStringLiteral("Открыть")},
            {QStringLiteral("open-adjective"), QStringLiteral("Открытый")},
            {QStringLiteral("saved"), QStringLiteral("Сохранено")},
            {QStringLiteral("two-lines"), QStringLiteral("Первая строка\nВторая строка")},
            {QStringLiteral("first-only"), QStringLiteral("Только в первой сборке")},
            // Untranslated: the program's own text.
            {QStringLiteral("untranslated"), QStringLiteral("Not translated")},
            {QStringLiteral("copied:0"), QStringLiteral("0 файлов скопировано")},
            {QStringLiteral("copied:1"), QStringLiteral("1 файл скопирован")},
            {QStringLiteral("copied:2"), QStringLiteral("2 файла скопировано")},
            {QStringLiteral("copied:5"), QStringLiteral("5 файлов скопировано")},
            {QStringLiteral("copied:11"), QStringLiteral("11 файлов скопировано")},
            {QStringLiteral("copied:21"), QStringLiteral("21 файл скопирован")},
            {QStringLiteral("copied:22"), QStringLiteral("22 файла скопировано")},
            {QStringLiteral("copied:25"), QStringLiteral("25 файлов скопировано")},
            {QStringLiteral("copied:111"), QStringLiteral("111 файлов скопировано")},
            {QStringLiteral("label"), QStringLiteral("Привет, мир")},
        };
        QCOMPARE(run.Texts, expected);
        QVERIFY2(run.Reports.contains(Key("TrMessages", "Not translated")), qPrintable(run.Reports));
    }

    void withoutLanguageFileTheProgramShowsItsOwnTexts()
    {
        TRun run;
        QVERIFY(Run(Program(QStringLiteral("tr_program")), QString(), {}, &run));
        QCOMPARE(run.Texts.value(QStringLiteral("greeting")), QStringLiteral("Hello, world"));
        QCOMPARE(run.Texts.value(QStringLiteral("copied:1")), QStringLiteral("1 file(s) copied"));
    }

    void switchingTheFileRetranslatesTheWindows()
    {
        QString output;
        const QString english = NewLanguageFile(m_head, m_dir.filePath(QStringLiteral("en")), QStringLiteral("en"), &output);
        QVERIFY2(!english.isEmpty(), qPrintable(output));
        Translate(english, {{Key("TrMessages", "Hello, world"), QStringLiteral("Hello there")}});
        TRun run;
        QVERIFY(Run(Program(QStringLiteral("tr_program")), m_russian, {english}, &run));
        QCOMPARE(run.Texts.value(QStringLiteral("label")), QStringLiteral("Привет, мир"));
        QCOMPARE(run.Texts.value(QStringLiteral("label-after")), QStringLiteral("Hello there"));
    }

    void updaterKeepsMarksAndDropsTrTexts_data()
    {
        QTest::addColumn<bool>("keepDeleted");
        QTest::newRow("dropped") << false;
        QTest::newRow("kept as (x)") << true;
    }

    void updaterKeepsMarksAndDropsTrTexts()
    {
        QFETCH(bool, keepDeleted);
        // The second build's head file without its context "Report": a context that left.
        const QString folder = QFileInfo(m_movedHead).absolutePath() + (keepDeleted ? QStringLiteral("/x") : QStringLiteral("/d"));
        QDir().mkpath(folder);
        QStringList head;
        bool inReport = false;
        for (const QString &line : ReadLines(m_movedHead)) {
            if (line.startsWith(QLatin1Char('[')))
                inReport = line == QLatin1String("[tr Report]");
            if (!inReport)
                head.append(line);
        }
        WriteLines(folder + QStringLiteral("/tr_program_moved.lng"), head);
        const QString language = folder + QStringLiteral("/tr_program_moved.ru.lng");
        QVERIFY(QFile::copy(m_russian, language));
        QString output;
        QStringList options{QStringLiteral("-!")};
        if (keepDeleted)
            options.append(QStringLiteral("-x"));
        QVERIFY2(Merge(language, folder + QStringLiteral("/tr_program_moved.lng"), options, &output), qPrintable(output));

        const QMap<QString, QStringList> sections = TrSections(language);
        const QStringList texts = sections.value(QStringLiteral("[tr TrMessages]"));
        // Kept: translation and marker.
        QVERIFY(texts.contains(Key("TrMessages", "Hello, world") + QStringLiteral("=Привет, мир")));
        QVERIFY(texts.contains(Plural + QStringLiteral("#2=%n файлов скопировано")));
        QVERIFY(texts.contains(QStringLiteral("(!)") + Key("TrMessages", "Not translated") + QStringLiteral("=Not translated")));
        // New: the program text, marked.
        QVERIFY(texts.contains(QStringLiteral("(!)") + Key("TrMessages", "Only in the second build")
                               + QStringLiteral("=Only in the second build")));
        // Left the program: dropped, or kept as (x); a whole context as a deleted section.
        const QString gone = QStringLiteral("(x)") + Key("TrMessages", "Only in the first build") + QStringLiteral("=Только в первой сборке");
        QCOMPARE(texts.contains(gone), keepDeleted);
        QCOMPARE(texts.filter(Key("TrMessages", "Only in the first build")).size(), keepDeleted ? 1 : 0);
        QCOMPARE(sections.value(QStringLiteral("[(x)tr Report]")),
                 keepDeleted ? QStringList{QStringLiteral("(x)") + Key("Report", "Saved") + QStringLiteral("=Сохранено")} : QStringList());

        // The second build shows the kept translations; the new text is still its own. (A file
        // with a deleted section is refused by the runtime as a whole, like one with a deleted
        // form class.)
        if (keepDeleted)
            return;
        TRun run;
        QVERIFY(Run(Program(QStringLiteral("tr_program_moved")), language, {}, &run));
        QCOMPARE(run.Texts.value(QStringLiteral("greeting")), QStringLiteral("Привет, мир"));
        QCOMPARE(run.Texts.value(QStringLiteral("copied:5")), QStringLiteral("5 файлов скопировано"));
        QCOMPARE(run.Texts.value(QStringLiteral("second-only")), QStringLiteral("Only in the second build"));
        QCOMPARE(run.Texts.value(QStringLiteral("saved")), QStringLiteral("Saved"));
    }
};

QTEST_GUILESS_MAIN(TestTrTexts)
#include "tst_trtexts.moc"
