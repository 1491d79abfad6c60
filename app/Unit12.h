#pragma once

#include "ui_TForm12.h"

#include <QDialog>

class QLabel;

// The versions window: four rows of a name with its link on the left and a version on the
// right. It exists only while it is shown and frees itself when closed.
class TForm12 : public QDialog, public Ui_TForm12
{
    Q_OBJECT

public:
    explicit TForm12(QWidget *Owner);

    // Row 1..4: the rich-text name with its link, and the version.
    void SetRow(int Row, const QString &Name, const QString &Version);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void FormKeyUp(int Key);
    QLabel *nameLabel(int row) const;
    QLabel *versionLabel(int row) const;
};
