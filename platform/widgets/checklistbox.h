#pragma once

#include <QListWidget>

// A list of names with a check box each. ClickCheck reports a check box the user toggled
// (by mouse or keyboard); changes made by code are not reported.
class TCheckListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TCheckListBox(QWidget *parent = nullptr);

    // Appends a checkable item and returns its row.
    int addCheckItem(const QString &text, bool checked);
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);

signals:
    void ClickCheck(int row);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
};
