#include "platform/forms.h"

bool InitInheritedComponent(QObject *Instance, const QMetaObject *FormClass, const std::function<void()> &SetupUi)
{
    if (!Instance || !FormClass || !SetupUi)
        return false;
    SetupUi();
    return true;
}
