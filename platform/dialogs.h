#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

// The file, folder and colour dialogs of the program. Under the test seam they take the
// queued answer instead of waiting for a person (an empty answer is a cancel); the colour
// dialog's answer is a colour name such as "#c8ffc8".
//
// Filters are Qt name filters separated by ";;". Each function returns the chosen path, or
// an empty text when the dialog was cancelled.
QString OpenFileDialog(QWidget *parent, const QString &caption, const QString &initialDir,
                       const QString &filter);
// Preset is a folder or a file name shown in the dialog. A chosen name without a suffix gets
// DefaultSuffix; an existing file is not confirmed here, callers ask their own question.
QString SaveFileDialog(QWidget *parent, const QString &caption, const QString &preset,
                       const QString &filter, const QString &defaultSuffix);
QString FolderDialog(QWidget *parent, const QString &caption, const QString &initialDir);
std::optional<QColor> ColorDialog(QWidget *parent, const QColor &initial);
