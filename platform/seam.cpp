#include "platform/seam.h"

#include <QDesktopServices>
#include <QQueue>
#include <QtGlobal>

namespace {

struct SeamState
{
    bool active = false;
    QQueue<int> answers;
    QQueue<QString> paths;
    QList<TestSeam::Question> questions;
    QList<TestSeam::FileChoice> fileChoices;
    QStringList messageBoxes;
    QList<QUrl> urls;
};

SeamState &state()
{
    static SeamState s;
    return s;
}

} // namespace

void TestSeam::Activate() { state().active = true; }
void TestSeam::Deactivate() { state().active = false; }
bool TestSeam::Active() { return state().active; }

void TestSeam::QueueAnswer(int result) { state().answers.enqueue(result); }

int TestSeam::TakeAnswer(const Question &asked)
{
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

void TestSeam::Reset()
{
    const bool active = state().active;
    state() = SeamState();
    state().active = active;
}

int TestSeam::PendingAnswers() { return int(state().answers.size() + state().paths.size()); }

void ShellOpen(const QUrl &url)
{
    if (TestSeam::Active()) {
        TestSeam::RecordOpenedUrl(url);
        return;
    }
    QDesktopServices::openUrl(url);
}
