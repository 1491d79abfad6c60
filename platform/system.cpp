#include "platform/system.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>

#include <unistd.h>

namespace {

// What /proc/<pid>/stat tells: "pid (comm) state ppid ... starttime ...". The name may hold
// blanks and parentheses, so the fields are counted from the last ")".
struct TProcessStat
{
    // A process that has ended but whose parent has not collected it yet (a zombie) still has
    // its /proc entry; it runs nothing and must not count as running.
    bool Ended = false;
    qulonglong StartTime = 0;
};

bool ReadProcessStat(const QString &ProcFolder, TProcessStat *Stat)
{
    QFile stat(ProcFolder + QStringLiteral("stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.read(4096);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0 || close + 2 >= text.size())
        return false;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    constexpr int StateField = 0, StartTimeField = 19;
    const QByteArray state = fields.value(StateField);
    Stat->Ended = state == "Z" || state == "X";
    Stat->StartTime = fields.value(StartTimeField).toULongLong();
    return true;
}

} // namespace

QList<TRunningProcess> RunningProcesses(const QString &ProcFolder)
{
    const QDir proc(ProcFolder);
    QList<qulonglong> pids;
    for (const QString &e : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qulonglong pid = e.toULongLong(&ok);
        if (ok)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());
    QList<TRunningProcess> processes;
    for (qulonglong pid : pids) {
        const QString base = proc.filePath(QString::number(pid)) + QLatin1Char('/');
        TProcessStat stat;
        if (ReadProcessStat(base, &stat) && stat.Ended)
            continue;
        QString exe = QFileInfo(base + QStringLiteral("exe")).symLinkTarget();
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        if (exe.isEmpty()) {
            QFile comm(base + QStringLiteral("comm"));
            if (comm.open(QIODevice::ReadOnly))
                exe = QString::fromUtf8(comm.readAll()).trimmed();
        }
        if (exe.isEmpty())
            continue;
        const QFileInfo entry(proc.filePath(QString::number(pid)));
        processes.append({pid, ExtractFileName(exe), entry.ownerId(), stat.StartTime});
    }
    return processes;
}

QStringList RunningProcessNames()
{
    QStringList names;
    for (const TRunningProcess &p : RunningProcesses())
        names.append(p.Name);
    return names;
}

QStringList EarlierProcessNamesOfOwner(const QList<TRunningProcess> &Processes, qulonglong Self)
{
    const auto self = std::find_if(Processes.cbegin(), Processes.cend(),
                                   [Self](const TRunningProcess &p) { return p.Pid == Self; });
    if (self == Processes.cend())
        return {};
    QStringList names{self->Name};
    for (const TRunningProcess &p : Processes) {
        const bool earlier = p.StartTime < self->StartTime || (p.StartTime == self->StartTime && p.Pid < self->Pid);
        if (p.Owner == self->Owner && earlier)
            names.append(p.Name);
    }
    return names;
}

TSingleInstance::TSingleInstance(const QString &OwnName)
{
    if (IsSecondInstance(OwnName, EarlierProcessNamesOfOwner(RunningProcesses(), qulonglong(getpid())))) {
        m_anotherRuns = true;
        return;
    }
    const QString path = LockFilePath(OwnName);
    if (path.isEmpty())
        return;
    m_lock = std::make_unique<QLockFile>(path);
    // Held for the whole run: only a holder that no longer runs leaves a stale lock.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        m_anotherRuns = m_lock->error() == QLockFile::LockFailedError;
}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::LockFilePath(const QString &OwnName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + AnsiUpperAscii(OwnName) + QStringLiteral(".instance.lock");
}

QString AnsiUpperAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

bool IsSecondInstance(const QString &OwnName, const QStringList &Processes)
{
    const QString own = AnsiUpperAscii(OwnName);
    int matches = 0;
    for (const QString &p : Processes) {
        if (AnsiUpperAscii(ExtractFileName(p)) == own || AnsiUpperAscii(p) == own) {
            if (++matches == 2)
                return true;
        }
    }
    return false;
}

Qt::KeyboardModifiers KeyboardState()
{
    return QGuiApplication::queryKeyboardModifiers();
}

int LocaleCodeFor(int language, int territory)
{
    switch (language) {
    case QLocale::Russian: return 1049;
    case QLocale::Ukrainian: return 1058;
    case QLocale::Belarusian: return 1059;
    case QLocale::German: return 1031;
    case QLocale::French: return 1036;
    case QLocale::Spanish: return 3082;
    case QLocale::Italian: return 1040;
    case QLocale::Polish: return 1045;
    case QLocale::Czech: return 1029;
    case QLocale::Bulgarian: return 1026;
    case QLocale::Kazakh: return 1087;
    case QLocale::English:
        switch (territory) {
        case QLocale::UnitedKingdom: return 2057;
        case QLocale::Australia: return 3081;
        case QLocale::Canada: return 4105;
        default: return 1033;
        }
    default: return 1033;
    }
}

int UserLocaleCode()
{
    const QLocale locale = QLocale::system();
    return LocaleCodeFor(locale.language(), locale.territory());
}
