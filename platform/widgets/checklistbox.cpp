#include "platform/widgets/checklistbox.h"

TCheckListBox::TCheckListBox(QWidget *parent)
    : QListWidget(parent)
{
}

int TCheckListBox::addCheckItem(const QString &text, bool checked)
{
    auto *entry = new QListWidgetItem(text, this);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return row(entry);
}

bool TCheckListBox::isChecked(int row) const
{
    const QListWidgetItem *entry = item(row);
    return entry && entry->checkState() == Qt::Checked;
}

void TCheckListBox::setChecked(int row, bool checked)
{
    if (QListWidgetItem *entry = item(row))
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Every toggle by the user goes through the delegate's editor event, which the view
// dispatches from here; comparing the state around it tells a user's click from code.
bool TCheckListBox::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool result = QListWidget::edit(index, trigger, event);
    if (index.isValid() && index.data(Qt::CheckStateRole) != before)
        emit ClickCheck(index.row());
    return result;
}
