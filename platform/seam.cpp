/*
 * Implements the test seam. A single function-local SeamState holds the active flag,
 * first-in-first-out queues of answers, paths and menu choices, and records of every call.
 * Activate turns it on and routes plain message boxes through the hook to RecordMessageBox. Each
 * Take method pops the oldest queued answer and records the call together with that answer.
 * ShellOpen, ShowModal, PlainMessageBox and PopupMenuAt check Active, then either record the call
 * or go to the real desktop, dialog or menu.
 */
#include "platform/seam.h"

#include "platform/messagehook.h"

#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QQueue>
#include <QtGlobal>

namespace {

// The queues are consumed in order, while the record lists only grow until Reset.
struct SeamState
{
    bool active = false;
    QQueue<int> answers;
    QQueue<QString> paths;
    QList<TestSeam::Question> questions;
    QList<TestSeam::FileChoice> fileChoices;
    QStringList messageBoxes;
    QList<QUrl> urls;
    QQueue<QString> menuChoices;
    QList<TestSeam::MenuPopup> menuPopups;
    bool shellOpensFail = false;
    QStringList modalWindows;
};

SeamState &state()
{
    // It is created on first use, so it exists even when a caller reaches it before Activate.
    static SeamState s;
    return s;
}

} // namespace

void TestSeam::Activate()
{
    state().active = true;
    SetMessageBoxHook(&TestSeam::RecordMessageBox);
}
bool TestSeam::Active() { return state().active; }

void TestSeam::QueueAnswer(int result) { state().answers.enqueue(result); }

int TestSeam::TakeAnswer(const Question &asked)
{
    // An unanswered question aborts the process through qFatal instead of blocking on a dialog
    // nobody sees.
    if (state().answers.isEmpty())
        qFatal("Unexpected question \"%s\" (%s) with no answer queued", qPrintable(asked.Text), qPrintable(asked.Caption));
    Question q = asked;
    q.Answer = state().answers.dequeue();
    state().questions.append(q);
    return q.Answer;
}

const QList<TestSeam::Question> &TestSeam::Questions() { return state().questions; }

void TestSeam::QueuePath(const QString &path) { state().paths.enqueue(path); }

QString TestSeam::TakePath(const FileChoice &asked)
{
    if (state().paths.isEmpty())
        qFatal("Unexpected file dialog \"%s\" with no path queued", qPrintable(asked.Caption));
    FileChoice c = asked;
    c.Chosen = state().paths.dequeue();
    state().fileChoices.append(c);
    return c.Chosen;
}

const QList<TestSeam::FileChoice> &TestSeam::FileChoices() { return state().fileChoices; }

void TestSeam::RecordMessageBox(const QString &text) { state().messageBoxes.append(text); }
const QStringList &TestSeam::MessageBoxes() { return state().messageBoxes; }
void TestSeam::RecordOpenedUrl(const QUrl &url) { state().urls.append(url); }
const QList<QUrl> &TestSeam::OpenedUrls() { return state().urls; }
void TestSeam::FailShellOpens(bool fail) { state().shellOpensFail = fail; }
bool TestSeam::ShellOpensFail() { return state().shellOpensFail; }
void TestSeam::RecordModalWindow(const QString &className) { state().modalWindows.append(className); }
const QStringList &TestSeam::ModalWindows() { return state().modalWindows; }

QStringList TestSeam::QuestionTexts()
{
    QStringList texts;
    for (const Question &q : state().questions)
        texts.append(q.Text);
    return texts;
}

void TestSeam::QueueMenuChoice(const QString &itemName) { state().menuChoices.enqueue(itemName); }

QString TestSeam::TakeMenuChoice(const MenuPopup &shown)
{
    MenuPopup p = shown;
    // With no queued choice, Chosen stays empty and the popup is still recorded, counting as
    // closed.
    if (!state().menuChoices.isEmpty()) {
        p.Chosen = state().menuChoices.dequeue();
        // A queued name the menu lacks aborts, so a test cannot silently trigger nothing.
        if (!p.ItemNames.contains(p.Chosen))
            qFatal("Menu %s has no item %s", qPrintable(p.Menu), qPrintable(p.Chosen));
    }
    state().menuPopups.append(p);
    return p.Chosen;
}

const QList<TestSeam::MenuPopup> &TestSeam::MenuPopups() { return state().menuPopups; }

void TestSeam::Reset()
{
    // Reset clears the records and queues but keeps the active flag, so the seam stays on between
    // tests.
    const bool active = state().active;
    state() = SeamState();
    state().active = active;
}

int TestSeam::PendingAnswers()
{
    // Counts the unused entries of all three queues; for example, two answers and one path give 3.
    return int(state().answers.size() + state().paths.size() + state().menuChoices.size());
}

bool ShellOpen(const QUrl &url)
{
    if (TestSeam::Active()) {
        TestSeam::RecordOpenedUrl(url);
        // The URL is recorded even when a failure is being simulated.
        return !TestSeam::ShellOpensFail();
    }
    return QDesktopServices::openUrl(url);
}

int ShowModal(QDialog *Dialog)
{
    if (TestSeam::Active()) {
        // Calling show instead of exec returns at once, so the code after the call runs while the
        // dialog is still open.
        TestSeam::RecordModalWindow(QString::fromLatin1(Dialog->metaObject()->className()));
        Dialog->show();
        return 0;
    }
    return Dialog->exec();
}

void PlainMessageBox(const QString &Text)
{
    if (TestSeam::Active()) {
        TestSeam::RecordMessageBox(Text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), Text, QMessageBox::Ok);
    box.exec();
}

void PopupMenuAt(QMenu *Menu, const QPoint &GlobalPos)
{
    if (!TestSeam::Active()) {
        Menu->popup(GlobalPos);
        return;
    }
    TestSeam::MenuPopup shown;
    shown.Menu = Menu->objectName();
    for (QAction *item : Menu->actions()) {
        shown.Items.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        shown.ItemNames.append(item->objectName());
    }
    const QString chosen = TestSeam::TakeMenuChoice(shown);
    // An empty choice means the menu closed without a selection, so no action is triggered.
    if (chosen.isEmpty())
        return;
    // Only the first action with the matching object name is triggered.
    for (QAction *item : Menu->actions()) {
        if (item->objectName() == chosen) {
            item->trigger();
            return;
        }
    }
}
