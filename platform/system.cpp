#include "platform/system.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

namespace {

// A process that has ended but whose parent has not collected it yet (a zombie) still has
// its /proc entry; it runs nothing and must not count as running.
bool ProcessHasEnded(const QString &ProcFolder)
{
    QFile stat(ProcFolder + QStringLiteral("stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (comm) state ...": the name may hold blanks and parentheses, the state follows the last ")".
    const QByteArray text = stat.read(4096);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0 || close + 2 >= text.size())
        return false;
    const char state = text.at(close + 2);
    return state == 'Z' || state == 'X';
}

} // namespace

QStringList RunningProcessNames()
{
    QStringList names;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QList<qulonglong> pids;
    for (const QString &e : entries) {
        bool ok = false;
        const qulonglong pid = e.toULongLong(&ok);
        if (ok)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());
    for (qulonglong pid : pids) {
        const QString base = QStringLiteral("/proc/%1/").arg(pid);
        if (ProcessHasEnded(base))
            continue;
        QString exe = QFileInfo(base + QStringLiteral("exe")).symLinkTarget();
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        if (exe.isEmpty()) {
            QFile comm(base + QStringLiteral("comm"));
            if (comm.open(QIODevice::ReadOnly))
                exe = QString::fromUtf8(comm.readAll()).trimmed();
        }
        if (!exe.isEmpty())
            names.append(ExtractFileName(exe));
    }
    return names;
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
