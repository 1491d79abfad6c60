/*
 * Wraps Qt's file, folder and colour dialogs so that, while the test seam is active, each takes a
 * queued answer from TestSeam::TakePath instead of opening a window. The seam request carries the
 * caption, the filter and the initial folder, preset or colour name. Save paths get the default
 * suffix on both routes.
 */
#include "platform/dialogs.h"

#include "platform/seam.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Adds the suffix only to a non-empty path that has none, so "report" with "txt" becomes
// "report.txt" while "report.csv" stays as it is, and an empty cancel stays empty.
QString withDefaultSuffix(const QString &path, const QString &defaultSuffix)
{
    if (path.isEmpty() || defaultSuffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + defaultSuffix;
}

} // namespace

QString OpenFileDialog(QWidget *parent, const QString &caption, const QString &initialDir,
                       const QString &filter)
{
    if (TestSeam::Active())
        return TestSeam::TakePath({caption, filter, initialDir, {}});
    return QFileDialog::getOpenFileName(parent, caption, initialDir, filter);
}

QString SaveFileDialog(QWidget *parent, const QString &caption, const QString &preset,
                       const QString &filter, const QString &defaultSuffix)
{
    if (TestSeam::Active())
        return withDefaultSuffix(TestSeam::TakePath({caption, filter, preset, {}}), defaultSuffix);
    QFileDialog dialog(parent, caption, preset, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(defaultSuffix);
    // A rejected dialog, or one with no selection, returns empty text, which callers read as a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return withDefaultSuffix(dialog.selectedFiles().constFirst(), defaultSuffix);
}

QString FolderDialog(QWidget *parent, const QString &caption, const QString &initialDir)
{
    if (TestSeam::Active())
        return TestSeam::TakePath({caption, {}, initialDir, {}});
    return QFileDialog::getExistingDirectory(parent, caption, initialDir);
}

std::optional<QColor> ColorDialog(QWidget *parent, const QColor &initial)
{
    if (TestSeam::Active()) {
        // The initial colour travels as its name; an empty or unparsable answer gives an invalid
        // colour and so nullopt.
        const QString answer = TestSeam::TakePath({{}, {}, initial.name(), {}});
        const QColor chosen = QColor::fromString(answer);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    }
    const QColor chosen = QColorDialog::getColor(initial, parent);
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}
