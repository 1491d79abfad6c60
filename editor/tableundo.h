#pragma once

// The changes of the translation table as undo commands. A cell is named by its role (marker,
// name, program text, translation, previous translation) rather than its grid column, so
// that a command undoes the right cells after the columns were moved.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

#include "editor/gridcolumns.h"

// The table the commands work on.
class TUndoTable
{
public:
    virtual ~TUndoTable() = default;
    virtual QString Cell(int Role, int Row) const = 0;
    virtual void SetCell(int Role, int Row, const QString &Text) = 0;
    // A column set whole: far quicker than its cells one by one for a change of every row.
    virtual QStringList Column(int Role) const = 0;
    virtual void SetColumn(int Role, const QStringList &Texts) = 0;
    virtual int RowCount() const = 0;
    virtual void InsertRow(int Row) = 0;
    virtual void RemoveRow(int Row) = 0;
};

struct TCellChange
{
    int Role = RoleTranslation;
    int Row = 0;
    QString After;
};

// Sets cells; undo puts back what they held. The texts before are read when the command is
// made, so it is made just before it is pushed.
class TCellsCommand : public QUndoCommand
{
public:
    TCellsCommand(TUndoTable *Table, const QList<TCellChange> &Changes, const QString &Text);
    void undo() override;
    void redo() override;
    // How many cells the command changes.
    int Size() const { return int(m_changes.size()); }

private:
    struct TChange
    {
        int Role;
        int Row;
        QString Before;
        QString After;
    };
    TUndoTable *m_table;
    QList<TChange> m_changes;
};

// Replaces a whole column (a change of many rows at once, like marking all translated).
class TColumnCommand : public QUndoCommand
{
public:
    TColumnCommand(TUndoTable *Table, int Role, const QStringList &After, const QString &Text);
    void undo() override;
    void redo() override;

private:
    TUndoTable *m_table;
    int m_role;
    QStringList m_before;
    QStringList m_after;
};

// Removes a row; undo puts it back with every cell.
class TRemoveRowCommand : public QUndoCommand
{
public:
    TRemoveRowCommand(TUndoTable *Table, int Row, const QString &Text);
    void undo() override;
    void redo() override;

private:
    TUndoTable *m_table;
    int m_row;
    QStringList m_cells; // by role
    // A table keeps its only data row: removing it empties it instead.
    bool m_emptiedOnly = false;
};
