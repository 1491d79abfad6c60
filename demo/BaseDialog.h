#pragma once

#include "ui_TBaseDialog.h"

#include <QDialog>

// The dialog every dialog of the program inherits: a caption line, the client area the
// inheriting dialog fills, and the Apply and Cancel buttons.
class TBaseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TBaseDialog(QWidget *parent = nullptr);

protected:
    // Where an inheriting dialog puts its own part.
    QLayout *ClientLayout() const;

private:
    Ui::TBaseDialog ui;
};
