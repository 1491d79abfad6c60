// The translation grid of the main window: loading the three files into the table, the
// columns and their widths, the right-button menus, the hints, the wheel, the drawing of the
// cells and the editing cycle of the overlay editor.
#include "translationfixture.h"

#include "Unit1.rs.h"
#include "editor/gridlook.h"
#include "app/options/AlphaHints.h"
#include "app/settings/AppSettings.h"
#include "platform/exceptions.h"
#include "platform/seam.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

namespace {

using F = TTranslationFixture;

// The character that marks a previous translation differing from the current one. In
// loadsTheThreeFiles "Aufmachen" against "Öffnen" gets it, while "Hallo" against "Hallo" does not,
// and drawing shows such a cell painted in the untranslated colour.
const QString Mark = QStringLiteral("\u2021");

// The program's own texts, which fill the program-string column section by section and name by
// name; "Edit1.Text=" gives an empty text, and the "{1}" after a name is part of the key that the
// translation file repeats.
const QStringList HeadBody{"[TForm1]", "Label1.Caption{1}=Hello", "Button1.Caption=Open", "Edit1.Text=",
                           "[TForm2]", "Label1.Caption=Second", "[RESOURCESTRINGS]", "65000_Unit1_rsHi=Hi"};
const QStringList LangBody{
    "[TForm1]",                  // 1
    "(!)Label1.Caption{1}=Hallo", // 2
    "Button1.Caption=Öffnen",    // 3
    "Edit1.Text=",               // 4
    "",                          // 5
    "[TForm2]",                  // 6
    "(x)Label1.Caption=Zweite",  // 7
    "[RESOURCESTRINGS]",         // 8
    "65000_Unit1_rsHi=Hallo",    // 9
};
// The names here differ from the translation file's by their "{n}" parts ("Label1.Caption" against
// "Label1.Caption{1}"), yet rows 2 and 3 still get their previous texts, so the match does not
// depend on that part. With no [RESOURCESTRINGS] section, row 9 gets no previous text.
const QStringList BackupBody{"[TForm1]", "(!)Label1.Caption=Hallo", "Button1.Caption{2}=Aufmachen",
                             "[TForm2]", "Label1.Caption=Zweite"};

// The whole column, caption row included, so expected lists start with the caption or are cut with
// mid(1).
QStringList column(TForm1 &form, int col)
{
    return form.StringGrid1->Cols(col);
}

// The centre in the coordinates CellRect uses; callers send it to the viewport, so the two must
// agree.
QPoint cellCentre(TForm1 &form, int col, int row)
{
    return form.StringGrid1->CellRect(col, row).center();
}

// A press and a release on the viewport. The seam records each menu that would pop up with its
// name and item texts, and tests read them back from TestSeam::MenuPopups().
void rightClick(TForm1 &form, const QPoint &pos)
{
    QTest::mousePress(form.StringGrid1->viewport(), Qt::RightButton, {}, pos);
    QTest::mouseRelease(form.StringGrid1->viewport(), Qt::RightButton, {}, pos);
}

// One notch of 120 eighths of a degree; a negative y delta is a turn towards the user, which the
// tests call down. The event goes straight to the viewport centre, so no cursor position or focus
// is needed.
void wheel(TForm1 &form, bool down, Qt::KeyboardModifiers modifiers)
{
    QWidget *view = form.StringGrid1->viewport();
    const QPoint pos = view->rect().center();
    QWheelEvent event(pos, view->mapToGlobal(pos), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

// Rows of entries, each its own name and translation, under one section row.
QList<QStringList> entryRows(int count)
{
    // Row 1 is the section row and each later row i names Label{i} with "text i" in list index 3,
    // leaving index 2 empty. entryRows(119) thus gives 120 rows with the caption row, as
    // rightClicks checks.
    QList<QStringList> rows{{"", "[TForm1]"}};
    for (int i = 2; i <= count; ++i)
        rows.append({"", QStringLiteral("Label%1.Caption").arg(i), "", QStringLiteral("text %1").arg(i)});
    return rows;
}

// The ways of leaving the open editor.
enum class TLeave { Escape, CtrlEnter, Tab, ClickElsewhere, F3, ShiftF3, AltA, SearchBox };

// Each way sends a single event and leaves the checks to the caller; a test opens an editor first,
// since the key events go to sMemo1.
void leave(TForm1 &form, TLeave way)
{
    QWidget *editor = form.sMemo1;
    switch (way) {
    case TLeave::Escape:
        QTest::keyClick(editor, Qt::Key_Escape);
        break;
    case TLeave::CtrlEnter:
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        break;
    case TLeave::Tab:
        QTest::keyClick(editor, Qt::Key_Tab);
        break;
    case TLeave::ClickElsewhere:
        // Cell (1, 6) lies in another column and row than the cells the tests open, so this click
        // lands on the grid and not on the editor.
        QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, cellCentre(form, 1, 6));
        break;
    case TLeave::F3:
        QTest::keyClick(editor, Qt::Key_F3);
        break;
    case TLeave::ShiftF3:
        QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
        break;
    case TLeave::AltA:
        QTest::keyClick(editor, Qt::Key_A, Qt::AltModifier);
        break;
    case TLeave::SearchBox:
        QTest::mouseClick(form.sEdit4, Qt::LeftButton);
        break;
    }
}

QColor pixel(TForm1 &form, const QPoint &pos)
{
    // Grabbing the viewport renders it fresh, so a colour set just before is already painted in
    // the image read here.
    return QColor(form.StringGrid1->viewport()->grab().toImage().pixel(pos));
}

} // namespace

// Each test builds its own fixture, which writes its files and opens its own window. init() clears
// the seam, so menus recorded and choices queued in one test cannot reach the next.
class TestTranslationGrid : public QObject
{
    Q_OBJECT

    TForm1 &open(F &f, const QList<int> &columns = {1, 2, 3, 4})
    {
        // Every table opened here comes from the same three bodies; the backup is found by the
        // ".bak" after the language file's name.
        f.WriteFile(F::HeadFile, F::File(HeadBody));
        f.WriteFile(F::Russian, F::File(LangBody));
        f.WriteFile(F::Russian + QStringLiteral(".bak"), F::File(BackupBody));
        // The column list gives the grid columns of the names, the program strings, the
        // translation and the previous translation, in that order: {2, 3, 1, 4} in
        // columnsInAnotherOrder puts the translation in column 1.
        return f.Open({F::Russian}, columns);
    }

    // The overlay editor open on a cell, by F2.
    QPlainTextEdit *edit(TForm1 &form, int col, int row)
    {
        // The current cell is set and the grid takes the focus before F2, because the key goes to
        // the grid. A null return means the editor did not open, which callers check with QVERIFY.
        form.StringGrid1->SetCol(col);
        form.StringGrid1->SetRow(row);
        form.StringGrid1->setFocus();
        QTest::keyClick(form.StringGrid1, Qt::Key_F2);
        return form.sMemo1->isVisible() ? form.sMemo1 : nullptr;
    }

private slots:
    // Runs once before all tests.
    void initTestCase() { F::InitTestCase(); }
    // Runs before each test, data rows included.
    void init() { TestSeam::Reset(); }

    // A value of two million characters without a blank opens in the editor, whole, and the
    // window goes on: the editor wraps it anywhere instead of searching it for word boundaries.
    void longValueWithoutBlanksOpens()
    {
        F f;
        // Two million equal letters, with no blank anywhere, so a wrap looking for word boundaries
        // would find none.
        const QString value(2'000'000, QLatin1Char('W'));
        f.WriteFile(F::HeadFile, F::File(HeadBody));
        f.WriteFile(F::Russian, F::File({"[TForm1]", "Label1.Caption{1}=" + value, "Button1.Caption=Öffnen"}));
        TForm1 &form = f.Open({F::Russian});
        // Row 2 is Label1.Caption{1}, the first entry after the [TForm1] line.
        QPlainTextEdit *editor = edit(form, form.GridColumns.Dest, 2);
        QVERIFY(editor);
        // A repaint lays the whole text out now, so a costly wrap shows up in this test instead of
        // at a later event.
        editor->repaint();
        QCOMPARE(editor->toPlainText().size(), value.size());
        QCOMPARE(editor->wordWrapMode(), QTextOption::WrapAnywhere);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!form.sMemo1->isVisible());
        // A value of words wraps at their boundaries again.
        editor = edit(form, form.GridColumns.Dest, 3);
        QVERIFY(editor);
        QCOMPARE(editor->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    void loadsTheThreeFiles()
    {
        F f;
        TForm1 &form = open(f);
        // The count returned is the number of lines read from the language file, the header the
        // fixture writes included.
        QCOMPARE(form.LoadTranslate(), F::Header().size() + LangBody.size());
        QCOMPARE(form.StringListHeader, F::Header());
        QCOMPARE(form.StringGrid1->RowCount(), 1 + LangBody.size());
        // Only rows 2 and 7 carry a marker; the section rows, the empty row and the unmarked
        // entries have empty cells.
        QCOMPARE(column(form, 0).mid(1), (QStringList{"", "!", "", "", "", "", "x", "", ""}));
        // The names keep their "{1}" part. Row 5, from the empty line, stays an empty row.
        QCOMPARE(column(form, 1), (QStringList{"Строковые свойства", "[TForm1]", "Label1.Caption{1}", "Button1.Caption",
                                               "Edit1.Text", "", "[TForm2]", "Label1.Caption", "[RESOURCESTRINGS]",
                                               "65000_Unit1_rsHi"}));
        // The caption carries the head file's name after a CR LF. Rows 2, 7 and 9 are filled by
        // name within their own sections, and "Edit1.Text" stays empty because its program text is
        // empty.
        QCOMPARE(column(form, 2), (QStringList{"Строка в программе\r\ndemo.lng", "", "Hello", "Open", "", "", "",
                                               "Second", "", "Hi"}));
        QCOMPARE(column(form, 3), (QStringList{"Перевод\r\ndemo.ru.lng", "", "Hallo", "Öffnen", "", "", "", "Zweite",
                                               "", "Hallo"}));
        // Row 2 matches its translation and shows plainly; row 3 differs and gets the mark. Row 9
        // is empty because the backup has no [RESOURCESTRINGS].
        QCOMPARE(column(form, 4), (QStringList{"Прежний перевод\r\ndemo.ru.lng.bak", "", "Hallo", Mark + "Aufmachen",
                                               "", "", "", "Zweite", "", ""}));
        QCOMPARE(form.LoadTranslateBakFile(f.Folder() + F::Russian + QStringLiteral(".bak")), 1);
        // The class index maps each section line to its row, 6 for [TForm2], with one entry for
        // each of the three sections.
        QCOMPARE(form.HashedStringList.value("[TForm2]"), 6);
        QCOMPARE(form.HashedStringList.size(), 3);
        // The class box lists the same three sections in file order, with the first one current.
        QCOMPARE(form.sComboBox3->count(), 3);
        QCOMPARE(form.sComboBox3->itemText(2), QStringLiteral("[RESOURCESTRINGS]"));
        QCOMPARE(form.sComboBox3->currentIndex(), 0);
        // Loading alone does not count as a change to save.
        QVERIFY(!form.flagModifyGrid);
    }

    // The first load, with no table shown to share texts with, keeps each row's name and
    // translation in the block their line was read into, and the program's texts in blocks
    // too, not in strings of their own: at a million rows those cost three allocations a row.
    void firstLoadKeepsTheCellsInTheirLines()
    {
        F f;
        TForm1 &form = open(f);
        // The header pointer of a string's shared data. Two cells with the same pointer point into
        // one allocation, whatever part of it each one shows.
        const auto block = [&](int Col, int Row) { return form.StringGrid1->Cells(Col, Row).data_ptr().d_ptr(); };
        QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Dest, 3), QStringLiteral("Öffnen"));
        QVERIFY(block(form.GridColumns.Dest, 3));
        // The name and the translation of row 3 share one block, and so does the name of row 2.
        // More than one line lives in the same block.
        QCOMPARE(block(form.GridColumns.Comp, 3), block(form.GridColumns.Dest, 3));
        QCOMPARE(block(form.GridColumns.Comp, 2), block(form.GridColumns.Dest, 3));
        // The program's texts are copied out of their lines into blocks of their own.
        QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Sour, 3), QStringLiteral("Open"));
        QVERIFY(block(form.GridColumns.Sour, 3));
        // The program strings of rows 2 and 3 share a block of their own, distinct from the one
        // the translation file's lines were read into.
        QCOMPARE(block(form.GridColumns.Sour, 2), block(form.GridColumns.Sour, 3));
        QVERIFY(block(form.GridColumns.Sour, 3) != block(form.GridColumns.Comp, 3));
    }

    void loadingEdgeCases_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<QStringList>("translations");
        // Lines before the first section form the header, the last one included even though it
        // looks like a key. "(!)" sets the marker, and "Label2.Caption=" gives an empty
        // translation.
        QTest::newRow("header ending in a key line")
            << QStringList{"; sig", "HumanizedLF=x", "[A]", "(!)Label1.Caption=Hello", "Label2.Caption="}
            << QStringList{"; sig", "HumanizedLF=x"}
            << QStringList{"Строковые свойства", "[A]", "Label1.Caption", "Label2.Caption"}
            << QStringList{"", "", "!", ""} << QStringList{"Перевод\r\ndemo.ru.lng", "", "Hello", ""};
        // With no header lines the header stays empty. A line without "=", like "y", is a name
        // whose translation is empty.
        QTest::newRow("file starting with a section")
            << QStringList{"[A]", "x=1", "y"} << QStringList{}
            << QStringList{"Строковые свойства", "[A]", "x", "y"} << QStringList{"", "", "", ""}
            << QStringList{"Перевод\r\ndemo.ru.lng", "", "1", ""};
    }
    void loadingEdgeCases()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, header);
        QFETCH(QStringList, names);
        QFETCH(QStringList, markers);
        QFETCH(QStringList, translations);
        F f;
        f.WriteFile(F::HeadFile, F::File(HeadBody));
        // The lines are written as they are, without the fixture's header, so the header and the
        // count come from these lines alone.
        f.WriteFile(F::Russian, lines);
        TForm1 &form = f.Open({F::Russian});
        // The count equals the number of lines, header lines and the line without "=" included.
        QCOMPARE(form.LoadTranslate(), lines.size());
        QCOMPARE(form.StringListHeader, header);
        QCOMPARE(column(form, 1), names);
        QCOMPARE(column(form, 0), markers);
        QCOMPARE(column(form, 3), translations);
        // Without a backup the previous-translation column has neither caption nor texts.
        QCOMPARE(column(form, 4), QStringList(names.size()));
    }

    void headFileFillsBySection()
    {
        F f;
        // [TGone] sits between the two sections the table has, with a Label2.Caption of its own.
        f.WriteFile(F::HeadFile, F::File({"[TOne]", "Label1.Caption=Only", "[TGone]", "Label2.Caption=Lost",
                                          "[TTwo]", "Label2.Caption=Two"}));
        // Rows: 1 [TOne], 2 Label1, 3 Label2, 4 [TTwo], 5 Label2. Row 3 has no match in [TOne] of
        // the head file, and the one in [TGone] does not apply to it.
        f.WriteFile(F::Russian, F::File({"[TOne]", "Label1.Caption=Eins", "Label2.Caption=Zwei", "[TTwo]",
                                         "Label2.Caption=Zwei"}));
        TForm1 &form = f.Open({F::Russian});
        // The single entry of [TOne] is filled; [TGone] is not in the table, so its entry
        // fills nothing, not even the row of the same name in the section before.
        QCOMPARE(column(form, 2).mid(1), (QStringList{"", "Only", "", "", "Two"}));
    }

    void columnsInAnotherOrder()
    {
        // Translation, name, program string, previous translation.
        F f;
        // Names in grid column 2, program strings in 3, translations in 1, previous translations
        // in 4.
        TForm1 &form = open(f, {2, 3, 1, 4});
        QCOMPARE(form.StringGrid1->Cells(2, 3), QStringLiteral("Button1.Caption"));
        QCOMPARE(form.StringGrid1->Cells(1, 3), QStringLiteral("Öffnen"));
        QCOMPARE(form.StringGrid1->Cells(3, 3), QStringLiteral("Open"));
        QCOMPARE(form.StringGrid1->Cells(4, 3), Mark + QStringLiteral("Aufmachen"));
        // The captions move with their columns: the translation's caption now heads column 1.
        QCOMPARE(form.StringGrid1->Cells(1, 0), QStringLiteral("Перевод\r\ndemo.ru.lng"));
    }

    // A file without lines, or without a section line, holds no translation: it is not loaded,
    // and the table of the file shown before does not stay to be saved into it.
    void fileWithoutATranslationEmptiesTheTable_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QStringList{};
        QTest::newRow("file without a section: all header, no entries") << QStringList{"; sig", "x=1"};
    }
    void fileWithoutATranslationEmptiesTheTable()
    {
        QFETCH(QStringList, lines);
        F f;
        TForm1 &form = open(f);
        // The backup written next to it must not fill the table either, since the file itself
        // yields nothing to load.
        f.WriteFile(F::English, lines);
        f.WriteFile(F::English + QStringLiteral(".bak"), F::File(BackupBody));
        // The language box's current item picks the file that LoadTranslate reads, so a new item
        // is added and selected first.
        form.sComboBox2->addItem(F::English);
        form.sComboBox2->setCurrentIndex(1);
        QCOMPARE(form.LoadTranslate(), 0);
        // The table falls back to a caption row and one empty row, and every cell of both rows is
        // empty, captions included.
        QCOMPARE(form.StringGrid1->RowCount(), 2);
        for (int col = 0; col < 5; ++col)
            QCOMPARE(column(form, col), QStringList(2));
        // Header, class box and sButton3 are all reset too, so nothing from the earlier file is
        // left behind.
        QVERIFY(form.StringListHeader.isEmpty());
        QCOMPARE(form.sComboBox3->count(), 0);
        QVERIFY(!form.sButton3->isEnabled());
    }

    void missingFiles()
    {
        F f;
        TForm1 &form = open(f);
        const QStringList classes{"[TForm1]", "[TForm2]", "[RESOURCESTRINGS]"};
        // A language file that is not there: the table of the file before does not stay.
        form.sComboBox2->addItem(QStringLiteral("demo.none.lng"));
        form.sComboBox2->setCurrentIndex(1);
        QCOMPARE(form.LoadTranslate(), 0);
        // The translation caption is empty as well, not just the rows.
        QCOMPARE(form.StringGrid1->Cells(3, 0), QString());
        QCOMPARE(form.StringGrid1->RowCount(), 2);
        // Going back to the first file loads it again, so the failed load left nothing that blocks
        // the next one.
        form.sComboBox2->setCurrentIndex(0);
        QVERIFY(form.LoadTranslate() > 0);

        // A missing head file fails after the table and its previous translations are filled,
        // before the class list is rebuilt.
        f.WriteFile(F::English, F::File({"[TOther]", "Label1.Caption=Other"}));
        f.WriteFile(F::English + QStringLiteral(".bak"), F::File({"[TOther]", "Label1.Caption=Before"}));
        // The head file is removed after the first load, so only this load meets it missing.
        QVERIFY(QFile::remove(f.Folder() + F::HeadFile));
        form.sComboBox2->addItem(F::English);
        form.sComboBox2->setCurrentIndex(2);
        // EFOpenError reaches the caller; LoadTranslate does not catch it.
        QVERIFY_THROWS_EXCEPTION(EFOpenError, form.LoadTranslate());
        // By the time of the throw the grid already holds the new file's rows, and the previous
        // translation "Before", differing from "Other", already has its mark.
        QCOMPARE(column(form, 1).mid(1), (QStringList{"[TOther]", "Label1.Caption"}));
        QCOMPARE(form.StringGrid1->Cells(4, 2), Mark + QStringLiteral("Before"));
        QStringList items;
        for (int i = 0; i < form.sComboBox3->count(); ++i)
            items.append(form.sComboBox3->itemText(i));
        // The class box still lists the earlier file's three sections, since the throw comes
        // before it is rebuilt.
        QCOMPARE(items, classes);
    }

    void classIndexIgnoresLetterCase()
    {
        F f;
        // A head file with an unrelated section, so that no program text gets in the way.
        f.WriteFile(F::HeadFile, F::File({"[A]"}));
        f.WriteFile(F::Russian, F::File({"[TForm1]", "x=1", "[TFORM1]", "[TForm1]"}));
        TForm1 &form = f.Open({F::Russian});
        // The box lists every section line, repeats included, three items in all.
        QCOMPARE(form.sComboBox3->count(), 3);
        QCOMPARE(form.HashedStringList.value("[TForm1]"), 1);
        QCOMPARE(form.HashedStringList.value("[TFORM1]"), 1);
    }

    void draggingAColumn()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        QWidget *view = grid->viewport();
        // The press is on the names column's caption and the drop is on column 4's caption.
        const QPoint press = cellCentre(form, 1, 0);
        const QPoint drop = cellCentre(form, 4, 0);
        QTest::mousePress(view, Qt::LeftButton, {}, press);
        // A move halfway comes before the move to the drop point.
        QTest::mouseMove(view, (press + drop) / 2);
        QTest::mouseMove(view, drop);
        QTest::mouseRelease(view, Qt::LeftButton, {}, drop);
        // The names land in column 4 and the other three move one column left, in their old order.
        QCOMPARE((QList<int>{form.GridColumns.Comp, form.GridColumns.Sour, form.GridColumns.Dest, form.GridColumns.Old}),
                 (QList<int>{4, 1, 2, 3}));
        // The four columns as one number, one digit each in the order names, program strings,
        // translation, previous: 4, 1, 2, 3 give 4123.
        QCOMPARE(SequenceFromColumns({form.GridColumns.Comp, form.GridColumns.Sour, form.GridColumns.Dest,
                                      form.GridColumns.Old}),
                 4123);
        QCOMPARE(grid->Cells(4, 3), QStringLiteral("Button1.Caption"));
        QCOMPARE(grid->Cells(2, 3), QStringLiteral("Öffnen"));
        // Editing still opens the translation, now in column 2.
        QPlainTextEdit *editor = edit(form, 2, 3);
        QVERIFY(editor);
        QVERIFY(!editor->isReadOnly());
        QCOMPARE(editor->toPlainText(), QStringLiteral("Öffnen"));
    }

    void columnWidths()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        // With no stored percentages the widths are computed afresh from what the columns need.
        form.ColumnPercents = {};
        // 846 pixels wide, of which the test's own comment counts 800 as usable for columns 1 to
        // 4.
        grid->resize(846, grid->height());
        // 800 usable pixels: the names get what they need, at least an eighth (100) and at
        // most two fifths (320); this table's names need more than an eighth.
        const int names = form.namesColumnNeed();
        QVERIFY2(names > 100 && names < 150, qPrintable(QString::number(names)));
        // Worked example: if the names need 120, the other three share 680, so each gets
        // round(226.67), 227.
        const int others = RoundHalfEven((800 - names) / 3.0);
        QCOMPARE((QList<int>{grid->ColWidths(1), grid->ColWidths(2), grid->ColWidths(3), grid->ColWidths(4)}),
                 (QList<int>{names, others, others, others}));
        QCOMPARE(grid->ColWidths(0), 16);
        // A percentage is the width's share of the 800 usable pixels, width × 100 / 800, that is
        // width / 8: 227 pixels is 28.375 percent.
        const TColumnPercents defaults{names / 8.0, others / 8.0, others / 8.0, others / 8.0};
        QCOMPARE(form.ColumnPercents, defaults);

        // The widths follow the grid's size by their percentages; the percentages stay.
        grid->resize(1246, grid->height());
        // At 1200 usable pixels each width is its percentage of 1200, one and a half times the old
        // width, rounded half to even.
        QCOMPARE((QList<int>{grid->ColWidths(1), grid->ColWidths(2), grid->ColWidths(3), grid->ColWidths(4)}),
                 (QList<int>{RoundHalfEven(names * 1.5), RoundHalfEven(others * 1.5), RoundHalfEven(others * 1.5),
                             RoundHalfEven(others * 1.5)}));
        QCOMPARE(form.ColumnPercents, defaults);

        // A width set by hand is kept as a new percentage; the default widths come back
        // from the header menu: at 1200 usable pixels an eighth is more than the names need.
        grid->SetColWidth(form.GridColumns.Comp, 300);
        QCOMPARE(form.ColumnPercents.Comp, 25.0);
        // A right click on a caption opens the header menu, PopupMenu7.
        rightClick(form, cellCentre(form, 2, 0));
        QCOMPARE(TestSeam::MenuPopups().last().Menu, QStringLiteral("PopupMenu7"));
        // The queued choice is taken at the next popup, so the second right click picks the
        // default-width item.
        TestSeam::QueueMenuChoice(QStringLiteral("MenuItem2"));
        rightClick(form, cellCentre(form, 2, 0));
        // An eighth of 1200 is 150, more than the names need (under 150 from the check above), so
        // the names get 150, which is 12.5 percent.
        QCOMPARE(grid->ColWidths(1), 150);
        QCOMPARE(form.ColumnPercents.Comp, 12.5);

        // Nothing to do while no table is set up.
        form.GridColumns.Old = 0;
        form.SetColumnWidth(50, 10, 10, 10);
        QCOMPARE(grid->ColWidths(1), 150);
        form.GridColumns.Old = 4;
    }

    void rightClicks()
    {
        F f;
        TForm1 &form = open(f);
        // 119 in all: one section row and 118 entries, plus the caption row.
        f.SetRows(entryRows(119));
        QCOMPARE(form.StringGrid1->RowCount(), 120);
        QWidget *view = form.StringGrid1->viewport();

        // The marker column opens PopupMenu6, which shows the clicked row and the count of rows
        // without the caption, 119.
        rightClick(form, cellCentre(form, 0, 7));
        TestSeam::MenuPopup popup = TestSeam::MenuPopups().last();
        QCOMPARE(popup.Menu, QStringLiteral("PopupMenu6"));
        QCOMPARE(popup.Items, (QStringList{"Строка: 7", "Всего строк: 119"}));
        // The names column opens the same menu, with the row number from the clicked cell.
        rightClick(form, cellCentre(form, 1, 3));
        QCOMPARE(TestSeam::MenuPopups().last().Items, (QStringList{"Строка: 3", "Всего строк: 119"}));

        f.SetRows(entryRows(4));
        // Ten pixels under the last row of a five-row table is inside the viewport but outside
        // every cell, and there the header menu opens.
        rightClick(form, QPoint(view->width() / 2, form.StringGrid1->CellRect(1, 4).bottom() + 10));
        popup = TestSeam::MenuPopups().last();
        QCOMPARE(popup.Menu, QStringLiteral("PopupMenu7"));
        QCOMPARE(popup.Items, (QStringList{"Ширина столбцов по умолчанию"}));

        // The translation of an entry becomes the current cell and offers the restore commands.
        const qsizetype shown = TestSeam::MenuPopups().size();
        rightClick(form, cellCentre(form, 3, 3));
        popup = TestSeam::MenuPopups().last();
        QCOMPARE(popup.Menu, QStringLiteral("PopupMenu5"));
        QCOMPARE(popup.Items, (QStringList{"Восстановить оригинал строки", "Восстановить прежний перевод", "Отменить", "Повторить"}));
        QCOMPARE(form.StringGrid1->Col(), 3);
        QCOMPARE(form.StringGrid1->Row(), 3);
        // The right click moves the current cell and FRow to the clicked translation before the
        // menu shows.
        QCOMPARE(form.FRow, 3);
        // ... that of a section row offers nothing.
        rightClick(form, cellCentre(form, 3, 1));
        // Only the click on (3, 3) added a popup, and the current row stays 3, so a section row's
        // translation neither pops up a menu nor becomes current.
        QCOMPARE(TestSeam::MenuPopups().size(), shown + 1);
        QCOMPARE(form.StringGrid1->Row(), 3);
    }

    void hints()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        QWidget *view = grid->viewport();
        const struct
        {
            QPoint pos;
            QString hint;
        } places[] = {
            {cellCentre(form, 2, 0), ResStr(Unit1::rs64704)},
            {cellCentre(form, 0, 0), ResStr(Unit1::rs64704)},
            {cellCentre(form, 0, 2), ResStr(Unit1::rs64735)},
            {cellCentre(form, 2, 2), QString()},
        };
        // Moving over a cell sets the grid's tool tip at once. The column captions and the marker
        // caption share one hint, an entry's marker has another, and a plain cell clears it.
        for (const auto &place : places) {
            QTest::mouseMove(view, place.pos);
            QCOMPARE(grid->toolTip(), place.hint);
        }
        QTest::mouseMove(view, cellCentre(form, 0, 2));
        // The marker hint is rich text, so the tool tip lays it out as formatted text.
        QVERIFY(Qt::mightBeRichText(grid->toolTip()));
        // A help event sent directly shows the tip without waiting for the hover delay.
        QHelpEvent help(QEvent::ToolTip, cellCentre(form, 0, 2), view->mapToGlobal(cellCentre(form, 0, 2)));
        QApplication::sendEvent(view, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // The shown text passes through TAlphaHints::HintText and is not the raw resource string.
        QCOMPARE(QToolTip::text(), TAlphaHints::HintText(ResStr(Unit1::rs64735)));
        QTest::mouseMove(view, cellCentre(form, 2, 2));
        // Moving to a cell without a hint takes the tip down. QTRY waits for it, since hiding a
        // tool tip need not be immediate.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void wheelTable_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("modifiers");
        // For example, {2, 20, 15, 1} is current column 2, current row 20, top row 15 and left
        // column 1.
        QTest::addColumn<QList<int>>("before"); // current column, current row, top row, left column
        QTest::addColumn<QList<int>>("after");
        // A plain turn moves the current row by one and leaves the view where it is.
        QTest::newRow("down") << true << 0 << QList<int>{2, 20, 15, 1} << QList<int>{2, 21, 15, 1};
        QTest::newRow("up") << false << 0 << QList<int>{2, 20, 15, 1} << QList<int>{2, 19, 15, 1};
        // Ctrl moves the current row and the top row together, so the row keeps its place on
        // screen.
        QTest::newRow("ctrl down shifts the table") << true << int(Qt::ControlModifier) << QList<int>{2, 20, 15, 1}
                                                    << QList<int>{2, 21, 16, 1};
        QTest::newRow("ctrl up") << false << int(Qt::ControlModifier) << QList<int>{2, 20, 15, 1}
                                 << QList<int>{2, 19, 14, 1};
        // At top row 1 the view cannot go higher, and only the current row moves.
        QTest::newRow("ctrl up at the top moves only the row") << false << int(Qt::ControlModifier)
                                                               << QList<int>{2, 5, 1, 1} << QList<int>{2, 4, 1, 1};
        // Shift moves the current column instead, and stops at column 4, the last one.
        QTest::newRow("shift down") << true << int(Qt::ShiftModifier) << QList<int>{2, 20, 15, 1}
                                    << QList<int>{3, 20, 15, 1};
        QTest::newRow("shift down in the last column") << true << int(Qt::ShiftModifier) << QList<int>{4, 20, 15, 1}
                                                       << QList<int>{4, 20, 15, 1};
        QTest::newRow("shift up") << false << int(Qt::ShiftModifier) << QList<int>{2, 20, 15, 1}
                                  << QList<int>{1, 20, 15, 1};
        // Ctrl with Shift moves the column as Shift alone does.
        QTest::newRow("ctrl shift up") << false << int(Qt::ControlModifier | Qt::ShiftModifier)
                                       << QList<int>{2, 20, 15, 1} << QList<int>{1, 20, 15, 1};
    }
    void wheelTable()
    {
        QFETCH(bool, down);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        F f;
        TForm1 &form = open(f);
        // Rows up to 100, enough to scroll in both directions from row 20.
        f.SetRows(entryRows(100));
        TStringGrid *grid = form.StringGrid1;
        grid->SetCol(before[0]);
        grid->SetRow(before[1]);
        // The top row is set after the current row, so that making row 20 current cannot move it
        // again.
        grid->SetTopRow(before[2]);
        wheel(form, down, Qt::KeyboardModifiers(modifiers));
        QCOMPARE((QList<int>{grid->Col(), grid->Row(), grid->TopRow(), grid->LeftCol()}), after);
    }

    void wheelNeverScrollsPastTheEnd()
    {
        F f;
        TForm1 &form = open(f);
        f.SetRows(entryRows(100));
        TStringGrid *grid = form.StringGrid1;
        // Asking for top row 100 leaves the top where the last row is still shown, which is below
        // 100.
        grid->SetRow(100);
        grid->SetTopRow(100);
        const int last = grid->TopRow();
        QVERIFY(last < 100);
        // Ctrl down at the last row moves neither the view nor the current row.
        wheel(form, true, Qt::ControlModifier);
        QCOMPARE(grid->TopRow(), last);
        QCOMPARE(grid->Row(), 100);
        // Sideways the view stops where the last column is in view.
        for (int i = 0; i < 6; ++i)
            wheel(form, true, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(grid->Col(), 4);
        QCOMPARE(grid->LeftCol(), 1); // every column is in view already
    }

    void wheelDoesNothingWhileEditing()
    {
        F f;
        TForm1 &form = open(f);
        f.SetRows(entryRows(100));
        // The editor is open on (3, 20), well inside the table, so a scroll would be possible.
        QPlainTextEdit *editor = edit(form, 3, 20);
        QVERIFY(editor);
        const int top = form.StringGrid1->TopRow();
        // Both kinds of turn are tried; the current row, the top row and the open editor all stay.
        wheel(form, true, Qt::ControlModifier);
        wheel(form, true, {});
        QCOMPARE(form.StringGrid1->Row(), 20);
        QCOMPARE(form.StringGrid1->TopRow(), top);
        QVERIFY(editor->isVisible());
    }

    void drawing_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("light set") << true;
        QTest::newRow("dark set") << false;
    }
    void drawing()
    {
        QFETCH(bool, light);
        F f;
        TForm1 &form = open(f);
        // Rows 1 to 5 with the markers " ", "!", "x", "" and "?"; row 2's previous translation
        // carries the mark, and row 4's has none.
        f.SetRows({{" ", "Label1.Caption", "", "", ""}, {"!", "Label2.Caption", "", "", Mark + "abc"},
                   {"x", "Label3.Caption"}, {"", "Label4.Caption", "", "", "abc"}, {"?", "Label5.Caption"}});
        // The two group boxes pick between the light and the dark colour sets, and one of them is
        // on at a time here.
        form.sGroupBox6->setChecked(light);
        form.sGroupBox7->setChecked(!light);
        TStringGrid *grid = form.StringGrid1;
        const QColor translated = ColorFromInt((light ? form.sColorSelect1 : form.sColorSelect5)->colorValue());
        const QColor untranslated = ColorFromInt((light ? form.sColorSelect2 : form.sColorSelect6)->colorValue());
        const QColor deleted = ColorFromInt((light ? form.sColorSelect3 : form.sColorSelect7)->colorValue());
        const QColor fixed = form.StringGrid1->palette().color(QPalette::Button);
        // Two pixels in from the corner, inside the marker cell and off its grid line.
        const auto markerPixel = [&](int row) { return pixel(form, grid->CellRect(0, row).topLeft() + QPoint(2, 2)); };
        // " " is drawn in the translated colour, "!" in the untranslated one and "x" in the
        // deleted one. An empty or unknown marker keeps the palette's Button colour.
        QCOMPARE(markerPixel(1), translated);
        QCOMPARE(markerPixel(2), untranslated);
        QCOMPARE(markerPixel(3), deleted);
        QCOMPARE(markerPixel(4), fixed);
        QCOMPARE(markerPixel(5), fixed);

        // A changed previous translation lies on the untranslated colour, in the selected row too.
        const QPoint changed = grid->CellRect(4, 2).topLeft() + QPoint(1, 1);
        QCOMPARE(pixel(form, changed), untranslated);
        // Selecting row 2 from column 1 to 4 does not paint over the untranslated colour of the
        // changed previous translation.
        grid->SetSelection(QRect(QPoint(1, 2), QPoint(4, 2)));
        QCOMPARE(pixel(form, changed), untranslated);
        // Row 4's previous translation has no mark and is not drawn in that colour.
        QVERIFY(pixel(form, grid->CellRect(4, 4).topLeft() + QPoint(1, 1)) != untranslated);
    }

    // A cell drawn from a prefix of its text says in its corner that the text goes on; a
    // text cut only by the cell's edge is drawn as it is.
    void shortenedTextShowsItGoesOn()
    {
        F f;
        TForm1 &form = open(f);
        // Four characters: a backslash, r, a backslash and n, all written as they stand.
        const QString lines = QStringLiteral("\\r\\n");
        // Row 1 is 40 characters longer than ShownTextLimit whenever the limit is a multiple of
        // four, and row 2 is 40 shorter. Both are longer than the cell is wide.
        f.SetRows({{"", "Label1.Caption", "", lines.repeated(ShownTextLimit / lines.size() + 10)},
                   {"", "Label2.Caption", "", lines.repeated(ShownTextLimit / lines.size() - 10)}});
        TStringGrid *grid = form.StringGrid1;
        const QColor background = grid->palette().color(QPalette::Base);
        const auto cornerHasInk = [&](int row) {
            const QRect cell = grid->CellRect(3, row);
            // A 14 × 14 square two pixels in from the cell's bottom-right corner; any pixel other
            // than the Base colour there counts as ink.
            const QImage image = grid->viewport()->grab(QRect(cell.right() - 16, cell.bottom() - 16, 14, 14)).toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (QColor(image.pixel(x, y)) != background)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(cornerHasInk(1));
        // Row 2 is cut only by the cell's edge and leaves the corner blank.
        QVERIFY(!cornerHasInk(2));
    }

    void editingCycle_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Four keys that each commit the open cell and move on.
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier);
        QTest::newRow("F2") << int(Qt::Key_F2) << 0;
        QTest::newRow("Shift+F2") << int(Qt::Key_F2) << int(Qt::ShiftModifier);
    }
    void editingCycle()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        F f;
        TForm1 &form = open(f);
        // Ctrl+S in the editor saves the cell, not the project.
        form.N11->setEnabled(true);
        QSignalSpy projectSaves(form.N11, &QAction::triggered);
        // sButton3 and C2 start disabled and N20 enabled, so the commit's switching of all three
        // can be seen.
        form.sButton3->setEnabled(false);
        form.C2->setEnabled(false);
        form.N20->setEnabled(true);
        QPlainTextEdit *editor = edit(form, 3, 3);
        QVERIFY(editor);
        QVERIFY(!editor->isReadOnly());
        QCOMPARE(editor->toPlainText(), QStringLiteral("Öffnen"));
        // The whole text starts selected, so typing replaces it.
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("Öffnen"));
        QCOMPARE(editor->geometry().topLeft(), form.StringGrid1->CellRect(3, 3).topLeft());
        // The open editor is taller than a row: its height comes from sTrackEdit1, as
        // readOnlyCells checks, and the fixture's value is 96.
        QCOMPARE(editor->height(), 96);
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Alt+R — Заменить все виды переносов на #13#10"));
        // FCol and FRow hold the cell being edited, which the commit writes back to.
        QCOMPARE(form.FCol, 3);
        QCOMPARE(form.FRow, 3);

        // The trailing space is typed on purpose: the commit must keep it.
        QTest::keyClicks(editor, QStringLiteral("Aufmachen "));
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!editor->isVisible());
        QCOMPARE(form.StringGrid1->Cells(3, 3), QStringLiteral("Aufmachen "));
        // A committed translation gets the marker " ", which drawing shows in the translated
        // colour.
        QCOMPARE(form.StringGrid1->Cells(0, 3), QStringLiteral(" "));
        QVERIFY(form.flagModifyGrid);
        QVERIFY(form.sButton3->isEnabled());
        QVERIFY(form.C2->isEnabled());
        QVERIFY(!form.N20->isEnabled());
        // After the commit the current row moves to the next one and the keyboard goes back to the
        // grid.
        QCOMPARE(form.StringGrid1->Row(), 4);
        QVERIFY(form.StringGrid1->hasFocus());
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Alt+A — Перейти к первой строке, отмеченной как непереведённая"));
        // Ctrl+S is taken by the editor, and the spied action was never triggered.
        QCOMPARE(projectSaves.count(), 0);
    }

    void discardingByEscape()
    {
        F f;
        TForm1 &form = open(f);
        // Leading and trailing spaces and a CR LF, all of which must come back exactly.
        form.StringGrid1->SetCells(3, 3, QStringLiteral("  Öffnen \r\n"));
        QPlainTextEdit *editor = edit(form, 3, 3);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("typed"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        // Escape throws the typed text away and restores the cell's text as it was, with no
        // marker.
        QCOMPARE(form.StringGrid1->Cells(3, 3), QStringLiteral("  Öffnen \r\n"));
        QCOMPARE(form.StringGrid1->Cells(0, 3), QString());
        QVERIFY(!form.flagModifyGrid);
        // After a discard NoSaveCell is false again.
        QVERIFY(!form.NoSaveCell);
        // Unlike a commit, Escape leaves the current row where it was.
        QCOMPARE(form.StringGrid1->Row(), 3);
        QVERIFY(form.StringGrid1->hasFocus());
    }

    // Every way out of the editor but Escape keeps what was typed, with its spaces.
    void leavingKeepsTheEdit_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Ctrl+Enter") << int(TLeave::CtrlEnter);
        QTest::newRow("Tab") << int(TLeave::Tab);
        QTest::newRow("click on another cell") << int(TLeave::ClickElsewhere);
        QTest::newRow("F3") << int(TLeave::F3);
        QTest::newRow("Shift+F3") << int(TLeave::ShiftF3);
        QTest::newRow("Alt+A") << int(TLeave::AltA);
        QTest::newRow("the search box") << int(TLeave::SearchBox);
    }
    void leavingKeepsTheEdit()
    {
        QFETCH(int, way);
        F f;
        TForm1 &form = open(f);
        QPlainTextEdit *editor = edit(form, 3, 3);
        QVERIFY(editor);
        // The whole "Öffnen" is selected and gets replaced, so the cell must end up as exactly "
        // Neu  ".
        QTest::keyClicks(editor, QStringLiteral(" Neu  "));
        leave(form, TLeave(way));
        QVERIFY(!editor->isVisible());
        // Every way of leaving keeps the leading space and both trailing ones.
        QCOMPARE(form.StringGrid1->Cells(3, 3), QStringLiteral(" Neu  "));
        // Each of these ways marks the row as translated and counts as a change.
        QCOMPARE(form.StringGrid1->Cells(0, 3), QStringLiteral(" "));
        QVERIFY(form.flagModifyGrid);
        QVERIFY(form.sButton3->isEnabled());
    }

    // Opening a cell and leaving it unchanged never changes it, however it is left.
    void untouchedCellStaysAsItWas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("realLineBreaks");
        // The texts have spaces at their ends, a backslash-r-backslash-n written out as
        // characters, or a real LF. Each is tried with real line breaks on or off, so that a round
        // trip through the editor's form would show if it changed them.
        QTest::newRow("trailing space, Escape") << "Name: " << int(TLeave::Escape) << true;
        QTest::newRow("leading spaces, Escape") << "  indented" << int(TLeave::Escape) << false;
        QTest::newRow("trailing space, Ctrl+Enter") << "Name: " << int(TLeave::CtrlEnter) << false;
        QTest::newRow("leading spaces, click elsewhere") << "  indented" << int(TLeave::ClickElsewhere) << true;
        QTest::newRow("line break sequence, Ctrl+Enter") << "a\\r\\nb " << int(TLeave::CtrlEnter) << true;
        QTest::newRow("lone LF, Tab") << "a\nb" << int(TLeave::Tab) << true;
    }
    void untouchedCellStaysAsItWas()
    {
        QFETCH(QString, text);
        QFETCH(int, way);
        QFETCH(bool, realLineBreaks);
        F f;
        TForm1 &form = open(f);
        // sCheckBox4 decides whether line breaks are shown as breaks in the editor, as
        // realLineBreaks checks.
        form.sCheckBox4->setChecked(realLineBreaks);
        form.StringGrid1->SetCells(3, 3, text);
        QPlainTextEdit *editor = edit(form, 3, 3);
        QVERIFY(editor);
        leave(form, TLeave(way));
        QVERIFY(!editor->isVisible());
        // Nothing is typed, so the text, the marker and the change flag all stay as they were.
        QCOMPARE(form.StringGrid1->Cells(3, 3), text);
        QCOMPARE(form.StringGrid1->Cells(0, 3), QString());
        QVERIFY(!form.flagModifyGrid);
    }

    // A click on the editor's frame lands on the grid cell beneath it; the edit still
    // belongs to the cell it was opened on.
    void frameClickKeepsTheCell_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left button") << int(Qt::LeftButton);
        QTest::newRow("right button") << int(Qt::RightButton);
    }
    void frameClickKeepsTheCell()
    {
        QFETCH(int, button);
        F f;
        TForm1 &form = open(f);
        QPlainTextEdit *editor = edit(form, 3, 2);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("eins"));
        // The bottom pixel row of the editor: the editor is taller than its row, so this point
        // lies over the next row.
        const QPoint bottomFrame(editor->width() / 2, editor->height() - 1);
        int col = -1;
        int row = -1;
        form.StringGrid1->MouseToCell(editor->geometry().topLeft() + bottomFrame, col, row);
        // The point is over row 3, one below the cell being edited.
        QCOMPARE(row, 3);
        // The click lands on the editor itself; it stays open and neither the current row nor FRow
        // moves to row 3.
        QTest::mouseClick(editor, Qt::MouseButton(button), {}, bottomFrame);
        QVERIFY(editor->isVisible());
        QCOMPARE(form.StringGrid1->Row(), 2);
        QCOMPARE(form.FRow, 2);
        // Keys go to whatever has the focus after the click, as they would for a user.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zwei"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Escape throws away both parts of the typing, and row 3 beneath is untouched.
        QCOMPARE(form.StringGrid1->Cells(3, 2), QStringLiteral("Hallo"));
        QCOMPARE(form.StringGrid1->Cells(3, 3), QStringLiteral("Öffnen"));
        QVERIFY(!form.flagModifyGrid);

        // The same editor widget opens again, so the earlier pointer still refers to it.
        edit(form, 3, 2);
        QTest::keyClicks(editor, QStringLiteral("eins"));
        QTest::mouseClick(editor, Qt::MouseButton(button), {}, bottomFrame);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zwei"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        // "eins" replaced the selected "Hallo" and "zwei" followed it, so the click moved neither
        // the cursor nor the selection. Only row 2 is written.
        QCOMPARE(form.StringGrid1->Cells(3, 2), QStringLiteral("einszwei"));
        QCOMPARE(form.StringGrid1->Cells(3, 3), QStringLiteral("Öffnen"));
        QCOMPARE(form.StringGrid1->Cells(0, 3), QString());
    }

    // While a cell is open the grid's current cell stays on it.
    void currentCellStaysWhileEditing()
    {
        F f;
        TForm1 &form = open(f);
        QPlainTextEdit *editor = edit(form, 3, 2);
        QVERIFY(editor);
        // Asking the grid for row 4 while the editor is open is ignored.
        form.StringGrid1->SetRow(4);
        QCOMPARE(form.StringGrid1->Row(), 2);
        QCOMPARE(form.FRow, 2);
        QVERIFY(editor->isVisible());
    }

    void typedCharacterOpensTheEditor_data()
    {
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("text");
        QTest::newRow("replacing the selected text") << true << "Settings";
        QTest::newRow("after the text") << false << "ÖffnenSettings";
    }
    void typedCharacterOpensTheEditor()
    {
        QFETCH(bool, selectAll);
        QFETCH(QString, text);
        F f;
        TForm1 &form = open(f);
        // sCheckBox19 decides whether the cell's text is selected when the editor opens.
        form.sCheckBox19->setChecked(selectAll);
        form.StringGrid1->SetCol(3);
        form.StringGrid1->SetRow(3);
        form.StringGrid1->setFocus();
        // Each key goes where the keyboard is at that moment, as typing does.
        for (const QChar c : QStringLiteral("Settings"))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QVERIFY(form.sMemo1->isVisible());
        // Selected, the old text is replaced by the whole word; not selected, the word follows
        // "Öffnen". The first letter is not lost in either case.
        QCOMPARE(form.sMemo1->toPlainText(), text);
    }

    void doubleClickOpensTheEditor()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        grid->SetCol(3);
        grid->SetRow(2);
        grid->setFocus();
        // As the window system delivers a double click: the second press comes as the double click.
        const QPoint centre = cellCentre(form, 3, 4);
        // Current row 2, clicks on row 4: the single click makes row 4 current, and the double
        // click opens it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre);
        QVERIFY(form.sMemo1->isVisible());
        // The editor opens on the clicked row, not on row 2.
        QCOMPARE(form.FRow, 4);
        QCOMPARE(form.sMemo1->geometry().topLeft(), grid->CellRect(3, 4).topLeft());
    }

    void editorFollowsItsCell()
    {
        F f;
        TForm1 &form = open(f);
        f.SetRows(entryRows(200));
        TStringGrid *grid = form.StringGrid1;
        QPlainTextEdit *editor = edit(form, 3, 5);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("kept"));
        // The larger window changes the grid's geometry. QTRY waits until the layout has settled
        // and the editor has followed its cell.
        form.resize(form.width() + 160, form.height() + 80);
        QTRY_COMPARE(editor->geometry().topLeft(), grid->CellRect(3, 5).topLeft());
        QCOMPARE(editor->width(), grid->ColWidths(3));

        // One step down makes row 2 the top row. The editor moves with its cell and keeps the
        // typed text.
        grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(grid->TopRow(), 2);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->geometry().topLeft(), grid->CellRect(3, 5).topLeft());
        QCOMPARE(editor->toPlainText(), QStringLiteral("kept"));

        // Scrolled out of view the edit is kept and the editor closes.
        QWidget *bar = grid->verticalScrollBar();
        // A click at three quarters of the bar's height pages well past row 5.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() * 3 / 4));
        QVERIFY(grid->TopRow() > 5);
        // Once its cell is out of view the editor closes, and the text is committed with the
        // marker " " rather than thrown away.
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid->Cells(3, 5), QStringLiteral("kept"));
        QCOMPARE(grid->Cells(0, 5), QStringLiteral(" "));
    }

    // A smaller window scrolls the table to keep the open cell in view.
    void smallerWindowKeepsTheCellInView()
    {
        F f;
        TForm1 &form = open(f);
        f.SetRows(entryRows(200));
        TStringGrid *grid = form.StringGrid1;
        // The last row that fits in the view, where a smaller window would hide it first.
        const int row = grid->TopRow() + grid->VisibleRowCount() - 1;
        QPlainTextEdit *editor = edit(form, 3, row);
        QVERIFY(editor);
        const int viewHeight = grid->viewport()->height();
        form.setMinimumSize(0, 0);
        // The window shrinks by three row heights, enough to push the cell out of view unless the
        // grid scrolls.
        form.resize(form.width(), form.height() - 3 * grid->RowHeights(row));
        // At least two rows' worth of height are gone before the checks run.
        QTRY_VERIFY(grid->viewport()->height() < viewHeight - 2 * grid->RowHeights(row));
        QVERIFY(editor->isVisible());
        // The editor still lies wholly inside the viewport and covers the whole cell.
        QVERIFY(grid->viewport()->rect().contains(editor->geometry()));
        QVERIFY(editor->geometry().contains(grid->CellRect(3, row)));
    }

    void editorIsFullyVisible_data()
    {
        QTest::addColumn<int>("row");
        // Near the bottom a 96-pixel editor starting at the cell's top would run past the view;
        // the first entry row checks the top edge.
        QTest::newRow("last row") << 200;
        QTest::newRow("row before the last") << 199;
        QTest::newRow("first entry row") << 2;
    }
    void editorIsFullyVisible()
    {
        QFETCH(int, row);
        F f;
        TForm1 &form = open(f);
        f.SetRows(entryRows(200));
        QPlainTextEdit *editor = edit(form, 3, row);
        QVERIFY(editor);
        QCOMPARE(editor->height(), 96);
        // The editor keeps its full height, stays inside the viewport and still overlaps its cell.
        QVERIFY(form.StringGrid1->viewport()->rect().contains(editor->geometry()));
        QVERIFY(editor->geometry().intersects(form.StringGrid1->CellRect(3, row)));
    }

    void readOnlyCells_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("openHeight");
        // The translation column is the only writable one. Names and previous translations open
        // read-only but at the tall height, while section rows and empty rows open read-only at
        // their own row height.
        QTest::newRow("translation of an entry") << 3 << 3 << false << true;
        QTest::newRow("name of an entry") << 1 << 3 << true << true;
        QTest::newRow("previous translation of an entry") << 4 << 3 << true << true;
        QTest::newRow("translation of a section row") << 3 << 1 << true << false;
        QTest::newRow("translation of an empty row") << 3 << 5 << true << false;
    }
    void readOnlyCells()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(bool, readOnly);
        QFETCH(bool, openHeight);
        F f;
        TForm1 &form = open(f);
        QPlainTextEdit *editor = edit(form, col, row);
        QVERIFY(editor);
        QCOMPARE(editor->isReadOnly(), readOnly);
        // The tall height is sTrackEdit1's value, 96 in the other tests.
        QCOMPARE(editor->height(), openHeight ? int(form.sTrackEdit1->value()) : form.StringGrid1->RowHeights(row));
        const QString before = form.StringGrid1->Cells(col, row);
        QTest::keyClicks(editor, QStringLiteral("zz"));
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        // Ctrl+Enter on a read-only cell leaves it as it was and counts no change.
        QCOMPARE(form.StringGrid1->Cells(col, row), readOnly ? before : QStringLiteral("zz"));
        QCOMPARE(form.flagModifyGrid, !readOnly);
    }

    void realLineBreaks_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("committed");
        // With "¶" as the stored break, "a¶b" shows as two lines with the option on. Typing "c" at
        // the end and committing stores the break as CR LF, giving "a\r\nbc". With the option off
        // it is one line and stays "a¶bc".
        QTest::newRow("shown as breaks") << true << 2 << "a\r\nbc";
        QTest::newRow("shown as stored") << false << 1 << "a\u00B6bc";
    }
    void realLineBreaks()
    {
        QFETCH(bool, option);
        QFETCH(int, lines);
        QFETCH(QString, committed);
        F f;
        TForm1 &form = open(f);
        // sEdit2 holds the sign that stands for a line break in the stored text.
        form.sEdit2->setText(QStringLiteral("\u00B6"));
        form.sCheckBox4->setChecked(option);
        // sCheckBox5 follows sCheckBox4, as mirroredLineBreakOption checks in both directions.
        QCOMPARE(form.sCheckBox5->isChecked(), option);
        // With no selection the cursor starts at the end of the text, so the typed "c" is
        // appended.
        form.sCheckBox19->setChecked(false);
        form.StringGrid1->SetCells(3, 3, QStringLiteral("a\u00B6b"));
        QPlainTextEdit *editor = edit(form, 3, 3);
        QVERIFY(editor);
        QCOMPARE(editor->document()->blockCount(), lines);
        QTest::keyClicks(editor, QStringLiteral("c"));
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(form.StringGrid1->Cells(3, 3), committed);
        QVERIFY(form.flagModifyGrid);
        QCOMPARE(form.StringGrid1->Cells(0, 3), QStringLiteral(" "));
    }

    void mirroredLineBreakOption()
    {
        F f;
        TForm1 &form = open(f);
        // Unchecking sCheckBox5 unchecks sCheckBox4, and checking sCheckBox4 checks sCheckBox5
        // again.
        form.sCheckBox5->setChecked(false);
        QVERIFY(!form.sCheckBox4->isChecked());
        form.sCheckBox4->setChecked(true);
        QVERIFY(form.sCheckBox5->isChecked());
    }

    void keysInsideTheEditor()
    {
        F f;
        TForm1 &form = open(f);
        form.sCheckBox19->setChecked(false);
        QPlainTextEdit *editor = edit(form, 3, 3);
        QVERIFY(editor);
        // With sCheckBox19 off nothing is selected and the cursor is at the end.
        QVERIFY(editor->textCursor().selectedText().isEmpty());
        // A plain Return adds a line break inside the editor and does not commit.
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("x"));
        // Alt+R is handled inside the editor and does not close it.
        QTest::keyClick(editor, Qt::Key_R, Qt::AltModifier);
        QVERIFY(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        // The break typed with Return is committed as CR LF after the old text.
        QCOMPARE(form.StringGrid1->Cells(3, 3), QStringLiteral("Öffnen\r\nx"));
    }

    void editorSurvivesAnotherWindow()
    {
        F f;
        TForm1 &form = open(f);
        QPlainTextEdit *editor = edit(form, 3, 3);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("kept"));
        // The focus leaves as it does when another window becomes active; the editor neither
        // closes nor commits.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(editor, &out);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->toPlainText(), QStringLiteral("kept"));
    }

    void commitOnTheLastRow()
    {
        F f;
        TForm1 &form = open(f);
        // Row 9, the [RESOURCESTRINGS] entry, after which there is no row to move to.
        const int last = form.StringGrid1->RowCount() - 1;
        QPlainTextEdit *editor = edit(form, 3, last);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("Tschuess"));
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(form.StringGrid1->Cells(3, last), QStringLiteral("Tschuess"));
        QCOMPARE(form.StringGrid1->Cells(0, last), QStringLiteral(" "));
        // The commit writes the text and the marker, and the current row stays on the last row.
        QCOMPARE(form.StringGrid1->Row(), last);
    }

    void tableShiftsOnTheFirstCommitOfARow()
    {
        F f;
        TForm1 &form = open(f);
        f.SetRows(entryRows(200));
        TStringGrid *grid = form.StringGrid1;
        // sCheckBox10 turns on shifting the table at a commit, with sTrackEdit4 set to 2.
        form.sCheckBox10->setChecked(true);
        form.sTrackEdit4->setValue(2);
        grid->SetCol(3);
        grid->SetRow(5);
        grid->SetTopRow(5);
        grid->setFocus();
        QList<int> tops;
        // Each pass commits the current row unchanged and checks that the next row became current.
        for (int row = 5; row <= 9; ++row) {
            QTest::keyClick(grid, Qt::Key_F2);
            QVERIFY(form.sMemo1->isVisible());
            QTest::keyClick(form.sMemo1, Qt::Key_Return, Qt::ControlModifier);
            QCOMPARE(grid->Row(), row + 1);
            tops.append(grid->TopRow());
        }
        // Traced: commits at rows 5 and 6 leave the top at 5. From row 7 on each commit moves the
        // top by one, so the new current row sits two rows below the top, the 2 set in
        // sTrackEdit4.
        QCOMPARE(tops, (QList<int>{5, 5, 6, 7, 8}));
        // Back up to row 9 and commit it again: the table stays.
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(form.sMemo1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(grid->Row(), 10);
        // Committing row 9 a second time leaves the current row at 10 and the top row at 8.
        QCOMPARE(grid->TopRow(), 8);
    }
};

// The test main creates the application and runs every private slot in order, each data row as its
// own run.
QTEST_MAIN(TestTranslationGrid)
#include "tst_translationgrid.moc"
