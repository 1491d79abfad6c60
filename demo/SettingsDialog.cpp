/*
 * Builds the settings form, then moves its tab widget into the base dialog's client layout.
 */
#include "SettingsDialog.h"

#include "platform/forms.h"

TSettingsDialog::TSettingsDialog(QWidget *parent)
    : TBaseDialog(parent)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { ui.setupUi(this); });
    ClientLayout()->addWidget(ui.tabsSettings);
}
