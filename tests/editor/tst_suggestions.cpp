#include "editor/rowmarkers.h"
#include "editor/suggestionbuild.h"
#include "editor/suggestions.h"
#include "editor/translationstats.h"
#include "editor/translationtable.h"
#include "langfile/LangFile.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

#include <algorithm>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Shown by QCOMPARE when two lists of suggestions differ.
char *toString(const TSuggestion &S)
{
    return QTest::toString(QStringLiteral("%1 %2 (%3) [%4]").arg(S.Percent).arg(S.Translation, S.Program, S.Source));
}

namespace {

// A table of one untranslated row, row 1, whose program text is Program.
TTableTexts oneUntranslatedRow(const QString &Program)
{
    TTableTexts table;
    table.Markers = {"", "!"};
    table.Names = {"", "a"};
    table.Programs = {"", Program};
    table.Translations = {"", ""};
    return table;
}

// Rows: 1 section; 2..7 entries.
TTableTexts sample()
{
    TTableTexts t;
    t.Markers = {"", "", "", "!", "", "!", "", "!"};
    t.Names = {"", "[TForm1]", "a", "b", "c", "d", "e", "f"};
    t.Programs = {"", "", "Open file", "Open file", "Open files", "Save file", "Open file", "Close window"};
    t.Translations = {"", "", "Открыть файл", "Open file", "Открыть файлы", "Save file", "Открыть файл", "Close window"};
    return t;
}

QStringList texts(const QList<TSuggestion> &List)
{
    QStringList result;
    for (const TSuggestion &s : List)
        result.append(QStringLiteral("%1 %2 [%3]").arg(s.Percent).arg(s.Translation, s.Source));
    return result;
}

// The suggestions of every row, one line each.
QStringList allSuggestions(const TSuggestionIndex &Index, const TTableTexts &Table)
{
    QStringList result;
    for (int row = 1; row < Table.Names.size(); ++row)
        result.append(texts(Index.For(Table, row)).join(QStringLiteral(" | ")));
    return result;
}

// A backup file and its head file in Dir whose translations the sample's rows find.
struct TBackupFiles
{
    QString Backup;
    QString Head;
};
TBackupFiles writeBackup(const QTemporaryDir &Dir)
{
    const QStringList header{"; Zelwin Language File.", "Humanize=1"};
    TBackupFiles files{Dir.filePath("demo.de.lng.bak"), Dir.filePath("demo.lng")};
    WriteLangFile(files.Head, header + QStringList{"[TForm1]", "x=Open file", "y=Open the file", "z=Save file"});
    WriteLangFile(files.Backup, header + QStringList{"[TForm1]", "x=Datei öffnen", "y=Die Datei öffnen", "z=Speichern"});
    return files;
}

// The backup as the one other source of suggestions, read in place.
TMemoryFile backupMemory(const TBackupFiles &Files)
{
    return MemoryOfTable("demo.de.lng.bak", LanguageFileTable(Files.Backup, Files.Head));
}

// The sample whose program texts are other ones, so that its suggestions differ.
TTableTexts otherSample()
{
    TTableTexts other = sample();
    other.Programs = {"", "", "Close window", "Close window", "Save file", "Save file", "Open file", "Open file"};
    return other;
}

} // namespace

class TestSuggestions : public QObject
{
    Q_OBJECT

private slots:
    void exactFirstThenNearBySimilarity();
    void editsOfTheTableCount();
    void rowsWhoseProgramTextChanged();
    void nearMatchesAreAtMostThree();
    void containedTextsAreNear();
    void containedTextsInEveryScript();
    void nearMatchesPastManyUntranslated();
    void noProgramTextNoSuggestion();
    void singleExactMatches();
    void otherLanguagesAreReferencesOnly();
    void memoryOfTable();
    void builtOnAWorkerAsInPlace();
    void laterBuildReplacesEarlier();
    void commonTrigramsChangeNoSuggestion();
    void sameAsPlainSearchOnRandomTables();
    void nearTextsFarApart();
    void stopDropsTheIndex();
    void stoppedBuildLeavesAWholeOrEmptyPart();
    void runOfStartsBuildsTheLast();
    void indexTakesLessThanItsTexts();
};

void TestSuggestions::exactFirstThenNearBySimilarity()
{
    const TTableTexts table = sample();
    TSuggestionIndex index;
    index.Build(table, {{"demo.de.lng.bak", {"Open file", "Open the file", "Save file"}, {"Datei öffnen", "Die Datei öffnen", "Speichern"}}});
    // Row 3 is untranslated: the same text translated in rows 2 and 6 (once), then the backup's,
    // then the near texts by similarity: "open files" shares 7 of 7 + 8 trigrams (93 %), "open
    // the file" 6 of 7 + 11 (66 %); "save file" shares 3 of 7 + 7 (42 %), too few.
    QCOMPARE(texts(index.For(table, 3)), QStringList({"100 Открыть файл []", "100 Datei öffnen [demo.de.lng.bak]",
                                                      "93 Открыть файлы []", "66 Die Datei öffnen [demo.de.lng.bak]"}));
    // The row's own translation is not offered to it.
    QCOMPARE(index.For(table, 2).first().Translation, "Открыть файл");
    QCOMPARE(index.For(table, 2).first().Program, "Open file");
}

void TestSuggestions::editsOfTheTableCount()
{
    TTableTexts table = sample();
    TSuggestionIndex index;
    index.Build(table, {});
    table.Translations[2] = "Открыть";
    table.Markers[6] = "!";
    QCOMPARE(index.ExactTranslations(table, 3), QStringList({"Открыть"}));
    table.Markers[2] = "x";
    QCOMPARE(index.ExactTranslations(table, 3), QStringList());
}

// A row asked with another program text than the index was built with is looked up by that
// text, which the index may have at another row, in another file, or not at all.
void TestSuggestions::rowsWhoseProgramTextChanged()
{
    const TTableTexts built = sample();
    TSuggestionIndex index;
    index.Build(built, {{"other", {"Close window", "Print"}, {"Закрыть окно", "Печать"}}});
    const QList<std::pair<QString, QStringList>> cases{{"Open file", {"Открыть файл"}},
                                                       {"Open files", {"Открыть файлы"}},
                                                       {"Print", {"Печать"}},
                                                       {"Close window", {"Закрыть окно"}},
                                                       {"Nothing like it", {}},
                                                       {"", {}}};
    for (const auto &[program, exact] : cases) {
        TTableTexts asked = built;
        asked.Programs[5] = program;
        QCOMPARE(index.ExactTranslations(asked, 5), exact);
        const QList<TSuggestion> found = index.For(asked, 5);
        QCOMPARE(found.isEmpty() ? QString() : found.first().Translation, exact.value(0));
        if (!exact.isEmpty())
            QCOMPARE(found.first().Percent, 100);
    }
}

// A text inside another is near whatever their trigrams share: the shorter inside the longer
// and the longer around the shorter, at the threshold when the trigrams give less.
void TestSuggestions::containedTextsAreNear()
{
    TTableTexts table;
    table.Markers = {"", "!", "", "", "!"};
    table.Names = {"", "a", "b", "c", "d"};
    table.Programs = {"", "Печать", "Печать документа", "Предварительный просмотр печати документа", "Печать документа"};
    table.Translations = {"", "", "Print the document", "Print preview", ""};
    TSuggestionIndex index;
    index.Build(table, {});
    // The trigrams alone give 4 of 4 + 14: 44 %.
    QCOMPARE(texts(index.For(table, 1)), QStringList{"50 Print the document []"});
    QCOMPARE(ContainedPercent("Печать", "печать документа"), TSuggestionIndex::MinPercent);
    QCOMPARE(ContainedPercent("Печать документа", "ПЕЧАТЬ"), TSuggestionIndex::MinPercent);
    QCOMPARE(ContainedPercent("ab", "abc"), 0);
    QCOMPARE(ContainedPercent("Печать", "Печать"), 0);
    QCOMPARE(ContainedPercent("Печать", "Вывод"), 0);
    // The longer text gets the shorter one's translations too, after the exact match.
    QCOMPARE(texts(index.For(table, 4)).first(), QStringLiteral("100 Print the document []"));
}

void TestSuggestions::nearMatchesAreAtMostThree()
{
    TTableTexts table;
    table.Markers = {"", "!", "", "", "", "", ""};
    table.Names = {"", "a", "b", "c", "d", "e", "f"};
    table.Programs = {"", "Show the list", "Show the lists", "Show the listing", "Show a list", "Show this list", "Unrelated"};
    table.Translations = {"", "", "1", "2", "3", "4", "5"};
    TSuggestionIndex index;
    index.Build(table, {});
    const QList<TSuggestion> found = index.For(table, 1);
    QCOMPARE(found.size(), TSuggestionIndex::NearCount);
    QCOMPARE(found[0].Translation, "1");
    QVERIFY(found[0].Percent >= found[1].Percent && found[1].Percent >= found[2].Percent);
    for (const TSuggestion &s : found)
        QVERIFY(s.Percent >= TSuggestionIndex::MinPercent && s.Percent < 100);
}

void TestSuggestions::nearMatchesPastManyUntranslated()
{
    // Sixty texts nearer to row 1 than any other are untranslated: the three offered come after
    // them, best first, and the least near translated text is left out.
    TTableTexts table = oneUntranslatedRow("Open the list of windows");
    for (int i = 0; i < 60; ++i) {
        table.Markers.append("!");
        table.Names.append(QStringLiteral("u%1").arg(i));
        table.Programs.append(QStringLiteral("Open the list of windows %1").arg(i));
        table.Translations.append(QString());
    }
    const QList<std::pair<QString, QString>> translated{{"Open the list of all windows", "A"},
                                                        {"Open a list of windows", "B"},
                                                        {"Open the lists of window", "C"},
                                                        {"Open list windows", "D"}};
    for (const auto &[program, translation] : translated) {
        table.Markers.append("");
        table.Names.append(translation);
        table.Programs.append(program);
        table.Translations.append(translation);
    }
    TSuggestionIndex index;
    index.Build(table, {});
    QCOMPARE(texts(index.For(table, 1)), QStringList({"87 A []", "86 C []", "80 B []"}));
}

void TestSuggestions::noProgramTextNoSuggestion()
{
    const TTableTexts table = sample();
    TSuggestionIndex index;
    index.Build(table, {});
    QVERIFY(index.For(table, 1).isEmpty());
    QVERIFY(index.For(table, 99).isEmpty());
}

void TestSuggestions::singleExactMatches()
{
    TTableTexts table = sample();
    TSuggestionIndex index;
    // The native-language file holds the program's texts themselves: they do not count.
    index.Build(table, {{"other", {"Close window", "Close window"}, {"Закрыть окно", "Закрыть"}},
                        {"native", {"Open file", "Save file"}, {"Open file", "Save file"}}});
    // Row 3 has one translation, row 5 none, row 7 two different ones.
    QCOMPARE(index.SingleExactMatches(table), (QList<QPair<int, QString>>{{3, "Открыть файл"}}));
}

// Translations into another language are references: shown after the matches, labelled with
// their language and without a share, never counted as exact translations.
void TestSuggestions::otherLanguagesAreReferencesOnly()
{
    const TTableTexts table = oneUntranslatedRow("Copy");
    TSuggestionIndex index;
    index.Build(table, {{"x.fr.lng", {"Copy", "Copy all"}, {"Copier", "Copier tout"}, "fr"},
                        {"x.de.lng.bak", {"Copy", "Copy all"}, {"Kopieren", "Alles kopieren"}}});
    const QList<TSuggestion> found = index.For(table, 1);
    QCOMPARE(found, (QList<TSuggestion>{{"Kopieren", "Copy", "x.de.lng.bak", 100},
                                        {"Alles kopieren", "Copy all", "x.de.lng.bak", 50},
                                        {"Copier", "Copy", "x.fr.lng", 0, "fr"}}));
    QCOMPARE(index.ExactTranslations(table, 1), QStringList{"Kopieren"});
    QCOMPARE(index.SingleExactMatches(table), (QList<QPair<int, QString>>{{1, "Kopieren"}}));
    // Known only in another language: nothing to fill.
    TSuggestionIndex frenchOnly;
    frenchOnly.Build(table, {{"x.fr.lng", {"Copy"}, {"Copier"}, "fr"}});
    QVERIFY(frenchOnly.SingleExactMatches(table).isEmpty());
    QCOMPARE(frenchOnly.For(table, 1), (QList<TSuggestion>{{"Copier", "Copy", "x.fr.lng", 0, "fr"}}));
}

void TestSuggestions::memoryOfTable()
{
    TTableTexts table = sample();
    table.Translations[4] = table.Programs[4];
    const TMemoryFile memory = MemoryOfTable("x", table);
    QCOMPARE(memory.Programs, QStringList({"Open file", "Open file"}));
    QCOMPARE(memory.Translations, QStringList({"Открыть файл", "Открыть файл"}));
}

void TestSuggestions::builtOnAWorkerAsInPlace()
{
    QTemporaryDir dir;
    const TBackupFiles files = writeBackup(dir);
    const TTableTexts table = sample();
    TSuggestionIndex inPlace;
    inPlace.Build(table, {backupMemory(files)});

    TSuggestionBuild build;
    QSignalSpy ready(&build, &TSuggestionBuild::Ready);
    // A source that cannot be read gives nothing and stops nothing.
    build.Start(table, {{"gone.lng", dir.filePath("gone.lng")}, {"demo.de.lng.bak", files.Backup}}, files.Head);
    QVERIFY(ready.wait());
    QVERIFY(build.IsReady());
    const QStringList expected = allSuggestions(inPlace, table);
    QVERIFY(expected.join("").contains("Datei öffnen [demo.de.lng.bak]"));
    QCOMPARE(allSuggestions(build.Index(), table), expected);
}

void TestSuggestions::laterBuildReplacesEarlier()
{
    QTemporaryDir dir;
    const TBackupFiles files = writeBackup(dir);
    const TTableTexts other = otherSample();
    TSuggestionIndex inPlace;
    inPlace.Build(other, {});
    TSuggestionIndex first;
    first.Build(sample(), {backupMemory(files)});

    TSuggestionBuild build;
    // Before any build there is an empty index.
    QVERIFY(build.IsReady());
    QVERIFY(build.Index().For(other, 3).isEmpty());
    build.Start(sample(), {{"demo.de.lng.bak", files.Backup}}, files.Head);
    build.Start(other, {}, files.Head);
    // Asked at once, the index waits for the last build, not the first.
    const QStringList expected = allSuggestions(inPlace, other);
    QVERIFY(expected != allSuggestions(first, other));
    QCOMPARE(allSuggestions(build.Index(), other), expected);
    QVERIFY(build.IsReady());
}

// Rows of texts made of a few words, so that some trigrams occur in most of them, with every
// fifth row untranslated and repeated texts, and another file's entries of the same words.
struct TSimilarTexts
{
    TTableTexts Table;
    QList<TMemoryFile> Others;
};
TSimilarTexts similarTexts(int Rows)
{
    const QStringList words{"Open", "the", "file", "Save", "project", "list", "of", "all", "windows", "new", "x", "to"};
    quint32 seed = 12345;
    const auto next = [&seed](int Range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(Range));
    };
    const auto text = [&] {
        QStringList picked;
        for (int n = 1 + next(5); n > 0; --n)
            picked.append(words[next(int(words.size()))]);
        return picked.join(QLatin1Char(' '));
    };
    TSimilarTexts texts;
    TTableTexts &t = texts.Table;
    t.Markers = t.Names = t.Programs = t.Translations = {QString(), QString()};
    t.Names[1] = "[TForm1]";
    for (int row = 2; row < Rows; ++row) {
        const QString program = text();
        t.Markers.append(row % 5 == 0 ? "!" : "");
        t.Names.append(QStringLiteral("n%1").arg(row));
        t.Programs.append(program);
        t.Translations.append(row % 5 == 0 ? program : QStringLiteral("t%1 %2").arg(row % 40).arg(program.size()));
    }
    TMemoryFile other{"other.lng.bak", {}, {}};
    for (int i = 0; i < Rows / 4; ++i) {
        other.Programs.append(text());
        other.Translations.append(QStringLiteral("o%1").arg(i % 30));
    }
    texts.Others.append(other);
    return texts;
}

// The suggestions as defined, by a plain search over every row and entry: nothing indexed.
class TPlainSuggestions
{
public:
    TPlainSuggestions(const TTableTexts &Table, const QList<TMemoryFile> &Others)
        : m_table(Table), m_others(Others)
    {
    }

    // Every translation of Program in the order the rows and files hold them, Row left out:
    // the table's translated rows first, then the other files' entries that translate.
    QList<TSuggestion> Entries(const QString &Program, int Row) const
    {
        QList<TSuggestion> found;
        for (int row = 1; row < m_table.Names.size(); ++row) {
            if (row != Row && RowKind(m_table.Names[row]) == TRowKind::Entry && m_table.Programs[row] == Program
                && translated(row))
                found.append({m_table.Translations[row], Program, QString(), 0});
        }
        for (const TMemoryFile &file : m_others) {
            for (qsizetype i = 0; i < qMin(file.Programs.size(), file.Translations.size()); ++i) {
                if (file.Programs[i] == Program && !file.Translations[i].isEmpty()
                    && file.Translations[i] != Program)
                    found.append({file.Translations[i], Program, file.Name, 0});
            }
        }
        return found;
    }

    QStringList ExactTranslations(int Row) const
    {
        QStringList found;
        if (m_table.Programs[Row].isEmpty())
            return found;
        for (const TSuggestion &s : Entries(m_table.Programs[Row], Row)) {
            if (!found.contains(s.Translation))
                found.append(s.Translation);
        }
        return found;
    }

    QList<TSuggestion> For(int Row) const
    {
        QList<TSuggestion> result;
        const QString program = m_table.Programs[Row];
        if (program.isEmpty())
            return result;
        const auto offered = [&result](const QString &Translation) {
            return std::any_of(result.cbegin(), result.cend(),
                               [&](const TSuggestion &s) { return s.Translation == Translation; });
        };
        for (TSuggestion s : Entries(program, Row)) {
            if (!offered(s.Translation)) {
                s.Percent = 100;
                result.append(s);
            }
        }
        // Every other program text by similarity, the best first and equal ones by their text.
        QList<std::pair<int, QString>> near;
        for (const QString &text : programs()) {
            const int percent = qMax(dice(program, text), ContainedPercent(program, text));
            if (text != program && percent >= TSuggestionIndex::MinPercent)
                near.append({-qMin(percent, 99), text});
        }
        std::sort(near.begin(), near.end());
        int offers = 0;
        for (qsizetype i = 0; i < near.size() && offers < TSuggestionIndex::NearCount; ++i) {
            for (TSuggestion s : Entries(near[i].second, Row)) {
                if (!offered(s.Translation)) {
                    s.Percent = -near[i].first;
                    result.append(s);
                    ++offers;
                    break;
                }
            }
        }
        return result;
    }

    QList<QPair<int, QString>> SingleExactMatches() const
    {
        QList<QPair<int, QString>> matches;
        for (int row = 1; row < m_table.Names.size(); ++row) {
            const QStringList exact = ExactTranslations(row);
            if (m_table.Markers[row] == MarkerUntranslated && RowKind(m_table.Names[row]) == TRowKind::Entry
                && exact.size() == 1)
                matches.append({row, exact.front()});
        }
        return matches;
    }

private:
    bool translated(int Row) const
    {
        const QString &translation = m_table.Translations[Row];
        return m_table.Markers[Row] != MarkerUntranslated && m_table.Markers[Row] != MarkerDeleted
               && !translation.isEmpty() && translation != m_table.Programs[Row];
    }

    // The program texts of the table's entries and of the other files' translated entries.
    QStringList programs() const
    {
        QStringList all;
        for (int row = 1; row < m_table.Names.size(); ++row) {
            if (RowKind(m_table.Names[row]) == TRowKind::Entry)
                all.append(m_table.Programs[row]);
        }
        for (const TMemoryFile &file : m_others) {
            for (qsizetype i = 0; i < qMin(file.Programs.size(), file.Translations.size()); ++i) {
                if (!file.Translations[i].isEmpty() && file.Translations[i] != file.Programs[i])
                    all.append(file.Programs[i]);
            }
        }
        all.removeAll(QString());
        all.removeDuplicates();
        return all;
    }

    // The distinct three-character pieces of the case-folded text; a shorter text is one piece.
    static QSet<QString> trigramSet(const QString &Text)
    {
        const QString folded = Text.toCaseFolded();
        if (folded.size() < 3)
            return {folded};
        QSet<QString> grams;
        for (qsizetype i = 0; i + 3 <= folded.size(); ++i)
            grams.insert(folded.mid(i, 3));
        return grams;
    }

    // The Dice coefficient of the two texts' trigrams, in whole percent rounded down.
    static int dice(const QString &A, const QString &B)
    {
        const QSet<QString> a = trigramSet(A);
        const QSet<QString> b = trigramSet(B);
        return int(200 * QSet<QString>(a).intersect(b).size() / (a.size() + b.size()));
    }

    const TTableTexts m_table;
    const QList<TMemoryFile> m_others;
};

// A small table and other files drawn from few words, so that program texts repeat and are near
// to each other: sections, untranslated and deleted rows, rows and entries whose translation is
// the program text or empty, translations shared between texts.
TSimilarTexts randomTexts(QRandomGenerator &Random)
{
    const QStringList words{"Open", "open", "file", "files", "the", "Save", "list", "of", "a", "ab", "x", "Ещё", "ещё"};
    const auto pick = [&Random](const QStringList &From) { return From[Random.bounded(int(From.size()))]; };
    const auto program = [&] {
        if (Random.bounded(12) == 0)
            return QString();
        QStringList picked;
        for (int n = 1 + Random.bounded(4); n > 0; --n)
            picked.append(pick(words));
        return picked.join(QLatin1Char(' '));
    };
    const QStringList translations{"T1", "T2", "T3", "T4", "T5", "Открыть", "Файл"};
    const auto translationOf = [&](const QString &Program) {
        switch (Random.bounded(6)) {
        case 0:
            return QString();
        case 1:
            return Program;
        default:
            return pick(translations);
        }
    };
    TSimilarTexts texts;
    TTableTexts &t = texts.Table;
    t.Markers = t.Names = t.Programs = t.Translations = {QString()};
    const int rows = 1 + Random.bounded(30);
    for (int row = 1; row <= rows; ++row) {
        const bool section = Random.bounded(8) == 0;
        const QString text = section ? QString() : program();
        t.Markers.append(pick({"", "", "", "!", "x"}));
        t.Names.append(section ? QStringLiteral("[S%1]").arg(row) : QStringLiteral("n%1").arg(row));
        t.Programs.append(text);
        t.Translations.append(translationOf(text));
    }
    for (int file = Random.bounded(4); file > 0; --file) {
        TMemoryFile other{QStringLiteral("f%1.lng.bak").arg(file), {}, {}};
        for (int n = Random.bounded(20); n > 0; --n) {
            other.Programs.append(program());
            other.Translations.append(translationOf(other.Programs.last()));
        }
        texts.Others.append(other);
    }
    return texts;
}

void TestSuggestions::commonTrigramsChangeNoSuggestion()
{
    const TSimilarTexts similar = similarTexts(600);
    // No trigram kept as a bit: every one has its list, as the plain Dice count over all texts.
    TSuggestionIndex lists(std::numeric_limits<int>::max());
    lists.Build(similar.Table, similar.Others);
    const QStringList expected = allSuggestions(lists, similar.Table);
    // The table is one that suggests: exact and near matches from both sources.
    const QString all = expected.join(" | ");
    QVERIFY(all.contains("100 t"));
    QVERIFY(all.contains(" o") && all.contains("[other.lng.bak]"));
    QVERIFY(QRegularExpression("(^| )[5-9][0-9] t").match(all).hasMatch());
    // Common from a single text on (the 64 most frequent grams are bits, texts made only of
    // them are found without any list), and from a few dozen texts on.
    for (const int commonTexts : {1, 30, 200}) {
        TSuggestionIndex index(commonTexts);
        index.Build(similar.Table, similar.Others);
        QCOMPARE(allSuggestions(index, similar.Table), expected);
    }
}

void TestSuggestions::sameAsPlainSearchOnRandomTables()
{
    QRandomGenerator random(20261213);
    for (int round = 0; round < 400; ++round) {
        TSimilarTexts texts = randomTexts(random);
        // Every trigram a list, a few common ones as bits, or each one a bit.
        TSuggestionIndex index(QList<int>{std::numeric_limits<int>::max(), 3, 1}[round % 3]);
        index.Build(texts.Table, texts.Others);
        // Half the tables are edited after the build: translations come from the table as it is.
        if (round % 2) {
            for (int row = 1; row < texts.Table.Names.size(); ++row) {
                if (random.bounded(3) == 0) {
                    texts.Table.Markers[row] = random.bounded(2) ? QString() : MarkerUntranslated;
                    texts.Table.Translations[row] = QStringLiteral("E%1").arg(random.bounded(3));
                }
            }
        }
        const TPlainSuggestions plain(texts.Table, texts.Others);
        for (int row = 1; row < texts.Table.Names.size(); ++row) {
            QCOMPARE(index.For(texts.Table, row), plain.For(row));
            QCOMPARE(index.ExactTranslations(texts.Table, row), plain.ExactTranslations(row));
        }
        QCOMPARE(index.SingleExactMatches(texts.Table), plain.SingleExactMatches());
    }
}

void TestSuggestions::nearTextsFarApart()
{
    // Row 1's near texts lie a few hundred and tens of thousands of texts after it, with
    // numbers between that share none of its trigrams.
    TTableTexts table = oneUntranslatedRow("Open the list");
    const auto add = [&table](const QString &Program, const QString &Translation) {
        table.Markers.append(QString());
        table.Names.append(QStringLiteral("n%1").arg(table.Names.size()));
        table.Programs.append(Program);
        table.Translations.append(Translation);
    };
    for (int i = 0; i < 40000; ++i) {
        if (i == 300)
            add("Open a list", "B");
        add(QString::number(i), QStringLiteral("N%1").arg(i));
    }
    add("Open the lists", "A");
    const TPlainSuggestions plain(table, {});
    QCOMPARE(texts(plain.For(1)), QStringList({"95 A []", "60 B []"}));
    for (const int commonTexts : {TSuggestionIndex::DefaultCommonTexts, std::numeric_limits<int>::max()}) {
        TSuggestionIndex index(commonTexts);
        index.Build(table, {});
        QCOMPARE(index.For(table, 1), plain.For(1));
    }
}

// Texts inside others whatever characters they are made of: Latin-1 and beyond, folded into
// Latin-1 or out of it, and beyond the 16 bits of a character; and texts that are not inside.
void TestSuggestions::containedTextsInEveryScript()
{
    struct TCase
    {
        QString Shorter;
        QString Longer;
        bool Near;
    };
    const QList<TCase> cases{
        {"Print", "Print the whole document now", true},
        {"Café", "CAFÉ au lait et croissant chaud", true},
        {"Save", "Save — документ целиком сейчас же", true},
        {"Печать", "печать документа целиком сейчас", true},
        {QStringLiteral("\u212Aelvin"), "kelvin scale of all temperatures", true}, // the Kelvin sign folds to k
        {QStringLiteral("\u00B5sec"), QStringLiteral("\u039Csec timer of the whole system"), true}, // both fold to μ
        {QStringLiteral("\U00010400bc"), QStringLiteral("\U00010428bc and more of the same line"), true},
        {"Открыть", "Otkryt the whole document now", false},
        {"Copy", QStringLiteral("Cop\u00FF all of the texts at once"), false},
    };
    // Each text once, translated, in an order that puts texts kept as UTF-16 after Latin-1
    // texts of odd and even length.
    TTableTexts table;
    table.Markers = table.Names = table.Programs = table.Translations = {QString()};
    for (const TCase &c : cases) {
        for (const QString &program : {c.Shorter, c.Longer}) {
            table.Markers.append(QString());
            table.Names.append(QStringLiteral("n%1").arg(table.Names.size()));
            table.Programs.append(program);
            table.Translations.append(QStringLiteral("T%1").arg(table.Translations.size()));
        }
    }
    TSuggestionIndex index;
    index.Build(table, {});
    const TPlainSuggestions plain(table, {});
    for (int i = 0; i < int(cases.size()); ++i) {
        const int shorter = 1 + 2 * i;
        const int longer = shorter + 1;
        const TSuggestion toLonger{table.Translations[longer], table.Programs[longer], QString(), TSuggestionIndex::MinPercent};
        const TSuggestion toShorter{table.Translations[shorter], table.Programs[shorter], QString(), TSuggestionIndex::MinPercent};
        QCOMPARE(index.For(table, shorter).contains(toLonger), cases[i].Near);
        QCOMPARE(index.For(table, longer).contains(toShorter), cases[i].Near);
        QCOMPARE(ContainedPercent(cases[i].Shorter, cases[i].Longer) == TSuggestionIndex::MinPercent, cases[i].Near);
    }
    for (int row = 1; row < table.Names.size(); ++row)
        QCOMPARE(index.For(table, row), plain.For(row));
}

void TestSuggestions::stopDropsTheIndex()
{
    QTemporaryDir dir;
    const TBackupFiles files = writeBackup(dir);
    const TTableTexts table = sample();
    const auto expected = [&] {
        TSuggestionIndex inPlace;
        inPlace.Build(table, {backupMemory(files)});
        return allSuggestions(inPlace, table);
    }();
    // Only the table itself holds its texts and its list of them: no index and no build keeps
    // either.
    const auto textsHeldByTableOnly = [&table] {
        return table.Programs.isDetached()
               && std::all_of(table.Programs.cbegin(), table.Programs.cend(),
                              [](const QString &text) { return text.isEmpty() || text.isDetached(); });
    };
    QVERIFY(textsHeldByTableOnly());

    TSuggestionBuild build;
    build.Start(table, {{"demo.de.lng.bak", files.Backup}}, files.Head);
    QVERIFY(!build.Index().For(table, 3).isEmpty());
    QVERIFY(!textsHeldByTableOnly());
    // Stopped with its index taken, stopped while a build may still run, and stopped after a
    // build ended whose index nobody took: nothing is left of the table, and a later build is
    // the whole one.
    for (int round = 0; round < 3; ++round) {
        if (round == 2)
            QTRY_VERIFY(build.IsReady());
        build.Stop();
        QVERIFY(build.IsReady());
        QVERIFY2(textsHeldByTableOnly(), qPrintable(QString::number(round)));
        QVERIFY(build.Index().For(table, 3).isEmpty());
        build.Start(table, {{"demo.de.lng.bak", files.Backup}}, files.Head);
    }
    QCOMPARE(allSuggestions(build.Index(), table), expected);
}

void TestSuggestions::stoppedBuildLeavesAWholeOrEmptyPart()
{
    const TSimilarTexts similar = similarTexts(20000);
    TSuggestionIndex whole;
    int asked = 0;
    whole.Build(similar.Table, similar.Others, [&asked] { return ++asked < 0; });
    QVERIFY(!whole.ExactTranslations(similar.Table, 2).isEmpty());
    // Stopped at each point it asks: what is left is no text at all, or every text with its
    // exact translations.
    QSet<bool> left;
    for (int stop = 1; stop <= asked; ++stop) {
        TSuggestionIndex index;
        int n = 0;
        index.Build(similar.Table, similar.Others, [&n, stop] { return ++n >= stop; });
        const bool empty = index.ExactTranslations(similar.Table, 2).isEmpty();
        left.insert(empty);
        for (int row = 2; row < similar.Table.Names.size(); row += 97) {
            const QStringList expected = whole.ExactTranslations(similar.Table, row);
            QCOMPARE(index.ExactTranslations(similar.Table, row), empty ? QStringList() : expected);
            if (empty)
                QVERIFY(index.For(similar.Table, row).isEmpty());
        }
    }
    QCOMPARE(left, QSet<bool>({true, false}));
}

void TestSuggestions::runOfStartsBuildsTheLast()
{
    QTemporaryDir dir;
    const TBackupFiles files = writeBackup(dir);
    const TTableTexts other = otherSample();
    TSuggestionIndex inPlace;
    inPlace.Build(other, {});

    // Loads one after the other without the event loop in between, as a reload does: the
    // build waits for the loop and is then the last one's.
    TSuggestionBuild build;
    QSignalSpy ready(&build, &TSuggestionBuild::Ready);
    build.Start(sample(), {{"demo.de.lng.bak", files.Backup}}, files.Head);
    build.Start(other, {}, files.Head);
    QVERIFY(!build.IsReady());
    QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    QVERIFY(ready.wait());
    QVERIFY(build.IsReady());
    QCOMPARE(allSuggestions(build.Index(), other), allSuggestions(inPlace, other));
}

namespace {

// The bytes the heap gives out now, in its arena and in blocks mapped of their own.
size_t heapInUse()
{
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

} // namespace

// The index of a large table takes less memory than the program texts it indexes: it shares
// the table's strings instead of copying them, keeps their folded forms a byte a character
// where they are Latin-1 and its lists at their size.
void TestSuggestions::indexTakesLessThanItsTexts()
{
#ifndef __GLIBC__
    QSKIP("The heap in use is told by glibc.");
#endif
    constexpr int Rows = 100000;
    TTableTexts table;
    table.Markers = table.Names = table.Translations = QStringList(Rows + 1);
    const size_t beforeTexts = heapInUse();
    table.Programs.reserve(Rows + 1);
    table.Programs.append(QString());
    for (int row = 1; row <= Rows; ++row)
        table.Programs.append(QStringLiteral("Text of string %1 on form %2, second line").arg(row % 1000).arg(row / 1000));
    const size_t texts = heapInUse() - beforeTexts;
    for (int row = 1; row <= Rows; ++row) {
        table.Names[row] = QStringLiteral("n%1").arg(row);
        table.Translations[row] = QStringLiteral("Перевод %1").arg(row);
    }
    const size_t beforeIndex = heapInUse();
    TSuggestionIndex index;
    index.Build(table, {});
    const size_t held = heapInUse() - beforeIndex;
    QCOMPARE(index.ExactTranslations(table, 5), QStringList());
    QCOMPARE(index.For(table, 5).size(), TSuggestionIndex::NearCount);
    QVERIFY2(held < texts, qPrintable(QStringLiteral("index %1 bytes, texts %2").arg(held).arg(texts)));
}

QTEST_GUILESS_MAIN(TestSuggestions)
#include "tst_suggestions.moc"
