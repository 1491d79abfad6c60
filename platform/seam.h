#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

// Everything that would wait for a person goes through this seam: the message window,
// file and folder dialogs, the plain message box and shell "open" calls. In a normal run it
// is inactive and the real dialogs are shown. Tests activate it, queue the answers and read
// back what was asked; a question without a queued answer ends the test at once instead of
// waiting for somebody who is not there.
class TestSeam
{
public:
    struct Question
    {
        QString Text;
        QString Caption;
        int Buttons = 0;
        QStringList ButtonCaptions; // visible buttons, left to right
        QSize WindowSize;
        int Answer = 0;
    };
    struct FileChoice
    {
        QString Caption;
        QString Filter;
        QString InitialDir;
        QString Chosen; // empty: cancelled
    };

    static void Activate();
    static bool Active();

    // The message window.
    static void QueueAnswer(int result);
    static int TakeAnswer(const Question &asked);
    static const QList<Question> &Questions();
    // The texts of the questions asked, in order.
    static QStringList QuestionTexts();

    // File and folder dialogs; an empty path answers with a cancel.
    static void QueuePath(const QString &path);
    static QString TakePath(const FileChoice &asked);
    static const QList<FileChoice> &FileChoices();

    // Calls that are only recorded.
    static void RecordMessageBox(const QString &text);
    static const QStringList &MessageBoxes();
    static void RecordOpenedUrl(const QUrl &url);
    static const QList<QUrl> &OpenedUrls();

    // While set, shell opens report failure (they are still recorded).
    static void FailShellOpens(bool fail);
    static bool ShellOpensFail();
    // Modal windows other than the message window, by class name: under the seam they are
    // shown without a nested loop, and the test drives and closes them.
    static void RecordModalWindow(const QString &className);
    static const QStringList &ModalWindows();

    // Popup menus (PopupMenuAt): under the seam a menu does not open; it is recorded with
    // its items and the queued choice, an item's object name, is triggered. With no choice
    // queued the menu counts as closed without one.
    struct MenuPopup
    {
        QString Menu;          // the menu's object name
        QStringList Items;     // captions in order, "-" for a separator
        QStringList ItemNames; // object names in the same order
        QString Chosen;        // object name of the triggered item; empty: none
    };
    static void QueueMenuChoice(const QString &itemName);
    static QString TakeMenuChoice(const MenuPopup &shown);
    static const QList<MenuPopup> &MenuPopups();

    // Forgets every record and every unused answer.
    static void Reset();
    static int PendingAnswers();
};

class QDialog;

// Opens a folder, web address or mail link with the desktop (recorded under the seam); false
// when the desktop could not open it.
bool ShellOpen(const QUrl &url);

// Runs Dialog modally and returns its result; under the seam it is shown, recorded and left
// open, and the result is 0.
int ShowModal(QDialog *Dialog);

// The platform's plain message box with an OK button, centred on the screen (recorded under
// the seam).
void PlainMessageBox(const QString &Text);

class QMenu;
class QPoint;

// Opens a popup menu at a screen position without waiting for it to close (under the seam:
// recorded, and the queued item triggered).
void PopupMenuAt(QMenu *Menu, const QPoint &GlobalPos);
