// The filter of the grid's rows: the bar above the grid and the rows it hides.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "editor/rowfilter.h"
#include "editor/rowfilterbar.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QUndoStack>

void TForm1::connectFilterHandlers()
{
    m_rowFilter = new TRowFilterBar(sTabSheet2);
    translationLayout->insertWidget(translationLayout->indexOf(sPanel3) + 1, m_rowFilter);
    connect(m_rowFilter, &TRowFilterBar::Changed, this, &TForm1::applyRowFilter);
    // An edit may take a row out of what the filter matches. The row stays where the
    // translator works until the filter is applied again, as editors do, but the count in the
    // status line says at once what matches now: after the edit's own messages.
    connect(UndoStack, &QUndoStack::indexChanged, this, [this] {
        if (!m_rowsFiltered)
            return;
        QTimer::singleShot(0, this, [this] {
            if (!m_rowsFiltered)
                return;
            int matching = 0;
            FilteredOutRows(tableTexts(), m_rowFilter->Filter(), translationChecks(), &matching);
            StatusBar(ResStr(Unit1::rsFilterShown) + QStringLiteral(": ") + QString::number(matching), spMessage);
        });
    });
    addAction(FilterRows);
    connect(FilterRows, &QAction::triggered, this, [this] {
        if (sPageControl1->currentWidget() != sTabSheet2)
            return;
        m_rowFilter->TextEdit()->setFocus();
        m_rowFilter->TextEdit()->selectAll();
    });
}

// The filter changed: the cell being edited keeps its edit, then the rows follow the filter.
void TForm1::applyRowFilter()
{
    if (cellEditorClosed())
        hideFilteredRows();
}

void TForm1::hideFilteredRows()
{
    const TRowFilter filter = m_rowFilter->Filter();
    if (filter.IsEmpty()) {
        StringGrid1->SetHiddenRows({});
        if (m_rowsFiltered)
            StatusBar(ResStr(Unit1::rsFilterOff), spMessage);
        m_rowsFiltered = false;
        return;
    }
    int shown = 0;
    StringGrid1->SetHiddenRows(FilteredOutRows(tableTexts(), filter, translationChecks(), &shown));
    m_rowsFiltered = true;
    StatusBar(ResStr(Unit1::rsFilterShown) + QStringLiteral(": ") + QString::number(shown), spMessage);
}
