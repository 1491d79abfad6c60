#pragma once

// Live preview: the runtime reloads its language file whenever the file is saved again, so
// that the open windows show a translation while it is being made. Off unless the variable
// ZELWIN_LIVE_RELOAD is "1" when ZelwinStartLocalizer runs (the front end's run command sets
// it for the program it starts).

#include <QObject>
#include <QString>

#include <functional>

class QFileSystemWatcher;
class QTimer;

inline constexpr char ZelwinLiveReloadVariable[] = "ZELWIN_LIVE_RELOAD";

// Watches one file. Editors and the front end save by writing a temporary file and renaming
// it over the old one, which ends a watch on the file itself; the folder is watched too, and
// the file's watch is renewed whenever it is there again. Changes come in bursts (write,
// rename, attributes): Changed is signalled once the file has been quiet for a moment.
class TLanguageFileWatch : public QObject
{
    Q_OBJECT

public:
    explicit TLanguageFileWatch(const QString &Path, QObject *Parent = nullptr);
    QString Path() const { return m_path; }

signals:
    void Changed();

private:
    void seen();
    QString m_path;
    QFileSystemWatcher *m_watcher;
    QTimer *m_quiet;
};

// Reloads the file at Path, which the runtime has loaded, on each change when ZELWIN_LIVE_RELOAD
// is "1"; ZelwinStartLocalizer calls it for the file ZELWIN_LANGUAGE_FILE names. A file that
// fails to load leaves the translation shown before and is reported as the runtime's error
// mode says.
void StartZelwinLiveReload(const QString &Path);

// Runs Start now when the application object exists, else as soon as it is made: for what
// needs the object's event loop in a program that starts the runtime before it (ZelwinStart).
void ZelwinWhenApplicationExists(std::function<void()> Start);
