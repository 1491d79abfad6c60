#pragma once

// Forms built the ordinary Qt way: the constructor calls uic's setupUi and nothing else. The
// .ui files are named in lower case, as most Qt programs name them.

#include "ui_aboutbox.h"
#include "ui_optionsdialog.h"

#include <QDialog>
#include <QEvent>
#include <QWidget>

// Sets its texts again when the application's translators change, as Qt programs do.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget *parent = nullptr)
        : QDialog(parent)
    {
        ui.setupUi(this);
    }

    Ui::OptionsDialog ui;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ui.retranslateUi(this);
        QDialog::changeEvent(event);
    }
};

// A class named otherwise than its form: the object name that setupUi gives it names the form.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        ui.setupUi(this);
    }

    Ui::AboutBox ui;
};

// A form whose class has no form in the resources and whose object is named before setupUi,
// so that nothing leads to its form.
class StrayWindow : public QWidget
{
    Q_OBJECT

public:
    explicit StrayWindow(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("StrayWindow"));
        ui.setupUi(this);
    }

    Ui::AboutBox ui;
};
