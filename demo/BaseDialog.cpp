/*
 * Builds the shared dialog form, connects OK to accept and Cancel to reject, and hands inheriting
 * dialogs the client layout.
 */
#include "BaseDialog.h"

#include "platform/forms.h"

TBaseDialog::TBaseDialog(QWidget *parent)
    : QDialog(parent)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { ui.setupUi(this); });
    connect(ui.btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLayout *TBaseDialog::ClientLayout() const
{
    return ui.layoutClient;
}
