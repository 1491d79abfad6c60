/*
 * Tests the translation checks, row navigation, row filtering, word counting and the statistics of
 * language files. CheckTexts compares a program text with its translation and returns a mask of
 * the check kinds that fail. TTranslationChecks adds a value decoder and a language, and its
 * RowProblems first decides from marker, name and texts whether a row is checked at all. The
 * navigation and filter tests build TTableTexts column by column, with row 0 holding no entry. The
 * statistics tests write small language files, a head file and a backup into a temporary folder
 * before calling LanguageFileStats.
 */
#include "editor/rowfilter.h"
#include "editor/rowmarkers.h"
#include "editor/translationchecks.h"
#include "editor/translationtable.h"
#include "editor/translationstats.h"

#include "langfile/LangFile.h"
#include "platform/exceptions.h"

#include <QFile>
#include <QSet>

#include <QTemporaryDir>
#include <QTest>

namespace {

// Header lines for a file in humanized form: Humanize=1 and the escapes written for CR, CR LF and
// LF. ValueDecoderFromHeader reads them to turn such escapes in values into real line breaks, as
// decodedValuesAreCompared shows.
const QStringList HumanizedHeader{QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"),
                                  QStringLiteral("HumanizedCR=\\r"), QStringLiteral("HumanizedCRLF=\\r\\n"),
                                  QStringLiteral("HumanizedLF=\\n"), QString()};

// Identity decoder for TTranslationChecks, so these tests compare values exactly as written.
QString plain(const QString &Value)
{
    return Value;
}

} // namespace

class TestTranslationChecks : public QObject
{
    Q_OBJECT

private slots:
    void checkTexts_data();
    void checkTexts();
    void switchedOffKindsAreNotReported();
    void decodedValuesAreCompared();
    void onlyTranslatedEntriesAreChecked();
    void unchangedTextInAnotherScript_data();
    void unchangedTextInAnotherScript();
    void everyCheckHasItsKind();
    void nextProblemGoesOnFromTheTop();
    void unfinishedRows();
    void filteredRows_data();
    void filteredRows();
    void wordCount_data();
    void wordCount();
    void statisticsOfAFixture();
    void statisticsCountTextsOnly_data();
    void statisticsCountTextsOnly();
    void statisticsRefuseAFileWithoutSections();
};

// Each row gives a program text, its translation and the mask of check kinds expected to fail with
// every kind switched on.
void TestTranslationChecks::checkTexts_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<uint>("failed");

    QTest::newRow("same text") << "&Open file..." << "&Open file..." << 0u;
    // Accelerators are counted, not located: moving the & to another letter passes, while losing
    // or gaining one fails.
    QTest::newRow("accelerator kept elsewhere") << "&Open" << "Откр&ыть" << 0u;
    QTest::newRow("accelerator lost") << "&Open" << "Открыть" << uint(CheckAccelerators);
    QTest::newRow("accelerator gained") << "Open" << "&Открыть" << uint(CheckAccelerators);
    // A doubled ampersand is a literal &, and an & followed by a blank is not an accelerator
    // either.
    QTest::newRow("double ampersand is no accelerator") << "Save && exit" << "Сохранить && выйти" << 0u;
    QTest::newRow("double ampersand against accelerator") << "Save && exit" << "Сохранить &выйти"
                                                           << uint(CheckAccelerators);
    QTest::newRow("ampersand before blank") << "A & B" << "А и Б" << 0u;
    // Numbered markers may change order, but %12 is a different marker from %1, so its loss fails.
    QTest::newRow("numbered markers reordered") << "%1 of %2" << "%2: %1" << 0u;
    QTest::newRow("numbered marker lost") << "%1 of %2" << "%1 из" << uint(CheckPlaceholders);
    QTest::newRow("two-digit marker") << "%12 files" << "%1 файлов" << uint(CheckPlaceholders);
    // printf markers must match with flags, width and length included; %% and a lone percent sign
    // are no markers.
    QTest::newRow("printf markers") << "%s: %d%%" << "%s: %d%%" << 0u;
    QTest::newRow("printf width and length") << "%-5.2lf x" << "%-5.2lf х" << 0u;
    QTest::newRow("printf marker changed") << "%s items" << "%d штук" << uint(CheckPlaceholders);
    QTest::newRow("percent sign only") << "100%" << "100 %" << 0u;
    QTest::newRow("%n kept") << "%n files" << "%n файлов" << 0u;
    QTest::newRow("%n lost") << "%n files" << "файлы" << uint(CheckPlaceholders);
    // Blanks at either end of the text must match.
    QTest::newRow("leading blank lost") << " total" << "всего" << uint(CheckSpaces);
    QTest::newRow("trailing blank gained") << "Name" << "Имя " << uint(CheckSpaces);
    QTest::newRow("blanks kept") << " a " << " б " << 0u;
    QTest::newRow("line break lost") << "one\r\ntwo" << "один два" << uint(CheckLineBreaks);
    // Line breaks are counted whatever their kind: CR LF, LF and CR each count as one break, so
    // two breaks against two breaks pass.
    QTest::newRow("line break kinds count alike") << "one\r\ntwo\nthree" << "один\nдва\rтри" << 0u;
    // Ending punctuation must match, with three dots taken as an ellipsis and trailing blanks
    // ignored for this check.
    QTest::newRow("colon lost") << "Name:" << "Имя" << uint(CheckPunctuation);
    QTest::newRow("ellipsis as three dots") << "Open…" << "Открыть..." << 0u;
    QTest::newRow("ellipsis against period") << "Open..." << "Открыть." << uint(CheckPunctuation);
    QTest::newRow("period gained") << "Done" << "Готово." << uint(CheckPunctuation);
    QTest::newRow("ending blank ignored for punctuation") << "Name: " << "Имя: " << 0u;
    // "&Name: %1:" against "Имя %1 " fails three kinds at once: the accelerator is gone, a
    // trailing blank appears and the ending colon is lost, while %1 still matches.
    QTest::newRow("several at once") << "&Name: %1:" << "Имя %1 " << uint(CheckAccelerators | CheckSpaces | CheckPunctuation);
    // CheckTexts reports the lost colon beside the empty translation; RowProblems reports only the
    // empty one, as onlyTranslatedEntriesAreChecked shows.
    QTest::newRow("empty translation") << "Name:" << "" << uint(CheckPunctuation | CheckEmpty);
    QTest::newRow("question lost") << "Save changes?" << "Сохранить изменения" << uint(CheckPunctuation);
    QTest::newRow("exclamation gained") << "Done" << "Готово!" << uint(CheckPunctuation);
    QTest::newRow("question for exclamation") << "Stop!" << "Стоп?" << uint(CheckPunctuation);
    // A full-width colon, stop or question mark and the Arabic question mark count as the same
    // ending as their Latin forms.
    QTest::newRow("full-width colon") << "Name:" << "名称：" << 0u;
    QTest::newRow("full-width stop and question") << "Done. Continue?" << "完成。继续？" << 0u;
    QTest::newRow("Arabic question mark") << "Continue?" << "متابعة؟" << 0u;
    // %L1 is its own marker, so dropping it or replacing it with plain %1 fails, while keeping %L1
    // and %L2 passes.
    QTest::newRow("localized marker dropped") << "%L1 files" << "файлов: 1" << uint(CheckPlaceholders);
    QTest::newRow("localized marker kept") << "%L1 of %L2" << "%L1 из %L2" << 0u;
    QTest::newRow("localized marker for plain") << "%L1 files" << "%1 файлов" << uint(CheckPlaceholders);
    // A percent sign followed by a blank, or one ending the text, is not taken as a marker.
    QTest::newRow("percent before a word") << "Loaded 50% of data" << "Загружено 50% данных" << 0u;
    QTest::newRow("percent before done") << "100% done" << "Готово на 100%" << 0u;
    // A run of two or more blanks counts as one doubled blank: gaining one fails, while three
    // blanks against two pass.
    QTest::newRow("doubled blank gained") << "Save file" << "Сохранить  файл" << uint(CheckDoubleSpaces);
    QTest::newRow("doubled blank kept") << "A  B" << "А  Б" << 0u;
    QTest::newRow("long run is one") << "A   B" << "А  Б" << 0u;
}

void TestTranslationChecks::checkTexts()
{
    QFETCH(QString, program);
    QFETCH(QString, translation);
    QFETCH(uint, failed);
    QCOMPARE(CheckTexts(program, translation, AllCheckKinds), failed);
}

// Same pair as "several at once": switching off spaces drops only that bit, and with only
// placeholders and line breaks switched on nothing fails.
void TestTranslationChecks::switchedOffKindsAreNotReported()
{
    const QString program = QStringLiteral("&Name: %1:");
    const QString translation = QStringLiteral("Имя %1 ");
    QCOMPARE(CheckTexts(program, translation, AllCheckKinds & ~CheckSpaces), uint(CheckAccelerators | CheckPunctuation));
    QCOMPARE(CheckTexts(program, translation, CheckPlaceholders | CheckLineBreaks), 0u);
}

// RowProblems decodes both values first. With the humanized header the written \r\n becomes a real
// line break. Without it, values are read as quoted literals in which #13#10 gives a break.
void TestTranslationChecks::decodedValuesAreCompared()
{
    const TTranslationChecks humanized(AllCheckKinds, ValueDecoderFromHeader(HumanizedHeader));
    QCOMPARE(humanized.RowProblems(QString(), "x", "one\\r\\ntwo", "один\\nдва"), 0u);
    QCOMPARE(humanized.RowProblems(QString(), "x", "one\\r\\ntwo", "один два"), uint(CheckLineBreaks));

    const TTranslationChecks literal(AllCheckKinds, ValueDecoderFromHeader({"; Zelwin Language File."}));
    QCOMPARE(literal.RowProblems(QString(), "x", "'Name: '", "'Имя: '"), 0u);
    // Once decoded, 'Name: ' keeps its trailing blank and colon, so 'Имя' fails both the spaces
    // and the punctuation check.
    QCOMPARE(literal.RowProblems(QString(), "x", "'Name: '", "'Имя'"), uint(CheckSpaces | CheckPunctuation));
    QCOMPARE(literal.RowProblems(QString(), "x", "'a'#13#10'b'", "'а б'"), uint(CheckLineBreaks));
    // A value that does not decode is compared as it stands.
    QCOMPARE(literal.RowProblems(QString(), "x", "'Name:", "'Name:"), 0u);
}

// RowProblems checks only rows with no marker or the marker " ", a non-empty name that is not a
// section, and a program text to compare with.
void TestTranslationChecks::onlyTranslatedEntriesAreChecked()
{
    const TTranslationChecks checks(AllCheckKinds, plain);
    QCOMPARE(checks.RowProblems(QString(), "x", "Name:", "Имя"), uint(CheckPunctuation));
    QCOMPARE(checks.RowProblems(" ", "x", "Name:", "Имя"), uint(CheckPunctuation));
    QCOMPARE(checks.RowProblems("!", "x", "Name:", "Имя"), 0u);
    QCOMPARE(checks.RowProblems("x", "x", "Name:", "Имя"), 0u);
    QCOMPARE(checks.RowProblems(QString(), "[TForm1]", "Name:", "Имя"), 0u);
    QCOMPARE(checks.RowProblems(QString(), QString(), "Name:", "Имя"), 0u);
    // No program text (the head file lacks the entry): nothing to compare with.
    QCOMPARE(checks.RowProblems(QString(), "x", QString(), "Имя"), 0u);
    // An empty translation not marked untranslated is the one remark "empty"; nothing else is
    // compared in it.
    QCOMPARE(checks.RowProblems(QString(), "x", "Name:", QString()), uint(CheckEmpty));
    // The marker " " still gets the empty remark, while "!" already calls the row untranslated, so
    // its empty value earns none.
    QCOMPARE(checks.RowProblems(" ", "x", "&Open", QString()), uint(CheckEmpty));
    QCOMPARE(checks.RowProblems("!", "x", "&Open", QString()), 0u);
    // With CheckEmpty switched off, or with no kind at all, nothing is reported.
    QCOMPARE(TTranslationChecks(AllCheckKinds & ~CheckEmpty, plain).RowProblems(QString(), "x", "Name:", QString()), 0u);
    QCOMPARE(TTranslationChecks(0, plain).RowProblems(QString(), "x", "Name:", "Имя"), 0u);
}

// language is the code given to LanguageScript or TTranslationChecks; remark tells whether an
// unchanged copy of the text is flagged.
void TestTranslationChecks::unchangedTextInAnotherScript_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("remark");
    QTest::newRow("Russian text kept in English") << "en" << "Открыть" << true;
    // Only texts whose letters belong to a script other than the language's are flagged; Latin in
    // German, Han or kana in Japanese and texts without letters pass.
    QTest::newRow("Latin name kept in German") << "de" << "OK" << false;
    QTest::newRow("Latin text kept in Russian") << "ru" << "Open" << true;
    QTest::newRow("digits and marks only") << "ru" << "%1 / %2" << false;
    QTest::newRow("Han kept in Japanese") << "ja" << "開く" << false;
    QTest::newRow("kana in Japanese") << "ja_JP" << "ファイル" << false;
    QTest::newRow("Latin kept in Chinese") << "zh_CN" << "Open" << true;
    // The @latin suffix selects the Latin script for Serbian, while plain sr expects Cyrillic; an
    // empty or unknown code gives no remark.
    QTest::newRow("Serbian in Latin letters") << "sr@latin" << "Otvori" << false;
    QTest::newRow("Serbian in Cyrillic letters") << "sr" << "Otvori" << true;
    QTest::newRow("language not known") << "" << "Открыть" << false;
    QTest::newRow("no language code") << "xx-not-a-language" << "Открыть" << false;
}

void TestTranslationChecks::unchangedTextInAnotherScript()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(bool, remark);
    // CheckTexts takes the script while TTranslationChecks takes the language code, and both paths
    // must agree.
    QCOMPARE(CheckTexts(text, text, CheckUnchanged, LanguageScript(language)), remark ? uint(CheckUnchanged) : 0u);
    // A translated text is never "unchanged".
    QCOMPARE(CheckTexts(text, text + "x", CheckUnchanged, LanguageScript(language)), 0u);
    const TTranslationChecks checks(AllCheckKinds, plain, language);
    QCOMPARE(checks.RowProblems(QString(), "x", text, text) & CheckUnchanged, remark ? uint(CheckUnchanged) : 0u);
}

// The table holds one row per kind, each with its own name.
void TestTranslationChecks::everyCheckHasItsKind()
{
    // A kind already present before the or would mean a repeated kind; afterwards the union must
    // equal AllCheckKinds and the name set must be as large as the table, so no name repeats.
    TCheckKinds kinds = 0;
    QSet<QString> names;
    for (const TCheck &check : CheckTable()) {
        QVERIFY(!(kinds & check.Kind));
        kinds |= check.Kind;
        names.insert(QString::fromLatin1(check.Name));
    }
    QCOMPARE(kinds, AllCheckKinds);
    QCOMPARE(names.size(), qsizetype(CheckTable().size()));
}

// Row 3 gains a period and row 5 loses a colon; row 4 is skipped for its "!" marker and row 1 is a
// section, so Count is 2.
void TestTranslationChecks::nextProblemGoesOnFromTheTop()
{
    TTableTexts table;
    table.Markers = {"", "", "", "", "!", ""};
    table.Names = {"", "[F]", "a", "b", "c", "d"};
    table.Programs = {"", "", "A:", "B", "C:", "D:"};
    table.Translations = {"", "", "А:", "Б.", "В", "Г"};
    const TTranslationChecks checks(AllCheckKinds, plain);
    QCOMPARE(checks.Count(table), 2);
    // NextProblemRow searches after the given row and wraps to the top: from 5 it finds 3 again,
    // and a start past the end wraps as well.
    QCOMPARE(checks.NextProblemRow(table, 0), 3);
    QCOMPARE(checks.NextProblemRow(table, 3), 5);
    QCOMPARE(checks.NextProblemRow(table, 5), 3);
    QCOMPARE(checks.NextProblemRow(table, 99), 3);
    table.Translations[3] = "Б";
    // With row 5 the only problem left, a search from 5 wraps around to 5 itself; with no problem
    // left, or an empty table, the result is -1.
    QCOMPARE(checks.NextProblemRow(table, 5), 5);
    table.Translations[5] = "Г:";
    QCOMPARE(checks.NextProblemRow(table, 1), -1);
    QCOMPARE(checks.NextProblemRow(TTableTexts{}, 0), -1);
}

// Untranslated by marker or by an empty value, as the statistics count; sections and deleted
// rows never.
void TestTranslationChecks::unfinishedRows()
{
    // Row 2 is marked "!", row 4 is deleted, row 5 has an empty value, and row 6 is empty with an
    // empty program text too, so only rows 2 and 5 are unfinished.
    TTableTexts table;
    table.Markers = {"", "", "!", "", "x", "", ""};
    table.Names = {"", "[F]", "a", "b", "c", "d", "e"};
    table.Programs = {"", "", "A", "B", "C", "D", ""};
    table.Translations = {"", "", "А", "Б", "", "", ""};
    QCOMPARE(UnfinishedRow(table, 0, true), 2);
    // With false, row 2, which has a filled value but the marker "!", is skipped, so the search
    // goes straight to row 5.
    QCOMPARE(UnfinishedRow(table, 0, false), 5);
    QCOMPARE(UnfinishedRow(table, 2, true), 5);
    // The search starts after the given row and wraps to the top, as NextProblemRow does.
    QCOMPARE(UnfinishedRow(table, 5, true), 2);
    QCOMPARE(UnfinishedRow(table, 2, false), 5);
    QCOMPARE(UnfinishedRow(table, 99, true), 2);
    table.Markers[2] = " ";
    // Giving row 2 the marker " " leaves only row 5, which a search from 5 finds again by
    // wrapping.
    QCOMPARE(UnfinishedRow(table, 5, true), 5);
    table.Translations[5] = "Г";
    QCOMPARE(UnfinishedRow(table, 1, true), -1);
    QCOMPARE(UnfinishedRow(TTableTexts{}, 0, true), -1);
}

// Each row holds the state filter mask, the remarks switch, the search text and the rows expected
// to be shown.
void TestTranslationChecks::filteredRows_data()
{
    QTest::addColumn<uint>("states");
    QTest::addColumn<bool>("remarks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("shownRows"); // sections included
    // A section row is shown only while some entry under it is shown: F covers rows 2 to 4 and G
    // covers rows 6 to 9.
    QTest::newRow("no filter") << 0u << false << "" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("untranslated") << uint(FilterUntranslated) << false << "" << QList<int>{1, 2, 4, 5, 9};
    // Row 3 counts as changed because it has a previous text.
    QTest::newRow("changed") << uint(FilterChanged) << false << "" << QList<int>{1, 3};
    QTest::newRow("deleted") << uint(FilterDeleted) << false << "" << QList<int>{5, 7};
    // Translated leaves out rows 2 and 9, marked "!", the empty row 4 and the deleted row 7.
    QTest::newRow("translated") << uint(FilterTranslated) << false << "" << QList<int>{1, 3, 5, 6};
    QTest::newRow("untranslated or deleted") << uint(FilterUntranslated | FilterDeleted) << false << ""
                                             << QList<int>{1, 2, 4, 5, 7, 9};
    // Row 4 is empty without the marker "!": a remark as well as untranslated.
    QTest::newRow("remarks") << 0u << true << "" << QList<int>{1, 4, 5, 6};
    // Both search texts match rows 3 and 6 whatever their case, the first in the translations and
    // the second in the program texts.
    QTest::newRow("text in any column, any case") << 0u << false << "сохран" << QList<int>{1, 3, 5, 6};
    QTest::newRow("text and state") << uint(FilterTranslated) << false << "SAVE" << QList<int>{1, 3, 5, 6};
    // Row 9 holds Выход but earns no remark because it is marked "!", so no row and no section is
    // left.
    QTest::newRow("remarks and text") << 0u << true << "выход" << QList<int>{};
}

void TestTranslationChecks::filteredRows()
{
    QFETCH(uint, states);
    QFETCH(bool, remarks);
    QFETCH(QString, text);
    QFETCH(QList<int>, shownRows);
    TTableTexts table;
    table.Names = {"", "[F]", "a", "b", "c", "[G]", "d", "e", "", "f"};
    table.Markers = {"", "", "!", "", "", "", "", "x", "", "!"};
    table.Programs = {"", "", "Open", "Save", "Close", "", "Save:", "Old", "", "Quit"};
    table.Translations = {"", "", "Open", "Сохранить", "", "", "Сохранить", "Старое", "", "Выход"};
    table.Previous = {"", "", "", "‡Записать", "", "", "", "", "", ""};
    // Row 8, an empty row, shows only without a filter; row 9 after it is still in section G.
    const TRowFilter filter{states, remarks, text};
    int shown = -1;
    // FilteredOutRows returns one hidden flag per row and reports through shown how many entry
    // rows stay visible.
    const QList<bool> hidden = FilteredOutRows(table, filter, TTranslationChecks(AllCheckKinds, plain), &shown);
    QList<int> rows;
    for (int row = 1; row < hidden.size(); ++row)
        if (!hidden[row])
            rows.append(row);
    // Row 0 is never hidden, and shown counts entries only, not sections or the empty row 8.
    QCOMPARE(hidden.value(0), false);
    QCOMPARE(rows, shownRows);
    int entries = 0;
    for (int row : rows)
        entries += RowKind(table.Names[row]) == TRowKind::Entry;
    QCOMPARE(shown, entries);
}

void TestTranslationChecks::wordCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("punctuation only") << " ... : " << 0;
    // Open, file and the token holding %1 make three words; runs of punctuation alone count
    // nothing.
    QTest::newRow("words and marks") << "&Open file %1..." << 3;
    QTest::newRow("cyrillic") << "Файл не найден" << 3;
}

void TestTranslationChecks::wordCount()
{
    QFETCH(QString, text);
    QFETCH(int, words);
    QCOMPARE(WordCount(text), words);
}

void TestTranslationChecks::statisticsOfAFixture()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Head file demo.lng, translation demo.ru.lng and its backup demo.ru.lng.bak, against which
    // Changed is counted.
    const QString dir = folder.path() + "/";
    // 7 entries: 4 translated (one failing a check, one changed since the backup), 2
    // untranslated with 4 words of program text, 1 deleted.
    WriteLangFile(dir + "demo.lng", HumanizedHeader + QStringList{
        "[TForm1]", "Caption{1}=Main window", "Label1.Caption=Name:", "Button1.Caption=&Open file",
        "Button2.Caption=Close", "[RESOURCESTRINGS]", "65535_Unit1_rsA=Not found", "65534_Unit1_rsB=Ready"});
    // Button1 and rsA are marked "!" and Button3 "x"; Label1 loses its colon, which is the one
    // failing check.
    WriteLangFile(dir + "demo.ru.lng", HumanizedHeader + QStringList{
        "[TForm1]", "Caption{1}=Главное окно", "Label1.Caption=Имя", "(!)Button1.Caption=&Open file",
        "Button2.Caption=Закрыть", "(x)Button3.Caption=Старое", "[RESOURCESTRINGS]",
        "(!)65535_Unit1_rsA=Not found", "65534_Unit1_rsB=Готово"});
    // Only Caption differs from the backup, giving Changed 1; Button2 reads the same in both
    // files.
    WriteLangFile(dir + "demo.ru.lng.bak", HumanizedHeader + QStringList{
        "[TForm1]", "Caption=Окно", "Button2.Caption=Закрыть"});

    const TTranslationStats stats = LanguageFileStats(dir + "demo.ru.lng", dir + "demo.lng", AllCheckKinds);
    TTranslationStats expected;
    expected.Entries = 7;
    expected.Translated = 4;
    expected.Untranslated = 2;
    expected.Deleted = 1;
    expected.Changed = 1;
    expected.Words = 4;
    expected.Checks = 1;
    QCOMPARE(stats, expected);
    // 66 matches 4 translated out of the 6 translated or untranslated entries, rounded down.
    QCOMPARE(stats.Percent(), 66);
    // Switching off punctuation removes the only failing check.
    QCOMPARE(LanguageFileStats(dir + "demo.ru.lng", dir + "demo.lng", AllCheckKinds & ~CheckPunctuation).Checks, 0);
    QCOMPARE(StatsLine("demo.ru.lng", stats),
             "demo.ru.lng\tentries=7 translated=4 untranslated=2 deleted=1 changed=1 words=4 checks=1");

    // += adds every count field, and empty statistics report 100 percent.
    TTranslationStats sum = stats;
    sum += stats;
    QCOMPARE(sum.Entries, 14);
    QCOMPARE(sum.Checks, 2);
    QCOMPARE(TTranslationStats{}.Percent(), 100);
}

// Only texts of the program count: not comments, nor the runtime's mark entry; an entry
// without a value is untranslated, unless the program's text is empty too.
void TestTranslationChecks::statisticsCountTextsOnly_data()
{
    QTest::addColumn<QStringList>("language");
    QTest::addColumn<QStringList>("head"); // empty: no head file
    QTest::addColumn<QList<int>>("counts"); // entries, translated, untranslated, words
    // The head file holds the runtime's mark entry and an empty C.Caption, so an empty translation
    // of C counts as translated.
    const QStringList head{"[TForm1]", "A.Caption=Open file", "B.Caption=Close", "C.Caption=",
                           "[RESOURCESTRINGS]", "65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*",
                           "65535_Unit1_rsA=Ready"};
    // The commented lines and the mark entry, even with a {1} suffix, are not counted, which
    // leaves A, B and rsA.
    QTest::newRow("mark entry and comments")
        << QStringList{"[TForm1]", "A.Caption=Öffnen", "; note=x", ";B.Caption=Schließen", "B.Caption=Schließen",
                       "[RESOURCESTRINGS]", "65114_ZELWIN_Localizer_rsZelwinMark{1}=*ZELWIN*Mark*", "65535_Unit1_rsA=Fertig"}
        << head << QList<int>{3, 3, 0, 0};
    QTest::newRow("the mark's name outside the resource strings is a text")
        << QStringList{"[TForm1]", "65114_ZELWIN_Localizer_rsZelwinMark=x"} << QStringList{} << QList<int>{1, 1, 0, 0};
    // A and B, the second written without =, are empty against "Open file" and "Close", so they
    // are untranslated with 3 words; C is empty in both files and counts as translated, like rsA.
    QTest::newRow("empty values")
        << QStringList{"[TForm1]", "A.Caption=", "B.Caption", "C.Caption=", "[RESOURCESTRINGS]", "65535_Unit1_rsA=Fertig"}
        << head << QList<int>{4, 2, 2, 3};
    // Without a head file, empty values count as untranslated and no program words are known.
    QTest::newRow("empty values without a head file")
        << QStringList{"[TForm1]", "A.Caption=", "C.Caption=", "D.Caption=d"} << QStringList{} << QList<int>{3, 1, 2, 0};
}

void TestTranslationChecks::statisticsCountTextsOnly()
{
    QFETCH(QStringList, language);
    QFETCH(QStringList, head);
    QFETCH(QList<int>, counts);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString dir = folder.path() + "/";
    WriteLangFile(dir + "demo.de.lng", HumanizedHeader + language);
    // The head file is written only when the row gives one, so LanguageFileStats may be handed a
    // head path that does not exist.
    if (!head.isEmpty())
        WriteLangFile(dir + "demo.lng", HumanizedHeader + head);
    const TTranslationStats stats = LanguageFileStats(dir + "demo.de.lng", dir + "demo.lng", AllCheckKinds);
    QCOMPARE((QList<int>{stats.Entries, stats.Translated, stats.Untranslated, stats.Words}), counts);
    // None of these fixtures fails a check.
    QCOMPARE(stats.Checks, 0);
}

// A file without a section holds no translation: its counts are refused, not shown as done.
void TestTranslationChecks::statisticsRefuseAFileWithoutSections()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString dir = folder.path() + "/";
    // Each byte that would be '[' becomes 1, so the data holds no section header.
    QByteArray random;
    for (int i = 0; i < 4096; ++i)
        random += char((i * 131 + 7) % 256 == '[' ? 1 : (i * 131 + 7) % 256);
    QFile file(dir + "demo.de.lng");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(random);
    file.close();
    QVERIFY_THROWS_EXCEPTION(EConvertError, LanguageFileStats(dir + "demo.de.lng", dir + "demo.lng", AllCheckKinds));
    // A header without any section is refused the same way.
    WriteLangFile(dir + "demo.de.lng", HumanizedHeader);
    QVERIFY_THROWS_EXCEPTION(EConvertError, LanguageFileStats(dir + "demo.de.lng", dir + "demo.lng", AllCheckKinds));
}

QTEST_GUILESS_MAIN(TestTranslationChecks)
#include "tst_translationchecks.moc"
