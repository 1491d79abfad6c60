/*
 * Options dialog built entirely from its Designer form, owned through ui.
 */
#include "optionsdialog.h"
#include "ui_optionsdialog.h"

OptionsDialog::OptionsDialog(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::OptionsDialog>())
{
    ui->setupUi(this);
}

OptionsDialog::~OptionsDialog() = default;
