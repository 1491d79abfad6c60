/*
 * Checks that each undo command, applied to an in-memory TUndoTable, changes the rows when pushed,
 * restores them on undo and reapplies them on redo. TMemoryTable keeps each row as a list of cells
 * indexed by role, with row 0 as the caption row. sample() builds a section row and two entry
 * rows. QUndoStack::push runs the command's redo at once, so every test compares right after
 * pushing. Further tests cover a cell set twice in one command, removal of the last data row and
 * the stack's clean point.
 */
#include "editor/tableundo.h"

#include <QTest>
#include <QUndoStack>

namespace {

// A table of rows of RoleCount cells; like the grid, it keeps its only data row.
class TMemoryTable : public TUndoTable
{
public:
    QList<QStringList> Rows; // Rows[0] is the caption row

    QString Cell(int Role, int Row) const override { return Rows[Row][Role]; }
    void SetCell(int Role, int Row, const QString &Text) override { Rows[Row][Role] = Text; }
    // Copies one role's cell from every row, the caption row included, so the list has RowCount()
    // entries.
    QStringList Column(int Role) const override
    {
        QStringList texts;
        for (const QStringList &row : Rows)
            texts.append(row[Role]);
        return texts;
    }
    // Expects Texts to hold one entry per row, the caption row included, because it is indexed by
    // every row number.
    void SetColumn(int Role, const QStringList &Texts) override
    {
        for (int row = 0; row < Rows.size(); ++row)
            Rows[row][Role] = Texts[row];
    }
    int RowCount() const override { return int(Rows.size()); }
    // A new row gets RoleCount empty cells.
    void InsertRow(int Row) override { Rows.insert(Row, QStringList(RoleCount)); }
    // With only the caption row and one data row left, the row is blanked instead of removed, so
    // the table never loses its last data row; onlyRowIsEmptiedAndRefilled relies on this.
    void RemoveRow(int Row) override
    {
        if (Rows.size() > 2)
            Rows.removeAt(Row);
        else
            Rows[Row] = QStringList(RoleCount);
    }
};

TMemoryTable sample()
{
    TMemoryTable t;
    // Row 1 is a section, row 2 carries the marker "!" and row 3 has a previous text; the caption
    // row labels the columns.
    t.Rows = {{"", "name", "program", "translation", "previous"},
              {"", "[TForm1]", "", "", ""},
              {"!", "Label1.Caption", "Имя", "Name", ""},
              {"", "Label2.Caption", "Файл", "File", "‡Datei"}};
    return t;
}

} // namespace

class TestTableUndo : public QObject
{
    Q_OBJECT

private slots:
    void undoAndRedoEachKind_data();
    void undoAndRedoEachKind();
    void cellChangedTwiceInOneCommand();
    void onlyRowIsEmptiedAndRefilled();
    void cleanPoint();
};

// Each row pairs a command kind with the rows expected after it runs; the edits are made on copies
// of the sample, so before and after differ only where the command writes.
void TestTableUndo::undoAndRedoEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QStringList>>("after");
    const QList<QStringList> rows = sample().Rows;
    QList<QStringList> edited = rows;
    edited[2][RoleTranslation] = "Your name";
    // Kind 0 changes the translation and clears the marker in one command.
    edited[2][RoleMarker] = " ";
    QTest::newRow("cell commit with its marker") << 0 << edited;
    QList<QStringList> marked = rows;
    marked[3][RoleMarker] = "x";
    QTest::newRow("marker") << 1 << marked;
    QList<QStringList> allMarked = rows;
    // Setting the whole marker column to {"", "", " ", ""} differs from the sample only in row 2.
    allMarked[2][RoleMarker] = " ";
    QTest::newRow("mark all as translated") << 2 << allMarked;
    QList<QStringList> removed = rows;
    removed.removeAt(2);
    QTest::newRow("row deleted") << 3 << removed;
}

// Pushing runs redo, so the first comparison sees the change; undo must bring back every cell
// exactly, and a second redo must give the same result again.
void TestTableUndo::undoAndRedoEachKind()
{
    QFETCH(int, kind);
    QFETCH(QList<QStringList>, after);
    TMemoryTable table = sample();
    const QList<QStringList> before = table.Rows;
    QUndoStack stack;
    switch (kind) {
    case 0:
        stack.push(new TCellsCommand(&table, {{RoleTranslation, 2, "Your name"}, {RoleMarker, 2, " "}}, {}));
        break;
    case 1:
        stack.push(new TCellsCommand(&table, {{RoleMarker, 3, "x"}}, {}));
        break;
    case 2:
        stack.push(new TColumnCommand(&table, RoleMarker, {"", "", " ", ""}, {}));
        break;
    case 3:
        // With four rows present, removing row 2 really drops the row.
        stack.push(new TRemoveRowCommand(&table, 2, {}));
        break;
    }
    QCOMPARE(table.Rows, after);
    stack.undo();
    QCOMPARE(table.Rows, before);
    stack.redo();
    QCOMPARE(table.Rows, after);
}

// Both changes hit the same marker cell; undo has to give back "!", the value from before the
// command, not the intermediate " ".
void TestTableUndo::cellChangedTwiceInOneCommand()
{
    TMemoryTable table = sample();
    QUndoStack stack;
    stack.push(new TCellsCommand(&table, {{RoleMarker, 2, " "}, {RoleMarker, 2, "x"}}, {}));
    QCOMPARE(table.Rows[2][RoleMarker], "x");
    stack.undo();
    QCOMPARE(table.Rows[2][RoleMarker], "!");
}

// Caption row plus a single data row: removal blanks row 1 instead of dropping it, and undo must
// refill that row rather than insert a new one, so the count stays 2 throughout.
void TestTableUndo::onlyRowIsEmptiedAndRefilled()
{
    TMemoryTable table;
    table.Rows = {{"", "", "", "", ""}, {"!", "a", "b", "c", "d"}};
    QUndoStack stack;
    stack.push(new TRemoveRowCommand(&table, 1, {}));
    QCOMPARE(table.RowCount(), 2);
    QCOMPARE(table.Rows[1], QStringList(RoleCount));
    stack.undo();
    QCOMPARE(table.RowCount(), 2);
    QCOMPARE(table.Rows[1], QStringList({"!", "a", "b", "c", "d"}));
}

// The clean point is set after the first command; undoing the second returns to it, and undoing
// past it leaves the stack not clean again.
void TestTableUndo::cleanPoint()
{
    TMemoryTable table = sample();
    QUndoStack stack;
    stack.push(new TCellsCommand(&table, {{RoleMarker, 2, " "}}, {}));
    stack.setClean();
    stack.push(new TCellsCommand(&table, {{RoleMarker, 3, "x"}}, {}));
    QVERIFY(!stack.isClean());
    stack.undo();
    QVERIFY(stack.isClean());
    stack.undo();
    QVERIFY(!stack.isClean());
}

QTEST_GUILESS_MAIN(TestTableUndo)
#include "tst_tableundo.moc"
