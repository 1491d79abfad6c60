/*
 * Implements the three undo commands over a TUndoTable. Each constructor copies what the command
 * will overwrite: a cell's text, a column, or a row's cells by role. The command must therefore be
 * made while the table still holds the old state. redo writes the new state and undo writes the
 * copied one back, addressing every cell by role and row, never by grid column.
 */
#include "editor/tableundo.h"

TCellsCommand::TCellsCommand(TUndoTable *Table, const QList<TCellChange> &Changes, const QString &Text)
    : QUndoCommand(Text), m_table(Table)
{
    m_changes.reserve(Changes.size());
    for (const TCellChange &c : Changes)
        m_changes.append({c.Role, c.Row, Table->Cell(c.Role, c.Row), c.After});
}

void TCellsCommand::undo()
{
    // Backwards, so that a cell changed twice gets its first text back.
    for (auto c = m_changes.crbegin(); c != m_changes.crend(); ++c)
        m_table->SetCell(c->Role, c->Row, c->Before);
}

void TCellsCommand::redo()
{
    for (const TChange &c : std::as_const(m_changes))
        m_table->SetCell(c.Role, c.Row, c.After);
}

TColumnCommand::TColumnCommand(TUndoTable *Table, int Role, const QStringList &After, const QString &Text)
    : QUndoCommand(Text), m_table(Table), m_role(Role), m_before(Table->Column(Role)), m_after(After)
{
}

void TColumnCommand::undo()
{
    m_table->SetColumn(m_role, m_before);
}

void TColumnCommand::redo()
{
    m_table->SetColumn(m_role, m_after);
}

TRemoveRowCommand::TRemoveRowCommand(TUndoTable *Table, int Row, const QString &Text)
    : QUndoCommand(Text), m_table(Table), m_row(Row)
{
    for (int role = 0; role < RoleCount; ++role)
        m_cells.append(Table->Cell(role, Row));
}

void TRemoveRowCommand::undo()
{
    // When redo only emptied the table's last row, no row was removed, so inserting one here would
    // add a second row; only the cells are refilled.
    if (!m_emptiedOnly)
        m_table->InsertRow(m_row);
    for (int role = 0; role < RoleCount; ++role)
        m_table->SetCell(role, m_row, m_cells[role]);
}

void TRemoveRowCommand::redo()
{
    const int rows = m_table->RowCount();
    m_table->RemoveRow(m_row);
    // Removal is judged by the row count rather than assumed: an unchanged count means the row was
    // kept and emptied, and undo must then skip InsertRow.
    m_emptiedOnly = m_table->RowCount() == rows;
}
