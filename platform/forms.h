#pragma once

#include "platform/redirectable.h"

#include <QObject>
#include <functional>

// Builds the part of a form, frame or data module that one class of it declares: SetupUi is
// that class's uic setupUi. Every form's constructor calls it before its creation handler, so
// the base class part of an inherited form is built (and can be translated) before its own.
// It is a real function with its own entry point: the localizer runtime redirects it to
// translate every form as soon as it is built. Never inline it.
ZELWIN_REDIRECTABLE bool InitInheritedComponent(QObject *Instance, const QMetaObject *FormClass,
                                                const std::function<void()> &SetupUi);

// What InitInheritedComponent does, for its replacement to call: the redirected routine itself
// cannot be called while the redirection is in place.
bool BuildInheritedComponent(QObject *Instance, const QMetaObject *FormClass, const std::function<void()> &SetupUi);
