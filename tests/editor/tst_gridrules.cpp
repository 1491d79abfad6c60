/*
 * Pins down the grid's rules as plain functions and small value types, with no widgets. Covered
 * are rounding, column widths from the view's width and from saved percentage shares, where
 * columns stand after a drag and which role each holds, and what a wheel turn does to the view.
 * Also covered are how a cell looks, where its text and editor go, how long values are cut, and
 * how committing a row moves down the table. Every cell look starts from the TCellContext built by
 * context(), and the expected colours and line breaks depend on it. TMoveDown is the one piece
 * that keeps state between calls.
 */
#include "editor/celledit.h"
#include "editor/gridcolumns.h"
#include "editor/gridlook.h"
#include "editor/gridwheel.h"

#include <QTest>

namespace {

// A double dagger before a value marks it as changed in the previous-translation column. dataCells
// shows it stripped and the cell highlighted there, and kept as it is in any other column.
const QString Mark = QStringLiteral("\u2021");

TCellContext context()
{
    TCellContext c;
    // The order matters. markerCells takes the first three as the fills for " ", "!" and "x".
    // dataCells takes the second as the highlight fill and the fourth as its text colour.
    c.Colors = {QColor(200, 255, 200), QColor(255, 200, 200), QColor(170, 170, 255), Qt::black};
    c.RealLineBreaks = true;
    // These are the escape characters backslash-r backslash-n, not a real break. With
    // RealLineBreaks on, cells other than names show this sequence as CRLF.
    c.CRLFSequence = QStringLiteral("\\r\\n");
    return c;
}

} // namespace

class TestGridRules : public QObject
{
    Q_OBJECT

private slots:
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 99.5 gives 100, for either sign.
    // Anything past a half, such as 100.51, rounds up.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("233.333") << 233.333 << 233;
        QTest::newRow("99.5") << 99.5 << 100;
        QTest::newRow("100.5") << 100.5 << 100;
        QTest::newRow("100.51") << 100.51 << 101;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(RoundHalfEven(value), expected);
    }

    void defaultWidths()
    {
        // 846 px leave 800 usable. The names column takes an eighth, 100, and the 700 left split
        // three ways into 233.33, each rounded to 233.
        QCOMPARE(DefaultColumnWidths(846), (TColumnWidths{100, 233, 233, 233}));
        const TColumnShares shares = ColumnSharesFromWidths(DefaultColumnWidths(846), 846);
        // Shares are taken of the 800 usable pixels, not of 846: 100 / 800 is 12.5 %, and 233 /
        // 800 is 29.125 %.
        QCOMPARE(shares[0], 12.5);
        QCOMPARE(shares[1], 29.125);
        QCOMPARE(shares[3], 29.125);
        QVERIFY(AreDefaultShares({0, 0, 0, 0}));
        QVERIFY(!AreDefaultShares({0, 0, 0, 1}));
    }

    void defaultWidthsFollowTheNames_data()
    {
        // 800 usable pixels: an eighth is 100, two fifths 320.
        QTest::addColumn<int>("need");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("no names") << 0 << QList<int>{100, 233, 233, 233};
        QTest::newRow("short names") << 60 << QList<int>{100, 233, 233, 233};
        // 150 px taken for the names leave 650, and 650 / 3 = 216.67, which rounds to 217.
        QTest::newRow("names of 150 px") << 150 << QList<int>{150, 217, 217, 217};
        // The need is capped at two fifths, 320, which leaves 480, or 160 a column.
        QTest::newRow("two fifths") << 320 << QList<int>{320, 160, 160, 160};
        QTest::newRow("wider than two fifths") << 900 << QList<int>{320, 160, 160, 160};
    }
    void defaultWidthsFollowTheNames()
    {
        QFETCH(int, need);
        QFETCH(QList<int>, widths);
        const TColumnWidths got = DefaultColumnWidths(846, need);
        QCOMPARE(QList<int>(got.begin(), got.end()), widths);
    }

    void namesColumnNeed_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("need");
        QTest::newRow("no names") << QStringList{} << 0;
        QTest::newRow("empty names") << QStringList{"", ""} << 0;
        // With the widths given below, "iiiiii" is 30 px, the widest.
        QTest::newRow("the longest") << QStringList{"", "iii", "iiiiii", "ii"} << 30;
        // Eight i's make 40 px and six W's make 120, so the name with more characters is not taken
        // as the widest.
        QTest::newRow("a shorter name that is wider") << QStringList{"iiiiiiii", "WWWWWW"} << 120;
    }
    // Width here: 20 px for "W", 5 for "i", 10 for any other character.
    void namesColumnNeed()
    {
        QFETCH(QStringList, names);
        QFETCH(int, need);
        const auto width = [](const QString &Name) {
            int px = 0;
            for (const QChar ch : Name)
                px += ch == u'W' ? 20 : ch == u'i' ? 5 : 10;
            return px;
        };
        QCOMPARE(NamesColumnNeed(names, width), need);
    }

    // A table of a million names costs a bounded number of measurements.
    void namesColumnNeedMeasuresFewNames()
    {
        // Every name has 22 characters except the one at 700000, which has 28. With width equal to
        // length the need is 28, so that name must be among the few measured.
        QStringList names(1000000, QStringLiteral("TMainForm.btnSave.text"));
        names[700000] = QStringLiteral("TMainForm.btnSaveAll.toolTip");
        int calls = 0;
        const int need = NamesColumnNeed(names, [&](const QString &Name) {
            ++calls;
            return int(Name.size());
        });
        QCOMPARE(need, 28);
        QVERIFY2(calls <= 256, qPrintable(QString::number(calls)));
    }

    void widthsFromShares()
    {
        // 800 usable pixels; 12.5625 % is 100.5 px, which rounds to the even 100.
        QCOMPARE(ColumnWidthsFromShares({12.5625, 25, 30.0625, 10}, 846), (TColumnWidths{100, 200, 240, 80}));
        // The default shares give back the default widths, since 29.125 % of 800 is exactly 233.
        QCOMPARE(ColumnWidthsFromShares({12.5, 29.125, 29.125, 29.125}, 846), DefaultColumnWidths(846));
        // A share of 0 or nearly 0 (as a value lost to a decimal separator gives) keeps a
        // column that can be seen and dragged.
        QCOMPARE(ColumnWidthsFromShares({0, 0.1, 50, 1}, 846), (TColumnWidths{MinColumnWidth, MinColumnWidth, 400, MinColumnWidth}));
        QCOMPARE(ColumnWidthsFromShares({25, 25, 25, 25}, 0), (TColumnWidths{MinColumnWidth, MinColumnWidth, MinColumnWidth, MinColumnWidth}));
    }

    void positionAfterMove_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("positions"); // where 1, 2, 3, 4 stand afterwards
        // The moved column takes its new place, and the ones in between step over by one. Moving 1
        // to 4 puts 2, 3 and 4 at 1, 2 and 3.
        QTest::newRow("1 to 4") << 1 << 4 << QList<int>{4, 1, 2, 3};
        QTest::newRow("4 to 1") << 4 << 1 << QList<int>{2, 3, 4, 1};
        // Neighbours swap whichever way the move goes, so these two rows give the same positions.
        QTest::newRow("2 to 3") << 2 << 3 << QList<int>{1, 3, 2, 4};
        QTest::newRow("3 to 2") << 3 << 2 << QList<int>{1, 3, 2, 4};
        QTest::newRow("in place") << 2 << 2 << QList<int>{1, 2, 3, 4};
    }
    void positionAfterMove()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, positions);
        for (int p = 1; p <= 4; ++p)
            QCOMPARE(PositionAfterMove(p, from, to), positions[p - 1]);

        // The roles follow their columns, and each column has the role that names it.
        TGridColumns columns;
        columns.Move(from, to);
        QCOMPARE(columns.Positions(), (std::array<int, 4>{positions[0], positions[1], positions[2], positions[3]}));
        // Columns 0 to 4 each map to a role and back to the same column.
        for (int col = 0; col <= 4; ++col)
            QCOMPARE(columns.Of(columns.RoleAt(col)), col);
        QCOMPARE(columns.RoleAt(TGridColumns::Marker), int(RoleMarker));
        QCOMPARE(columns.RoleAt(5), int(RoleCount));
        // The translation role starts in column 3 and follows that column wherever the move put
        // it.
        QCOMPARE(columns.Of(RoleTranslation), positions[2]);
    }

    void wheel_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QList<int>>("before"); // column, left column, top row
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<bool>("ownStep");
        // Without modifiers the view does not change. OwnStep is true exactly in the rows without
        // Shift.
        QTest::newRow("none down") << true << false << false << QList<int>{2, 1, 5} << QList<int>{2, 1, 5} << true;
        QTest::newRow("none up") << false << false << false << QList<int>{2, 1, 5} << QList<int>{2, 1, 5} << true;
        // Ctrl moves the top row by one, and never above row 1.
        QTest::newRow("ctrl down") << true << true << false << QList<int>{2, 1, 5} << QList<int>{2, 1, 6} << true;
        QTest::newRow("ctrl up") << false << true << false << QList<int>{2, 1, 5} << QList<int>{2, 1, 4} << true;
        QTest::newRow("ctrl up at the top") << false << true << false << QList<int>{2, 1, 1} << QList<int>{2, 1, 1} << true;
        // Shift moves the current column by one, within 1 to 4, and leaves the left column where
        // it is.
        QTest::newRow("shift down") << true << false << true << QList<int>{2, 1, 5} << QList<int>{3, 1, 5} << false;
        QTest::newRow("shift down in the last column") << true << false << true << QList<int>{4, 1, 5} << QList<int>{4, 1, 5} << false;
        QTest::newRow("shift up") << false << false << true << QList<int>{2, 1, 5} << QList<int>{1, 1, 5} << false;
        QTest::newRow("shift up in column 1") << false << false << true << QList<int>{1, 1, 5} << QList<int>{1, 1, 5} << false;
        // Ctrl with Shift moves the current column and the left column together: column 2 with
        // left 1 becomes column 3 with left 2.
        QTest::newRow("ctrl shift down") << true << true << true << QList<int>{2, 1, 5} << QList<int>{3, 2, 5} << false;
        QTest::newRow("ctrl shift up") << false << true << true << QList<int>{3, 2, 5} << QList<int>{2, 1, 5} << false;
        QTest::newRow("ctrl shift up at the left") << false << true << true << QList<int>{1, 1, 5} << QList<int>{1, 1, 5} << false;
    }
    void wheel()
    {
        QFETCH(bool, down);
        QFETCH(bool, ctrl);
        QFETCH(bool, shift);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        QFETCH(bool, ownStep);
        const TWheelTurn turn = WheelTurn(down, ctrl, shift, {before[0], before[1], before[2]}, 5);
        QCOMPARE((QList<int>{turn.View.Col, turn.View.LeftCol, turn.View.TopRow}), after);
        QCOMPARE(turn.OwnStep, ownStep);
    }

    void markerCells_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("translated") << " " << QColor(200, 255, 200);
        QTest::newRow("untranslated") << "!" << QColor(255, 200, 200);
        QTest::newRow("deleted") << "x" << QColor(170, 170, 255);
        QTest::newRow("none") << "" << QColor();
        QTest::newRow("unknown") << "?" << QColor();
    }
    void markerCells()
    {
        QFETCH(QString, marker);
        QFETCH(QColor, fill);
        // The header row 0 gets the same marker fill as a data row.
        for (int row : {0, 7}) {
            const TCellLook look = CellLook(0, row, marker, QRect(1, 50, 15, 48), context());
            QVERIFY(!look.HasText);
            QCOMPARE(look.Fill.value_or(QColor()), fill);
            if (look.Fill)
                QCOMPARE(look.FillRect, QRect(0, 50, 16, 48));
        }
    }

    void dataCells_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<bool>("centred");
        QTest::newRow("section name") << 1 << 3 << "[TForm1]" << "[TForm1]" << true << false << false;
        // A text starting with "[" is bold in columns 1 to 3, as a section name is, but not in the
        // previous-translation column.
        QTest::newRow("translation beginning with [") << 3 << 3 << "[x]" << "[x]" << true << false << false;
        QTest::newRow("previous translation beginning with [") << 4 << 3 << "[x]" << "[x]" << false << false << false;
        // The mark is stripped and the cell is filled; this is the only row of the table with a
        // fill or a text colour.
        QTest::newRow("changed previous translation") << 4 << 3 << Mark + "abc" << "abc" << false << true << false;
        QTest::newRow("mark outside the Old column") << 3 << 3 << Mark + "abc" << Mark + "abc" << false << false << false;
        QTest::newRow("sequence as a line break") << 3 << 3 << "a\\r\\nb" << "a\r\nb" << false << false << false;
        QTest::newRow("names keep the sequence") << 1 << 3 << "a\\r\\nb" << "a\\r\\nb" << false << false << false;
        QTest::newRow("caption centred") << 2 << 0 << "Строка в программе" << "Строка в программе" << false << false << true;
        QTest::newRow("mnemonic kept for drawing") << 2 << 3 << "&Open" << "&Open" << false << false << false;
    }
    void dataCells()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, bold);
        QFETCH(bool, highlighted);
        QFETCH(bool, centred);
        const QRect cell(100, 50, 80, 48);
        const TCellLook look = CellLook(col, row, text, cell, context());
        QVERIFY(look.HasText);
        QCOMPARE(look.Text, shown);
        QCOMPARE(look.Bold, bold);
        QCOMPARE(look.Centred, centred);
        QCOMPARE(look.Fill.has_value(), highlighted);
        QCOMPARE(look.TextColor.has_value(), highlighted);
        if (highlighted) {
            QCOMPARE(*look.Fill, QColor(255, 200, 200));
            QCOMPARE(*look.TextColor, QColor(Qt::black));
            // The highlight reaches 4 px left of the cell and keeps its right edge: 100 + 80 and
            // 96 + 84 both end at 180.
            QCOMPARE(look.FillRect, QRect(96, 50, 84, 48));
        }
    }

    void lineBreaksFollowTheRoles()
    {
        TCellContext c = context();
        // Line breaks follow the names role, not column 1. With the names moved to column 3, that
        // column keeps the sequence and column 1 converts it.
        c.Columns = TGridColumns({3, 1, 2, 4}); // the names stand in column 3
        QCOMPARE(CellLook(3, 1, "a\\r\\nb", QRect(), c).Text, QStringLiteral("a\\r\\nb"));
        QCOMPARE(CellLook(1, 1, "a\\r\\nb", QRect(), c).Text, QStringLiteral("a\r\nb"));
        c.RealLineBreaks = false;
        // Turning RealLineBreaks off, or leaving the sequence empty, each stop the conversion.
        QCOMPARE(CellLook(1, 1, "a\\r\\nb", QRect(), c).Text, QStringLiteral("a\\r\\nb"));
        c.RealLineBreaks = true;
        c.CRLFSequence.clear();
        QCOMPARE(CellLook(1, 1, "a\\r\\nb", QRect(), c).Text, QStringLiteral("a\\r\\nb"));
    }

    void textPlacement_data()
    {
        QTest::addColumn<int>("textHeight");
        QTest::addColumn<int>("top");
        QTest::newRow("fits") << 13 << 2 + 15; // (44 - 13) / 2 rounded down
        // Text as high as the text rect, or higher, starts at its top and is never placed above
        // it.
        QTest::newRow("fills") << 44 << 2;
        QTest::newRow("too high") << 60 << 2;
    }
    void textPlacement()
    {
        QFETCH(int, textHeight);
        QFETCH(int, top);
        const QRect textRect = TextRect(QRect(10, 0, 100, 48));
        // TextRect takes 2 px off each side, so (10, 0, 100, 48) becomes (12, 2, 96, 44).
        QCOMPARE(textRect, QRect(12, 2, 96, 44));
        QCOMPARE(TextTop(textRect, textHeight), top);
    }

    void editableCells_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("editable");
        QTest::newRow("translation of an entry") << 2 << "Label1.Caption" << true;
        QTest::newRow("translation of a section") << 2 << "[TForm1]" << false;
        QTest::newRow("translation of an empty row") << 2 << "" << false;
        QTest::newRow("name of an entry") << 1 << "Label1.Caption" << false;
        QTest::newRow("previous translation") << 4 << "Label1.Caption" << false;
    }
    void editableCells()
    {
        QFETCH(int, col);
        QFETCH(QString, name);
        QFETCH(bool, editable);
        // Only column 2, the one also passed last, is editable, and only for a row whose name is
        // neither empty nor a bracketed section.
        QCOMPARE(CellIsEditable(col, name, 2), editable);
    }

    void editorHeight()
    {
        // The editor takes the larger of the row height and the given height, and 96.7 gives 96,
        // not 97. Sections and empty names keep the row height.
        QCOMPARE(EditorHeight(48, "Label1.Caption", 96.7), 96);
        QCOMPARE(EditorHeight(120, "Label1.Caption", 96), 120);
        QCOMPARE(EditorHeight(48, "[TForm1]", 96), 48);
        QCOMPARE(EditorHeight(48, "", 96), 48);
    }

    void editorText()
    {
        // With the flag on, the given marker becomes a real CRLF; spaces at either end stay.
        QCOMPARE(EditorText(" a\u00B6b ", true, "\u00B6"), QStringLiteral(" a\r\nb "));
        QCOMPARE(EditorText(" a\u00B6b ", false, "\u00B6"), QStringLiteral(" a\u00B6b "));
        QCOMPARE(EditorText("  indented", true, "\u00B6"), QStringLiteral("  indented"));
    }

    // The editor lies over its cell, moved into the view (300 x 200) where the cell reaches past it.
    void editorRect_data()
    {
        QTest::addColumn<QRect>("cell");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("editor");
        QTest::newRow("fits") << QRect(17, 49, 100, 48) << 96 << QRect(17, 49, 100, 96);
        // An editor that would end past 200 is moved up to end at the bottom, 200 - 96 = 104, even
        // when the cell itself reaches past the view.
        QTest::newRow("near the bottom") << QRect(17, 150, 100, 48) << 96 << QRect(17, 104, 100, 96);
        QTest::newRow("cell past the bottom") << QRect(17, 190, 100, 48) << 96 << QRect(17, 104, 100, 96);
        // An editor past the right edge moves left to end at 300. One wider than the view is cut
        // to 300 and starts at 0.
        QTest::newRow("past the right edge") << QRect(250, 49, 100, 48) << 48 << QRect(200, 49, 100, 48);
        QTest::newRow("wider than the view") << QRect(17, 49, 400, 48) << 48 << QRect(0, 49, 300, 48);
        // An editor too high for the view is cut to 200 and starts at the top.
        QTest::newRow("higher than the view") << QRect(17, 49, 100, 48) << 368 << QRect(17, 0, 100, 200);
        QTest::newRow("out of view") << QRect() << 96 << QRect();
    }
    void editorRect()
    {
        QFETCH(QRect, cell);
        QFETCH(int, height);
        QFETCH(QRect, editor);
        QCOMPARE(EditorRect(cell, height, QSize(300, 200)), editor);
    }

    void shownText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // A value of exactly ShownTextLimit characters is shown whole. One more, and it is cut to
        // the limit with an ellipsis added.
        const QString limit(ShownTextLimit, QLatin1Char('a'));
        QTest::newRow("short") << "abc" << "abc";
        QTest::newRow("at the limit") << limit << limit;
        QTest::newRow("one more") << limit + "b" << limit + "\u2026";
        // The emoji is a surrogate pair, two UTF-16 units, straddling the limit. Cutting at the
        // limit would split it, so the whole pair goes and the ellipsis follows limit - 1
        // characters.
        QTest::newRow("surrogate pair at the cut")
            << limit.left(ShownTextLimit - 1) + "\U0001F600" << limit.left(ShownTextLimit - 1) + "\u2026";
    }
    void shownText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ShownText(text), shown);
        QCOMPARE(CellLook(3, 1, text, QRect(), context()).Shortened, text != shown);
    }

    // A value of any length is drawn and measured from a bounded prefix, in every column.
    void longValueIsDrawnFromAPrefix()
    {
        const QString value = "[" + QString(30 * 1024 * 1024, QLatin1Char('x'));
        for (int col = 1; col <= 4; ++col) {
            const TCellLook look = CellLook(col, 5, value, QRect(0, 0, 200, 48), context());
            QCOMPARE(look.Text.size(), ShownTextLimit + 1);
            QVERIFY(look.Text.endsWith(QChar(0x2026)));
            QVERIFY(look.Shortened);
            // Boldness is judged on the prefix too: the "[" makes columns 1 to 3 bold, but not
            // column 4.
            QCOMPARE(look.Bold, col != 4);
        }
    }

    void unifyLineBreaks()
    {
        // CR, LF and CRLF each become CRLF, and "\n\r" counts as two breaks, LF then CR, not one.
        QCOMPARE(UnifyLineBreaks("a\r\nb\rc\nd\n\re"), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne"));
    }

    // Committing rows 5, 6, 7 ... of 40 with 10 rows in view, 2 kept above and the top at 1.
    void moveDown()
    {
        TMoveDown move;
        int top = 1;
        QList<int> tops;
        for (int row = 1; row <= 5; ++row) {
            // Each call commits a row and returns the next row and the top row to use; that top is
            // fed back into the next call.
            const TMoveDown::TPlace place = move.Next(row, 41, top, 10, true, 2);
            QCOMPARE(place.Row, row + 1);
            top = place.TopRow;
            tops.append(top);
        }
        // Row 4 is the first with 2 rows above the top after the shift.
        QCOMPARE(tops, (QList<int>{1, 1, 2, 3, 4}));
    }

    void moveDownOnce_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("newRow");
        QTest::addColumn<int>("newTop");
        QTest::newRow("shifts") << 10 << 5 << true << 11 << 6;
        QTest::newRow("shifting off") << 10 << 5 << false << 11 << 5;
        // The last row has nowhere to go, so the row and the top both stay.
        QTest::newRow("last row stays") << 40 << 31 << true << 40 << 31;
        // Top 31 with 10 rows in view already shows row 40, so the row moves and the table does
        // not.
        QTest::newRow("scrolled to the end") << 35 << 31 << true << 36 << 31;
        // Row 5 at top 5 has no rows above it in view, so the table stays while the row moves.
        QTest::newRow("too few rows above") << 5 << 5 << true << 6 << 5;
    }
    void moveDownOnce()
    {
        QFETCH(int, row);
        QFETCH(int, top);
        QFETCH(bool, shift);
        QFETCH(int, newRow);
        QFETCH(int, newTop);
        TMoveDown move;
        const TMoveDown::TPlace place = move.Next(row, 41, top, 10, shift, 2);
        QCOMPARE(place.Row, newRow);
        QCOMPARE(place.TopRow, newTop);
    }

    void moveDownShiftsOncePerRow()
    {
        // One TMoveDown serves all three calls, so what it keeps between them decides the second
        // answer.
        TMoveDown move;
        QCOMPARE(move.Next(10, 41, 5, 10, true, 2).TopRow, 6);
        // Back up to row 10 and commit it again: the row is reached again, the table stays.
        QCOMPARE(move.Next(10, 41, 6, 10, true, 2).TopRow, 6);
        QCOMPARE(move.Next(11, 41, 6, 10, true, 2).TopRow, 7);
    }
};

QTEST_APPLESS_MAIN(TestGridRules)
#include "tst_gridrules.moc"
