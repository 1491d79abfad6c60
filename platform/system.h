#pragma once

#include <QString>
#include <Qt>

#include <memory>

class QLockFile;

// The single-instance check of this process, whose executable is named OwnName: one copy runs
// per user login, the one that holds the lock file of that name in the user's runtime folder.
// Copies in other logins (another runtime folder) and other programs of the same name do not
// count. A process that may run takes the lock and holds it as long as this object lives; the
// lock of a copy that ended without letting go of it is taken over. A check that cannot be
// made (no runtime folder) lets the start go on.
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
