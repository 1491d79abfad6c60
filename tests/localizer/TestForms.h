#pragma once

#include "ui_TTestBase.h"
#include "ui_TTestDerived.h"
#include "ui_TTestForm.h"

#include <QDialog>
#include <QMainWindow>

// The form most tests translate: a label, a button on a panel, a frame, lists, a memo, a spin
// box, tab pages, a status line with two panels and an action.
class TTestForm : public QMainWindow, public Ui::TTestForm
{
    Q_OBJECT

public:
    explicit TTestForm(QWidget *parent = nullptr);

    // What the creation handler saw.
    QString LabelAtCreation;
};

// An inherited form: TTestDerived builds TTestBase's part first, then its own.
class TTestBase : public QDialog
{
    Q_OBJECT

public:
    explicit TTestBase(QWidget *parent = nullptr);

    Ui::TTestBase Base;
};

class TTestDerived : public TTestBase
{
    Q_OBJECT

public:
    explicit TTestDerived(QWidget *parent = nullptr);

    Ui::TTestDerived Derived;
};
