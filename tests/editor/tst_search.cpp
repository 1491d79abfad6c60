// Search and navigation in the translation table: the incremental search, F3 and Shift+F3
// with their start cells, the column boxes by grid position, the jumps to untranslated and
// deleted rows with their placement, and Alt+A on another tab.
#include "translationfixture.h"

#include "platform/seam.h"

#include <QtTest>

namespace {

using F = TTranslationFixture;

// Status text when no further match is found.
const QString NoMore = QStringLiteral("Поиск закончен, совпадений больше нет");

// Takes the row first, while TGridCell and current() give the column first. So {4, 3} is reported
// as Found(3, 4).
QString Found(int row, int col)
{
    return QStringLiteral("Найдено совпадение (строка %1, колонка %2)").arg(row).arg(col);
}

// Rows of a small table by role: marker, name, string in program, translation, previous.
const QList<QStringList> SmallTable{
    {"", "Xab.Caption", "", "", ""},
    {"!", "Label2.Caption", "перевод", "a\r\nb", ""},
    {"", "Label3.Caption", "", "", "abc"},
    {"", "Label4.Caption", "", "", "abc"},
    {"", "Label5.Caption", "", "zz", "zz"},
    {"x", "zz.Caption", "", "", ""},
};

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

    TForm1 &open(F &f, const QList<QStringList> &rows = SmallTable)
    {
        // The files only have to load. SetRows then replaces the grid rows with the given table.
        f.WriteFile(F::HeadFile, F::File({"[TForm1]"}));
        f.WriteFile(F::Russian, F::File({"[TForm1]", "A.Caption=a", "B.Caption=b"}));
        TForm1 &form = f.Open({F::Russian});
        f.SetRows(rows);
        return form;
    }

    // A table of 100 entry rows, 20 of them fully visible.
    TForm1 &openLong(F &f, int marked, const QString &marker)
    {
        QList<QStringList> rows;
        for (int row = 1; row <= 100; ++row)
            rows.append({row == marked ? marker : QString(), QStringLiteral("L%1.Caption").arg(row), "s", "t", ""});
        TForm1 &form = open(f, rows);
        TStringGrid *grid = form.StringGrid1;
        const int header = grid->RowHeights(0);
        // Starts from the viewport height below the header shared by 20 rows, then adjusts by one
        // pixel, at most 40 times, until exactly 20 rows show. Row 0 gets its own height back
        // after each change of the default.
        int rowHeight = (grid->viewport()->height() - header) / 20;
        for (int tries = 0; tries < 40 && rowHeight > 1; ++tries) {
            grid->SetDefaultRowHeight(rowHeight);
            grid->SetRowHeight(0, header);
            if (grid->VisibleRowCount() == 20)
                break;
            rowHeight += grid->VisibleRowCount() > 20 ? 1 : -1;
        }
        return form;
    }

    static TGridCell current(TForm1 &form) { return {form.StringGrid1->Col(), form.StringGrid1->Row()}; }

    static QString status(TForm1 &form) { return form.sStatusBar1->panelText(TForm1::spMessage); }

private slots:
    void initTestCase() { F::InitTestCase(); }

    // "a" and "ab" first match Xab.Caption at column 1, row 1. "abc" occurs only in column 4 of
    // rows 3 and 4, so the first match is row 3.
    void typing()
    {
        F f;
        TForm1 &form = open(f);
        form.sEdit4->setFocus();
        const QList<std::pair<QString, TGridCell>> steps{
            {"a", {1, 1}}, {"ab", {1, 1}}, {"abc", {4, 3}}, {"ab", {1, 1}}, {"abc", {4, 3}}};
        QTest::keyClick(form.sEdit4, Qt::Key_A);
        QCOMPARE(current(form), steps[0].second);
        QCOMPARE(status(form), Found(1, 1));
        QTest::keyClick(form.sEdit4, Qt::Key_B);
        QCOMPARE(current(form), steps[1].second);
        QTest::keyClick(form.sEdit4, Qt::Key_C);
        QCOMPARE(current(form), steps[2].second);
        QCOMPARE(status(form), Found(3, 4));
        // Going back to "ab" returns to row 1 rather than staying on row 3.
        QTest::keyClick(form.sEdit4, Qt::Key_Backspace); // every change searches from the first cell
        QCOMPARE(current(form), steps[3].second);
        QTest::keyClick(form.sEdit4, Qt::Key_C);
        QCOMPARE(current(form), steps[4].second);
        // All rows fit, so the table does not scroll.
        QCOMPARE(form.StringGrid1->TopRow(), 1);
        QCOMPARE(form.focusWidget(), form.sEdit4);
        // Clearing the text leaves the cursor and the status as they were.
        form.sEdit4->clear(); // emptied: nothing happens
        QCOMPARE(current(form), steps[4].second);
        QCOMPARE(status(form), Found(3, 4));
    }

    void matchRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        // "ПЕРЕВОД" finds "перевод" in column 2. "a b" does not match "a\r\nb". "x" finds
        // Xab.Caption in column 1, not the "x" marker in column 0 of row 6.
        QTest::newRow("capitals match small letters") << "ПЕРЕВОД" << Found(2, 2);
        QTest::newRow("a blank is no line break") << "a b" << NoMore;
        QTest::newRow("the line break itself") << "A\r\nB" << Found(2, 3);
        QTest::newRow("markers are not searched") << "x" << Found(1, 1);
        QTest::newRow("nor captions") << "Строка в программе" << NoMore;
    }
    void matchRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, status);
        F f;
        TForm1 &form = open(f);
        form.sEdit4->setText(text);
        QCOMPARE(this->status(form), status);
    }

    // With all four column boxes cleared, typing, F3 and Shift+F3 each report no match. The status
    // is cleared between them so each report is fresh, and the row stays 2.
    void noColumnSearched()
    {
        F f;
        TForm1 &form = open(f);
        for (QCheckBox *box : {form.sCheckBox12, form.sCheckBox13, form.sCheckBox14, form.sCheckBox15})
            box->setChecked(false);
        form.StringGrid1->SetRow(2);
        form.sEdit4->setText("Label");
        QCOMPARE(status(form), NoMore);
        form.StatusBar(QString(), TForm1::spMessage);
        QTest::keyClick(&form, Qt::Key_F3);
        QCOMPARE(status(form), NoMore);
        form.StatusBar(QString(), TForm1::spMessage);
        QTest::keyClick(&form, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(status(form), NoMore);
        QCOMPARE(current(form).Row, 2);
    }

    void continuedSearch_data()
    {
        QTest::addColumn<TGridCell>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<TGridCell>("found");
        QTest::addColumn<QString>("status");
        // F3 starts after the current cell and Shift+F3 before it, going across a row and then to
        // the next row, with no wraparound. From {4, 5}, forward skips column 4 of row 5 and finds
        // zz.Caption at {1, 6}, while backward finds {3, 5}.
        QTest::newRow("F3 from the last cell") << TGridCell{4, 6} << "Label" << false << TGridCell{4, 6} << NoMore;
        QTest::newRow("Shift+F3 from the first cell") << TGridCell{1, 1} << "Label" << true << TGridCell{1, 1} << NoMore;
        QTest::newRow("F3 from row 5, column 4") << TGridCell{4, 5} << "zz" << false << TGridCell{1, 6} << Found(6, 1);
        QTest::newRow("Shift+F3 from row 5, column 4") << TGridCell{4, 5} << "zz" << true << TGridCell{3, 5} << Found(5, 3);
        QTest::newRow("F3 after the last match") << TGridCell{1, 6} << "zz" << false << TGridCell{1, 6} << NoMore;
        // Backward from {1, 4}, the next cell is column 4 of row 3. Row 4's own "abc" comes after
        // the start and is skipped.
        QTest::newRow("Shift+F3 to the row above") << TGridCell{1, 4} << "abc" << true << TGridCell{4, 3} << Found(3, 4);
    }
    void continuedSearch()
    {
        QFETCH(TGridCell, start);
        QFETCH(QString, text);
        QFETCH(bool, backward);
        QFETCH(TGridCell, found);
        QFETCH(QString, status);
        F f;
        TForm1 &form = open(f);
        {
            // The blocker keeps setText from starting the incremental search, which would move the
            // cursor off the start cell.
            const QSignalBlocker blocker(form.sEdit4);
            form.sEdit4->setText(text);
        }
        form.StringGrid1->SetRow(start.Row);
        form.StringGrid1->SetCol(start.Col);
        form.StringGrid1->setFocus();
        QTest::keyClick(&form, Qt::Key_F3, backward ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(current(form), found);
        QCOMPARE(this->status(form), status);
        QCOMPARE(form.focusWidget(), form.StringGrid1);
    }

    void searchButton_data()
    {
        QTest::addColumn<bool>("shift");
        QTest::addColumn<TGridCell>("found");
        // Without Shift, sButton4 searches forward like F3. With Shift it searches backward like
        // Shift+F3, giving the same cells as the rows from {4, 5} above.
        QTest::newRow("next") << false << TGridCell{1, 6};
        QTest::newRow("previous with Shift") << true << TGridCell{3, 5};
    }
    void searchButton()
    {
        QFETCH(bool, shift);
        QFETCH(TGridCell, found);
        F f;
        TForm1 &form = open(f);
        form.sEdit4->setText("zz");
        form.StringGrid1->SetRow(5);
        form.StringGrid1->SetCol(4);
        QTest::mouseClick(form.sButton4, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(current(form), found);
        QCOMPARE(form.focusWidget(), form.StringGrid1);
    }

    void searchOtherTabs()
    {
        // F3 and Shift+F3 work only on the translation tab.
        F f;
        TForm1 &form = open(f);
        form.sEdit4->setText("zz");
        // Index 0 is not the translation tab, so the cursor does not move.
        form.sPageControl1->setCurrentIndex(0);
        const TGridCell before = current(form);
        QTest::keyClick(&form, Qt::Key_F3);
        QTest::keyClick(&form, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(current(form), before);
    }

    void columnBoxesByPosition_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("status");
        // After the names column moves from position 1 to 4, the boxes follow grid positions.
        // sCheckBox12 now searches the program strings and finds "перевод" at column 1.
        // sCheckBox15 searches the names and finds nothing.
        QTest::newRow("Столбец №1: now the program strings") << "sCheckBox12" << Found(2, 1);
        QTest::newRow("Столбец №4: now the names") << "sCheckBox15" << NoMore;
    }
    void columnBoxesByPosition()
    {
        QFETCH(QString, box);
        QFETCH(QString, status);
        F f;
        TForm1 &form = open(f);
        form.StringGrid1->MoveColumn(1, 4); // names to the right end
        QCOMPARE(form.GridColumns.Comp, 4);
        QCOMPARE(form.GridColumns.Sour, 1);
        for (QCheckBox *each : {form.sCheckBox12, form.sCheckBox13, form.sCheckBox14, form.sCheckBox15})
            each->setChecked(each->objectName() == box);
        // The tooltip number is the box's two-digit suffix minus 11, so sCheckBox12 is 1 and
        // sCheckBox15 is 4.
        QCOMPARE(form.findChild<QCheckBox *>(box)->toolTip(), QStringLiteral("Столбец №%1").arg(box.right(2).toInt() - 11));
        form.sEdit4->setText("перевод");
        QCOMPARE(this->status(form), status);
    }

    void untranslatedJump_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        // With 20 rows visible the top row is the target minus 2. It can go no lower than 81,
        // since rows 81 to 100 end the table, and no higher than 1, the first entry row.
        QTest::newRow("row 50") << 50 << 48;
        QTest::newRow("row 95: the last screenful") << 95 << 81;
        QTest::newRow("row 2") << 2 << 1;
    }
    void untranslatedJump()
    {
        QFETCH(int, row);
        QFETCH(int, top);
        F f;
        TForm1 &form = openLong(f, row, "!");
        QCOMPARE(form.StringGrid1->RowCount(), 101);
        QCOMPARE(form.StringGrid1->VisibleRowCount(), 20);
        QCOMPARE(form.sTrackEdit4->value(), 2);
        // Row 70 is below some targets, yet they are still found.
        form.StringGrid1->SetRow(70);
        // A left click on the corner cell (0, 0) brings up the menu, and the queued choice answers
        // it.
        TestSeam::QueueMenuChoice("MenuItem1");
        QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {},
                          form.StringGrid1->CellRect(0, 0).center());
        QCOMPARE(current(form), (TGridCell{form.GridColumns.Dest, row}));
        QCOMPARE(form.StringGrid1->TopRow(), top);
        QCOMPARE(status(form), QStringLiteral("Осуществлён переход к непереведённым строкам"));
    }

    void deletedJump()
    {
        F f;
        TForm1 &form = openLong(f, 30, "x");
        TestSeam::QueueMenuChoice("Y1");
        QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {},
                          form.StringGrid1->CellRect(0, 0).center());
        QCOMPARE(current(form), (TGridCell{form.GridColumns.Dest, 30}));
        // A deleted row is put at the very top, unlike the untranslated jump that leaves two rows
        // above.
        QCOMPARE(form.StringGrid1->TopRow(), 30);
        QCOMPARE(status(form), QStringLiteral("Осуществлён переход к удалённым строкам"));
    }

    void jumpsFindNothing_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("status");
        QTest::newRow("untranslated") << "MenuItem1" << "Непереведённых строк не найдено";
        QTest::newRow("deleted") << "Y1" << "Удалённых строк не найдено";
    }
    void jumpsFindNothing()
    {
        QFETCH(QString, item);
        QFETCH(QString, status);
        F f;
        TForm1 &form = openLong(f, 0, QString());
        form.StringGrid1->SetRow(40);
        TestSeam::QueueMenuChoice(item);
        QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {},
                          form.StringGrid1->CellRect(0, 0).center());
        // With nothing marked, the cursor stays where it was and only the status changes.
        QCOMPARE(current(form).Row, 40);
        QCOMPARE(this->status(form), status);
    }

    void altAOnTheProjectTab()
    {
        F f;
        TForm1 &form = open(f);
        form.sPageControl1->setCurrentIndex(0);
        QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier);
        // Row 2 is SmallTable's "!" row. Alt+A jumps to it from the project tab without changing
        // the tab.
        QCOMPARE(current(form), (TGridCell{form.GridColumns.Dest, 2}));
        QCOMPARE(status(form), QStringLiteral("Осуществлён переход к непереведённым строкам"));
        QCOMPARE(form.sPageControl1->currentIndex(), 0);
    }

    void searchClosesTheCellEditor()
    {
        // The edit of an open cell is kept in that cell, never in the cell the search moves to.
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        {
            const QSignalBlocker blocker(form.sEdit4);
            form.sEdit4->setText("zz");
        }
        grid->SetRow(1);
        grid->SetCol(form.GridColumns.Dest);
        grid->setFocus();
        // F2 opens sMemo1 as the editor of the current translation cell in row 1.
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(form.sMemo1->isVisible());
        QTest::keyClicks(form.sMemo1, "typed");
        QTest::keyClick(&form, Qt::Key_F3);
        QVERIFY(!form.sMemo1->isVisible());
        // F3 finds "zz" at column 3, row 5. The typed text went into row 1, not the found cell.
        QCOMPARE(current(form), (TGridCell{3, 5}));
        QCOMPARE(grid->Cells(3, 5), QStringLiteral("zz"));
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 1), QStringLiteral("typed"));
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
