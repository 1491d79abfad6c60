// The single-instance check: real copies of a program started together, one after another, in
// another login, by another user, and after a copy that left its lock behind.
#include "platform/system.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QSysInfo>
#include <QTest>

#include <memory>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint Nobody = 65534;

// The probe under a name of this test run alone, so that no other process counts as a copy.
class TProbe
{
public:
    TProbe()
    {
        const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/instance_probe");
        m_path = probe + QStringLiteral("_") + QString::number(getpid());
        QFile::remove(m_path);
        // A hard link: the process table names a process after the link it was started by,
        // where a symbolic link would be followed to the probe's own name.
        m_linked = ::link(QFile::encodeName(probe).constData(), QFile::encodeName(m_path).constData()) == 0;
    }
    ~TProbe() { QFile::remove(m_path); }

    bool IsLinked() const { return m_linked; }
    QString Path() const { return m_path; }
    QString Name() const { return m_path.section(QLatin1Char('/'), -1); }

private:
    QString m_path;
    bool m_linked = false;
};

// A started copy of the probe.
class TCopy
{
public:
    TCopy(const QString &path, const QString &runtimeFolder, uint user = getuid())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
        m_process.setProcessEnvironment(env);
        if (user != getuid()) {
            m_process.setChildProcessModifier([user] {
                if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
                    _exit(111);
            });
        }
        m_process.start(path, {});
    }
    ~TCopy()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
        m_process.waitForFinished();
    }

    // "alone" or "another", once the copy has decided.
    QString Answer()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(30000)) {
        }
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    void Stop()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
};

// A folder that serves as the runtime folder of User: owned by it, for it alone.
std::unique_ptr<QTemporaryDir> RuntimeFolder(uint user = getuid())
{
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid() || chmod(QFile::encodeName(dir->path()).constData(), 0700) != 0
        || (user != getuid() && chown(QFile::encodeName(dir->path()).constData(), user, user) != 0))
        return nullptr;
    return dir;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // Copies started at one moment: whichever it is, exactly one runs.
    void simultaneousStartsLeaveOne()
    {
        const TProbe probe;
        QVERIFY(probe.IsLinked());
        for (int round = 0; round < 5; ++round) {
            const auto runtime = RuntimeFolder();
            QVERIFY(runtime);
            std::vector<std::unique_ptr<TCopy>> copies;
            for (int i = 0; i < 3; ++i)
                copies.push_back(std::make_unique<TCopy>(probe.Path(), runtime->path()));
            QStringList answers;
            for (auto &copy : copies)
                answers.append(copy->Answer());
            QCOMPARE(answers.count(QStringLiteral("alone")), 1);
            QCOMPARE(answers.count(QStringLiteral("another")), 2);
        }
    }

    void laterStartGivesWay()
    {
        const TProbe probe;
        QVERIFY(probe.IsLinked());
        const auto runtime = RuntimeFolder();
        QVERIFY(runtime);
        TCopy first(probe.Path(), runtime->path());
        QCOMPARE(first.Answer(), QStringLiteral("alone"));
        QVERIFY(QFile::exists(runtime->path() + QLatin1Char('/') + AnsiUpperAscii(probe.Name()) + QStringLiteral(".instance.lock")));
        {
            TCopy second(probe.Path(), runtime->path());
            QCOMPARE(second.Answer(), QStringLiteral("another"));
        }
        first.Stop();
        TCopy third(probe.Path(), runtime->path());
        QCOMPARE(third.Answer(), QStringLiteral("alone"));
    }

    // A lock whose holder runs no more does not block; one whose holder runs does, even when
    // that copy cannot be seen in the process table.
    void lockFile()
    {
        const TProbe probe;
        QVERIFY(probe.IsLinked());
        const auto runtime = RuntimeFolder();
        QVERIFY(runtime);
        const QString lock = runtime->path() + QLatin1Char('/') + AnsiUpperAscii(probe.Name()) + QStringLiteral(".instance.lock");
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        QVERIFY(child > 0);
        waitpid(child, nullptr, 0);
        const auto writeLock = [&](qint64 pid, const QString &app) {
            QFile file(lock);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                && file.write(QString::number(pid).toLatin1() + '\n' + app.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n') > 0;
        };
        QVERIFY(writeLock(child, probe.Name()));
        {
            TCopy copy(probe.Path(), runtime->path());
            QCOMPARE(copy.Answer(), QStringLiteral("alone"));
        }
        // A running process holds it (this test), though no copy of the probe's name runs.
        QVERIFY(writeLock(QCoreApplication::applicationPid(), QCoreApplication::applicationName()));
        TCopy copy(probe.Path(), runtime->path());
        QCOMPARE(copy.Answer(), QStringLiteral("another"));
    }

    // Another login of the same user has its own runtime folder, and its copy its own lock:
    // both run. Nothing but the lock decides, so neither does the process table.
    void copyOfAnotherLoginDoesNotCount()
    {
        const TProbe probe;
        QVERIFY(probe.IsLinked());
        const auto first = RuntimeFolder();
        const auto second = RuntimeFolder();
        QVERIFY(first && second);
        TCopy one(probe.Path(), first->path());
        QCOMPARE(one.Answer(), QStringLiteral("alone"));
        TCopy other(probe.Path(), second->path());
        QCOMPARE(other.Answer(), QStringLiteral("alone"));
        TCopy again(probe.Path(), first->path());
        QCOMPARE(again.Answer(), QStringLiteral("another"));
    }

    void otherUserDoesNotCount()
    {
        if (getuid() != 0)
            QSKIP("starting a process of another user needs root");
        const TProbe probe;
        QVERIFY(probe.IsLinked());
        if (QProcess::execute(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                         QStringLiteral("--clear-groups"), QStringLiteral("test"),
                                                         QStringLiteral("-x"), probe.Path()}) != 0)
            QSKIP("the user nobody cannot run the probe from this folder");
        const auto theirs = RuntimeFolder(Nobody);
        const auto ours = RuntimeFolder();
        QVERIFY(theirs && ours);
        TCopy other(probe.Path(), theirs->path(), Nobody);
        QCOMPARE(other.Answer(), QStringLiteral("alone"));
        TCopy mine(probe.Path(), ours->path());
        QCOMPARE(mine.Answer(), QStringLiteral("alone"));
        TCopy second(probe.Path(), ours->path());
        QCOMPARE(second.Answer(), QStringLiteral("another"));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
