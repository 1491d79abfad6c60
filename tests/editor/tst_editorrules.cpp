// The rules of saving, row markers and search that need no window: the file lines of table
// rows, the untranslated-entry check, the marker menus, the search over columns with its
// upper-cased copies, and the arithmetic of the cells and the jumps.
#include "editor/celledit.h"
#include "editor/glossary.h"
#include "editor/gridlook.h"
#include "editor/gridsearch.h"
#include "editor/rowmarkers.h"
#include "editor/translationsave.h"
#include "langfile/StringUtils.h"

#include <QRandomGenerator>
#include <QtTest>

#include <string_view>

namespace {

// Checks the window-free rules behind saving a translation table, its row markers, its search and
// its cell jumps, mostly as data-driven rows of input and expected result. The save checks turn a
// row's marker, name and translation into file lines using the three humanized break sequences
// declared here, and decode them back through HumanizedToString. The search checks build a
// column-major table with Table, where index 0 of each column is the caption row and column 0
// holds the markers. TSearchColumn and TSearchColumns keep upper-cased copies that must follow
// edits, moves and clears. TUpperCaseNeedle, UpperCase and SearchBits are checked against
// QString::toUpper and against an independent std::u16string_view search.
const TLineBreakSequences Humanized{QStringLiteral("\\r"), QStringLiteral("\\r\\n"), QStringLiteral("\\n")};

// Four data columns of the given rows (row 0 the captions), column 0 the markers.
QList<QStringList> Table(const QList<QStringList> &rows)
{
    // Each of the five columns starts with one empty cell for the caption row. Columns 1 to 4 then
    // get "caption 1" to "caption 4" there, so a search that skips row 0 can be checked with text
    // that exists only in that row.
    QList<QStringList> columns(5, QStringList{QString()});
    for (int col = 1; col < 5; ++col)
        columns[col][0] = QStringLiteral("caption %1").arg(col);
    for (const QStringList &row : rows) {
        // QList::value pads short rows with empty strings, so every column gets one cell per row
        // and table[col][row] addresses a cell; {"!", "Label1.Caption"} gives columns 2 to 4 empty
        // cells.
        for (int col = 0; col < 5; ++col)
            columns[col].append(row.value(col));
    }
    return columns;
}

// Index 0, the marker column, is not searched; data columns 1 to 4 are.
const QList<bool> AllColumns{false, true, true, true, true};

} // namespace

// Lets QTest::addColumn and QFETCH carry grid cells and optional grid cells through the data rows.
Q_DECLARE_METATYPE(TGridCell)
Q_DECLARE_METATYPE(std::optional<TGridCell>)

class TestEditorRules : public QObject
{
    Q_OBJECT

private slots:
    // The markers "!" and "x" become a "(!)" or "(x)" prefix, and an unknown marker such as "?" is
    // kept the same way, while " " and "" write none. An empty translation writes the name alone
    // and drops any marker. Breaks become the humanized sequences, and "\n\r" counts as two lone
    // breaks, not one pair.
    void fileLine_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("line");
        QTest::newRow("untranslated") << "!" << "Label1.Caption" << "Hello" << "(!)Label1.Caption=Hello";
        QTest::newRow("translated since loading") << " " << "Label1.Caption" << "Hello" << "Label1.Caption=Hello";
        QTest::newRow("no marker") << "" << "Label1.Caption" << "Hello" << "Label1.Caption=Hello";
        QTest::newRow("deleted") << "x" << "Old.Caption" << "gone" << "(x)Old.Caption=gone";
        QTest::newRow("other marker kept") << "?" << "A.Hint" << "h" << "(?)A.Hint=h";
        QTest::newRow("empty translation, untranslated") << "!" << "Label1.Caption" << "" << "Label1.Caption";
        QTest::newRow("empty translation, deleted") << "x" << "Label1.Caption" << "" << "Label1.Caption";
        QTest::newRow("section") << "" << "[TForm1]" << "" << "[TForm1]";
        QTest::newRow("empty row") << "" << "" << "" << "";
        QTest::newRow("equals in the value") << "" << "B.Caption" << "a=b" << "B.Caption=a=b";
        QTest::newRow("CR LF") << "" << "M.Text" << "one\r\ntwo" << "M.Text=one\\r\\ntwo";
        QTest::newRow("lone CR") << "" << "M.Text" << "one\rtwo" << "M.Text=one\\rtwo";
        QTest::newRow("lone LF") << "!" << "M.Text" << "one\ntwo" << "(!)M.Text=one\\ntwo";
        QTest::newRow("LF CR is two lone breaks") << "" << "M.Text" << "a\n\rb" << "M.Text=a\\n\\rb";
        QTest::newRow("mixed") << "" << "M.Text" << "a\r\n\r\nb\rc\n" << "M.Text=a\\r\\n\\r\\nb\\rc\\n";
    }
    void fileLine()
    {
        QFETCH(QString, marker);
        QFETCH(QString, name);
        QFETCH(QString, translation);
        QFETCH(QString, line);
        QCOMPARE(TranslationFileLine(marker, name, translation, Humanized), line);
    }

    // An empty lone-break sequence makes that break use the CR LF sequence instead: with no CR
    // sequence, "two\rthree" is written "two^three". The break is dropped only when the CR LF
    // sequence is empty as well.
    void fileValueSequences_data()
    {
        QTest::addColumn<QString>("cr");
        QTest::addColumn<QString>("crlf");
        QTest::addColumn<QString>("lf");
        QTest::addColumn<QString>("value");
        // "one", CR LF, "two", CR, "three", LF, "four"
        QTest::newRow("backslash for CR LF") << "~" << "\\" << "|" << "one\\two~three|four";
        QTest::newRow("no CR sequence") << "" << "^" << "|" << "one^two^three|four";
        QTest::newRow("no LF sequence") << "~" << "^" << "" << "one^two~three^four";
        QTest::newRow("no sequence at all") << "" << "" << "" << "onetwothreefour";
    }
    void fileValueSequences()
    {
        QFETCH(QString, cr);
        QFETCH(QString, crlf);
        QFETCH(QString, lf);
        QFETCH(QString, value);
        const QString translation = QStringLiteral("one\r\ntwo\rthree\nfour");
        const QString written = TranslationFileValue(translation, {cr, crlf, lf});
        QCOMPARE(written, value);
        // Whatever the sequences, the written value holds no raw CR or LF, so it stays on its one
        // file line.
        QVERIFY(!written.contains(QLatin1Char('\r')) && !written.contains(QLatin1Char('\n')));
    }

    void fileValueDecodesBack_data()
    {
        QTest::addColumn<QString>("translation");
        QTest::newRow("CR LF") << "one\r\ntwo";
        QTest::newRow("lone CR") << "one\rtwo";
        QTest::newRow("lone LF") << "one\ntwo";
        QTest::newRow("all three") << "\ra\r\nb\nc\r";
        QTest::newRow("LF CR") << "a\n\rb";
    }
    void fileValueDecodesBack()
    {
        // The runtime decodes a humanized value with the same three sequences.
        QFETCH(QString, translation);
        const QString value = TranslationFileValue(translation, Humanized);
        // The round trip for every break pattern, "\n\r" included, shows that lone breaks and CR
        // LF are told apart when written.
        QCOMPARE(HumanizedToString(value, Humanized.CR, Humanized.CRLF, Humanized.LF, QString()), translation);
    }

    // Row 0 of the three lists is the caption row and is not written. The header lines come first,
    // then one line per remaining row, so an empty last row gives a trailing empty line.
    void fileLines()
    {
        const QStringList header{QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1")};
        const QStringList markers{QString(), QString(), QStringLiteral("!"), QStringLiteral(" "), QString()};
        const QStringList names{QStringLiteral("caption"), QStringLiteral("[TForm1]"), QStringLiteral("A.Caption"),
                                QStringLiteral("B.Caption"), QString()};
        const QStringList translations{QStringLiteral("caption"), QString(), QStringLiteral("a"), QStringLiteral("b"),
                                       QString()};
        QCOMPARE(TranslationFileLines(header, markers, names, translations, Humanized),
                 (QStringList{"; Zelwin Language File.", "Humanize=1", "[TForm1]", "(!)A.Caption=a", "B.Caption=b", ""}));
        // With only the caption row, the result is the header alone.
        QCOMPARE(TranslationFileLines(header, {QString()}, {QString()}, {QString()}, Humanized), header);
    }

    // A "(!)" line counts only if it has "=" after a closing ")", even with an empty name. A
    // marked line directly above the first section counts, but one two lines above it does not.
    // Without any section line, every line is scanned.
    void untranslatedEntries_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("found");
        QTest::newRow("no lines") << QStringList{} << false;
        QTest::newRow("entry") << QStringList{"; h", "Humanize=1", "[T]", "(!)x=y"} << true;
        QTest::newRow("no equals") << QStringList{"; h", "Humanize=1", "[T]", "(!)x"} << false;
        QTest::newRow("equals before the mark") << QStringList{"; h", "[T]", "a=(!)x"} << false;
        QTest::newRow("deleted only") << QStringList{"; h", "[T]", "(x)a=b", "a=b"} << false;
        // The table shows no marker for these lines: no red line stops a scan.
        QTest::newRow("(! without closing") << QStringList{"; h", "[T]", "(!a=b"} << false;
        QTest::newRow("bare (!=") << QStringList{"; h", "[T]", "(!=b"} << false;
        QTest::newRow("empty name") << QStringList{"; h", "[T]", "(!)=b"} << true;
        QTest::newRow("( alone") << QStringList{"; h", "[T]", "(=b"} << false;
        QTest::newRow("last header line counts") << QStringList{"; h", "(!)Key=1", "[T]", "a=b"} << true;
        QTest::newRow("earlier header lines do not") << QStringList{"(!)Key=1", "; h", "[T]", "a=b"} << false;
        QTest::newRow("first line a section") << QStringList{"[T]", "(!)a=b"} << true;
        QTest::newRow("no section: every line") << QStringList{"(!)a=b", "c=d"} << true;
    }
    void untranslatedEntries()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, found);
        QCOMPARE(HasUntranslatedEntries(lines), found);
    }

    // Marking a file translated takes "(!)" off its entries and changes no other byte, in
    // whatever encoding the file is; a file whose lines cannot be found is left alone.
    void entriesMarkedTranslated_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("marked"); // null: left alone
        QTest::addColumn<int>("count");
        const QByteArray cp1251 = "\xC3\xEE\xF0\xEE\xE4:"; // "Город:"
        // The two "(!)" entries after the section lose their marks, giving count 2. The "(x)"
        // entry and every LF, CR and CR LF stay byte for byte.
        QTest::newRow("cp1251, mixed breaks")
            << "; Zelwin\r\nHumanize=1\r\n[T]\r\n(!)a=" + cp1251 + "\r\n(x)b=" + cp1251 + "\n(!)c=\rd=" + cp1251
            << "; Zelwin\r\nHumanize=1\r\n[T]\r\na=" + cp1251 + "\r\n(x)b=" + cp1251 + "\nc=\rd=" + cp1251 << 2;
        // The byte order mark is kept, and "(!)b", which has no "=", keeps its mark, so only one
        // entry changes.
        QTest::newRow("UTF-8 with mark, no final break")
            << QByteArray("\xEF\xBB\xBF; h\n[T]\n(!)a=\xD0\x93\n(!)b") << QByteArray("\xEF\xBB\xBF; h\n[T]\na=\xD0\x93\n(!)b") << 1;
        // A marked line before the section, a marked line without "=", a line starting with ";"
        // and "(!" without ")" are all kept. The bytes are still returned, with count 0.
        QTest::newRow("header and lines without = stay")
            << QByteArray("(!)H=1\r\n[T]\r\n(!)x\r\n;(!)c=d\r\n(!a=b\r\n") << QByteArray("(!)H=1\r\n[T]\r\n(!)x\r\n;(!)c=d\r\n(!a=b\r\n") << 0;
        // Without a section line nothing is unmarked, yet the unchanged bytes are returned, unlike
        // the null result of the last row.
        QTest::newRow("no section") << QByteArray("(!)a=b\r\n") << QByteArray("(!)a=b\r\n") << 0;
        // Empty input gives an empty but non-null result.
        QTest::newRow("empty") << QByteArray() << QByteArray("") << 0;
        // The sizes are passed explicitly because the literals hold NUL bytes, at which the char
        // pointer constructor would stop. In both UTF-16 rows the marked result is six bytes
        // shorter.
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE[\0T\0]\0\r\0\n\0(\0!\0)\0a\0=\0\x13\x04", 24)
                                   << QByteArray("\xFF\xFE[\0T\0]\0\r\0\n\0a\0=\0\x13\x04", 18) << 1;
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0[\0]\0\n\0(\0!\0)\0a\0=", 18)
                                   << QByteArray("\xFE\xFF\0[\0]\0\n\0a\0=", 12) << 1;
        // NUL bytes with no byte order mark leave the lines unfindable, so the result is null and
        // the count 0.
        QTest::newRow("NUL bytes without a mark") << QByteArray("[\0T\0]\0\n\0(\0!\0)\0a\0=\0", 18) << QByteArray() << 0;
    }
    void entriesMarkedTranslated()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, marked);
        QFETCH(int, count);
        // Starts at -1, so a call that never sets the count fails even against an expected 0.
        int found = -1;
        const std::optional<QByteArray> result = WithEntriesMarkedTranslated(bytes, &found);
        // A null expected array stands for an empty optional.
        QCOMPARE(result.has_value(), !marked.isNull());
        if (result)
            QCOMPARE(*result, marked);
        QCOMPARE(found, count);
    }

    // A run longer than any word wraps anywhere: Qt's search for a word boundary in it would
    // freeze the editor.
    void editorWrapMode_data()
    {
        // A run of 1000 units without a blank still wraps at word boundaries. A run of 1001
        // switches the whole text to wrapping anywhere, even with words around it. A line break
        // ends a run, so five 900-unit lines keep word wrapping.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::newRow("empty") << QString() << int(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTest::newRow("words") << QString(300, 'W').append(' ').repeated(20) << int(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTest::newRow("1000 without a blank") << QString(1000, 'W') << int(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTest::newRow("1001 without a blank") << "a " + QString(1001, 'W') + " b" << int(QTextOption::WrapAnywhere);
        QTest::newRow("lines of long runs") << (QString(900, 'W') + "\n").repeated(5) << int(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
    void editorWrapMode()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QCOMPARE(int(EditorWrapMode(text)), mode);
    }

    void markerMenu_data()
    {
        // Row 0 always gets the corner menu. After that, an empty name gets none whatever its
        // marker, and a section name gets the section menu even when marked "x". The marker "x"
        // gets the deleted menu, and "!", " " or "" get the entry menu. Any other marker, capital
        // "X" included, gets none.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("menu");
        QTest::newRow("corner") << 0 << "" << "" << int(TMarkerMenu::Corner);
        QTest::newRow("empty row") << 3 << "" << "!" << int(TMarkerMenu::None);
        QTest::newRow("section") << 3 << "[TForm1]" << "" << int(TMarkerMenu::Section);
        QTest::newRow("section marked deleted") << 3 << "[TForm1]" << "x" << int(TMarkerMenu::Section);
        QTest::newRow("deleted") << 3 << "A.Caption" << "x" << int(TMarkerMenu::Deleted);
        QTest::newRow("untranslated") << 3 << "A.Caption" << "!" << int(TMarkerMenu::Entry);
        QTest::newRow("translated") << 3 << "A.Caption" << " " << int(TMarkerMenu::Entry);
        QTest::newRow("no marker") << 3 << "A.Caption" << "" << int(TMarkerMenu::Entry);
        QTest::newRow("unknown marker") << 3 << "A.Caption" << "?" << int(TMarkerMenu::None);
        QTest::newRow("capital X") << 3 << "A.Caption" << "X" << int(TMarkerMenu::None);
    }
    void markerMenu()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, marker);
        QFETCH(int, menu);
        QCOMPARE(int(MarkerMenuFor(row, name, marker)), menu);
    }

    void markAllTranslated()
    {
        // Index 0 keeps its "!". The "!" at indices 1, 3, 6 and 9 become " ", giving 4, while "x",
        // "?", "" and " " stay. A second call finds nothing to change, and an empty list returns
        // 0.
        QStringList markers{"!", "!", "x", "!", " ", "", "!", "x", "?", "!"};
        QCOMPARE(MarkAllTranslated(markers), 4); // index 0 is the caption row
        QCOMPARE(markers, (QStringList{"!", " ", "x", " ", " ", "", " ", "x", "?", " "}));
        QCOMPARE(MarkAllTranslated(markers), 0);
        QStringList none;
        QCOMPARE(MarkAllTranslated(none), 0);
    }

    void restoredPreviousTranslation_data()
    {
        // Only a "‡" at the very start is removed, and only one of them. A mark inside the text,
        // or text without one, comes back unchanged.
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("restored");
        QTest::newRow("marked") << QString::fromUtf8("‡abc") << "abc";
        QTest::newRow("mark alone") << QString::fromUtf8("‡") << "";
        QTest::newRow("plain") << "abc" << "abc";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("mark inside only") << QString::fromUtf8("a‡b") << QString::fromUtf8("a‡b");
        QTest::newRow("only the first mark") << QString::fromUtf8("‡‡b") << QString::fromUtf8("‡b");
    }
    void restoredPreviousTranslation()
    {
        QFETCH(QString, old);
        QFETCH(QString, restored);
        QCOMPARE(RestoredPreviousTranslation(old), restored);
    }

    void classIndexAfterRowDeleted()
    {
        // Deleting row 6 moves [C] from 9 to 8 and leaves entries above alone. Deleting row 5,
        // where [B] starts, drops [B] and moves [C] to 7. A row past every entry changes nothing.
        QHash<QString, int> index{{"[A]", 1}, {"[B]", 5}, {"[C]", 9}};
        ClassIndexAfterRowDeleted(index, 6);
        QCOMPARE(index, (QHash<QString, int>{{"[A]", 1}, {"[B]", 5}, {"[C]", 8}}));
        ClassIndexAfterRowDeleted(index, 5);
        QCOMPARE(index, (QHash<QString, int>{{"[A]", 1}, {"[C]", 7}}));
        ClassIndexAfterRowDeleted(index, 20);
        QCOMPARE(index, (QHash<QString, int>{{"[A]", 1}, {"[C]", 7}}));
    }

    void cellAfter_data()
    {
        // TGridCell is {column, row}. With 5 columns and 11 rows, the cells run over columns 1 to
        // 4 and rows 1 to 10, so {4, 5} wraps to {1, 6} and {4, 10} has no successor.
        QTest::addColumn<TGridCell>("current");
        QTest::addColumn<std::optional<TGridCell>>("after");
        QTest::newRow("next column") << TGridCell{2, 3} << std::optional(TGridCell{3, 3});
        QTest::newRow("row 5, column 4") << TGridCell{4, 5} << std::optional(TGridCell{1, 6});
        QTest::newRow("last cell") << TGridCell{4, 10} << std::optional<TGridCell>();
        QTest::newRow("last row, not last column") << TGridCell{3, 10} << std::optional(TGridCell{4, 10});
    }
    void cellAfter()
    {
        QFETCH(TGridCell, current);
        QFETCH(std::optional<TGridCell>, after);
        QCOMPARE(CellAfter(current, 5, 11), after);
    }

    void cellBefore_data()
    {
        // CellBefore takes only the column count. {1, 5} goes back to {4, 4}, and {1, 1} has
        // nothing before it because row 0 and column 0 are not cells to visit.
        QTest::addColumn<TGridCell>("current");
        QTest::addColumn<std::optional<TGridCell>>("before");
        QTest::newRow("row 5, column 4") << TGridCell{4, 5} << std::optional(TGridCell{3, 5});
        QTest::newRow("first column") << TGridCell{1, 5} << std::optional(TGridCell{4, 4});
        QTest::newRow("first cell") << TGridCell{1, 1} << std::optional<TGridCell>();
        QTest::newRow("row 1, column 2") << TGridCell{2, 1} << std::optional(TGridCell{1, 1});
    }
    void cellBefore()
    {
        QFETCH(TGridCell, current);
        QFETCH(std::optional<TGridCell>, before);
        QCOMPARE(CellBefore(current, 5), before);
    }

    void search_data()
    {
        // A forward search starts at the start cell itself and goes left to right through the
        // searched columns of a row, then on to the next row.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<bool>>("searched");
        QTest::addColumn<TGridCell>("start");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<std::optional<TGridCell>>("found");
        const QList<bool> none{false, false, false, false, false};
        const QList<bool> onlyFour{false, false, false, false, true};
        QTest::newRow("first cell included") << "lab" << AllColumns << TGridCell{1, 1} << true
                                             << std::optional(TGridCell{1, 1});
        // An upper-case needle finds "Перевод" at {3, 2}, so case is ignored for Cyrillic too.
        QTest::newRow("Cyrillic capitals") << "ПЕРЕВОД" << AllColumns << TGridCell{1, 1} << true
                                           << std::optional(TGridCell{3, 2});
        // From {4, 2}, whose "‡label" does not match, the next hit is "ПЕРЕВОДЧИК" at {4, 3}.
        QTest::newRow("Cyrillic, start after") << "перевод" << AllColumns << TGridCell{4, 2} << true
                                               << std::optional(TGridCell{4, 3});
        // A blank does not match the cell's CR LF, but a needle holding CR LF does, at {3, 4}.
        QTest::newRow("blank is not a line break") << "a b" << AllColumns << TGridCell{1, 1} << true
                                                   << std::optional<TGridCell>();
        QTest::newRow("line break matches itself") << "a\r\nb" << AllColumns << TGridCell{1, 1} << true
                                                   << std::optional(TGridCell{3, 4});
        // The changed mark "‡" is plain text to the search and is found in "‡label".
        QTest::newRow("changed mark is text") << QString::fromUtf8("‡") << AllColumns << TGridCell{1, 1} << true
                                              << std::optional(TGridCell{4, 2});
        QTest::newRow("no column searched") << "lab" << none << TGridCell{1, 1} << true
                                            << std::optional<TGridCell>();
        // "label4" is only in column 1, so limiting the search to column 4, which holds "label",
        // finds nothing.
        QTest::newRow("only column 4") << "label4" << onlyFour << TGridCell{1, 1} << true
                                       << std::optional<TGridCell>();
        QTest::newRow("only column 4, found") << "lab" << onlyFour << TGridCell{1, 1} << true
                                              << std::optional(TGridCell{4, 2});
        QTest::newRow("marker column never") << "!" << AllColumns << TGridCell{1, 1} << true
                                             << std::optional<TGridCell>();
        QTest::newRow("caption row never") << "caption 2" << AllColumns << TGridCell{1, 1} << true
                                           << std::optional<TGridCell>();
        // A backward search includes the start cell and goes right to left within a row, then to
        // the last column of the row above. From {3, 4}, columns 3 and 2 miss and "Label4"
        // matches. From {4, 3}, every cell of row 3 misses and "‡label" at {4, 2} is the first
        // hit.
        QTest::newRow("backward from the start cell") << "lab" << AllColumns << TGridCell{4, 4} << false
                                                      << std::optional(TGridCell{4, 4});
        QTest::newRow("backward, columns descending") << "lab" << AllColumns << TGridCell{3, 4} << false
                                                      << std::optional(TGridCell{1, 4});
        QTest::newRow("backward to the row above") << "lab" << AllColumns << TGridCell{4, 3} << false
                                                   << std::optional(TGridCell{4, 2});
        QTest::newRow("backward, a row from its last column") << "label2" << AllColumns << TGridCell{4, 3} << false
                                                  << std::optional(TGridCell{1, 2});
        QTest::newRow("empty text") << "" << AllColumns << TGridCell{1, 1} << true
                                   << std::optional<TGridCell>();
        QTest::newRow("backward, none") << "zz" << AllColumns << TGridCell{4, 4} << false
                                        << std::optional<TGridCell>();
        // Sharp s counts as "SS", so "STRASSE" finds "Straße" at {2, 3}.
        QTest::newRow("German sharp s") << "STRASSE" << AllColumns << TGridCell{1, 1} << true
                                        << std::optional(TGridCell{2, 3});
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QList<bool>, searched);
        QFETCH(TGridCell, start);
        QFETCH(bool, forward);
        QFETCH(std::optional<TGridCell>, found);
        const QList<QStringList> table = Table({
            {"!", "Label1.Caption", "", "", ""},
            {"", "Label2.Caption", "", "Перевод", QString::fromUtf8("‡label")},
            {" ", "Btn.Caption", "Straße", "", "ПЕРЕВОДЧИК"},
            {"x", "Label4.Caption", "", "a\r\nb", "label"},
        });
        // Forward and Backward take the whole table, the searched-column flags, the text and the
        // start cell. They return the cell of the first hit or an empty optional.
        TGridTextSearch search;
        const auto result = forward ? search.Forward(table, searched, text, start)
                                    : search.Backward(table, searched, text, start);
        QCOMPARE(result, found);
    }

    void upperCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << "Label1.Caption &Open";
        QTest::newRow("Cyrillic") << "Перевод ёлки";
        QTest::newRow("sharp s grows") << "Straße";
        QTest::newRow("ligature and apostrophe n") << QString::fromUtf8("ﬁle ŉ ΐ");
        QTest::newRow("outside the BMP") << QString::fromUtf8("𐐨𐐩 abc");
        QTest::newRow("lone surrogates") << QString(QChar(0xD801)) + "a" + QChar(0xDC28);
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b";
        QTest::newRow("empty") << "";
    }
    void upperCase()
    {
        QFETCH(QString, text);
        // UpperCase must give exactly what QString::toUpper gives, including where a character
        // grows into several, a surrogate pair maps as one character, or surrogates stand alone.
        QCOMPARE(UpperCase(text), text.toUpper());
    }

    void upperCaseOfMixedTexts()
    {
        // Random texts drawn from ASCII, Cyrillic, Greek, the characters that grow and a
        // pair outside the BMP, against the platform's mapping.
        const QString pool = QString::fromUtf8("aZ9 ёЖыßŉΐﬀǰẞσς‡\r") + QString::fromUtf8("𐐨");
        // The fixed seed draws the same 2000 texts of 0 to 11 units on every run, so a failure
        // repeats. pool.at picks single UTF-16 units, so the pair outside the BMP is also drawn as
        // lone surrogates.
        QRandomGenerator random(20240611);
        for (int i = 0; i < 2000; ++i) {
            QString text;
            for (int n = random.bounded(12); n > 0; --n)
                text.append(pool.at(random.bounded(int(pool.size()))));
            QCOMPARE(UpperCase(text), text.toUpper());
        }
    }

    void preparedColumnFollowsEdits()
    {
        TSearchColumn column;
        QStringList texts{"cap", "alpha", "beta"};
        const auto rowOf = [&column](const QString &text) {
            // Searches the whole column, from row 0 to its last row.
            return column.FirstRowContaining(TUpperCaseNeedle(text), 0, column.RowCount() - 1);
        };
        column.Update(texts);
        QCOMPARE(rowOf("BETA"), 2);
        texts[2] = QStringLiteral("Straße");
        // After a cell changes in the list, IsPreparedFor reports the copy as stale until Update
        // runs again.
        QVERIFY(!column.IsPreparedFor(texts));
        column.Update(texts);
        QCOMPARE(rowOf("beta"), -1);
        // After Update, "strasse" finds "Straße" and the old "beta" is gone.
        QCOMPARE(rowOf("strasse"), 2);
        texts[1].append(QStringLiteral("x")); // changed in place
        column.Update(texts);
        QCOMPARE(rowOf("alphax"), 1);
        // Removing row 1 moves "Straße" up to row 1. The appended "Omega" is then found at row 2,
        // and the copy matches the list again.
        texts.removeAt(1);
        column.Update(texts);
        QCOMPARE(rowOf("alpha"), -1);
        QCOMPARE(rowOf("strasse"), 1);
        texts.append(QStringLiteral("Omega"));
        column.Update(texts);
        QCOMPARE(rowOf("OMEGA"), 2);
        QVERIFY(column.IsPreparedFor(texts));
    }

    void preparedColumnsFollowMovedColumns()
    {
        TSearchColumns prepared;
        // Column 0 is empty and unused. Each data column holds a caption at row 0 and one text at
        // row 1.
        QList<QStringList> columns{{}, {"c1", "a"}, {"c2", "b"}, {"c3", "c"}};
        for (int col = 1; col < 4; ++col)
            prepared.Column(col, columns[col]);
        columns.move(1, 3); // the first data column dragged to the end
        const TUpperCaseNeedle a(u"a");
        // After the move, column 1 holds "c2" and "b", so Column must not reuse the copy of the
        // old "c1" and "a": "a" is missing there but found in column 3.
        QCOMPARE(prepared.Column(1, columns[1]).FirstRowContaining(a, 1, 1), -1);
        QCOMPARE(prepared.Column(2, columns[2]).FirstRowContaining(TUpperCaseNeedle(u"C"), 1, 1), 1);
        QCOMPARE(prepared.Column(3, columns[3]).FirstRowContaining(a, 1, 1), 1);
        QVERIFY(prepared.Column(3, columns[3]).IsPreparedFor(columns[3]));
        prepared.Clear();
        // After Clear, column 3 is prepared anew and "c1" is found at row 0.
        QCOMPARE(prepared.Column(3, columns[3]).FirstRowContaining(TUpperCaseNeedle(u"c1"), 0, 1), 0);
    }

    void rowsContaining_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Over the texts below, "AB" is in rows 1, 3 and 4, and "B" is also in row 5. Both bounds
        // are inclusive, a toRow past the last row is cut to row 5, and a fromRow above toRow
        // finds nothing.
        QTest::newRow("whole column") << "AB" << 0 << 5 << 1 << 4;
        QTest::newRow("bounded") << "AB" << 2 << 3 << 3 << 3;
        QTest::newRow("bounds excluded") << "AB" << 2 << 2 << -1 << -1;
        QTest::newRow("end of a row") << "B" << 0 << 5 << 1 << 5;
        // Rows 1 and 2 joined would read "aba", which holds "BA", yet only "baab" at row 4 is
        // found, so a match never spans two rows.
        QTest::newRow("not across rows") << "BA" << 0 << 5 << 4 << 4;
        QTest::newRow("NUL in the needle") << QString("B") + QChar(0) << 0 << 5 << -1 << -1;
        QTest::newRow("beyond the rows") << "AB" << 4 << 99 << 4 << 4;
        QTest::newRow("reversed bounds") << "AB" << 4 << 1 << -1 << -1;
    }
    void rowsContaining()
    {
        QFETCH(QString, needle);
        QFETCH(int, fromRow);
        QFETCH(int, toRow);
        QFETCH(int, first);
        QFETCH(int, last);
        const QStringList texts{"x", "ab", "a", "xaby", "baab", "b"};
        const TUpperCaseNeedle upper(needle);
        TSearchColumn column;
        column.Update(texts);
        QCOMPARE(column.FirstRowContaining(upper, fromRow, toRow), first);
        QCOMPARE(column.LastRowContaining(upper, fromRow, toRow), last);
        // The same texts reached by editing cells of other texts: the bits of edited cells are
        // taken anew.
        TSearchColumn edited;
        QStringList before{"ab", "ab", "yy", "", "baab", "a"};
        edited.Update(before);
        // Each edit is followed by its own Update, so the copy has to take the new text of just
        // that row.
        for (int row : {0, 2, 3, 5}) {
            before[row] = texts[row];
            edited.Update(before);
        }
        QCOMPARE(edited.FirstRowContaining(upper, fromRow, toRow), first);
        QCOMPARE(edited.LastRowContaining(upper, fromRow, toRow), last);
    }

    void needleInCell_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("in");
        QTest::newRow("ASCII, either case") << "oPEN" << "Open the file" << true;
        QTest::newRow("ASCII, none") << "opex" << "Open the file" << false;
        QTest::newRow("at the very end") << "FILE" << "Open the file" << true;
        QTest::newRow("cut by the end") << "files" << "Open the file" << false;
        QTest::newRow("Cyrillic") << "ФАЙЛ" << "Открыть файл" << true;
        QTest::newRow("Cyrillic yo is no ye") << "ёлка" << "Елка" << false;
        QTest::newRow("Greek final sigma") << "ΟΔΟΣ" << "οδος" << true;
        QTest::newRow("Greek sigma for final sigma") << "οδοσ" << "ΟΔΟς" << true;
        QTest::newRow("sharp s grows") << "STRASSE" << "Straße" << true;
        QTest::newRow("inside the sharp s") << "sa" << "Straßa" << true;
        QTest::newRow("sharp s in the text") << "ß" << "STRASSE" << true;
        QTest::newRow("capital sharp s is not SS") << "SS" << QString::fromUtf8("STRAẞE") << false;
        QTest::newRow("dotless i") << "I" << QString::fromUtf8("ı") << true;
        QTest::newRow("dotted capital I is not I") << "i" << QString::fromUtf8("İ") << false;
        QTest::newRow("dotted capital I itself") << QString::fromUtf8("İ") << QString::fromUtf8("xİx") << true;
        QTest::newRow("long s") << "S" << QString::fromUtf8("ſ") << true;
        QTest::newRow("ligature fi") << "FI" << QString::fromUtf8("ﬁle") << true;
        QTest::newRow("inside a ligature") << "ile" << QString::fromUtf8("ﬁle") << true;
        QTest::newRow("kelvin sign is no k") << "k" << QString::fromUtf8("K") << false;
        QTest::newRow("micro sign is mu") << QString::fromUtf8("μ") << QString::fromUtf8("µm") << true;
        QTest::newRow("outside the BMP") << QString::fromUtf8("𐐀") << QString::fromUtf8("a𐐨b") << true;
        QTest::newRow("outside the BMP, after a match start") << QString::fromUtf8("a𐐀") << QString::fromUtf8("A𐐨") << true;
        QTest::newRow("lone surrogate") << QString(QChar(0xD801)) << QString("a") + QChar(0xD801) << true;
        QTest::newRow("NUL") << QString("a") + QChar(0) << QString("xA") + QChar(0) << true;
        QTest::newRow("NUL, none") << QString("a") + QChar(0) << "xa" << false;
        QTest::newRow("longer than the cell") << "abcdefghijk" << "abc" << false;
        QTest::newRow("empty cell") << "a" << "" << false;
        QTest::newRow("changed mark") << QString::fromUtf8("‡OPEN") << QString::fromUtf8("‡open") << true;
        // In "aaab" the first "aa" is a false start for "aab", so matching must resume one unit
        // later rather than past the partial match.
        QTest::newRow("head met twice") << "aab" << "aaab" << true;
        QTest::newRow("past eight units") << "label9" << "label1 label2 label3 label9" << true;
    }
    void needleInCell()
    {
        QFETCH(QString, needle);
        QFETCH(QString, cell);
        QFETCH(bool, in);
        QCOMPARE(TUpperCaseNeedle(needle).IsIn(cell), in);
        // Each row is also checked against the plain rule of upper-casing both sides and using
        // contains, so the data rows themselves stay consistent with UpperCase.
        QCOMPARE(UpperCase(cell).contains(UpperCase(needle)), in);
        // A cell that holds the text has all of its bits: the search never passes it over.
        if (in)
            QVERIFY(SearchBits(cell).MayHold(TUpperCaseNeedle(needle).Bits()));
    }

    void needleInMixedCells()
    {
        // Random cells and search texts drawn from ASCII, Cyrillic, Greek, the characters that
        // grow, a pair outside the BMP, a lone surrogate and NUL, against the upper-cased cell.
        const QString pool = QString::fromUtf8("aAsS9 ёЁжЖσςΣßŉΐﬀﬁǰẞıİſµ‡\r") + QString::fromUtf8("𐐨𐐀")
                             + QChar(0xD801) + QChar(0);
        // The fixed seed draws the same 6000 cells and needles on every run, so a failure repeats.
        QRandomGenerator random(20261214);
        const auto text = [&](int most) {
            QString made;
            for (int n = random.bounded(most); n > 0; --n)
                made.append(pool.at(random.bounded(int(pool.size()))));
            return made;
        };
        int found = 0;
        for (int i = 0; i < 6000; ++i) {
            const QString cell = text(24);
            QString needle = text(4);
            // An empty drawn needle is replaced by up to three units of the cell from a random
            // place, which makes hits common. A needle that is still empty, taken at the cell's
            // end or from an empty cell, is skipped.
            if (needle.isEmpty())
                needle = cell.mid(random.bounded(int(cell.size()) + 1), 3);
            if (needle.isEmpty())
                continue;
            const QString upperCell = UpperCase(cell);
            const QString upperNeedle = UpperCase(needle);
            // The expected answer comes from std::u16string_view::find over the upper-cased units
            // rather than from QString::contains, as a second, independent check.
            const bool expected = std::u16string_view(QStringView(upperCell).utf16(), upperCell.size())
                                      .find(std::u16string_view(QStringView(upperNeedle).utf16(), upperNeedle.size()))
                                  != std::u16string_view::npos;
            found += expected;
            const TUpperCaseNeedle upper(needle);
            QVERIFY2(upper.IsIn(cell) == expected, qPrintable(needle + " in " + cell));
            // A hit must never be ruled out by the bit filter. Misses are not checked against it.
            QVERIFY2(!expected || SearchBits(cell).MayHold(upper.Bits()), qPrintable(needle + " in " + cell));
        }
        // Both outcomes were met often.
        QVERIFY(found > 600 && found < 5400);
    }

    void searchSeesEditsBetweenSearches()
    {
        QList<QStringList> table = Table({{"", "A.Caption", "", "one", ""}, {"", "B.Caption", "", "two", ""}});
        TGridTextSearch search;
        QCOMPARE(search.Forward(table, AllColumns, "three", {1, 1}), std::optional<TGridCell>());
        // table[3][2] is column 3, row 2. With no call to prepare, the search must see the edit
        // and then lose the hit once the text changes back.
        table[3][2] = QStringLiteral("Three");
        QCOMPARE(search.Forward(table, AllColumns, "three", {1, 1}), std::optional(TGridCell{3, 2}));
        table[3][2] = QStringLiteral("two");
        QCOMPARE(search.Forward(table, AllColumns, "three", {1, 1}), std::optional<TGridCell>());
    }

    void preparedSearchSeesLaterEdits_data()
    {
        QTest::addColumn<bool>("clearedFirst");
        QTest::newRow("prepared") << false;
        QTest::newRow("preparation dropped") << true;
    }
    void preparedSearchSeesLaterEdits()
    {
        // The copies are made beside from the table as it was; the search finds what the table
        // holds when it runs.
        QFETCH(bool, clearedFirst);
        QList<QStringList> table = Table({{"", "A.Caption", "", "one", ""}, {"", "B.Caption", "", "Straße", ""}});
        TGridTextSearch search;
        // Prepare copies the table as it is now. The edits below change one cell and add a row 3
        // that only column 1 has, so the other columns end a row earlier.
        search.Prepare(table);
        table[3][1] = QStringLiteral("three");
        table[1].append(QStringLiteral("C.Caption"));
        // The results below must be the same whether the prepared copies are dropped first or
        // kept.
        if (clearedFirst)
            search.Clear();
        // "one" is gone from {3, 1}, so a stale copy would still report it.
        QCOMPARE(search.Forward(table, AllColumns, "ONE", {1, 1}), std::optional<TGridCell>());
        QCOMPARE(search.Forward(table, AllColumns, "three", {1, 1}), std::optional(TGridCell{3, 1}));
        QCOMPARE(search.Forward(table, AllColumns, "strasse", {1, 1}), std::optional(TGridCell{3, 2}));
        // Backward from {4, 3}, a cell column 4 does not have, the search still reaches
        // "C.Caption" in column 1 of the new row.
        QCOMPARE(search.Backward(table, AllColumns, "c.cap", {4, 3}), std::optional(TGridCell{1, 3}));
    }

    void untranslatedJumpTopRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("keptAbove");
        QTest::addColumn<int>("top");
        // The top is the row minus keptAbove: row 50 with 2 kept gives 48. Once the row lies in
        // the last screenful, past 101 − 20 = 81, the top stays at 81, so row 81 gives 79 but row
        // 82 gives 81. The top never goes above row 1, so rows 2 and 3 give 1, as does a 6-row
        // table in a 20-row view.
        QTest::newRow("row 50 of 100") << 50 << 101 << 20 << 2 << 48;
        QTest::newRow("row 95: last screenful") << 95 << 101 << 20 << 2 << 81;
        QTest::newRow("row 81: exactly one screenful left") << 81 << 101 << 20 << 2 << 79;
        QTest::newRow("row 82") << 82 << 101 << 20 << 2 << 81;
        QTest::newRow("row 2") << 2 << 101 << 20 << 2 << 1;
        QTest::newRow("row 3") << 3 << 101 << 20 << 2 << 1;
        QTest::newRow("none kept above") << 50 << 101 << 20 << 0 << 50;
        QTest::newRow("table smaller than the view") << 3 << 6 << 20 << 2 << 1;
    }
    void untranslatedJumpTopRow()
    {
        QFETCH(int, row);
        QFETCH(int, rowCount);
        QFETCH(int, visible);
        QFETCH(int, keptAbove);
        QFETCH(int, top);
        QCOMPARE(UntranslatedJumpTopRow(row, rowCount, visible, keptAbove), top);
    }

    // The glossary's terms are looked for in a cell's text as it is drawn: mnemonic prefixes
    // out, CR LF as one line separator; places are places in that text.
    void termsInCell_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("laidOut");
        QTest::addColumn<QList<int>>("ranges"); // begin, length, ...
        // A single "&" disappears, "&&" becomes one "&", a trailing "&" is dropped and CR LF
        // becomes U+2028. So in "&Открыть файл" the term starts at 8, not at its raw place 9.
        QTest::newRow("mnemonic before the text") << "&Открыть файл" << "Открыть файл" << QList<int>{8, 4};
        QTest::newRow("mnemonic inside the term") << "Фа&йл" << "Файл" << QList<int>{0, 4};
        QTest::newRow("doubled ampersand") << "Файл && папка" << "Файл & папка" << QList<int>{0, 4, 7, 5};
        QTest::newRow("prefix at the end") << "папка&" << "папка" << QList<int>{0, 5};
        QTest::newRow("after a line break") << "Новый\r\nфайл" << QStringLiteral("Новый\u2028файл") << QList<int>{6, 4};
        QTest::newRow("not a whole word") << "Файлы" << "Файлы" << QList<int>{};
        QTest::newRow("empty") << "" << "" << QList<int>{};
    }
    void termsInCell()
    {
        QFETCH(QString, cell);
        QFETCH(QString, laidOut);
        QFETCH(QList<int>, ranges);
        TGlossary glossary;
        // The glossary holds two source terms, and Add is expected to report both.
        QCOMPARE(glossary.Add({{QStringLiteral("файл"), QStringLiteral("file"), {}},
                               {QStringLiteral("папка"), QStringLiteral("folder"), {}}}),
                 2);
        QCOMPARE(LaidOutText(cell), laidOut);
        QList<int> found;
        for (const TTermMatch &term : TermsInCell(glossary, cell)) {
            // Each found range, lower-cased, must equal the source of the term it names, which
            // ties the places to the laid-out text and not to the raw cell.
            QCOMPARE(laidOut.mid(term.Begin, term.Length).toLower(), glossary.Terms().at(term.Term).Source);
            found << int(term.Begin) << int(term.Length);
        }
        QCOMPARE(found, ranges);
        // An empty glossary finds nothing in any cell.
        QVERIFY(TermsInCell(TGlossary(), cell).isEmpty());
    }

    // A search over rows 1..9 whose finds are Finds, going round the table when Wraps, started
    // after row From; the rows in Hidden are passed over.
    void firstShownRow_data()
    {
        QTest::addColumn<QList<int>>("finds");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<int>("row");
        // Finds 3 and 6 with 3 hidden give 6. From row 4 with wrapping, hidden 5 and 8 lead round
        // to 2. A single hidden find that the search returns again gives -1 instead of a loop.
        QTest::newRow("first find shown") << QList<int>{3, 6} << false << 1 << QList<int>{} << 3;
        QTest::newRow("first find hidden") << QList<int>{3, 6} << false << 1 << QList<int>{3, 4} << 6;
        QTest::newRow("every find hidden") << QList<int>{3, 6} << false << 1 << QList<int>{3, 6} << -1;
        QTest::newRow("no find") << QList<int>{} << false << 1 << QList<int>{} << -1;
        QTest::newRow("round the end") << QList<int>{2, 5, 8} << true << 4 << QList<int>{5, 8} << 2;
        QTest::newRow("round the end, every find hidden") << QList<int>{2, 5, 8} << true << 4 << QList<int>{2, 5, 8} << -1;
        QTest::newRow("one find, hidden, found again") << QList<int>{5} << true << 1 << QList<int>{5} << -1;
    }
    void firstShownRow()
    {
        QFETCH(QList<int>, finds);
        QFETCH(bool, wraps);
        QFETCH(int, from);
        QFETCH(QList<int>, hidden);
        QFETCH(int, row);
        int searches = 0;
        // Stands in for the search: it returns the first find after the given row, or wraps to the
        // first find, or returns -1, and counts its calls.
        const auto next = [&](int after) {
            ++searches;
            for (const int find : finds)
                if (find > after)
                    return find;
            return wraps && !finds.isEmpty() ? finds.first() : -1;
        };
        const int first = next(from);
        QCOMPARE(FirstShownRow(first, next, [&](int candidate) { return hidden.contains(candidate); }), row);
        // The first search plus at most one per find: FirstShownRow must stop once the search
        // comes back round rather than asking again forever.
        QVERIFY(searches <= finds.size() + 1);
    }
};

// No application object is created, since none of these checks needs a window.
QTEST_APPLESS_MAIN(TestEditorRules)
#include "tst_editorrules.moc"
