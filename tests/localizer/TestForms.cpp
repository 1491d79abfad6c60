/*
 * Constructors of the test forms and frame: each gives InitInheritedComponent its own meta-object
 * and a lambda that runs its uic setupUi. TTestDerived's base constructor runs first, so the base
 * part is built before its own.
 */
#include "TestForms.h"
#include "TestFrame.h"

#include "platform/forms.h"

TTestFrame::TTestFrame(QWidget *parent)
    : QFrame(parent)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { setupUi(this); });
}

TTestForm::TTestForm(QWidget *parent)
    : QMainWindow(parent)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { setupUi(this); });
    // Read only after InitInheritedComponent returns, so it keeps the label's text as it stood
    // then.
    LabelAtCreation = Label1->text();
}

TTestBase::TTestBase(QWidget *parent)
    : QDialog(parent)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { Base.setupUi(this); });
}

TTestDerived::TTestDerived(QWidget *parent)
    : TTestBase(parent)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { Derived.setupUi(this); });
}
