/*
 * Builds the frame by passing its generated form's setup to InitInheritedComponent.
 */
#include "AddressFrame.h"

#include "platform/forms.h"

TAddressFrame::TAddressFrame(QWidget *parent)
    : QFrame(parent)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { ui.setupUi(this); });
}
