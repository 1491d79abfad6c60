// The marker column's menus and commands: which menu a click offers, setting and clearing
// markers, deleting rows, marking all translated, restoring a translation, and the state of
// the save commands after each.
#include "translationfixture.h"

#include "platform/seam.h"

#include <QMenu>
#include <QtTest>

namespace {

using F = TTranslationFixture;

// Row N of the grid shows line N of this body, below the caption row 0, so the numbers in the
// trailing comments are grid rows. Its rows carry every marker kind: "(!)", "(x)", "(?)" and none,
// plus an empty row and a section header that holds "(x)". Together with the caption that makes 11
// grid rows.
const QStringList Body{
    "[TForm1]",                 // 1
    "(!)Label1.Caption=Привет", // 2
    "Button1.Caption=Открыть",  // 3
    "(x)Old.Caption=Старое",    // 4
    "(?)Odd.Caption=Странно",   // 5
    "",                         // 6
    "[(x)TOldForm]",            // 7
    "(x)Gone.Caption=Ушло",     // 8
    "[RESOURCESTRINGS]",        // 9
    "(!)65000_Unit1_rsHello=Здравствуйте", // 10
};

// The captions a popup reports, in menu order, with "-" for each separator. Rows marked "!", " "
// or nothing get this menu.
const QStringList EntryMenu{"Пометить как переведённое", "Пометить как непереведённое", "Пометить как удалённое",
                            "Снять отметку", "-", "Добавить свойство в пропускаемые",
                            "Добавить объект в пропускаемые", "-", "Отменить", "Повторить"};
// Menu for rows marked "x". It has the same four marker items as EntryMenu, but "Удалить строку"
// replaces the two skip-list items, so only a deleted row can be removed.
const QStringList DeletedMenu{"Пометить как переведённое", "Пометить как непереведённое", "Пометить как удалённое",
                              "Снять отметку", "-", "Удалить строку", "-", "Отменить", "Повторить"};
// Section rows get this menu whatever their marker, a class whose header holds "(x)" included.
const QStringList SectionMenu{"Добавить класс в пропускаемые"};
// Menu of the top-left cell, row 0 of the marker column.
const QStringList CornerMenu{"Найти непереведённые", "Найти удалённые", "-", "Пометить всё как переведённое", "-",
                             "Найти строку с замечанием", "Перевести все точные совпадения"};

// A left click in the centre of the row's marker cell. The test reads the popups it causes through
// TestSeam::MenuPopups and answers them with items queued by QueueMenuChoice beforehand.
void ClickMarker(TForm1 &form, int row)
{
    TStringGrid *grid = form.StringGrid1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(0, row).center());
}

// Reads the centre pixel of a 16x16 rendering of the item's icon. An item without an icon yields
// an invalid QColor, so comparing with QColor() means the item has no swatch. The index counts
// separators too.
QColor SwatchColor(QMenu *menu, int index)
{
    const QIcon icon = menu->actions().at(index)->icon();
    return icon.isNull() ? QColor() : QColor(icon.pixmap(16, 16).toImage().pixel(8, 8));
}

} // namespace

class TestMarkers : public QObject
{
    Q_OBJECT

    TForm1 &open(F &f, const QList<int> &columns = {1, 2, 3, 4})
    {
        // The head file lacks the deleted and odd rows, so only the Russian file supplies them.
        // Columns sets the order of the grid's data columns, which restore changes.
        f.WriteFile(F::HeadFile, F::File({"[TForm1]", "Label1.Caption=Привет", "Button1.Caption=Открыть",
                                          "[RESOURCESTRINGS]", "65000_Unit1_rsHello=Здравствуйте"}));
        f.WriteFile(F::Russian, F::File(Body));
        return f.Open({F::Russian}, columns);
    }

    // The state of the table and of the save commands: flag, Save button, C2, N20.
    static QList<bool> commandState(TForm1 &form)
    {
        // A freshly opened file gives {false, false, false, true}. Each command below either flips
        // all four or leaves C2 disabled, and the lists spell out which.
        return {form.flagModifyGrid, form.sButton3->isEnabled(), form.C2->isEnabled(), form.N20->isEnabled()};
    }

private slots:
    // The fixture's one-time setup, before any row of the data-driven tests runs.
    void initTestCase() { F::InitTestCase(); }

    // A marker "-" keeps the marker loaded from Body. Rows marked "?" and empty rows open no menu,
    // even when an empty row is given a marker. Row 3 opens the entry menu both with no marker and
    // with " ".
    void menuForRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("marker"); // set before the click; "-" keeps the loaded one
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("corner") << 0 << "-" << "PopupMenu4" << CornerMenu;
        QTest::newRow("section") << 1 << "-" << "PopupMenu3" << SectionMenu;
        QTest::newRow("section marked untranslated") << 1 << "!" << "PopupMenu3" << SectionMenu;
        QTest::newRow("untranslated") << 2 << "-" << "PopupMenu2" << EntryMenu;
        QTest::newRow("no marker") << 3 << "-" << "PopupMenu2" << EntryMenu;
        QTest::newRow("translated") << 3 << " " << "PopupMenu2" << EntryMenu;
        QTest::newRow("deleted") << 4 << "-" << "PopupMenu1" << DeletedMenu;
        QTest::newRow("other marker") << 5 << "-" << "" << QStringList();
        QTest::newRow("empty row") << 6 << "-" << "" << QStringList();
        QTest::newRow("empty row with a marker") << 6 << "!" << "" << QStringList();
        QTest::newRow("deleted class") << 7 << "-" << "PopupMenu3" << SectionMenu;
    }
    void menuForRow()
    {
        QFETCH(int, row);
        QFETCH(QString, marker);
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        F f;
        TForm1 &form = open(f);
        if (marker != "-")
            form.StringGrid1->SetCells(0, row, marker);
        // Moves the current cell to (2, 9) before the click, so the test can check that a click in
        // the marker column selects the row without moving the edited cell.
        form.StringGrid1->SetRow(9);
        form.StringGrid1->SetCol(2);
        const int fcol = form.FCol;
        const int frow = form.FRow;

        ClickMarker(form, row);
        if (menu.isEmpty()) {
            QCOMPARE(TestSeam::MenuPopups().size(), 0);
        } else {
            QCOMPARE(TestSeam::MenuPopups().size(), 1);
            QCOMPARE(TestSeam::MenuPopups().first().Menu, menu);
            QCOMPARE(TestSeam::MenuPopups().first().Items, items);
        }
        // The row is selected whether a menu opens or not; the corner has no row to select.
        // The edited cell stays.
        const QRect selected = row > 0 ? QRect(QPoint(1, row), QPoint(4, row)) : QRect(QPoint(2, 9), QPoint(2, 9));
        QCOMPARE(form.StringGrid1->Selection(), selected);
        QCOMPARE(form.FCol, fcol);
        QCOMPARE(form.FRow, frow);
    }

    // MarkColorStyleLight picks which of the two colour sets the menus use.
    void swatches_data()
    {
        QTest::addColumn<bool>("light");
        QTest::addColumn<QList<QColor>>("colours"); // translated, untranslated, deleted
        QTest::newRow("light set") << true << QList<QColor>{QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)};
        QTest::newRow("dark set") << false << QList<QColor>{QColor(11, 12, 13), QColor(14, 15, 16), QColor(17, 18, 19)};
    }
    void swatches()
    {
        QFETCH(bool, light);
        QFETCH(QList<QColor>, colours);
        // Packs red into the low byte, then green, then blue. For example (1, 2, 3) gives 1 +
        // 2*256 + 3*65536 = 197121.
        const auto value = [](int r, int g, int b) { return QString::number(r | g << 8 | b << 16); };
        F f;
        f.WriteSettings({"[GRID]", QStringLiteral("MarkColorStyleLight=%1").arg(light ? 1 : 0),
                         "MarkColorTr=" + value(1, 2, 3), "MarkColorNo=" + value(4, 5, 6),
                         "MarkColorDel=" + value(7, 8, 9), "MarkColorTrDark=" + value(11, 12, 13),
                         "MarkColorNoDark=" + value(14, 15, 16), "MarkColorDelDark=" + value(17, 18, 19)});
        TForm1 &form = open(f);
        // The clear-marker item keeps this grey in both sets.
        const QColor grey(0xAA, 0xAA, 0xAA);
        // Both menus begin with the same four marker items. Index 4 is a separator, and index 5,
        // the first item after it, has no swatch.
        for (QMenu *menu : {form.PopupMenu2, form.PopupMenu1}) {
            QCOMPARE(SwatchColor(menu, 0), colours[0]);
            QCOMPARE(SwatchColor(menu, 1), colours[1]);
            QCOMPARE(SwatchColor(menu, 2), colours[2]);
            QCOMPARE(SwatchColor(menu, 3), grey);
            QCOMPARE(SwatchColor(menu, 5), QColor());
        }
        // The corner menu's finders take the untranslated and deleted colours. Index 2 is a
        // separator, and "mark all translated" at index 3 takes the translated colour.
        QCOMPARE(SwatchColor(form.PopupMenu4, 0), colours[1]);
        QCOMPARE(SwatchColor(form.PopupMenu4, 1), colours[2]);
        QCOMPARE(SwatchColor(form.PopupMenu4, 2), QColor());
        QCOMPARE(SwatchColor(form.PopupMenu4, 3), colours[0]);
    }

    // Entry-menu items are N5, N6, N8 and N9; deleted-row items are G2, N15, N16 and N10. "again
    // the same" puts "!" on a row that already has it and still counts as a change.
    void setMarker_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("marker");
        QTest::newRow("translated") << 2 << "N5" << " ";
        QTest::newRow("untranslated") << 3 << "N6" << "!";
        QTest::newRow("deleted") << 3 << "N8" << "x";
        QTest::newRow("clear") << 2 << "N9" << "";
        QTest::newRow("again the same") << 2 << "N6" << "!";
        QTest::newRow("deleted row: translated") << 4 << "G2" << " ";
        QTest::newRow("deleted row: untranslated") << 4 << "N15" << "!";
        QTest::newRow("deleted row: deleted") << 4 << "N16" << "x";
        QTest::newRow("deleted row: clear") << 4 << "N10" << "";
    }
    void setMarker()
    {
        QFETCH(int, row);
        QFETCH(QString, item);
        QFETCH(QString, marker);
        F f;
        TForm1 &form = open(f);
        QCOMPARE(commandState(form), (QList<bool>{false, false, false, true}));
        TestSeam::QueueMenuChoice(item);
        ClickMarker(form, row);
        QCOMPARE(TestSeam::MenuPopups().last().Chosen, item);
        QCOMPARE(form.StringGrid1->Cells(0, row), marker);
        // Any chosen marker item, even a repeated one, leaves the table modified: Save and C2
        // become enabled and N20 disabled.
        QCOMPARE(commandState(form), (QList<bool>{true, true, true, false}));
    }

    void clearedMarkIsSaved()
    {
        F f;
        TForm1 &form = open(f);
        TestSeam::QueueMenuChoice("N9");
        ClickMarker(form, 2);
        // Answers the question the save raises; the resource string in row 10 still carries "!".
        TestSeam::QueueAnswer(1); // the resource string is still untranslated
        QTest::mouseClick(form.sButton3, Qt::LeftButton);
        const QStringList lines = f.ReadFile(F::Russian);
        QVERIFY(lines.contains("Label1.Caption=Привет"));
        QVERIFY(!lines.contains("(!)Label1.Caption=Привет"));
        // After the save the command state matches a fresh load.
        QCOMPARE(commandState(form), (QList<bool>{false, false, false, true}));
    }

    void deleteRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("last row") << 10;
        QTest::newRow("middle row") << 5;
        QTest::newRow("untranslated row") << 2;
    }
    // Only a row marked "x" offers N4, hence the marker set below. The snapshot minus the deleted
    // row must equal the grid afterwards, so the rows below shift up by one and nothing else
    // changes.
    void deleteRow()
    {
        QFETCH(int, row);
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        QCOMPARE(grid->RowCount(), 11);
        QList<QStringList> before;
        for (int r = 0; r < grid->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->ColCount(); ++c)
                cells.append(grid->Cells(c, r));
            before.append(cells);
        }
        grid->SetCells(0, row, "x");
        TestSeam::QueueMenuChoice("N4");
        ClickMarker(form, row);
        before.removeAt(row);

        QCOMPARE(grid->RowCount(), 10);
        for (int r = 0; r < grid->RowCount(); ++r) {
            for (int c = 0; c < grid->ColCount(); ++c)
                QCOMPARE(grid->Cells(c, r), before.at(r).at(c));
        }
        QCOMPARE(commandState(form), (QList<bool>{true, true, true, false}));
    }

    void deletedRowLeavesTheFileAfterSaving()
    {
        F f;
        TForm1 &form = open(f);
        TestSeam::QueueMenuChoice("N4");
        ClickMarker(form, 4);
        TestSeam::QueueAnswer(1);
        form.sButton3Click();
        QVERIFY(!f.ReadFile(F::Russian).contains("(x)Old.Caption=Старое"));
        // Only the deleted line leaves the file. By this count, the saved file holds the fixture
        // header and Body minus one line.
        QCOMPARE(f.ReadFile(F::Russian).size(), F::Header().size() + Body.size() - 1);
    }

    // Row 8 is deleted before row 4, so the first deletion does not shift the second row. After
    // both, the later sections sit higher than loaded, and each jump must still land on its header
    // in the Comp column.
    void classJumpAfterDeletedRows()
    {
        F f;
        TForm1 &form = open(f);
        for (int row : {8, 4}) {
            TestSeam::QueueMenuChoice("N4");
            ClickMarker(form, row);
        }
        for (const QString section : {"[TForm1]", "[(x)TOldForm]", "[RESOURCESTRINGS]"}) {
            form.sComboBox3->setCurrentIndex(form.sComboBox3->findText(section));
            emit form.sComboBox3->activated(form.sComboBox3->currentIndex());
            QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Comp, form.StringGrid1->Row()), section);
            QCOMPARE(form.StringGrid1->Col(), form.GridColumns.Comp);
            QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), "Осуществлён быстрый переход к классу " + section);
        }
    }

    // "Mark all translated" turns only "!" markers into " ". "x", "?" and empty markers stay as
    // they are.
    void markAllTranslated()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        grid->SetCells(0, 3, "!");
        grid->SetCells(0, 9, " ");
        // Now: "!" in rows 2, 3 and 10, "x" in 4 and 8, " " in 9.
        TestSeam::QueueMenuChoice("G4");
        ClickMarker(form, 0);
        // Rows 2, 3 and 10 held "!", hence the count 3.
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Помечено переведёнными строк: 3"));
        QStringList markers = grid->Cols(0);
        QCOMPARE(markers.mid(1), (QStringList{"", " ", " ", "x", "?", "", "", "x", " ", " "}));
        // Unlike a single marker change, this leaves C2 disabled and N20 enabled.
        QCOMPARE(commandState(form), (QList<bool>{true, true, false, true}));

        // The flag and the Save button are reset by hand, so the second run can show that finding
        // nothing to mark sets neither of them.
        form.flagModifyGrid = false;
        form.sButton3->setEnabled(false);
        form.G4Click();
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Непереведённых строк не найдено"));
        QCOMPARE(grid->Cols(0), markers);
        QCOMPARE(commandState(form), (QList<bool>{false, false, false, true}));
    }

    // N21 restores the program's string from the head file, and N24 restores the Old column. A
    // leading "‡" in Old is not copied. The marker becomes " " only when sCheckBox6 (auto-mark) is
    // checked, and otherwise stays "!".
    void restore_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("autoMark");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("marker");
        QTest::newRow("program string, auto-mark") << "N21" << true << "" << "Открыть" << " ";
        QTest::newRow("program string, no auto-mark") << "N21" << false << "" << "Открыть" << "!";
        QTest::newRow("changed previous translation") << "N24" << false << QString::fromUtf8("‡Открыть файл")
                                                      << "Открыть файл" << "!";
        QTest::newRow("previous translation, auto-mark") << "N24" << true << "Открыть файл" << "Открыть файл" << " ";
        QTest::newRow("empty previous translation") << "N24" << true << "" << "" << " ";
    }
    void restore()
    {
        QFETCH(QString, item);
        QFETCH(bool, autoMark);
        QFETCH(QString, old);
        QFETCH(QString, translation);
        QFETCH(QString, marker);
        F f;
        // A reordered column layout, so cells are addressed through GridColumns.Dest and Old
        // rather than fixed indices.
        TForm1 &form = open(f, {2, 4, 1, 3});
        TStringGrid *grid = form.StringGrid1;
        const int row = 3;
        grid->SetCells(0, row, "!");
        grid->SetCells(form.GridColumns.Dest, row, "Нечто");
        grid->SetCells(form.GridColumns.Old, row, old);
        form.sCheckBox6->setChecked(autoMark);
        TestSeam::QueueMenuChoice(item);
        // A right click on the translation cell opens PopupMenu5 instead of a marker menu.
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(form.GridColumns.Dest, row).center());
        QCOMPARE(TestSeam::MenuPopups().last().Menu, QStringLiteral("PopupMenu5"));
        QCOMPARE(TestSeam::MenuPopups().last().Items,
                 (QStringList{"Восстановить оригинал строки", "Восстановить прежний перевод", "Отменить", "Повторить"}));
        QCOMPARE(grid->Cells(form.GridColumns.Dest, row), translation);
        QCOMPARE(grid->Cells(0, row), marker);
        // A restore leaves the same command state as marking all translated: modified, savable, C2
        // disabled.
        QCOMPARE(commandState(form), (QList<bool>{true, true, false, true}));
    }
};

// QTEST_MAIN creates a full application, which the form's widgets and mouse clicks need.
QTEST_MAIN(TestMarkers)
#include "tst_markers.moc"
