/*
 * Implements the single-instance lock, the ASCII upper-casing of its file name, the modifier query
 * and the mapping from QLocale language and territory to Windows locale identifiers. Because
 * LockFilePath upper-cases the name, copies whose names differ only in ASCII letter case meet the
 * same lock file.
 */
#include "platform/system.h"

#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>

TSingleInstance::TSingleInstance(const QString &OwnName)
{
    const QString path = LockFilePath(OwnName);
    // Without a runtime folder no lock is made and m_anotherRuns stays false, so the start goes
    // on.
    if (path.isEmpty())
        return;
    m_lock = std::make_unique<QLockFile>(path);
    // Held for the whole run: only a holder that no longer runs leaves a stale lock.
    m_lock->setStaleLockTime(0);
    // tryLock(0) does not wait; only LockFailedError counts as another copy, so other lock errors
    // let this copy run.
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
        // Only a-z change, so "zé" becomes "Zé".
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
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
    // English is split by territory: Canada gives 4105, a territory not listed gives 1033.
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
