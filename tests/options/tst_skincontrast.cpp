// Every skin, with interface styles on and off, as the program shows it after a start with
// those settings: the texts of every window (main window with each tab, menus, message
// window, versions window) stand out from their backgrounds by the contrast ratio that text
// needs (4.5), measured on the palette roles each widget is drawn with after the style sheet
// polished it; disabled texts recede below their enabled ones, and in a skin stay readable
// (3); the grid's lines stand out from its cells, the help's page from its text colour, the
// file dialog shows its tool buttons' icons, and the window has the program's icon.

#include "app/MyMessage.h"
#include "windowtest.h"
#include "app/Unit1.h"
#include "app/Unit12.h"
#include "app/Unit2.h"
#include "app/options/Skins.h"
#include "platform/seam.h"
#include "testfiles.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QFileDialog>
#include <QTextFrame>
#include <QToolButton>

namespace {

constexpr double TextRatio = 4.5;
// What a disabled text of a skin, and a line of the grid, keep at least.
constexpr double DisabledRatio = 3.0;
constexpr double LineRatio = 1.5;

struct TPair
{
    QPalette::ColorRole Text;
    QPalette::ColorRole Background;
};

// The palette roles a widget draws its text and background with.
std::optional<TPair> TextRoles(const QWidget *w)
{
    if (qobject_cast<const QPushButton *>(w) || qobject_cast<const QToolButton *>(w))
        return TPair{QPalette::ButtonText, QPalette::Button};
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
        || qobject_cast<const QPlainTextEdit *>(w))
        return TPair{QPalette::Text, QPalette::Base};
    if (qobject_cast<const QLabel *>(w) || qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)
        || qobject_cast<const QGroupBox *>(w) || qobject_cast<const QMenu *>(w))
        return TPair{QPalette::WindowText, QPalette::Window};
    return std::nullopt;
}

QString Describe(const QWidget *w, const char *what, const QColor &fg, const QColor &bg)
{
    return QStringLiteral("%1 (%2) %3: %4 on %5 = %6")
        .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), QString::fromLatin1(what),
             fg.name(), bg.name())
        .arg(ContrastRatio(fg, bg), 0, 'f', 2);
}

// The texts of the visible widgets below Root (Root included) that do not stand out; with
// Skinned, also the disabled texts that cannot be read.
QStringList Problems(QWidget *root, bool skinned)
{
    QStringList problems;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (const QWidget *w : widgets) {
        if (!w->isVisible() && !qobject_cast<const QMenu *>(w))
            continue;
        const std::optional<TPair> roles = TextRoles(w);
        if (!roles)
            continue;
        const QPalette &p = w->palette();
        const QColor fg = p.color(QPalette::Active, roles->Text);
        const QColor bg = p.color(QPalette::Active, roles->Background);
        const double enabled = ContrastRatio(fg, bg);
        if (enabled < TextRatio)
            problems << Describe(w, "text", fg, bg);
        const QColor disabledFg = p.color(QPalette::Disabled, roles->Text);
        const QColor disabledBg = p.color(QPalette::Disabled, roles->Background);
        if (ContrastRatio(disabledFg, disabledBg) > enabled)
            problems << Describe(w, "disabled text above enabled", disabledFg, disabledBg);
        if (skinned && ContrastRatio(disabledFg, disabledBg) < DisabledRatio)
            problems << Describe(w, "disabled text", disabledFg, disabledBg);
        if (roles->Background == QPalette::Base
            && ContrastRatio(p.color(QPalette::Active, QPalette::HighlightedText), p.color(QPalette::Active, QPalette::Highlight)) < TextRatio)
            problems << Describe(w, "selection", p.color(QPalette::Active, QPalette::HighlightedText),
                                 p.color(QPalette::Active, QPalette::Highlight));
        if (const auto *label = qobject_cast<const QLabel *>(w); label && label->text().contains(QLatin1String("<a "))
            && ContrastRatio(p.color(QPalette::Active, QPalette::Link), bg) < TextRatio)
            problems << Describe(w, "link", p.color(QPalette::Active, QPalette::Link), bg);
    }
    return problems;
}

} // namespace

class TestSkinContrast : public QObject
{
    Q_OBJECT

    TWindowTest m_window;

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZELWIN_BIN_DIR")));
        m_window.InitTestCase();
    }

    void ratios()
    {
        QCOMPARE(qRound(ContrastRatio(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(ContrastRatio(QColor("#777777"), QColor("#777777")), 1.0);
        // The grey that just passes on white (4.48 vs 4.54).
        QVERIFY(ContrastRatio(QColor("#777777"), Qt::white) < TextRatio);
        QVERIFY(ContrastRatio(QColor("#767676"), Qt::white) >= TextRatio);
        const QColor link = ReadableOn(QColor("#1f3c88"), QColor("#161b26"), TextRatio);
        QVERIFY(ContrastRatio(link, QColor("#161b26")) >= TextRatio);
        QCOMPARE(ReadableOn(Qt::black, Qt::white, TextRatio), QColor(Qt::black));
    }

    void everyWindowInEverySkin_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("styles");
        const QStringList skins = TSkinManager(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/Styles")).SkinNames();
        QVERIFY(skins.size() >= 5);
        for (const QString &skin : skins) {
            QTest::newRow(qPrintable(skin + QStringLiteral(", styles on"))) << skin << true;
            QTest::newRow(qPrintable(skin + QStringLiteral(", styles off"))) << skin << false;
        }
    }
    void everyWindowInEverySkin()
    {
        QFETCH(QString, skin);
        QFETCH(bool, styles);
        // As the next start after the user chose them.
        WriteFileBytes(m_window.SettingsFile(),
                       "[APP]\nSkinName=" + skin.toUtf8() + "\nStylization=" + (styles ? "1" : "0") + "\n");
        TestSeam::Reset();
        TForm1 form;
        QCOMPARE(form.sSkinSelector1->currentText(), skin);
        QCOMPARE(form.sCheckBox16->isChecked(), styles);
        QCOMPARE(qApp->styleSheet().isEmpty(), !styles);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList problems;
        for (int tab = 0; tab < form.sPageControl1->count(); ++tab) {
            form.sPageControl1->setCurrentIndex(tab);
            for (const QString &problem : Problems(form.sPageControl1->widget(tab), styles))
                problems << form.sPageControl1->tabText(tab) + QStringLiteral(" / ") + problem;
        }
        for (QWidget *part : std::initializer_list<QWidget *>{form.sStatusBar1, form.menuBar()})
            problems << Problems(part, styles);
        for (QMenu *menu : form.findChildren<QMenu *>())
            problems << Problems(menu, styles);

        TForm2 message(&form);
        message.sText = QStringLiteral("Сохранить изменения?");
        message.ButtonsFlag = mbYesNoCancel;
        message.show();
        problems << Problems(&message, styles);
        message.hide();

        TForm12 versions(&form);
        versions.setAttribute(Qt::WA_DeleteOnClose, false);
        versions.show();
        problems << Problems(&versions, styles);
        for (const QString &problem : problems)
            qWarning("%s", qPrintable(problem));
        QVERIFY2(problems.isEmpty(), qPrintable(QString::number(problems.size()) + QStringLiteral(" texts too faint")));
    }

    void skinsShowWhatTheyDraw_data()
    {
        QTest::addColumn<QString>("skin");
        for (const QString &skin : TSkinManager(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/Styles")).SkinNames())
            QTest::newRow(qPrintable(skin)) << skin;
    }
    // In every skin the grid's lines stand out from its cells, the help's list bullets (drawn
    // in the viewer's text colour) from the page, and the file dialog's tool buttons show their
    // icons.
    void skinsShowWhatTheyDraw()
    {
        QFETCH(QString, skin);
        WriteFileBytes(m_window.SettingsFile(), "[APP]\nSkinName=" + skin.toUtf8() + "\nStylization=1\n");
        TForm1 form;
        QCOMPARE(form.sSkinSelector1->currentText(), skin);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const QPalette grid = form.StringGrid1->palette();
        const double dataLine = ContrastRatio(grid.color(QPalette::Mid), grid.color(QPalette::Base));
        const double fixedLine = ContrastRatio(grid.color(QPalette::Mid), grid.color(QPalette::Button));
        QVERIFY2(dataLine >= LineRatio, qPrintable(QString::number(dataLine)));
        QVERIFY2(fixedLine >= LineRatio, qPrintable(QString::number(fixedLine)));

        form.sPageControl1->setCurrentWidget(form.sTabSheet5);
        const QColor page = form.WebBrowser1->document()->rootFrame()->frameFormat().background().color();
        QVERIFY(page.isValid());
        const QColor bullet = form.WebBrowser1->palette().color(QPalette::Text);
        QVERIFY2(ContrastRatio(bullet, page) >= TextRatio, qPrintable(bullet.name() + QStringLiteral(" on ") + page.name()));

        QFileDialog dialog(&form);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        int shown = 0;
        for (QToolButton *button : dialog.findChildren<QToolButton *>()) {
            if (!button->isVisible() || button->icon().isNull())
                continue;
            // The button drawn with and without its icon: the same picture means the icon has no room.
            const QImage withIcon = button->grab().toImage();
            const QIcon icon = button->icon();
            button->setIcon(QIcon());
            const QImage without = button->grab().toImage();
            button->setIcon(icon);
            QVERIFY2(withIcon != without, qPrintable(button->objectName()));
            ++shown;
        }
        QVERIFY(shown >= 4);
    }

    // The windows show the program's own icon, the one its package installs.
    void windowHasTheProgramsIcon()
    {
        TForm1 form;
        const QIcon own(qEnvironmentVariable("ZELWIN_SOURCE_DIR") + QStringLiteral("/packaging/zelwingui.svg"));
        QVERIFY(!own.isNull());
        QVERIFY(!form.windowIcon().isNull());
        QCOMPARE(form.windowIcon().pixmap(64, 64).toImage(), own.pixmap(64, 64).toImage());
        TForm12 versions(&form);
        QCOMPARE(versions.windowIcon().pixmap(32, 32).toImage(), own.pixmap(32, 32).toImage());
    }
};

QTEST_MAIN(TestSkinContrast)
#include "tst_skincontrast.moc"
