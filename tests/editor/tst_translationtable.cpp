/*
 * Checks how lines of a language file become table rows, with the header split off and marker,
 * name and translation columns per row, and how two merges fill columns from other files:
 * PreviousTranslations from a backup and ProgramStrings from a head file. Each is checked on
 * hand-made cases and then against the reference merges from rowbyrowmerges.h on ten thousand
 * random files. Every input is also passed as bytes through bytesOf, to confirm that reading from
 * bytes gives the same result as reading from lists. Last, a table read beside another must reuse
 * that table's string storage for equal texts.
 */
#include "rowbyrowmerges.h"

#include "editor/translationtable.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The prefix that PreviousTranslations puts before a backup text that differs from the row's
// current translation.
const QString Mark = QStringLiteral("\u2021");

// Small files from a small vocabulary, so that names, suffixes, markers and sections collide.
QStringList generatedFile(QRandomGenerator &random)
{
    // Includes an unclosed section and one with a marker inside the brackets.
    static const QStringList sections{"[A]", "[B]", "[A", "[C=1]", "[(x)A]"};
    static const QStringList names{"x",   "y",  "x{1}", "x{12}", "y{123}", "(!)x", "(x)y", "(!)", "ab}",  "}",
                                   "[A]x", "x(!)", "(!)(!)y", "",   "(",      "(!x", "(ab)x", "()x", "(=)x"};
    static const QStringList values{"", "v", "w", "v=w", "\u2021v", "x"};
    QStringList lines;
    // Zero to two key lines come before any section, so header detection gets exercised.
    const int header = random.bounded(3);
    for (int i = 0; i < header; ++i)
        lines.append(QStringLiteral("Key%1=%2").arg(i).arg(values[random.bounded(values.size())]));
    // One to thirteen body lines; of the eight choices, five make name=value lines.
    const int count = random.bounded(1, 14);
    for (int i = 0; i < count; ++i) {
        switch (random.bounded(8)) {
        case 0:
            lines.append(sections[random.bounded(sections.size())]);
            break;
        case 1:
            lines.append(names[random.bounded(names.size())]);
            break;
        case 2:
            lines.append(QString());
            break;
        default:
            lines.append(names[random.bounded(names.size())] + QLatin1Char('=') + values[random.bounded(values.size())]);
            break;
        }
    }
    return lines;
}

// A file made from another, as a backup or a head file is made from the same program: lines
// kept, changed, suffixed, prefixed, doubled, dropped, with stray lines between.
QStringList relatedFile(const QStringList &lines, QRandomGenerator &random)
{
    QStringList result;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Each source line is, with chance 1/8 each, dropped, given the value "w", given a {1}
        // suffix before the '=', prefixed with (!), doubled, or preceded by up to two lines of a
        // new generated file; in the remaining 2/8 it is kept. Lines without '=' stay unchanged
        // under the value and suffix changes.
        switch (random.bounded(8)) {
        case 0:
            break;
        case 1:
            result.append(eq < 0 ? line : line.left(eq + 1) + QStringLiteral("w"));
            break;
        case 2:
            result.append(eq < 0 ? line : line.left(eq) + QStringLiteral("{1}") + line.mid(eq));
            break;
        case 3:
            result.append(QStringLiteral("(!)") + line);
            break;
        case 4:
            result.append({line, line});
            break;
        case 5:
            result.append(generatedFile(random).mid(0, 2));
            result.append(line);
            break;
        default:
            result.append(line);
            break;
        }
    }
    return result;
}

// The lines as the editor reads them from the file the writer makes of them.
LangLines bytesOf(const QStringList &Lines)
{
    // Round trip through EncodeLangFile, so the byte-reading paths get the same content as the
    // list-reading ones.
    return LangLines::Editor(EncodeLangFile(Lines), 1252);
}

} // namespace

class TestTranslationTable : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin down edge cases: a three-digit suffix keeps "{1", and a short text ending in
    // "}" becomes empty.
    void deleteNumVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one digit") << "Label1.Caption{1}" << "Label1.Caption";
        QTest::newRow("two digits") << "Label1.Caption{12}" << "Label1.Caption";
        QTest::newRow("three digits leave {1") << "Name{123}" << "Name{1";
        QTest::newRow("no suffix") << "Label1.Caption" << "Label1.Caption";
        QTest::newRow("short text ending in }") << "a}" << "";
        QTest::newRow("brace alone") << "}" << "";
        QTest::newRow("open brace at the end") << "Name{" << "Name";
        QTest::newRow("empty") << "" << "";
    }
    void deleteNumVersion()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DeleteNumVersion(text), expected);
    }

    // FirstSectionLine gives the index of the first section line, or the line count if there is
    // none. LastHeaderLine gives the line before it, -1 when the file starts with a section, and 0
    // when there is no section at all or no lines.
    void header_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("firstSection");
        QTest::addColumn<int>("lastHeader");
        QTest::newRow("header then sections") << QStringList{"; sig", "Humanize=1", "[A]", "x=1"} << 2 << 1;
        QTest::newRow("header ending in a key line") << QStringList{"; sig", "HumanizedLF=x", "[A]"} << 2 << 1;
        QTest::newRow("starts with a section") << QStringList{"[A]", "x=1"} << 0 << -1;
        QTest::newRow("one header line") << QStringList{"; sig", "[A]"} << 1 << 0;
        QTest::newRow("no section") << QStringList{"a", "b=c"} << 2 << 0;
        QTest::newRow("nothing") << QStringList{} << 0 << 0;
    }
    void header()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, firstSection);
        QFETCH(int, lastHeader);
        QCOMPARE(FirstSectionLine(lines), firstSection);
        QCOMPARE(LastHeaderLine(lines), lastHeader);
    }

    // Any name starting with '[' is a section, even if unclosed; comments count as entries, and
    // only the empty name is Empty.
    void rowKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("section") << "[TForm1]" << int(TRowKind::Section);
        QTest::newRow("odd section") << "[x" << int(TRowKind::Section);
        QTest::newRow("entry") << "Label1.Caption" << int(TRowKind::Entry);
        QTest::newRow("comment") << "; note" << int(TRowKind::Entry);
        QTest::newRow("empty") << "" << int(TRowKind::Empty);
    }
    void rowKinds()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QCOMPARE(int(RowKind(name)), kind);
    }

    // Only a single UTF-16 unit in parentheses at the very start is split off as the marker; the
    // translation is everything after the first '='. A line without '=' gives its whole text as
    // the name.
    void rows_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("translation");
        QTest::newRow("untranslated") << "(!)Label1.Caption=Hello" << "!" << "Label1.Caption" << "Hello";
        QTest::newRow("deleted") << "(x)Label1.Caption=Hello" << "x" << "Label1.Caption" << "Hello";
        QTest::newRow("other marker") << "(?)a=b" << "?" << "a" << "b";
        QTest::newRow("empty value") << "Label1.Caption=" << "" << "Label1.Caption" << "";
        QTest::newRow("second = stays in the value") << "a=b=c" << "" << "a" << "b=c";
        QTest::newRow("no =") << "; a comment" << "" << "; a comment" << "";
        QTest::newRow("section") << "[TForm1]" << "" << "[TForm1]" << "";
        QTest::newRow("empty line") << "" << "" << "" << "";
        // A name that begins with "(" but not with a whole "(c)" is kept whole: saved, the row
        // gives back the line it was read from.
        QTest::newRow("lone parenthesis") << "(=v" << "" << "(" << "v";
        QTest::newRow("two letters in the brackets") << "(ab)c=d" << "" << "(ab)c" << "d";
        QTest::newRow("marker without its bracket") << "(!a=b" << "" << "(!a" << "b";
        QTest::newRow("empty brackets") << "()=x" << "" << "()" << "x";
        // The emoji takes two UTF-16 units between the parentheses, so it is not split off as a
        // marker.
        QTest::newRow("character of two UTF-16 units")
            << QStringLiteral("(\U0001F600)X=1") << "" << QStringLiteral("(\U0001F600)X") << "1";
    }
    void rows()
    {
        QFETCH(QString, line);
        QFETCH(QString, marker);
        QFETCH(QString, name);
        QFETCH(QString, translation);
        // The header line goes to Header; row 0 is an empty caption row, and each line from the
        // first section on gets one row.
        const TTranslationRows rows = TranslationRows(QStringList{"; sig", "[S]", line});
        QCOMPARE(rows.Header, QStringList{"; sig"});
        QCOMPARE(rows.Names.size(), 3);
        QCOMPARE(rows.Names[0], QString());
        QCOMPARE(rows.Names[1], QStringLiteral("[S]"));
        QCOMPARE(rows.Markers[2], marker);
        QCOMPARE(rows.Names[2], name);
        QCOMPARE(rows.Translations[2], translation);
    }

    void rowsWithoutSection()
    {
        // Every line is header; the table keeps its caption row only.
        const TTranslationRows rows = TranslationRows(QStringList{"a=1", "b=2"});
        // No line starts a section, so the whole file counts as header.
        QCOMPARE(rows.Names, QStringList{QString()});
        QCOMPARE(rows.Header, (QStringList{"a=1", "b=2"}));
    }

    // Backup lines match a row by section and by name after the backup's marker prefix and {n}
    // suffix are removed. The matched text fills the row, prefixed by Mark when it differs from
    // the current translation, and the count counts such rows. In the "last match" case, the
    // backup gives A, C and B for Label1.Caption: B decides the result, and A and C, which differ
    // from B, make the count 2.
    void previous_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("translations");
        QTest::addColumn<QStringList>("backup");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("changed");
        const QStringList names{"", "[TForm1]", "Label1.Caption"};
        QTest::newRow("suffix matches, same text") << names << QStringList{"", "", "Alt"}
                                                   << QStringList{"; h", "[TForm1]", "Label1.Caption{1}=Alt"}
                                                   << QStringList{"", "", "Alt"} << 0;
        QTest::newRow("suffix matches, other text") << names << QStringList{"", "", "New"}
                                                    << QStringList{"; h", "[TForm1]", "Label1.Caption{1}=Alt"}
                                                    << QStringList{"", "", Mark + "Alt"} << 1;
        QTest::newRow("marker prefix removed") << names << QStringList{"", "", "Alt"}
                                               << QStringList{"[TForm1]", "(!)Label1.Caption=Alt"}
                                               << QStringList{"", "", "Alt"} << 0;
        QTest::newRow("other section") << names << QStringList{"", "", "Alt"}
                                       << QStringList{"[TForm2]", "Label1.Caption=Alt"} << QStringList{"", "", ""} << 0;
        QTest::newRow("the last match decides, each differing one counts")
            << names << QStringList{"", "", "B"}
            << QStringList{"[TForm1]", "Label1.Caption=A", "Label1.Caption{2}=C", "Label1.Caption=B"}
            << QStringList{"", "", "B"} << 2;
        QTest::newRow("header only") << names << QStringList{"", "", "A"} << QStringList{"a=b"}
                                     << QStringList{"", "", ""} << 0;
        // Both rows named a take Z, each marked and counted because it differs from A and C, while
        // b takes B unmarked: 2 in all.
        QTest::newRow("a key whose next row in turn is not its first fills all its rows")
            << QStringList{"", "[T]", "a", "b", "a{1}"} << QStringList{"", "", "A", "B", "C"}
            << QStringList{"[T]", "b=B", "a=Z"} << QStringList{"", "", Mark + "Z", "B", Mark + "Z"} << 2;
    }
    void previous()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, translations);
        QFETCH(QStringList, backup);
        QFETCH(QStringList, expected);
        QFETCH(int, changed);
        // -1 makes the check fail if the merge never writes the count.
        int count = -1;
        QCOMPARE(PreviousTranslations(names, translations, backup, &count), expected);
        QCOMPARE(count, changed);
    }

    // A head line fills the first row of its name in its own section, with the table's marker
    // ignored and the head's suffix or prefix kept as part of the name. In sections whose name
    // starts "[tr ", a key ending "#n" fills every "#digit" form of that key.
    void program_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("head");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("single-entry section")
            << QStringList{"", "[A]", "x", "[B]", "y"} << QStringList{"; h", "[A]", "x=1", "[B]", "y=2"}
            << QStringList{"", "", "1", "", "2"};
        QTest::newRow("section missing from the table fills nothing")
            << QStringList{"", "[A]", "x"} << QStringList{"[A]", "x=1", "[B]", "x=2"} << QStringList{"", "", "1"};
        QTest::newRow("only the first matching row")
            << QStringList{"", "[A]", "x", "x"} << QStringList{"[A]", "x=1"} << QStringList{"", "", "1", ""};
        QTest::newRow("(!) in the name cell is ignored")
            << QStringList{"", "[A]", "(!)x"} << QStringList{"[A]", "x=1"} << QStringList{"", "", "1"};
        QTest::newRow("section at the end has no rows")
            << QStringList{"", "[A]", "x", "[B]"} << QStringList{"[B]", "x=1"} << QStringList{"", "", "", ""};
        QTest::newRow("suffix and prefix of the head are kept")
            << QStringList{"", "[A]", "x", "x{1}"} << QStringList{"[A]", "x{1}=1", "(!)x=2"} << QStringList{"", "", "", "1"};
        QTest::newRow("lines before the first section are skipped")
            << QStringList{"", "[A]", "x"} << QStringList{"x=0", "[A]"} << QStringList{"", "", ""};
        QTest::newRow("a plural tr() text fills the row of every form")
            << QStringList{"", "[tr C]", "k#0", "(!)k#1", "k#2", "j"} << QStringList{"[tr C]", "k#n=%n f", "j=J"}
            << QStringList{"", "", "%n f", "%n f", "%n f", "J"};
        QTest::newRow("plural forms only in tr() sections")
            << QStringList{"", "[A]", "k#0"} << QStringList{"[A]", "k#n=1"} << QStringList{"", "", ""};
        // Here a=X fills row 2, the first a in [A], even though the scan has already passed it
        // after b, and never fills the a of section [B], which takes Y.
        QTest::newRow("the next row in turn is a later one of the same name")
            << QStringList{"", "[A]", "a", "b", "a", "[B]", "a"} << QStringList{"[A]", "b=B", "a=X", "[B]", "a=Y"}
            << QStringList{"", "", "X", "B", "", "", "Y"};
        // The x of [A] stays empty: the head's x=2 belongs only to [B].
        QTest::newRow("the next row in turn is of another section")
            << QStringList{"", "[A]", "y", "x", "[B]", "x"} << QStringList{"[A]", "y=1", "[B]", "x=2"}
            << QStringList{"", "", "1", "", "", "2"};
    }
    void program()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, head);
        QFETCH(QStringList, expected);
        QCOMPARE(ProgramStrings(names, head), expected);
    }

    void readBesideATableSharesItsTexts()
    {
        const TTranslationRows loaded = TranslationRows(QStringList{"[S]", "a=x", "b=y", "(!)c=z"});
        const QStringList loadedPrograms{"", "", "A", "B", ""};
        // The three shared columns wrap the loaded table's names, translations and program
        // strings.
        const TSharedColumns shared{TSharedTexts(loaded.Names), TSharedTexts(loaded.Translations),
                                    TSharedTexts(loadedPrograms)};
        const QStringList file{"; header", "[S]", "(!)a=y", "b=new", "c=x"};
        // Equal texts are reused wherever they stand: the new "y" of row 2 takes the storage of
        // the loaded row 3, while "new" has no match and gets its own.
        const TTranslationRows rows = TranslationRows(bytesOf(file), &shared);
        QCOMPARE(rows.Names, (QStringList{"", "[S]", "a", "b", "c"}));
        QCOMPARE(rows.Translations, (QStringList{"", "", "y", "new", "x"}));
        // Compares data pointers, so equal content alone does not pass: the string must reuse the
        // loaded storage.
        const auto same = [](const QString &a, const QString &b) { return a.constData() == b.constData(); };
        QVERIFY(same(rows.Names[1], loaded.Names[1]));
        QVERIFY(same(rows.Names[2], loaded.Names[2]));
        QVERIFY(same(rows.Translations[2], loaded.Translations[3]));
        QVERIFY(same(rows.Translations[4], loaded.Translations[2]));
        QVERIFY(!same(rows.Translations[3], loaded.Translations[3]));
        const QStringList programs = ProgramStrings(rows.Names, bytesOf({"[S]", "a=B", "b=C"}), &shared.Programs);
        QCOMPARE(programs, (QStringList{"", "", "B", "C", ""}));
        QVERIFY(same(programs[2], loadedPrograms[3]));
        // The shared texts hold the loaded columns themselves, no copies of their lists: at a
        // million rows each copy costs tens of megabytes.
        for (const QStringList *column : {&loaded.Names, &loaded.Translations, &loadedPrograms})
            QVERIFY(!column->isDetached());
    }

    // The indexed merges give exactly what the row-by-row merges give.
    void mergesMatchTheRowByRowMerges()
    {
        // How often the generated files gave something to compare.
        int filledOld = 0, counted = 0, filledSour = 0;
        // Each seed gives a reproducible case, and every failure message names the seed so it can
        // be rerun.
        for (quint32 seed = 1; seed <= 10000; ++seed) {
            QRandomGenerator random(seed);
            const QStringList file = generatedFile(random);
            const TTranslationRows rows = TranslationRows(file);
            // Lines decoded one at a time from a file's bytes make the same rows.
            const TTranslationRows fromBytes = TranslationRows(bytesOf(file));
            if (fromBytes.Header != rows.Header || fromBytes.Markers != rows.Markers || fromBytes.Names != rows.Names
                || fromBytes.Translations != rows.Translations)
                QFAIL(qPrintable(QStringLiteral("rows read from bytes differ for seed %1").arg(seed)));
            // Three times in four the backup and head are derived from the file; otherwise they
            // are unrelated files.
            const QStringList backup = random.bounded(4) ? relatedFile(file, random) : generatedFile(random);
            const QStringList head = random.bounded(4) ? relatedFile(file, random) : generatedFile(random);

            int expectedCount = 0;
            const QStringList expectedOld = RowByRowPreviousTranslations(rows.Names, rows.Translations, backup, &expectedCount);
            int count = -1;
            const QStringList old = PreviousTranslations(rows.Names, rows.Translations, backup, &count);
            if (old != expectedOld || count != expectedCount)
                QFAIL(qPrintable(QStringLiteral("backup merge differs for seed %1").arg(seed)));
            int countFromBytes = -1;
            if (PreviousTranslations(rows.Names, rows.Translations, bytesOf(backup), &countFromBytes) != old
                || countFromBytes != count)
                QFAIL(qPrintable(QStringLiteral("backup merge of bytes differs for seed %1").arg(seed)));
            const QStringList sour = ProgramStrings(rows.Names, head);
            if (sour != RowByRowProgramStrings(rows.Names, head))
                QFAIL(qPrintable(QStringLiteral("head merge differs for seed %1").arg(seed)));
            if (ProgramStrings(rows.Names, bytesOf(head)) != sour)
                QFAIL(qPrintable(QStringLiteral("head merge of bytes differs for seed %1").arg(seed)));
            // Read beside another table, sharing its texts, the same rows and texts.
            const TTranslationRows besides = TranslationRows(backup);
            const TSharedColumns shared{TSharedTexts(besides.Names), TSharedTexts(besides.Translations),
                                        TSharedTexts(RowByRowProgramStrings(besides.Names, head))};
            const TTranslationRows sharing = TranslationRows(bytesOf(file), &shared);
            if (sharing.Names != rows.Names || sharing.Translations != rows.Translations
                || ProgramStrings(sharing.Names, bytesOf(head), &shared.Programs) != sour)
                QFAIL(qPrintable(QStringLiteral("a table read sharing texts differs for seed %1").arg(seed)));
            // The counters record seeds where a merge filled something; each must exceed 1000 of
            // the 10000 seeds so that the comparisons are not passing on empty results.
            filledOld += old.count(QString()) < old.size();
            counted += count > 0;
            filledSour += sour.count(QString()) < sour.size();
        }
        QVERIFY2(filledOld > 1000, qPrintable(QString::number(filledOld)));
        QVERIFY2(counted > 1000, qPrintable(QString::number(counted)));
        QVERIFY2(filledSour > 1000, qPrintable(QString::number(filledSour)));
    }
};

// Needs no application object.
QTEST_APPLESS_MAIN(TestTranslationTable)
#include "tst_translationtable.moc"
