#pragma once

// Every text a user can see in a window, one per line, so that a script can read a window
// without looking at the screen.

#include <QStringList>

class QWidget;

// The texts of Window and of every widget and action in it: string properties (titles, texts,
// tool tips, status tips, placeholders, custom widgets' own), the items of combo boxes, the
// tabs of tab widgets, the headers and items of tables and trees, the pages of tool boxes and
// the status bar's message. Each line reads "object.what=text", line breaks written as \n.
QStringList VisibleTexts(const QWidget *Window);
