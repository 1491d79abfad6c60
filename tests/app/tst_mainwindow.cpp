/*
 * Tests the main window TForm1 with Qt Test; each test builds its own TForm1, and each data-driven
 * test pairs a _data slot with the slot of the same name. TWindowTest prepares the environment
 * once in initTestCase, and init calls TestSeam::Reset before every test, so the answers and paths
 * tests queue and the questions and file choices they read back start from the same state each
 * time. clickTab sends a real mouse click to the tab bar, so tab changes pass through the window's
 * own handling of user input rather than setCurrentIndex.
 */
#include "app/MyMessage.h"
#include "app/Unit1.h"
#include "windowtest.h"
#include "platform/seam.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QTabBar>
#include <QTest>

#include <functional>

// What a command did to a window that was opened without a project.
using TCommandDone = std::function<void(TForm1 &)>;
// Registers the callback type with the meta-type system; without it QTest::addColumn<TCommandDone>
// and QFETCH of that column do not compile.
Q_DECLARE_METATYPE(TCommandDone)

class TestMainWindow : public QObject
{
    Q_OBJECT

    TWindowTest m_window;

    // Clicks the middle of tab Index's rectangle, so the tab bar and page control see the same
    // events as a user's click, including when that tab is disabled.
    void clickTab(TForm1 &form, int index)
    {
        QTabBar *bar = form.sPageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

private slots:
    // The clock panels hold every time of day in the locale's format, day period included.
    void clockPanelsFitTheLocalesTimeFormat_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::newRow("24-hour") << "ru_RU";
        QTest::newRow("12-hour") << "en_US";
        QTest::newRow("12-hour, period first") << "ko_KR";
    }
    // The panel width comes from ClockPanelWidth and must be strictly wider than each hour shown
    // at 59 minutes 59 seconds. Trying all 24 hours covers both day periods for the 12-hour
    // locales.
    void clockPanelsFitTheLocalesTimeFormat()
    {
        QFETCH(QString, localeName);
        const QLocale locale(localeName);
        const QFontMetrics metrics(QApplication::font());
        const int width = ClockPanelWidth(metrics, locale);
        for (int hour = 0; hour < 24; ++hour) {
            const QString shown = LongTimeString(QTime(hour, 59, 59), locale);
            QVERIFY2(metrics.horizontalAdvance(shown) < width, qPrintable(shown));
        }
        // Pins the en_US form: 13:15:07 is shown as 1:15:07, a 12-hour clock with no leading zero
        // and with seconds kept.
        if (localeName == "en_US")
            QVERIFY(LongTimeString(QTime(13, 15, 7), locale).startsWith(QStringLiteral("1:15:07")));
    }

    void initTestCase()
    {
        m_window.InitTestCase();
    }
    void init() { TestSeam::Reset(); }

    void creationState()
    {
        TForm1 form;
        // Without a language file the title stays Russian, with the four version parts joined by
        // dots after "в.".
        QVERIFY(form.windowTitle().startsWith(QStringLiteral("Zelwin в.")));
        QCOMPARE(form.windowTitle(), QStringLiteral("Zelwin в.%1.%2.%3.%4").arg(form.MyMajor).arg(form.MyMinor)
                                         .arg(form.MyRelease).arg(form.MyBuild));
        // Before any project or language is chosen, the grid position and the language item index
        // start at -1.
        QCOMPARE(form.FCol, -1);
        QCOMPARE(form.FRow, -1);
        QCOMPARE(form.MyLngItemIndex, -1);
        QVERIFY(form.FileNameProject.isEmpty());
        QVERIFY(!form.flagModifyGrid && !form.flagModifyProj && !form.flagModifyScan);
        QCOMPARE(ServiceFolder, m_window.ConfigFolder() + QStringLiteral("/ZELWIN"));
        QVERIFY(QDir(ServiceFolder).exists());
        QVERIFY(form.AppDir.endsWith(QLatin1Char('/')));
        QCOMPARE(form.SkinDirectory, form.AppDir + QStringLiteral("Styles"));
        QCOMPARE(form.minimumSize(), QSize(920, 630));
        QCOMPARE(form.sStatusBar1->panelCount(), 3);
        // The clock panel is already filled when the constructor returns, before the window is
        // shown.
        QVERIFY(!form.sStatusBar1->panelText(TForm1::spClock).isEmpty());
    }

    void tabs()
    {
        TForm1 form;
        const QStringList captions{"Управление проектом", "Перевод", "Настройки сканирования", "Настройки GUI", "Справка"};
        QCOMPARE(form.sPageControl1->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(form.sPageControl1->tabText(i), captions[i]);
        // Without a project the translation tab starts disabled, which the next test relies on.
        QVERIFY(!form.sTabSheet2->isEnabled());
    }

    // Starting from tab 3, a click on the disabled tab 1 leaves the current index at 3, keeps
    // CurrentTab on sTabSheet4 and still sets tabChangeDone.
    void disabledTranslationTabReturnsToThePreviousTab()
    {
        TForm1 form;
        form.show();
        clickTab(form, 3);
        QCOMPARE(form.sPageControl1->currentIndex(), 3);
        clickTab(form, 1);
        QCOMPARE(form.sPageControl1->currentIndex(), 3);
        QCOMPARE(form.CurrentTab, form.sTabSheet4);
        QVERIFY(form.tabChangeDone);
    }

    // Every way of switching tabs by hand is refused while the cell editor is open.
    void switchRefusedWhileTheCellEditorIsOpen_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("click on a tab") << "click";
        QTest::newRow("Ctrl+Tab") << "ctrl+tab";
        QTest::newRow("Ctrl+Shift+Tab") << "ctrl+shift+tab";
        QTest::newRow("Left on the tab bar") << "left";
        QTest::newRow("wheel over the tab bar") << "wheel";
    }
    // A visible sMemo1 stands for the open cell editor. With it shown, each way of switching must
    // leave tab 1 current and the editor visible; after it is hidden, the same action must leave
    // tab 1.
    void switchRefusedWhileTheCellEditorIsOpen()
    {
        QFETCH(QString, way);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Enabled by hand because no project is loaded, otherwise the click on tab 1 would be
        // refused.
        form.sTabSheet2->setEnabled(true);
        QTabBar *bar = form.sPageControl1->tabBar();
        const auto switchByHand = [&] {
            if (way == QLatin1String("click")) {
                clickTab(form, 0);
            } else if (way.startsWith(QLatin1String("ctrl+"))) {
                const Qt::KeyboardModifiers mods = way.contains(QLatin1String("shift"))
                                                       ? Qt::ControlModifier | Qt::ShiftModifier
                                                       : Qt::ControlModifier;
                // The key as it reaches the page control when the focused control leaves it.
                QTest::keyClick(form.sPageControl1, Qt::Key_Tab, mods);
            } else if (way == QLatin1String("left")) {
                // Left from tab 1 would move the bar to tab 0.
                QTest::keyClick(bar, Qt::Key_Left);
            } else {
                // One wheel notch upward (angle delta 120) over tab 1, with no scroll phase and no
                // inverted direction.
                const QPoint at = bar->tabRect(1).center();
                QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(bar, &wheel);
            }
        };
        clickTab(form, 1);
        QCOMPARE(form.sPageControl1->currentIndex(), 1);
        form.sMemo1->show();
        switchByHand();
        QCOMPARE(form.sPageControl1->currentIndex(), 1);
        QVERIFY(form.sMemo1->isVisible());
        form.sMemo1->hide();
        switchByHand();
        QVERIFY(form.sPageControl1->currentIndex() != 1);
    }

    void mainMenu_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("N11") << "N11" << "Сохранить" << "Ctrl+S";
        QTest::newRow("C1") << "C1" << "Сохранить как..." << "F12";
        QTest::newRow("P1") << "P1" << "Закрыть" << "Ctrl+W";
        // The trailing space is part of the expected caption and is compared exactly.
        QTest::newRow("N19") << "N19" << "Создать или обновить перевод " << "F5";
        QTest::newRow("C2") << "C2" << "Сохранить текущий перевод" << "Alt+S";
        QTest::newRow("N20") << "N20" << "Запустить на выполнение" << "F9";
        QTest::newRow("N18") << "N18" << "Версии компонентов" << "Ctrl+F1";
        // These actions carry no text and are checked only for their shortcuts.
        QTest::newRow("Find") << "Find" << "" << "F3";
        QTest::newRow("FindRev") << "FindRev" << "" << "Shift+F3";
        QTest::newRow("FindNewString") << "FindNewString" << "" << "Alt+A";
        QTest::newRow("Error") << "Error" << "" << "Ctrl+Alt+Shift+E";
    }

    void mainMenu()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        TForm1 form;
        auto *action = form.findChild<QAction *>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    }

    void shortcutsRunTheirCommands_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<TCommandDone>("done");
        QTest::newRow("F1: the help") << "F1" << TCommandDone([](TForm1 &form) {
            QCOMPARE(form.sPageControl1->currentWidget(), form.sTabSheet5);
        });
        QTest::newRow("Ctrl+F11: open a project") << "Ctrl+F11" << TCommandDone([](TForm1 &) {
            QCOMPARE(TestSeam::FileChoices().size(), 1);
        });
        QTest::newRow("Ctrl+N: a new project") << "Ctrl+N" << TCommandDone([](TForm1 &form) {
            QCOMPARE(form.FileNameProject, NewProjectName);
            QVERIFY(form.sTabSheet2->isEnabled());
        });
        QTest::newRow("Alt+F4: exit") << "Alt+F4" << TCommandDone([](TForm1 &form) { QVERIFY(!form.isVisible()); });
    }

    // A shortcut of the menu runs the command of its menu item.
    void shortcutsRunTheirCommands()
    {
        QFETCH(QString, keys);
        QFETCH(TCommandDone, done);
        TForm1 form;
        // Points sDirectoryEdit2 at a folder named "no tools", so commands that look there find
        // nothing to run.
        form.sDirectoryEdit2->setText(m_window.Folder(QStringLiteral("no tools")));
        form.show();
        // Waits until the window is active, because keys for window shortcuts only trigger them in
        // the active window.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Queued before the keys so that a dialog a command opens is answered at once: Ctrl+F11
        // takes the empty path as its one file choice, and Alt+F4 or Ctrl+N get mrOk if they ask.
        TestSeam::QueuePath(QString());
        TestSeam::QueueAnswer(mrOk);
        QTest::keySequence(&form, QKeySequence(keys));
        done(form);
    }

    // Without recent projects the recent-project menus offer nothing.
    void emptyRecentMenusAreDisabled()
    {
        TForm1 form;
        QVERIFY(!form.N12->menuAction()->isEnabled());
        QVERIFY(!form.G5->menuAction()->isEnabled());
    }

    void statusBar()
    {
        TForm1 form;
        form.sStatusBar1->setPanelText(TForm1::spMessageTime, QStringLiteral("old"));
        // Panel index 3 is past the three panels, so the call changes nothing: the time panel
        // keeps "old" and the message panel stays empty.
        form.StatusBar(QStringLiteral("beyond"), TForm1::TStatusPanel(3));
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessageTime), QStringLiteral("old"));
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QString());
        // Writing a message also stamps the time panel, checked here only by its ':'.
        form.StatusBar(QStringLiteral("Сохранено"), TForm1::spMessage);
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Сохранено"));
        QVERIFY(form.sStatusBar1->panelText(TForm1::spMessageTime).contains(QLatin1Char(':')));
        // The clock panel is exactly as wide as the advance of "-88:88:88--" in the status bar's
        // font.
        QCOMPARE(form.sStatusBar1->panelWidth(TForm1::spClock),
                 form.sStatusBar1->fontMetrics().horizontalAdvance(QStringLiteral("-88:88:88--")));
    }

    void colourSwatch()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("a"));
        menu.addAction(QStringLiteral("b"));
        // Only item 1 gets a swatch. Its 16x16 pixmap is filled edge to edge, so both opposite
        // corners are red.
        TForm1::drawIconInMenu(&menu, 1, 0x0000FF); // red in the lowest byte
        const QImage image = menu.actions()[1]->icon().pixmap(16, 16).toImage();
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(255, 0, 0));
        QCOMPARE(QColor(image.pixel(15, 15)), QColor(255, 0, 0));
        QVERIFY(menu.actions()[0]->icon().isNull());
        TForm1::drawIconInMenu(&menu, 5, 0); // no such item: nothing happens
    }

    void folderHelpers()
    {
        // Of the two ids, 26 gives the config folder set up by TWindowTest, and 5 gives an empty
        // string.
        QCOMPARE(TForm1::GetSystemFolderPath(26), m_window.ConfigFolder());
        QCOMPARE(TForm1::GetSystemFolderPath(5), QString());
        // DirExistsSens returns the last path component of an existing folder and an empty string
        // for one that does not exist.
        QCOMPARE(TForm1::DirExistsSens(m_window.ConfigFolder()), QDir(m_window.ConfigFolder()).dirName());
        QCOMPARE(TForm1::DirExistsSens(m_window.ConfigFolder() + QStringLiteral("/none")), QString());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
