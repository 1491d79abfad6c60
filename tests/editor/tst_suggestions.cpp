#include "editor/suggestionbuild.h"
#include "editor/suggestions.h"
#include "editor/translationstats.h"
#include "langfile/LangFile.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

#include <algorithm>

#include <limits>

namespace {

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
    return MemoryOfTable("demo.de.lng.bak", LanguageFileTable(Files.Backup, Files.Head, nullptr));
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
    void nearMatchesAreAtMostThree();
    void nearMatchesPastManyUntranslated();
    void noProgramTextNoSuggestion();
    void singleExactMatches();
    void memoryOfTable();
    void builtOnAWorkerAsInPlace();
    void laterBuildReplacesEarlier();
    void commonTrigramsChangeNoSuggestion();
    void stopDropsTheIndex();
    void runOfStartsBuildsTheLast();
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
    TTableTexts table;
    table.Markers = {"", "!"};
    table.Names = {"", "a"};
    table.Programs = {"", "Open the list of windows"};
    table.Translations = {"", ""};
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
    // Only the table itself holds its texts: no index and no build keeps one.
    const auto textsHeldByTableOnly = [&table] {
        return std::all_of(table.Programs.cbegin(), table.Programs.cend(),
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

QTEST_GUILESS_MAIN(TestSuggestions)
#include "tst_suggestions.moc"
