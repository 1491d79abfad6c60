#include "localizer/ZelwinLiveReload.h"

#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZELWIN.Localizer_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <functional>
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

bool TZariRavivivoz::TPrivate::ReloadLanguageFile(const QString &Path)
{
    return LoadInPlace(Path, nullptr);
}

bool TZariRavivivoz::TPrivate::ShowLanguageLines(const QString &Path, const QStringList &Lines)
{
    return LoadInPlace(Path, &Lines);
}

bool TZariRavivivoz::TPrivate::LoadInPlace(const QString &Path, const QStringList *Lines)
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
        LoadLanguage(file.fileName(), Lines);
    } catch (...) {
        restore(false); // error mode "raise": the report is the exception
        throw;
    }
    const bool loaded = fLanguageFile == file.fileName();
    restore(loaded);
    return loaded;
}

namespace {

// What waits for the application object, in the order it was asked for.
QList<std::function<void()>> &Waiting()
{
    static QList<std::function<void()>> waiting;
    return waiting;
}

// Run by Qt as the application object is made.
void RunWaiting()
{
    for (const std::function<void()> &start : std::exchange(Waiting(), {}))
        start();
}

void WatchLanguageFile(const QString &Path)
{
    auto *watch = new TLanguageFileWatch(Path, QCoreApplication::instance());
    QObject::connect(watch, &TLanguageFileWatch::Changed, watch,
                     [watch] { ZariRavivivoz->ReloadLanguageFile(watch->Path()); });
}

} // namespace

void ZelwinWhenApplicationExists(std::function<void()> Start)
{
    if (QCoreApplication::instance()) {
        Start();
        return;
    }
    // ZelwinStart runs before the application object: what needs its event loop starts as soon
    // as it is made.
    static const bool atStart = [] {
        qAddPreRoutine(RunWaiting);
        return true;
    }();
    Q_UNUSED(atStart);
    Waiting().append(std::move(Start));
}

void StartZelwinLiveReload(const QString &Path)
{
    if (qEnvironmentVariable(ZelwinLiveReloadVariable) != QLatin1String("1"))
        return;
    ZelwinWhenApplicationExists([Path] { WatchLanguageFile(Path); });
}
