#pragma once

#include "BaseDialog.h"
#include "ui_TSettingsDialog.h"

// The settings dialog: the base dialog with a tab widget of settings added.
class TSettingsDialog : public TBaseDialog
{
    Q_OBJECT

public:
    explicit TSettingsDialog(QWidget *parent = nullptr);

private:
    Ui::TSettingsDialog ui;
};
