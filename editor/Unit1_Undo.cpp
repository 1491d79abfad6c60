// Undo and redo of the changes of the translation table.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "editor/tableundo.h"

#include <QUndoStack>

// The grid as the undo commands see it: cells by role, mapped to the columns where the roles
// are now.
class TGridUndoTable : public TUndoTable
{
public:
    explicit TGridUndoTable(TForm1 *Form)
        : m_form(Form)
    {
    }
    QString Cell(int Role, int Row) const override { return m_form->StringGrid1->Cells(column(Role), Row); }
    void SetCell(int Role, int Row, const QString &Text) override
    {
        m_form->StringGrid1->SetCells(column(Role), Row, Text);
    }
    QStringList Column(int Role) const override { return m_form->StringGrid1->Cols(column(Role)); }
    void SetColumn(int Role, const QStringList &Texts) override { m_form->StringGrid1->SetCols(column(Role), Texts); }
    int RowCount() const override { return m_form->StringGrid1->RowCount(); }
    void InsertRow(int Row) override { m_form->StringGrid1->InsertRow(Row); }
    void RemoveRow(int Row) override { TForm1::DeleteRow(m_form->StringGrid1, Row); }

private:
    int column(int Role) const
    {
        return m_form->GridColumns.Of(Role);
    }
    TForm1 *m_form;
};

void TForm1::connectUndoHandlers()
{
    m_undoTable = std::make_unique<TGridUndoTable>(this);
    UndoStack = new QUndoStack(this);
    UndoEdit->setEnabled(false);
    RedoEdit->setEnabled(false);
    RedoEdit->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addActions({UndoEdit, RedoEdit});
    connect(UndoEdit, &QAction::triggered, this, &TForm1::UndoEditClick);
    connect(RedoEdit, &QAction::triggered, this, &TForm1::RedoEditClick);
    connect(UndoStack, &QUndoStack::canUndoChanged, UndoEdit, &QAction::setEnabled);
    connect(UndoStack, &QUndoStack::canRedoChanged, RedoEdit, &QAction::setEnabled);
}

void TForm1::changeCells(const QList<TCellChange> &Changes)
{
    if (Changes.isEmpty())
        return;
    UndoStack->push(new TCellsCommand(m_undoTable.get(), Changes, QString()));
}

void TForm1::changeColumn(int Role, const QStringList &Texts)
{
    UndoStack->push(new TColumnCommand(m_undoTable.get(), Role, Texts, QString()));
}

void TForm1::removeRow(int Row)
{
    UndoStack->push(new TRemoveRowCommand(m_undoTable.get(), Row, QString()));
}

// Ctrl+Z: undoes the last change of the table.
void TForm1::UndoEditClick()
{
    if (sPageControl1->currentWidget() != sTabSheet2 || !cellEditorClosed() || !UndoStack->canUndo())
        return;
    const int rows = StringGrid1->RowCount();
    UndoStack->undo();
    afterUndoStep(rows);
}

// Ctrl+Y: redoes the last undone change of the table.
void TForm1::RedoEditClick()
{
    if (sPageControl1->currentWidget() != sTabSheet2 || !cellEditorClosed() || !UndoStack->canRedo())
        return;
    const int rows = StringGrid1->RowCount();
    UndoStack->redo();
    afterUndoStep(rows);
}

void TForm1::afterUndoStep(int RowsBefore)
{
    // A row came back or went again: the class index follows.
    if (StringGrid1->RowCount() != RowsBefore)
        LoadClasses(StringGrid1, HashedStringList);
    if (UndoStack->isClean())
        setTranslationSaved();
    else
        setTableModified(TTableChange::Edited);
}
