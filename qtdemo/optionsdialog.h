/*
 * Options dialog whose forward-declared form needs the destructor defined where the form is
 * complete.
 */
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class OptionsDialog;
}

class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget *parent = nullptr);
    ~OptionsDialog() override;

private:
    std::unique_ptr<Ui::OptionsDialog> ui;
};
