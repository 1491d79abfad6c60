#pragma once

#include "platform/exceptions.h"

#include <QString>

// The version of the tool suite, as zelwin.diz states it.
inline const QString ToolSuiteVersion = QStringLiteral(ZELWIN_SUITE_VERSION);

// The console of a tool: the report goes to standard output, problems to standard error, both
// in UTF-8, each line flushed at once so that a reader sees them in order.
void PrintReport(const QString &Line);
void PrintError(const QString &Line);
// "Error: <class>: <message>", then what was left untouched.
void PrintFailure(const Exception &Error, const QString &Untouched);
