// The main window without a mouse: Tab reaches every control of every tab, the picker buttons
// of the path fields included, and the translation table lets Tab and the tab-switching keys
// through; in both interface languages the mnemonics of a tab are unique, together with the
// menu bar's and the window's Alt keys, and a label's mnemonic moves to its field; every
// command of the window and of the grid's menus has a key of its own, and the keys of the row
// commands work on the current row; the message window's buttons answer their mnemonics.

#include "app/Unit1.h"
#include "testfiles.h"
#include "windowtest.h"
#include "localizer/ZELWIN.Localizer.h"
#include "editor/gridcolumns.h"
#include "editor/rowmarkers.h"
#include "editor/translationtable.h"
#include "app/Unit2.h"
#include "platform/widgets/mnemonics.h"
#include "platform/seam.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>

namespace {

QString NameOf(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    QString name = widget->objectName();
    for (const QWidget *w = widget; name.isEmpty() && w->parentWidget(); w = w->parentWidget())
        name = w->parentWidget()->objectName() + QLatin1Char('/') + QString::fromLatin1(widget->metaObject()->className());
    return name;
}

// A control a user works with, not a part of another one (a combo box's edit, a scroll bar,
// a table's header).
bool IsControl(const QWidget *widget)
{
    for (const QWidget *p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p))
            return false;
    }
    if (qobject_cast<const QScrollBar *>(widget) || qobject_cast<const QHeaderView *>(widget))
        return false;
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractItemView *>(widget)
        || qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextBrowser *>(widget)
        || widget->inherits("TStringGrid");
}

// Whether Tab reached Widget: itself, or for a radio button the one chosen of its group (the
// arrow keys choose within the group), or for the slider of a track edit its number field.
bool Reached(const QSet<QWidget *> &Reached, QWidget *Widget)
{
    if (Reached.contains(Widget))
        return true;
    QWidget *parent = Widget->parentWidget();
    const bool radio = qobject_cast<QRadioButton *>(Widget) && static_cast<QRadioButton *>(Widget)->autoExclusive();
    const bool slider = qobject_cast<QAbstractSlider *>(Widget) && parent && parent->inherits("TTrackEdit");
    if (!radio && !slider)
        return false;
    for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (Reached.contains(sibling) && (slider || qobject_cast<QRadioButton *>(sibling)))
            return true;
    }
    return false;
}

// The focus, seen from the control that holds it (a combo box for its edit).
QWidget *FocusedControl()
{
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *p = focus ? focus->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
            return p;
    }
    return focus;
}

// The Alt+letter key of a text with a mnemonic; none for a text without one.
QKeyCombination Mnemonic(const QString &Text)
{
    const QKeySequence key = QKeySequence::mnemonic(Text);
    return key.isEmpty() ? QKeyCombination() : key[0];
}

// A widget's text that may carry a mnemonic: a button's, a group box's, a label's that has a
// field to move to.
QString MnemonicText(const QWidget *Widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(Widget))
        return button->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(Widget))
        return group->title();
    if (const auto *label = qobject_cast<const QLabel *>(Widget); label && label->buddy())
        return label->text();
    return QString();
}

// Whether Action's key works, not only shows: it stands on a widget of a window, or in a menu
// that is itself reached from the menu bar, and its context is wider than its one widget.
// The items of popup menus only show the key that the window answers.
bool Live(const QAction *Action)
{
    if (Action->shortcutContext() == Qt::WidgetShortcut)
        return false;
    for (const QObject *object : Action->associatedObjects()) {
        if (const auto *menu = qobject_cast<const QMenu *>(object)) {
            if (Live(menu->menuAction()))
                return true;
        } else if (qobject_cast<const QWidget *>(object)) {
            return true;
        }
    }
    return false;
}

// Whether Action is reached from the menu bar by mnemonics alone: its text has one, and so
// has every menu on the way, up to a title of the menu bar.
bool ReachedByMnemonics(const QAction *Action)
{
    if (Mnemonic(Action->text()) == QKeyCombination())
        return false;
    for (const QObject *object : Action->associatedObjects()) {
        if (qobject_cast<const QMenuBar *>(object))
            return true;
        if (const auto *menu = qobject_cast<const QMenu *>(object); menu && ReachedByMnemonics(menu->menuAction()))
            return true;
    }
    return false;
}

// The commands of Form: the actions in its menus, its popup menus and on its widgets, but for
// the picker buttons inside path fields (reached by Tab), Qt's own buttons and the two lines of the grid's
// numbers menu, which show the row's number and the row count and do nothing when chosen.
QList<QAction *> Commands(const QWidget &Form)
{
    QList<QAction *> commands;
    for (QAction *action : Form.findChildren<QAction *>()) {
        const QString name = action->objectName();
        if (action->isSeparator() || name == QLatin1String("CurrentRowNumber") || name == QLatin1String("TotalRowCount"))
            continue;
        const QList<QObject *> on = action->associatedObjects();
        // Qt's own buttons: a line edit's clear button, the menu bar's button for titles that do
        // not fit.
        const bool inField = std::any_of(on.begin(), on.end(), [](QObject *o) {
            return qobject_cast<QLineEdit *>(o) || qobject_cast<QLineEdit *>(o->parent())
                || o->objectName().startsWith(QLatin1String("qt_"));
        });
        if (!on.isEmpty() && !inField)
            commands << action;
    }
    return commands;
}

QString CommandName(const QAction *Action)
{
    QString name = Action->objectName();
    if (name.isEmpty()) {
        QStringList on;
        for (const QObject *o : Action->associatedObjects())
            on << o->objectName();
        name = QStringLiteral("(on ") + on.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return name + QLatin1Char(' ') + Action->text() + QLatin1Char(' ') + Action->shortcut().toString();
}

// The row of the demo's table of a kind and marker, from the top.
int RowOf(const TForm1 &Form, TRowKind Kind, const QString &Marker)
{
    const TStringGrid *grid = Form.StringGrid1;
    for (int row = 1; row < grid->RowCount(); ++row) {
        if (RowKind(grid->Cells(Form.GridColumns.Comp, row)) == Kind && grid->Cells(TGridColumns::Marker, row) == Marker)
            return row;
    }
    return -1;
}

// Shows the window active on the translation tab with the focus in the grid; false when it
// does not come to be.
bool ShowTableFocused(TForm1 &Form)
{
    Form.show();
    QApplication::setActiveWindow(&Form);
    if (!QTest::qWaitForWindowActive(&Form))
        return false;
    Form.sPageControl1->setCurrentWidget(Form.sTabSheet2);
    Form.StringGrid1->setFocus();
    return QTest::qWaitFor([&] { return Form.StringGrid1->hasFocus(); }, 5000);
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

    TWindowTest m_window;

private slots:
    void initTestCase()
    {
        m_window.InitTestCase();
        // As at program start: windows are translated when a language file is loaded.
        ZariRavivivoz->SetAutoTranslate(true);
    }
    void init() { m_window.Init(); }

    void tabReachesEveryControl_data()
    {
        QTest::addColumn<int>("tab");
        for (int tab = 0; tab < 5; ++tab)
            QTest::addRow("tab %d", tab) << tab;
    }

    // From the tab bar, Tab goes round every enabled control of the tab and back.
    void tabReachesEveryControl()
    {
        QFETCH(int, tab);
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(form.sPageControl1->isTabEnabled(tab));
        form.sPageControl1->setCurrentIndex(tab);
        QCOMPARE(form.sPageControl1->currentIndex(), tab);
        QTabBar *tabBar = form.sPageControl1->tabBar();
        tabBar->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(tabBar), 5000);

        QSet<QWidget *> reached;
        QStringList order;
        for (int press = 0; press < 300; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *control = FocusedControl();
            if (control == tabBar || !control)
                break;
            QVERIFY2(!reached.contains(control) || order.size() < 300, "Tab goes round without the tab bar");
            reached.insert(control);
            order << NameOf(control);
        }
        QVERIFY2(FocusedControl() == tabBar, qPrintable(order.join(QStringLiteral(", ")) + QStringLiteral(" then ") + NameOf(QApplication::focusWidget())));
        // Tab never switched the tab.
        QCOMPARE(form.sPageControl1->currentIndex(), tab);

        QStringList missed;
        for (QWidget *widget : form.sPageControl1->widget(tab)->findChildren<QWidget *>()) {
            // The suggestions are taken into the cell with Ctrl+1…Ctrl+3 from the table; the
            // list never takes the focus from the row being translated.
            if (widget == form.sListBoxSuggest)
                continue;
            if (widget->isVisible() && widget->isEnabled() && IsControl(widget) && !Reached(reached, widget))
                missed << NameOf(widget);
        }
        QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("not reached: ") + missed.join(QStringLiteral(", "))
                                              + QStringLiteral("; reached: ") + order.join(QStringLiteral(", "))));
    }

    void tableLetsTabSwitchingKeysThrough_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("tab");
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier) << 2;
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << (Qt::ControlModifier | Qt::ShiftModifier) << 0;
        QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << Qt::KeyboardModifiers(Qt::ControlModifier) << 2;
        QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    }

    // The keys that switch tabs do so from the translation table too.
    void tableLetsTabSwitchingKeysThrough()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, tab);
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.sPageControl1->setCurrentIndex(1);
        form.StringGrid1->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(form.StringGrid1->hasFocus(), 5000);
        const int row = form.StringGrid1->Row();

        QTest::keyClick(form.StringGrid1, Qt::Key(key), modifiers);

        QCOMPARE(form.sPageControl1->currentIndex(), tab);
        QCOMPARE(form.StringGrid1->Row(), row);
    }

    // Tab and Shift+Tab leave the table for the controls around it.
    void tabLeavesTheTable()
    {
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.sPageControl1->setCurrentIndex(1);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            form.StringGrid1->setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(form.StringGrid1->hasFocus(), 5000);
            const QPoint cell(form.StringGrid1->Col(), form.StringGrid1->Row());
            QTest::keyClick(form.StringGrid1, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY2(!form.StringGrid1->hasFocus(), qPrintable(NameOf(QApplication::focusWidget())));
            QCOMPARE(QPoint(form.StringGrid1->Col(), form.StringGrid1->Row()), cell);
            QCOMPARE(form.sPageControl1->currentIndex(), 1);
        }
    }

    void mnemonicsAreUniquePerTab_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("tab");
        for (const bool english : {false, true}) {
            for (int tab = 0; tab < 4; ++tab)
                QTest::addRow("%s, tab %d", english ? "English" : "Russian", tab) << english << tab;
        }
    }

    // The keys Alt+letter of a tab's controls, the menu bar's and the window's own Alt keys
    // (Alt+A, Alt+Q, Alt+S) are each one thing; a label that shows a mnemonic has its field.
    void mnemonicsAreUniquePerTab()
    {
        QFETCH(bool, english);
        QFETCH(int, tab);
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZELWIN_BIN_DIR")));
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        (english ? form.sRadioButton3 : form.sRadioButton2)->setChecked(true);
        QCOMPARE(form.sRadioButton3->text().contains(QStringLiteral("English")), english);
        form.show();
        form.sPageControl1->setCurrentIndex(tab);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The translation tab with its row filter shown.
        if (tab == 1) {
            form.StringGrid1->setFocus();
            form.FilterRows->trigger();
            QVERIFY(form.findChild<QWidget *>(QStringLiteral("filterClear"))->isVisible());
        }

        QMultiHash<QKeyCombination, QString> owners;
        for (QAction *menu : form.menuBar()->actions())
            owners.insert(Mnemonic(menu->text()), QStringLiteral("menu ") + menu->text());
        // A command may stand in several menus under its one key.
        for (QAction *action : form.findChildren<QAction *>()) {
            for (const QKeySequence &key : action->shortcuts()) {
                if (key.count() == 1 && key[0].keyboardModifiers() == Qt::AltModifier && !owners.contains(key[0]))
                    owners.insert(key[0], QStringLiteral("the command ") + key.toString());
            }
        }
        int controls = 0;
        for (QWidget *widget : form.sPageControl1->widget(tab)->findChildren<QWidget *>()) {
            if (!widget->isVisible())
                continue;
            const QString text = MnemonicText(widget);
            const QKeyCombination key = Mnemonic(text);
            if (key == QKeyCombination())
                continue;
            owners.insert(key, widget->objectName() + QLatin1Char(' ') + text);
            ++controls;
        }
        QVERIFY2(controls >= 6, qPrintable(QString::number(controls)));
        QStringList clashes;
        for (const QKeyCombination &key : owners.uniqueKeys()) {
            if (key != QKeyCombination() && owners.count(key) > 1)
                clashes << QStringList(owners.values(key)).join(QStringLiteral(" / "));
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));

        QStringList withoutField;
        for (QLabel *label : form.sPageControl1->widget(tab)->findChildren<QLabel *>()) {
            if (!label->buddy() && label->textFormat() != Qt::RichText && Mnemonic(label->text()) != QKeyCombination())
                withoutField << label->objectName();
        }
        QVERIFY2(withoutField.isEmpty(), qPrintable(withoutField.join(QStringLiteral(", "))));
    }

    void mnemonicMovesToTheField_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Russian") << false;
        QTest::newRow("English") << true;
    }

    // From a path field, the mnemonic of every field's label on every tab moves to that field
    // and types nothing anywhere.
    void mnemonicMovesToTheField()
    {
        QFETCH(bool, english);
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZELWIN_BIN_DIR")));
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        (english ? form.sRadioButton3 : form.sRadioButton2)->setChecked(true);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        int moves = 0;
        for (int tab = 0; tab < 4; ++tab) {
            form.sPageControl1->setCurrentIndex(tab);
            for (QLabel *label : form.sPageControl1->widget(tab)->findChildren<QLabel *>()) {
                const QKeyCombination key = Mnemonic(label->text());
                if (!label->isVisible() || !label->buddy() || key == QKeyCombination() || !label->buddy()->isEnabled())
                    continue;
                // A field the letter would be typed into: a path field where the tab has one.
                const std::array<QLineEdit *, 4> starts{form.sFilenameEdit1, form.sEdit4, form.sDirectoryEdit2,
                                                        form.sComboBox4->lineEdit()};
                QLineEdit *start = starts[size_t(tab)];
                start->setFocus();
                QTRY_VERIFY_WITH_TIMEOUT(start->hasFocus(), 5000);
                const QString before = start->text();
                // As the keyboard sends it: the letter is the event's text.
                const QString letter = QKeySequence(key.key()).toString().toLower();
                QTest::sendKeyEvent(QTest::Press, start, key.key(), letter, key.keyboardModifiers());
                QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), key.key(), letter, key.keyboardModifiers());
                QWidget *field = label->buddy()->focusProxy() ? label->buddy()->focusProxy() : label->buddy();
                QVERIFY2(field->hasFocus(), qPrintable(label->objectName() + QStringLiteral(" ") + label->text() + QStringLiteral(" -> ")
                                                       + NameOf(QApplication::focusWidget())));
                QCOMPARE(start->text(), before);
                ++moves;
            }
        }
        QVERIFY2(moves >= 15, qPrintable(QString::number(moves)));
    }

    void everyCommandHasAKey_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Russian") << false;
        QTest::newRow("English") << true;
    }

    // Every command of the window, of its menus and of the grid's menus has a key or is reached
    // from the menu bar by mnemonics; a key shown in a menu is answered by the window.
    void everyCommandHasAKey()
    {
        QFETCH(bool, english);
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZELWIN_BIN_DIR")));
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        (english ? form.sRadioButton3 : form.sRadioButton2)->setChecked(true);
        // The open project stands in the recent-projects menus.
        QVERIFY(!form.G5->actions().isEmpty());
        const QList<QAction *> commands = Commands(form);
        QVERIFY2(commands.size() > 40, qPrintable(QString::number(commands.size())));
        for (QMenu *menu : {form.PopupMenu1, form.PopupMenu2, form.PopupMenu3, form.PopupMenu4, form.PopupMenu5,
                            form.PopupMenu7}) {
            for (QAction *item : menu->actions()) {
                QVERIFY2(item->isSeparator() || commands.contains(item), qPrintable(CommandName(item)));
                // Shown in the menu, which is a context menu.
                QVERIFY2(item->isSeparator() || item->isShortcutVisibleInContextMenu(), qPrintable(CommandName(item)));
            }
        }
        // The buttons of the translation tab: a mnemonic each, or the key of the command they run.
        const QHash<QString, const QAction *> buttonCommands{{QStringLiteral("sButton4"), form.Find}};
        int buttons = 0;
        for (const QPushButton *button : form.sTabSheet2->findChildren<QPushButton *>()) {
            const QAction *command = buttonCommands.value(button->objectName());
            QVERIFY2(Mnemonic(button->text()) != QKeyCombination() || (command && Live(command) && !command->shortcut().isEmpty()
                                                                       && button->toolTip().contains(command->shortcut().toString())),
                     qPrintable(button->objectName()));
            ++buttons;
        }
        QCOMPARE(buttons, 5);
        QStringList without;
        QList<QKeySequence> live;
        for (const QAction *command : commands) {
            if (command->shortcut().isEmpty() && !ReachedByMnemonics(command))
                without << CommandName(command);
            if (Live(command))
                live << command->shortcuts();
        }
        QVERIFY2(without.isEmpty(), qPrintable(without.join(QLatin1Char('\n'))));
        QStringList unanswered;
        for (const QAction *command : commands) {
            if (!command->shortcut().isEmpty() && !live.contains(command->shortcut()))
                unanswered << CommandName(command);
        }
        QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(QLatin1Char('\n'))));
    }

    // No key is answered by two commands, none is a key the table or its cell editor keeps for
    // itself, and a standard key of the platform is taken only by the command it stands for.
    void keysDoNotClash()
    {
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        QMultiHash<QKeySequence, QString> owners;
        for (const QAction *command : Commands(form)) {
            if (!Live(command))
                continue;
            for (const QKeySequence &key : command->shortcuts())
                owners.insert(key, CommandName(command));
        }
        QVERIFY2(owners.size() > 20, qPrintable(QString::number(owners.size())));
        QStringList clashes;
        for (const QKeySequence &key : owners.uniqueKeys()) {
            if (owners.count(key) > 1)
                clashes << key.toString() + QStringLiteral(": ") + QStringList(owners.values(key)).join(QStringLiteral(" / "));
        }
        // The keys of the table and of its open cell editor; the editor's Ctrl+S saves the
        // cell, not the project, while a cell is open.
        const QStringList tableKeys{"Return", "Enter", "F2", "Esc", "Tab", "Shift+Tab", "Ctrl+Tab", "Ctrl+Shift+Tab",
                                    "Ctrl+PgUp", "Ctrl+PgDown", "Ctrl+Return", "Ctrl+Enter", "Alt+R", "Up", "Down",
                                    "Left", "Right", "PgUp", "PgDown", "Home", "End", "Ctrl+Home", "Ctrl+End"};
        for (const QString &key : tableKeys) {
            if (owners.contains(QKeySequence(key)))
                clashes << key + QStringLiteral(" is the table's: ") + QStringList(owners.values(QKeySequence(key))).join(QStringLiteral(" / "));
        }
        QCOMPARE(owners.values(QKeySequence(QStringLiteral("Ctrl+S"))), QStringList{CommandName(form.N11)});
        const QList<std::pair<QKeySequence::StandardKey, QAction *>> standard{
            {QKeySequence::Undo, form.UndoEdit}, {QKeySequence::Redo, form.RedoEdit}, {QKeySequence::Save, form.N11},
            {QKeySequence::New, form.N3}, {QKeySequence::Close, form.P1}, {QKeySequence::HelpContents, form.C4},
            {QKeySequence::FindNext, form.Find}, {QKeySequence::FindPrevious, form.FindRev},
            {QKeySequence::Replace, form.FindReplace}, {QKeySequence::Open, nullptr}, {QKeySequence::SaveAs, nullptr},
            {QKeySequence::Quit, nullptr}, {QKeySequence::Find, nullptr}, {QKeySequence::Copy, nullptr},
            {QKeySequence::Cut, nullptr}, {QKeySequence::Paste, nullptr}, {QKeySequence::SelectAll, nullptr},
            {QKeySequence::Delete, nullptr}, {QKeySequence::Print, nullptr}, {QKeySequence::Preferences, nullptr}};
        for (const auto &[standardKey, meant] : standard) {
            for (const QKeySequence &key : QKeySequence::keyBindings(standardKey)) {
                for (const QString &owner : owners.values(key)) {
                    if (!meant || owner != CommandName(meant))
                        clashes << key.toString() + QStringLiteral(" is a standard key of another meaning: ") + owner;
                }
            }
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    }

    // The keys of the row commands act on the current row where its menu offers the command,
    // keep the cursor in its cell, and do nothing on rows whose menu lacks it or on another tab.
    void rowKeysWorkOnTheCurrentRow()
    {
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        QVERIFY(ShowTableFocused(form));
        TStringGrid *grid = form.StringGrid1;
        const int entry = RowOf(form, TRowKind::Entry, MarkerTranslated) > 0 ? RowOf(form, TRowKind::Entry, MarkerTranslated)
                                                                             : RowOf(form, TRowKind::Entry, MarkerNone);
        const int section = RowOf(form, TRowKind::Section, QString());
        QVERIFY(entry > 0 && section > 0);
        const auto press = [&](int row, const char *key) {
            grid->SetCol(form.GridColumns.Dest);
            grid->SetRow(row);
            const QKeySequence sequence(QString::fromLatin1(key));
            QTest::keySequence(grid, sequence);
            QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(form.GridColumns.Dest, row));
        };
        const auto marker = [&](int row) { return grid->Cells(TGridColumns::Marker, row); };
        struct Step { const char *key; QString marker; };
        // An entry row, then deleted: the marker commands of both menus under the same keys.
        const QList<Step> steps{{"Ctrl+Shift+U", MarkerUntranslated}, {"Ctrl+U", MarkerTranslated}, {"Ctrl+Shift+U", MarkerUntranslated},
                                {"Ctrl+Shift+X", MarkerDeleted}, {"Ctrl+U", MarkerTranslated},
                                {"Ctrl+Shift+X", MarkerDeleted}, {"Ctrl+Shift+U", MarkerUntranslated},
                                {"Ctrl+Shift+N", MarkerNone}, {"Ctrl+Shift+X", MarkerDeleted},
                                {"Ctrl+Shift+N", MarkerNone}};
        for (const Step &step : steps) {
            press(entry, step.key);
            QCOMPARE(marker(entry), step.marker);
        }
        // A section row has no marker commands; an entry row that is not deleted cannot be
        // deleted from the table.
        const QString sectionMarker = marker(section);
        press(section, "Ctrl+U");
        QCOMPARE(marker(section), sectionMarker);
        const int rows = grid->RowCount();
        press(entry, "Ctrl+Del");
        QCOMPARE(grid->RowCount(), rows);
        // A deleted row is found by its key and deleted by its key.
        press(entry, "Ctrl+Shift+X");
        grid->SetRow(1);
        QTest::keySequence(grid, QKeySequence(QStringLiteral("Ctrl+Shift+D")));
        QCOMPARE(grid->Row(), entry);
        const QString next = grid->Cells(form.GridColumns.Comp, entry + 1);
        press(entry, "Ctrl+Del");
        QCOMPARE(grid->RowCount(), rows - 1);
        QCOMPARE(grid->Cells(form.GridColumns.Comp, entry), next);
        // The program's text and the previous translation restored into the translation.
        const int restored = RowOf(form, TRowKind::Entry, MarkerNone);
        QVERIFY(restored > 0);
        press(restored, "Ctrl+Shift+B");
        QCOMPARE(grid->Cells(form.GridColumns.Dest, restored), grid->Cells(form.GridColumns.Sour, restored));
        press(restored, "Ctrl+Shift+R");
        QCOMPARE(grid->Cells(form.GridColumns.Dest, restored),
                 RestoredPreviousTranslation(grid->Cells(form.GridColumns.Old, restored)));
        QVERIFY(grid->Cells(form.GridColumns.Dest, restored) != grid->Cells(form.GridColumns.Sour, restored));
        // The default column widths come back by their key.
        grid->SetColWidth(form.GridColumns.Comp, grid->ColWidths(form.GridColumns.Comp) + 150);
        const int dragged = grid->ColWidths(form.GridColumns.Comp);
        QTest::keySequence(grid, QKeySequence(QStringLiteral("Ctrl+0")));
        QVERIFY(grid->ColWidths(form.GridColumns.Comp) < dragged);
        // On another tab the table's keys do nothing.
        form.sPageControl1->setCurrentIndex(0);
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isVisible(), 5000);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && form.sTabSheet1->isAncestorOf(focus));
        const QString before = marker(entry);
        QTest::keySequence(focus, QKeySequence(QStringLiteral("Ctrl+U")));
        QCOMPARE(marker(entry), before);
    }

    // The menu key and Shift+F10 open on the current cell the menu a click opens: the cell's
    // menu on a translation, the row's marker menu elsewhere, whose chosen command works on the
    // current row.
    void menuKeyOpensTheMenuOfTheCurrentCell_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("menu key") << QStringLiteral("Menu");
        QTest::newRow("Shift+F10") << QStringLiteral("Shift+F10");
    }
    void menuKeyOpensTheMenuOfTheCurrentCell()
    {
        QFETCH(QString, key);
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        QVERIFY(ShowTableFocused(form));
        TStringGrid *grid = form.StringGrid1;
        const int entry = RowOf(form, TRowKind::Entry, MarkerNone);
        const int section = RowOf(form, TRowKind::Section, QString());
        QVERIFY(entry > 0 && section > 0);
        struct Case { int col; int row; QString menu; };
        const QList<Case> cases{{form.GridColumns.Dest, entry, QStringLiteral("PopupMenu5")},
                                {form.GridColumns.Comp, entry, QStringLiteral("PopupMenu2")},
                                {form.GridColumns.Sour, section, QStringLiteral("PopupMenu3")}};
        for (const Case &c : cases) {
            TestSeam::Reset();
            grid->SetCol(c.col);
            grid->SetRow(c.row);
            QTest::keySequence(grid, QKeySequence(key));
            QCOMPARE(TestSeam::MenuPopups().size(), 1);
            QCOMPARE(TestSeam::MenuPopups().first().Menu, c.menu);
            QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(c.col, c.row));
        }
        // A command chosen from the marker menu marks the current row.
        TestSeam::Reset();
        grid->SetCol(form.GridColumns.Sour);
        grid->SetRow(entry);
        TestSeam::QueueMenuChoice(form.N8->objectName());
        QTest::keySequence(grid, QKeySequence(key));
        QCOMPARE(TestSeam::MenuPopups().last().Chosen, form.N8->objectName());
        QCOMPARE(grid->Cells(TGridColumns::Marker, entry), MarkerDeleted);
        QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(form.GridColumns.Sour, entry));
    }

    void messageButtonsAnswerTheirMnemonics_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("set");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("results");
        for (const bool english : {false, true}) {
            const char *language = english ? "English" : "Russian";
            QTest::addRow("%s OK", language) << english << int(mbOk) << QStringList{english ? "OK" : "ОК"} << QList<int>{mrOk};
            QTest::addRow("%s OK/Cancel", language)
                << english << int(mbOkCancel) << (english ? QStringList{"OK", "Cancel"} : QStringList{"ОК", "Отмена"})
                << QList<int>{mrOk, mrCancel};
            QTest::addRow("%s Yes/No/Cancel", language)
                << english << int(mbYesNoCancel)
                << (english ? QStringList{"Yes", "No", "Cancel"} : QStringList{"Да", "Нет", "Отмена"})
                << QList<int>{mrYes, mrNo, mrCancel};
            QTest::addRow("%s Yes/No", language) << english << int(mbYesNo)
                                                << (english ? QStringList{"Yes", "No"} : QStringList{"Да", "Нет"})
                                                << QList<int>{mrYes, mrNo};
        }
    }

    // Each button of the message window has a mnemonic of its own and answers Alt with it,
    // as the keyboard sends the letter, whichever button has the focus.
    void messageButtonsAnswerTheirMnemonics()
    {
        QFETCH(bool, english);
        QFETCH(int, set);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, results);
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZELWIN_BIN_DIR")));
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        (english ? form.sRadioButton3 : form.sRadioButton2)->setChecked(true);
        for (int pressed = 0; pressed < captions.size(); ++pressed) {
            TForm2 message(&form);
            message.sText = QStringLiteral("Text");
            message.sCaption = MessageCaption;
            message.ButtonsFlag = MessButtons(set);
            message.show();
            QApplication::setActiveWindow(&message);
            QVERIFY(QTest::qWaitForWindowActive(&message));
            QCoreApplication::processEvents();
            QCOMPARE(message.VisibleButtonCaptions(), captions);
            QList<QPushButton *> shown;
            QSet<QKeyCombination> keys;
            for (QPushButton *b : {message.sButton3, message.sButton2, message.sButton1}) {
                if (b->isHidden())
                    continue;
                shown << b;
                const QKeyCombination key = Mnemonic(b->text());
                QVERIFY2(key != QKeyCombination() && !keys.contains(key), qPrintable(b->text()));
                keys.insert(key);
            }
            const QKeyCombination key = Mnemonic(shown[pressed]->text());
            const QString letter = QKeySequence(key.key()).toString().toLower();
            QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), key.key(), letter, Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), key.key(), letter, Qt::AltModifier);
            QTRY_VERIFY_WITH_TIMEOUT(!message.isVisible(), 5000);
            QCOMPARE(message.result(), results[pressed]);
        }
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
