#include "localizer/ZelwinLiveReload.h"

#include "localizer/ZELWIN.Localizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <utility>

namespace {

// Long enough to see a save's write and rename as one change, short enough to show the new
// text well within a second.
constexpr int QuietMs = 150;

} // namespace

TLanguageFileWatch::TLanguageFileWatch(const QString &Path, QObject *Parent)
    : QObject(Parent), m_path(QFileInfo(Path).absoluteFilePath()), m_watcher(new QFileSystemWatcher(this)),
      m_quiet(new QTimer(this))
{
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(QuietMs);
    connect(m_quiet, &QTimer::timeout, this, [this] {
        // A rename in progress may leave the name empty for a moment: wait for the file.
        if (QFileInfo(m_path).isFile()) {
            if (!m_watcher->files().contains(m_path))
                m_watcher->addPath(m_path);
            emit Changed();
        }
    });
    m_watcher->addPath(QFileInfo(m_path).absolutePath());
    if (QFileInfo(m_path).isFile())
        m_watcher->addPath(m_path);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &TLanguageFileWatch::seen);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &TLanguageFileWatch::seen);
}

void TLanguageFileWatch::seen()
{
    m_quiet->start();
}

bool TZariRavivivoz::ReloadLanguageFile(const QString &Path)
{
    // The load sets the file's name only when it reaches the end of the file; until then the
    // sections read so far may stand in place of the previous ones.
    const QFileInfo file(Path);
    const QString name = fLanguageFile;
    const QString folder = fLanguageFolder;
    const QList<TResForm> previous = fResForms;
    fLanguageFile.clear();
    fLanguageFolder = file.absolutePath();
    const auto restore = [&](bool Loaded) {
        if (!Loaded) {
            fResForms = previous;
            fLanguageFile = name;
        }
        fLanguageFolder = folder;
    };
    try {
        LoadLanguageFile(file.fileName());
    } catch (...) {
        restore(false); // error mode "raise": the report is the exception
        throw;
    }
    const bool loaded = fLanguageFile == file.fileName();
    restore(loaded);
    return loaded;
}

namespace {

// The file to watch once the application object exists, for a start before it.
QString &WaitingPath()
{
    static QString path;
    return path;
}

void WatchLanguageFile(const QString &Path)
{
    auto *watch = new TLanguageFileWatch(Path, QCoreApplication::instance());
    QObject::connect(watch, &TLanguageFileWatch::Changed, watch,
                     [watch] { ZariRavivivoz->ReloadLanguageFile(watch->Path()); });
}

// Run by Qt as the application object is made.
void WatchAtStart()
{
    if (const QString path = std::exchange(WaitingPath(), QString()); !path.isEmpty())
        WatchLanguageFile(path);
}

} // namespace

void StartZelwinLiveReload(const QString &Path)
{
    if (qEnvironmentVariable(ZelwinLiveReloadVariable) != QLatin1String("1"))
        return;
    if (QCoreApplication::instance()) {
        WatchLanguageFile(Path);
        return;
    }
    // ZelwinStart runs before the application object: the watch, which needs the object's
    // event loop, starts as soon as it is made.
    static const bool atStart = [] {
        qAddPreRoutine(WatchAtStart);
        return true;
    }();
    Q_UNUSED(atStart);
    WaitingPath() = Path;
}
