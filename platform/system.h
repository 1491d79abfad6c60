#pragma once

#include <QList>
#include <QStringList>
#include <Qt>

#include <memory>

class QLockFile;

// A running process.
struct TRunningProcess
{
    qulonglong Pid = 0;
    // The executable file name: the file-name part of /proc/<pid>/exe, or /proc/<pid>/comm
    // where the link cannot be read.
    QString Name;
    uint Owner = 0;           // the owner of /proc/<pid>: the user the process runs as
    qulonglong StartTime = 0; // clock ticks after the system started
};

// The running processes of a folder laid out like /proc, in the order of the process table;
// processes that have ended but are not collected yet are left out.
QList<TRunningProcess> RunningProcesses(const QString &ProcFolder = QStringLiteral("/proc"));

// The executable file names of the running processes, in the order of the process table.
QStringList RunningProcessNames();

// The names of the processes that a start of the process Self gives way to, Self's own name
// first: the processes of the same owner that started before Self (in the same clock tick:
// those with a lower pid). A copy that starts later gives way to Self in its turn, so of
// copies started at one moment exactly one runs. Empty when Self is not among Processes.
QStringList EarlierProcessNamesOfOwner(const QList<TRunningProcess> &Processes, qulonglong Self);

// True when OwnName occurs at least twice in Processes (the running program is the first).
// Names are compared by their file-name part and as a whole, upper-casing only ASCII a-z.
bool IsSecondInstance(const QString &OwnName, const QStringList &Processes);

// The single-instance check of this process, whose executable is named OwnName: another copy
// runs when an earlier process of the same user has the same name (IsSecondInstance over
// EarlierProcessNamesOfOwner), or when a running copy holds the lock file of that name in the
// user's runtime folder, which covers copies whose processes cannot be seen. A process that
// may run takes the lock and holds it as long as this object lives. A check that cannot be
// made (no process table, no runtime folder) lets the start go on.
class TSingleInstance
{
public:
    explicit TSingleInstance(const QString &OwnName);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    bool AnotherRuns() const { return m_anotherRuns; }

    // The lock file of the copies of the program named OwnName.
    static QString LockFilePath(const QString &OwnName);

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_anotherRuns = false;
};

// Upper-cases the ASCII letters a-z only.
QString AnsiUpperAscii(const QString &text);

// The keyboard modifiers held at this moment.
Qt::KeyboardModifiers KeyboardState();

// The user's locale as a Windows locale identifier (1049 Russian, 1058 Ukrainian,
// 1059 Belarusian, 1033 English, ...).
int UserLocaleCode();
// The mapping itself, for a language and territory of QLocale.
int LocaleCodeFor(int language, int territory);
