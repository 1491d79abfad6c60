#pragma once

#include <QString>

// Where the plain message boxes of the runtime go (its reports in error mode 1). A program sets
// none and the boxes are shown; the test seam sets one that records them instead, so that the
// seam itself stays out of the programs that link the runtime.
using TMessageBoxHook = void (*)(const QString &Text);
void SetMessageBoxHook(TMessageBoxHook Hook);
// The hook set; null when none is.
TMessageBoxHook MessageBoxHook();
