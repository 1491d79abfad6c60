#pragma once

// Every text a user can see in a window, and every message of the program, one per line, so
// that a script can check a translation without looking at the screen.

#include <QStringList>

class QWidget;

// The texts of Window and of every widget and action it holds: string properties (titles,
// captions, tool tips, status tips, placeholders, plain texts), the items of combo boxes and
// lists, the titles and tool tips of tabs. Each line reads "object.what=text", line breaks
// written as \n.
QStringList VisibleTexts(const QWidget *Window);

// Every resource string of the program as LoadResString gives it now: "name=text".
QStringList MessageTexts();
