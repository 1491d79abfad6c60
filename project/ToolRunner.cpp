#include "project/ToolRunner.h"

#include <QEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStringDecoder>

#include <memory>

TToolRunner::TToolRunner(QObject *Window)
    : QObject(Window)
    , m_window(Window)
{
    m_window->installEventFilter(this);
}

bool TToolRunner::eventFilter(QObject *watched, QEvent *event)
{
    if (m_running && watched == m_window && event->type() == QEvent::Close) {
        event->ignore();
        emit closeRefused();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

TToolRunner::TResult TToolRunner::Run(const QString &Program, const QStringList &Arguments,
                                      const QString &WorkDir, QString &Output,
                                      const QProcessEnvironment &Environment)
{
    Output.clear();
    if (m_running)
        return TResult::Busy;
    const QScopedValueRollback<bool> running(m_running, true);
    QCoreApplication::processEvents();

    auto process = std::make_unique<QProcess>();
    // An absolute path, so that a bare name is never looked up in the search path.
    process->setProgram(QFileInfo(Program).absoluteFilePath());
    process->setArguments(Arguments);
    process->setWorkingDirectory(WorkDir);
    process->setProcessEnvironment(Environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    m_exitCode = -1;
    m_crashed = false;
    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1))
        return TResult::NotStarted;
    m_canceled = false;
    m_process = process.get();
    const auto forget = qScopeGuard([this] { m_process = nullptr; });

    // Stateful: a character split between two chunks is decoded whole.
    QStringDecoder decoder(QStringDecoder::System);
    bool reading = false;
    const auto readChunks = [&] {
        if (reading)
            return;
        reading = true;
        while (process->bytesAvailable() > 0) {
            Output += decoder.decode(process->read(ChunkSize));
            QCoreApplication::processEvents();
        }
        reading = false;
    };
    QEventLoop loop;
    connect(process.get(), &QProcess::readyReadStandardOutput, &loop, readChunks);
    connect(process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    readChunks();
    // A zero byte would cut the text short wherever it is shown.
    Output.remove(QChar(0));

    // The loop also ends when the application quits; a program still running after the wait
    // is left to run and cleans up after itself.
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(EndWaitMs)) {
        QProcess *left = process.release();
        left->setParent(this);
        connect(left, &QProcess::finished, left, &QObject::deleteLater);
        return TResult::Failed;
    }
    if (m_canceled)
        return TResult::Canceled;
    m_crashed = process->exitStatus() == QProcess::CrashExit;
    if (!m_crashed)
        m_exitCode = process->exitCode();
    return m_crashed || m_exitCode != 0 ? TResult::Failed : TResult::Ended;
}

void TToolRunner::Cancel()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_canceled = true;
    m_process->kill();
}
