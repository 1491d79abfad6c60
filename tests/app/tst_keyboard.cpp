// The main window without a mouse: Tab reaches every control of every tab, the picker buttons
// of the path fields included, and the translation table lets Tab and the tab-switching keys
// through.

#include "app/Unit1.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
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

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

    TWindowTest m_window;

private slots:
    void initTestCase() { m_window.InitTestCase(); }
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
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
