/*
 * Line edits with a trailing button that runs the subclass's choose(). openDialog ignores an empty
 * (cancelled) result, lets afterDialog handlers change the path through its reference, then sets
 * it as the text. Both subclasses start the dialog in the folder their text names when it exists,
 * else at initialDir.
 */
#include "platform/widgets/pathedit.h"

#include "platform/dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QStyle>
#include <QToolButton>

TPathEdit::TPathEdit(QWidget *parent, QStyle::StandardPixmap buttonIcon)
    : QLineEdit(parent)
{
    QAction *button = addAction(style()->standardIcon(buttonIcon), QLineEdit::TrailingPosition);
    connect(button, &QAction::triggered, this, &TPathEdit::openDialog);
    // The button Qt puts in the edit takes no focus; here Tab reaches it after the edit, and
    // Space opens the dialog, as with a button beside the edit.
    for (QObject *shown : button->associatedObjects()) {
        if (auto *widget = qobject_cast<QToolButton *>(shown))
            widget->setFocusPolicy(Qt::TabFocus);
    }
}

void TPathEdit::openDialog()
{
    QString name = choose();
    if (name.isEmpty())
        return;
    // Emitted before setText, so a change a handler makes to name is what becomes the text.
    emit afterDialog(name);
    setText(name);
}

void TPathEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Emitted after the base handling, once the edit has lost the focus.
    emit exited();
}

QString TPathEdit::startFolder(const QString &folderOfText) const
{
    if (!folderOfText.isEmpty() && QFileInfo(folderOfText).isDir())
        return folderOfText;
    return initialDir();
}

TDirectoryEdit::TDirectoryEdit(QWidget *parent)
    : TPathEdit(parent, QStyle::SP_DirOpenIcon)
{
}

QString TDirectoryEdit::choose()
{
    return FolderDialog(this, QString(), startFolder(text()));
}

TFilenameEdit::TFilenameEdit(QWidget *parent)
    : TPathEdit(parent, QStyle::SP_FileDialogStart)
{
}

QString TFilenameEdit::choose()
{
    // A file path contributes its folder; an empty text gives an empty folder, so the dialog
    // starts at initialDir.
    const QString folderOfText = text().isEmpty() ? QString() : QFileInfo(text()).path();
    return OpenFileDialog(this, QString(), startFolder(folderOfText), m_filter);
}
