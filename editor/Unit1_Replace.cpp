// Find and replace in the translations (Ctrl+H): one replacement is one step of undo.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "editor/replacedialog.h"
#include "editor/translationreplace.h"

// Opens one replace dialog through the FindReplace action, only while the translation tab is in
// front, and answers its ReplaceAll signal. Replacing is refused while the tab is disabled or a
// cell editor is open, and a bad expression is only reported in the status line. Otherwise every
// changed translation goes in through a single changeCells call, and the status line gives the
// match and row counts.
void TForm1::connectReplaceHandlers()
{
    m_replaceDialog = new TReplaceDialog(this);
    connect(m_replaceDialog, &TReplaceDialog::ReplaceAll, this, &TForm1::replaceInTranslations);
    // Added to the form, so its shortcut works wherever the focus is in the window; the handler
    // then ignores it away from the translation tab.
    addAction(FindReplace);
    connect(FindReplace, &QAction::triggered, this, [this] {
        if (sPageControl1->currentWidget() != sTabSheet2)
            return;
        m_replaceDialog->show();
        m_replaceDialog->raise();
        m_replaceDialog->activateWindow();
    });
}

void TForm1::replaceInTranslations()
{
    if (!sTabSheet2->isEnabled() || !cellEditorClosed())
        return;
    const TTextReplacer replacer(m_replaceDialog->Options());
    if (!replacer.Error().isEmpty()) {
        StatusBar(ResStr(Unit1::rsReplaceBadExpression) + QStringLiteral(": ") + replacer.Error(), spMessage);
        return;
    }
    // The selected rows that are shown; the whole file otherwise.
    QList<int> rows;
    if (m_replaceDialog->InSelection()) {
        const QRect selection = StringGrid1->Selection();
        for (int row = selection.top(); row <= selection.bottom(); ++row)
            if (!StringGrid1->RowHidden(row))
                rows.append(row);
        // A selection with only hidden rows replaces nothing, because an empty list would mean the
        // whole file.
        if (rows.isEmpty())
            return;
    }
    int count = 0;
    const QList<QPair<int, QString>> replaced =
        ReplaceInTranslations(StringGrid1->Cols(GridColumns.Comp), StringGrid1->Cols(GridColumns.Dest), rows, replacer, &count);
    if (!replaced.isEmpty()) {
        QList<TCellChange> changes;
        changes.reserve(replaced.size());
        for (const auto &[row, text] : replaced)
            changes.append({RoleTranslation, row, text});
        changeCells(changes);
        setTableModified(TTableChange::Edited);
    }
    StatusBar(ResStr(Unit1::rsReplaced) + QStringLiteral(": ") + QString::number(count) + QStringLiteral(", ")
                  + ResStr(Unit1::rsReplacedRows) + QStringLiteral(": ") + QString::number(replaced.size()),
              spMessage);
}
