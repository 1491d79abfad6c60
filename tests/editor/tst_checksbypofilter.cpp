// The checks of translated rows on a file of deliberate faults, against the expected remarks
// and, when the Translate Toolkit is installed, against its pofilter run on the exported PO.

#include "../tools/toolfixture.h"

#include "editor/translationchecks.h"
#include "editor/translationstats.h"
#include "langfile/LangFile.h"

#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One entry of the fault files: its language code, its name (written as "<Name>.Caption" under
// "[TForm1]"), its program text, its translation and the remarks the editor's checks are expected
// to give.
struct TFaultRow
{
    const char *Language;
    const char *Name;
    const char *Program;     // as the file holds it (humanized: "\n" is a line break)
    const char *Translation;
    // Zero means that no check remarks on the entry.
    TCheckKinds Remarks;
    // pofilter reports otherwise (why), and the editor deliberately does not follow it.
    const char *PofilterDiffers = nullptr;
};

// The results are looked up by entry name, so within one language every name must be distinct.
const TFaultRow Rows[] = {
    {"ru", "fine", "&Open file...", "&Открыть файл...", 0},
    {"ru", "accelerator", "&Open", "Открыть", CheckAccelerators},
    {"ru", "ampersand", "Save && exit", "Сохранить && выйти", 0},
    {"ru", "question", "Save changes?", "Сохранить изменения", CheckPunctuation},
    {"ru", "exclamation", "Done", "Готово!", CheckPunctuation},
    {"ru", "colon", "Name:", "Имя", CheckPunctuation},
    {"ru", "period", "Ready.", "Готово", CheckPunctuation},
    {"ru", "unchanged", "Open", "Open", CheckUnchanged},
    {"ru", "empty", "Close", "", CheckEmpty},
    {"ru", "localized", "%L1 files", "файлов", CheckPlaceholders},
    {"ru", "printf", "%s items", "%d штук", CheckPlaceholders},
    {"ru", "numbered", "%1 of %2", "%1 из", CheckPlaceholders},
    {"ru", "percentWord", "Loaded 50% of data", "Загружено 50% данных", 0},
    {"ru", "percentDone", "100% done", "Готово на 100%", 0},
    {"ru", "doubleSpace", "Save file", "Сохранить  файл", CheckDoubleSpaces},
    {"ru", "leading", " total", "всего", CheckSpaces},
    {"ru", "trailing", "Name", "Имя ", CheckSpaces},
    {"ru", "lineBreak", "one\\ntwo", "один два", CheckLineBreaks},
    {"ru", "lineBreakKept", "one\\ntwo", "один\\nдва", 0},
    {"zh_CN", "fullColon", "Name:", "名称：", 0},
    {"zh_CN", "fullStop", "Done. Continue?", "完成。继续？", 0},
    {"zh_CN", "fullExclamation", "Stop!", "停止！", 0},
    {"zh_CN", "latinKept", "Open", "Open", CheckUnchanged},
    {"zh_CN", "colonLost", "Name:", "名称", CheckPunctuation, "endpunc: no remark for a lost colon in Chinese"},
    {"de", "germanWord", "Filter", "Filter", 0, "unchanged: a German word spelt as the English one"},
    {"de", "germanStatus", "Status", "Status", 0, "unchanged: a German word spelt as the English one"},
    {"de", "cyrillicKept", "Открыть", "Открыть", CheckUnchanged},
    {"de", "questionKept", "Quit?", "Beenden?", 0},
};

// pofilter's tests and the kinds of check they match.
const QHash<QString, TCheckKind> PofilterTests{
    {"accelerators", CheckAccelerators}, {"printf", CheckPlaceholders},   {"startwhitespace", CheckSpaces},
    {"endwhitespace", CheckSpaces},      {"newlines", CheckLineBreaks},   {"endpunc", CheckPunctuation},
    {"unchanged", CheckUnchanged},       {"untranslated", CheckEmpty},    {"doublespacing", CheckDoubleSpaces},
};

// The same humanized header as the fixture's, without the empty line that writeFiles adds itself.
const QStringList Header{"; Zelwin Language File.", "Humanize=1", "HumanizedCR=\\r", "HumanizedCRLF=\\r\\n",
                         "HumanizedLF=\\n"};

// Codes in the order they first appear in Rows: "ru", "zh_CN", "de".
QStringList languages()
{
    QStringList codes;
    for (const TFaultRow &row : Rows)
        if (!codes.contains(QLatin1String(row.Language)))
            codes.append(QLatin1String(row.Language));
    return codes;
}

// Writes the head file and the language file of one language; returns the language file.
QString writeFiles(const QString &Dir, const QString &Language)
{
    // Both files hold one section. The head file has the program texts, and the language file adds
    // a "Language=" line and has the translations.
    QStringList head = Header + QStringList{QString(), "[TForm1]"};
    QStringList body = Header + QStringList{"Language=" + Language, QString(), "[TForm1]"};
    for (const TFaultRow &row : Rows)
        if (Language == QLatin1String(row.Language)) {
            // The two-argument arg replaces %1 and %2 in a single pass, so a program text such as
            // "%1 of %2" is written as it stands and not substituted again.
            head.append(QStringLiteral("%1.Caption=%2").arg(row.Name, QString::fromUtf8(row.Program)));
            body.append(QStringLiteral("%1.Caption=%2").arg(row.Name, QString::fromUtf8(row.Translation)));
        }
    WriteLangFile(Dir + "demo.lng", head);
    // For example "demo.zh_CN.lng".
    const QString file = Dir + "demo." + Language + ".lng";
    WriteLangFile(file, body);
    return file;
}

// The remarks of every entry of a language file by its name, as the editor finds them.
QHash<QString, TCheckKinds> editorRemarks(const QString &File, const QString &Dir)
{
    QStringList header;
    TTableReading how;
    // The header is collected here so that the check's value decoder is built from it.
    how.HeaderLines = &header;
    const TTableTexts table = LanguageFileTable(File, Dir + "demo.lng", how);
    // For "demo.zh_CN.lng", completeBaseName gives "demo.zh_CN", and section 1 gives "zh_CN".
    const QString language = QFileInfo(File).completeBaseName().section(QLatin1Char('.'), 1);
    const TTranslationChecks checks(AllCheckKinds, ValueDecoderFromHeader(header), language);
    QHash<QString, TCheckKinds> remarks;
    // Row 0 and the section rows are skipped. The key is the text before the first ".", so
    // "fine.Caption" gives "fine".
    for (int row = 1; row < table.Names.size(); ++row)
        if (!table.Names[row].startsWith(QLatin1Char('[')))
            remarks.insert(table.Names[row].section(QLatin1Char('.'), 0, 0), checks.RowProblems(table, row));
    return remarks;
}

// pofilter's findings in its output, by the entry's name (the PO context is "TForm1.<name>.Caption").
QHash<QString, TCheckKinds> pofilterRemarks(const QString &Flagged)
{
    QFile file(Flagged);
    // Output that cannot be read gives an empty hash, so every entry then reads as having no
    // remarks.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Matches lines such as "# (pofilter) endpunc: ..." and captures the test's name.
    static const QRegularExpression finding(QStringLiteral("^# \\(pofilter\\) (\\w+):"));
    static const QRegularExpression context(QStringLiteral("^msgctxt \"TForm1\\.(\\w+)\\.Caption\""));
    QHash<QString, TCheckKinds> remarks;
    // The findings of an entry come before its msgctxt line, so they are collected here, assigned
    // at the next context line and then cleared. A test name missing from PofilterTests adds
    // nothing.
    TCheckKinds pending = 0;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = finding.match(line); m.hasMatch()) {
            pending |= PofilterTests.value(m.captured(1), TCheckKind(0));
        } else if (const QRegularExpressionMatch m = context.match(line); m.hasMatch()) {
            remarks.insert(m.captured(1), pending);
            pending = 0;
        }
    }
    return remarks;
}

} // namespace

class TestChecksByPofilter : public QObject
{
    Q_OBJECT

private slots:
    void remarksOfTheFaults()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString dir = folder.path() + "/";
        for (const QString &language : languages()) {
            const QHash<QString, TCheckKinds> found = editorRemarks(writeFiles(dir, language), dir);
            // An entry missing from the table reads as all bits set, which no row of Rows expects.
            for (const TFaultRow &row : Rows)
                if (language == QLatin1String(row.Language))
                    QVERIFY2(found.value(row.Name, ~0u) == row.Remarks,
                             qPrintable(QStringLiteral("%1: %2 instead of %3")
                                            .arg(row.Name).arg(found.value(row.Name, ~0u)).arg(row.Remarks)));
        }
    }

    void pofilterFindsTheSameRows()
    {
#ifndef ZELWIN_POFILTER
        // Skipped whenever ZELWIN_POFILTER is not defined at build time.
        QSKIP("pofilter (Debian package translate-toolkit) is not installed");
#else
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString dir = folder.path() + "/";
        QStringList tests;
        // Only the tests that PofilterTests maps are run, each given as "-t <name>". Their order
        // does not matter.
        for (auto it = PofilterTests.cbegin(); it != PofilterTests.cend(); ++it)
            tests << QStringLiteral("-t") << it.key();
        int compared = 0;
        for (const QString &language : languages()) {
            const QString file = writeFiles(dir, language);
            const QString po = dir + language + ".po";
            // Exports the language file, with its head file, to the PO file that pofilter reads.
            const ToolRun exported = RunTool(ToolDir() + "zelwinconv", {"export", file, dir + "demo.lng", po}, dir);
            QVERIFY2(exported.ExitCode == 0, qPrintable(exported.Output));
            // Qt and KDE programs mark accelerators with "&".
            const QString flagged = dir + language + ".flagged.po";
            const ToolRun run = RunTool(QStringLiteral(ZELWIN_POFILTER),
                                        QStringList{"--kde", "--progress=none", "--language=" + language} + tests
                                            + QStringList{po, flagged},
                                        dir);
            QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
            const QHash<QString, TCheckKinds> ours = editorRemarks(file, dir);
            const QHash<QString, TCheckKinds> theirs = pofilterRemarks(flagged);
            for (const TFaultRow &row : Rows) {
                if (language != QLatin1String(row.Language))
                    continue;
                // An entry that pofilter did not flag reads as no remarks.
                const TCheckKinds pofilter = theirs.value(row.Name, 0);
                // A row with a note must still differ from pofilter, so the note holds only while
                // pofilter disagrees.
                if (row.PofilterDiffers) {
                    QVERIFY2(pofilter != row.Remarks, row.Name); // still a difference worth its note
                    continue;
                }
                // Every other row must get the same kinds from the editor and from pofilter.
                QVERIFY2(ours.value(row.Name) == pofilter,
                         qPrintable(QStringLiteral("%1: ours %2, pofilter %3").arg(row.Name).arg(ours.value(row.Name)).arg(pofilter)));
                ++compared;
            }
        }
        // Rows has 28 entries, 3 of them with a note, so a full run compares 25. The bound makes
        // sure that most of the rows were really compared.
        QVERIFY(compared > 20);
#endif
    }
};

// No widgets are needed, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestChecksByPofilter)
#include "tst_checksbypofilter.moc"
