#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/MyMessage.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/widgets/typedlength.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

QString ServiceFolder;

namespace {

constexpr int CSIDL_APPDATA = 26;

} // namespace

QString LongTimeString(const QTime &time, const QLocale &locale)
{
    // The long format of some locales ends with the time zone; the status line shows only
    // hours, minutes and seconds.
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}

int ClockPanelWidth(const QFontMetrics &metrics, const QLocale &locale)
{
    // Every hour of the day, so that a 12-hour format's two-digit hours and both day-period
    // marks are measured; the margin keeps the text clear of the panel's edges.
    int widest = 0;
    for (int hour = 0; hour < 24; ++hour)
        widest = qMax(widest, metrics.horizontalAdvance(LongTimeString(QTime(hour, 58, 58), locale)));
    return widest + metrics.horizontalAdvance(QStringLiteral("---"));
}

QColor ColorFromInt(int color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TForm1::TForm1(QWidget *parent)
    : TForm1(QString(), parent)
{
}

TForm1::TForm1(const QString &ProjectFile, QWidget *parent)
    : TForm1(ProjectFile, TStartOpening::Made, parent)
{
}

TForm1::TForm1(const QString &ProjectFile, TStartOpening Opening, QWidget *parent)
    : QMainWindow(parent)
    , m_startProject(ProjectFile)
    , m_startOpening(Opening)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { setupUi(this); });
    CurrentTab = sTabSheet1;
    connectHandlers();
    FormCreate();
}

TForm1::~TForm1()
{
    // The undo stack, emptied as the window's children go, would report changes to a window
    // whose widgets are gone.
    UndoStack->disconnect(this);
    FormDestroy();
}

void TForm1::connectHandlers()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    // Menus that show the grid's state close an open cell editor first.
    for (QMenu *menu : {G1, G3, N2})
        connect(menu, &QMenu::aboutToShow, this, &TForm1::G1Click);
    // "Перевод" also answers Ctrl+L, as its menu item did.
    auto *translationMenuKey = new QAction(this);
    translationMenuKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(translationMenuKey, &QAction::triggered, this, &TForm1::G1Click);
    addAction(translationMenuKey);
    connect(N7, &QAction::triggered, this, &TForm1::N7Click);

    // Keyboard commands without menu items live on the window itself.
    addActions({Find, FindRev, FindNewString, Error});

    sPageControl1->tabBar()->installEventFilter(this);
    sPageControl1->installEventFilter(this);
    StringGrid1->installEventFilter(this);
    sPageControl1->tabBar()->setMouseTracking(true);
    sTabSheet2->installEventFilter(this);
    connect(sPageControl1, &QTabWidget::currentChanged, this, &TForm1::sPageControl1Change);
    connectGridHandlers();
    connectFileWatch();
    connectBackgroundWork();
    connectMarkerHandlers();
    connectSearchHandlers();
    connectCheckHandlers();
    connectGlossaryHandlers();
    connectSpellingHandlers();
    connectUndoHandlers();
    connectSuggestHandlers();
    connectWorkflowHandlers();
    connectFilterHandlers();
    connectReplaceHandlers();
    connectHelpHandlers();
    connectErrorHandlers();
    connectProjectHandlers();
    connectScanSettingsHandlers();
    connectScanHandlers();
    connectTargetRunHandlers();
    connectPreviewHandlers();
    connectOptionsHandlers();

    // Paths are typed up to 255 characters; a longer one read from a file stays whole.
    for (QLineEdit *path : std::initializer_list<QLineEdit *>{sEdit5, sFilenameEdit1, sDirectoryEdit1, sDirectoryEdit3,
                                                              sDirectoryEdit2})
        LimitTypedLength(path, 255);
}

QString ServiceFolderPath()
{
    return TForm1::GetSystemFolderPath(CSIDL_APPDATA) + PathDelim + QStringLiteral("ZELWIN");
}

QString TForm1::VersionTitle() const
{
    return ResStr(Unit1::rsProgramTitle) + ResStr(Unit1::rsVersionMark)
        + QStringLiteral("%1.%2.%3.%4").arg(MyMajor).arg(MyMinor).arg(MyRelease).arg(MyBuild);
}

void TForm1::FormCreate()
{
    // Every window of the program, and the desktop's task list, show the program's icon.
    QApplication::setWindowIcon(QIcon(ZelwinResourcePath(QStringLiteral("icons/zelwingui.svg"))));
    m_versionKnown = ZelwinVersion(&MyMajor, &MyMinor, &MyRelease, &MyBuild);
    retitleWindow();

    // Cell rectangles are the grid's view coordinates, so the editor lives in the view.
    sMemo1->setParent(StringGrid1->viewport());
    FCol = -1;
    FRow = -1;

    const int clockWidth = ClockPanelWidth(sStatusBar1->fontMetrics(), QLocale::system());
    sStatusBar1->setPanelWidth(0, clockWidth);
    sStatusBar1->setPanelWidth(1, clockWidth);
    Timer1Timer();

    ServiceFolder = ServiceFolderPath();
    if (DirExistsSens(ServiceFolder).isEmpty())
        ForceDirectories(ServiceFolder);

    AppDir = ::AppDir();
    SkinDirectory = AppDir + QStringLiteral("Styles");
    // The window opens maximized unless the settings place it otherwise; its normal size fits
    // the screen, since restoring gives it.
    if (const QScreen *s = screen())
        resize(FirstNormalSize(size(), minimumSize(), s->availableGeometry().size()));
    setWindowState(Qt::WindowMaximized);
    LoadConfig();
    sEdit5->setText(FileNameProject);
    // The tool folder lies beside the program; the project's folders and program are the user's.
    sDirectoryEdit2->setInitialDir(AppDir);
    for (TPathEdit *picker : std::initializer_list<TPathEdit *>{sDirectoryEdit1, sDirectoryEdit3, sFilenameEdit1})
        picker->setInitialDirSource([this] { return dialogFolder(); });
    drawMarkerSwatches();
    ToolButton1Click();
    ScanSettingsFormCreate();
}

QWidget *TForm1::translationGrid() const
{
    return findChild<QWidget *>(QStringLiteral("StringGrid1"));
}

void TForm1::StatusBar(const QString &Text, TStatusPanel Panel)
{
    if (Panel > sStatusBar1->panelCount() - 1)
        return;
    sStatusBar1->setPanelText(spMessageTime, LongTimeString(QTime::currentTime()));
    sStatusBar1->setPanelText(Panel, Text);
}

// The clock panel of the status bar, each second.
void TForm1::Timer1Timer()
{
    sStatusBar1->setPanelText(spClock, LongTimeString(QTime::currentTime()));
}

// Menu "Проект": the grid keeps the focus while the menu opens over the translation tab.
void TForm1::G1Click()
{
    if (sPageControl1->currentWidget() != sTabSheet2)
        return;
    if (QWidget *grid = translationGrid())
        grid->setFocus();
}

// Menu File > Exit.
void TForm1::N7Click()
{
    close();
}

// Before a tab switch: refused while the cell editor is open; leaving the scanner tab saves its settings.
void TForm1::sPageControl1Changing(int newIndex, bool &AllowChange)
{
    Q_UNUSED(newIndex);
    CurrentTab = sPageControl1->currentWidget();
    if (CurrentTab == sTabSheet2 && sMemo1->isVisible())
        AllowChange = false;
    if (AllowChange && CurrentTab == sTabSheet3 && flagModifyScan)
        SaveScanSettings();
}

// After a tab switch: the disabled translation tab sends back to the tab in use.
void TForm1::sPageControl1Change()
{
    tabChangeDone = true;
    if (sPageControl1->currentWidget() == sTabSheet2 && !sTabSheet2->isEnabled()) {
        sPageControl1->setCurrentWidget(CurrentTab);
        return;
    }
    CurrentTab = sPageControl1->currentWidget();
    if (sPageControl1->currentWidget() == sTabSheet1)
        showTranslationStatistics();
}

// The translation tab was shown: the grid takes the focus.
void TForm1::sTabSheet2Show()
{
    if (!sTabSheet2->isEnabled())
        return;
    if (QWidget *grid = translationGrid())
        grid->setFocus();
}

// The mouse left the tab headers after a switch: the new tab's main control takes the focus.
void TForm1::sPageControl1TabMouseLeave()
{
    if (tabChangeDone) {
        if (sPageControl1->currentWidget() == sTabSheet2) {
            if (QWidget *grid = translationGrid())
                grid->setFocus();
        } else if (sPageControl1->currentWidget() == sTabSheet5) {
            if (QWidget *browser = sTabSheet5->findChild<QWidget *>(QStringLiteral("WebBrowser1")))
                browser->setFocus();
        }
    }
    tabChangeDone = false;
}

namespace {

// The tab a key of the tab bar or of the page control switches to, or -1 for a key that
// switches nothing: Left and Right on the focused tab bar, Ctrl+Tab, Ctrl+Shift+Tab,
// Ctrl+PgUp and Ctrl+PgDn anywhere in the page control. Disabled tabs are passed over.
int TabAfterKey(const QTabWidget *Tabs, bool OnTabBar, const QKeyEvent *Key)
{
    const bool ctrl = Key->modifiers() & Qt::ControlModifier;
    const bool tabKey = Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Backtab;
    const bool pageKey = Key->key() == Qt::Key_PageUp || Key->key() == Qt::Key_PageDown;
    int step = 0;
    if (ctrl && tabKey)
        step = Key->key() == Qt::Key_Backtab || (Key->modifiers() & Qt::ShiftModifier) ? -1 : 1;
    else if (ctrl && pageKey)
        step = Key->key() == Qt::Key_PageUp ? -1 : 1;
    else if (OnTabBar && (Key->key() == Qt::Key_Left || Key->key() == Qt::Key_Right))
        step = Key->key() == Qt::Key_Left ? -1 : 1;
    if (step == 0)
        return -1;
    // The Ctrl keys go round; the arrows stop at the ends.
    const bool round = ctrl;
    const int count = Tabs->count();
    int target = Tabs->currentIndex();
    for (int tried = 1; tried < count; ++tried) {
        target += step;
        if (round)
            target = (target + count) % count;
        if (target < 0 || target >= count)
            return -1;
        if (Tabs->isTabEnabled(target))
            return target;
    }
    return -1;
}

// A key that switches tabs whatever control has the focus; Qt's page control knows only
// Ctrl+Tab and Ctrl+Shift+Tab, and only when the focused control lets them through.
bool SwitchesTabsAnywhere(const QKeyEvent *Key)
{
    return (Key->modifiers() & Qt::ControlModifier)
        && (Key->key() == Qt::Key_PageUp || Key->key() == Qt::Key_PageDown);
}

} // namespace

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    QTabBar *tabBar = sPageControl1->tabBar();
    // Every way of switching tabs by hand asks before it switches, as the page control did:
    // a click on a tab header, a wheel turn over the headers, the keys of the tab bar and of
    // the page control. Events that switch nothing ask nothing.
    int target = -1;
    if (watched == tabBar && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            target = tabBar->tabAt(mouse->position().toPoint());
    } else if (watched == tabBar && event->type() == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
        const int turn = qAbs(delta.y()) >= qAbs(delta.x()) ? delta.y() : delta.x();
        if (turn != 0)
            target = sPageControl1->currentIndex() + (turn > 0 ? -1 : 1);
    } else if ((watched == tabBar || watched == sPageControl1) && event->type() == QEvent::KeyPress) {
        target = TabAfterKey(sPageControl1, watched == tabBar, static_cast<QKeyEvent *>(event));
    }
    // The grid keeps Ctrl+Tab and Ctrl+PgUp/PgDn for its cells; here they switch tabs, which
    // the page control does not do for keys it never sees.
    bool switchHere = false;
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switchHere = (key->modifiers() & Qt::ControlModifier)
            && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || SwitchesTabsAnywhere(key));
        if (switchHere)
            target = TabAfterKey(sPageControl1, false, key);
    } else if (watched == sPageControl1 && event->type() == QEvent::KeyPress) {
        switchHere = SwitchesTabsAnywhere(static_cast<QKeyEvent *>(event));
    }
    if (target >= 0 && target < sPageControl1->count() && target != sPageControl1->currentIndex()) {
        bool allow = true;
        sPageControl1Changing(target, allow);
        if (!allow)
            return true;
        if (switchHere) {
            sPageControl1->setCurrentIndex(target);
            return true;
        }
    }
    if (switchHere)
        return true;

    if (watched == tabBar && event->type() == QEvent::Leave)
        sPageControl1TabMouseLeave();
    else if (watched == sTabSheet2 && event->type() == QEvent::Show)
        sTabSheet2Show();
    return QMainWindow::eventFilter(watched, event);
}

QString TForm1::GetSystemFolderPath(int Folder)
{
    if (Folder == CSIDL_APPDATA)
        return RoamingAppDataFolder();
    return QString();
}

QString TForm1::DirExistsSens(const QString &Path)
{
    const QFileInfo info(ExcludeTrailingPathDelimiter(Path));
    if (!info.exists() || !info.isDir())
        return QString();
    return info.fileName();
}

void TForm1::drawIconInMenu(QMenu *PopupMenu, int Index, int Color)
{
    const QList<QAction *> actions = PopupMenu->actions();
    if (Index < 0 || Index >= actions.size())
        return;
    QImage image(16, 16, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 16, 16), ColorFromInt(Color));
    painter.end();
    actions[Index]->setIcon(QIcon(QPixmap::fromImage(image)));
}
