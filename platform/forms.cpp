/*
 * Builds a form's declared part by running SetupUi once the instance, form class and setup routine
 * are all given; InitInheritedComponent only forwards.
 */
#include "platform/forms.h"

bool BuildInheritedComponent(QObject *Instance, const QMetaObject *FormClass, const std::function<void()> &SetupUi)
{
    if (!Instance || !FormClass || !SetupUi)
        return false;
    SetupUi();
    return true;
}

bool InitInheritedComponent(QObject *Instance, const QMetaObject *FormClass, const std::function<void()> &SetupUi)
{
    return BuildInheritedComponent(Instance, FormClass, SetupUi);
}
