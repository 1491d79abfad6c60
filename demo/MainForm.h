/*
 * Declares the demo main window, which holds its generated form by value and has private handlers
 * connected in its constructor.
 */
#pragma once

#include "ui_TMainForm.h"

#include <QMainWindow>

// The demo's main window.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);

private:
    void btnHelloClick();
    void btnSettingsClick();
    void actAboutClick();
    void cmbColorChange(int index);
    void showMessage(const QString &text);

    Ui::TMainForm ui;
};
