// The main window at its smallest size, in Russian and in English: it fits a screen of 1280x720
// logical pixels with its title bar and a panel, every label, button and slider of every tab
// gets at least the room its size hint asks for, and no button lies over another control; the
// names of the translation table fit their column.

#include "app/MyMessage.h"
#include "app/Unit1.h"
#include "editor/gridlook.h"
#include "editor/translationtable.h"
#include "testfiles.h"
#include "windowtest.h"
#include "localizer/ZELWIN.Localizer.h"
#include "platform/seam.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QRegularExpression>
#include <QTest>

namespace {

// What of Widget its geometry cuts off, or "" when it has the room it asks for.
QString Clipping(const QWidget *widget)
{
    const QSize hint = widget->sizeHint();
    const QSize size = widget->size();
    if (const auto *label = qobject_cast<const QLabel *>(widget); label && label->wordWrap()) {
        if (label->heightForWidth(size.width()) > size.height())
            return QStringLiteral("needs height %1 for width %2, has %3")
                .arg(label->heightForWidth(size.width())).arg(size.width()).arg(size.height());
        return QString();
    }
    if (qobject_cast<const QSlider *>(widget))
        return size.width() < hint.width() ? QStringLiteral("width %1 < %2").arg(size.width()).arg(hint.width()) : QString();
    if (size.width() < hint.width() || size.height() < hint.height())
        return QStringLiteral("%1x%2 < %3x%4").arg(size.width()).arg(size.height()).arg(hint.width()).arg(hint.height());
    return QString();
}

bool Checked(const QWidget *widget)
{
    // The icon buttons inside line edits are placed by the edit itself.
    if (widget->inherits("QLineEditIconButton"))
        return false;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !label->text().isEmpty() && label->pixmap().isNull();
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QSlider *>(widget);
}

// Every visible label with text, button and slider below Root that does not get its room,
// and every button that overlaps a visible sibling.
QStringList Problems(QWidget *root)
{
    QStringList problems;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !Checked(widget))
            continue;
        const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                            : widget->objectName();
        if (const QString clip = Clipping(widget); !clip.isEmpty())
            problems << name + QStringLiteral(": ") + clip;
        if (!qobject_cast<QAbstractButton *>(widget) || !widget->parentWidget())
            continue;
        for (QWidget *sibling : widget->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (sibling != widget && sibling->isVisible() && !sibling->isWindow()
                && sibling->geometry().intersects(widget->geometry()))
                problems << name + QStringLiteral(" overlaps ") + sibling->objectName();
        }
    }
    return problems;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

    TWindowTest m_window;

private slots:
    void initTestCase()
    {
        // The program's own language files, as the build places them.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZELWIN_BIN_DIR")));
        QVERIFY(QFileInfo::exists(QStringLiteral("zelwingui.en.lng")));
        m_window.InitTestCase();
        // As at program start: windows are translated when a language file is loaded.
        ZariRavivivoz->SetAutoTranslate(true);
    }

    void nothingClippedAtTheSmallestSize_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("skin");
        QTest::newRow("Russian") << false << QString();
        QTest::newRow("English") << true << QString();
        // The skins draw their own borders and paddings.
        for (const char *skin : {"Cold", "Graphite", "Mint", "Night", "Sand"})
            QTest::newRow(skin) << false << QString::fromLatin1(skin);
    }
    void nothingClippedAtTheSmallestSize()
    {
        QFETCH(bool, english);
        QFETCH(QString, skin);
        // On the demo project, so that the translation tab shows its table and file list.
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        QVERIFY(form.sTabSheet2->isEnabled());
        (english ? form.sRadioButton3 : form.sRadioButton2)->setChecked(true);
        QCOMPARE(form.sButton7->text(), english ? QStringLiteral("Ser&vice Folder") : QStringLiteral("Сл&ужебная папка"));
        if (!skin.isEmpty()) {
            form.sCheckBox16->setChecked(true);
            form.sSkinSelector1->setCurrentText(skin);
            QCOMPARE(form.sSkinSelector1->currentText(), skin);
            QVERIFY(!qApp->styleSheet().isEmpty());
        }
        form.setWindowState(Qt::WindowNoState);
        form.resize(form.minimumSize());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), form.minimumSize());
        QStringList problems;
        for (int tab = 0; tab < form.sPageControl1->count(); ++tab) {
            form.sPageControl1->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            for (const QString &problem : Problems(form.sPageControl1->widget(tab)))
                problems << form.sPageControl1->tabText(tab) + QStringLiteral(" / ") + problem;
        }
        for (const QString &problem : Problems(form.sStatusBar1))
            problems << QStringLiteral("status line / ") + problem;
        for (const QString &problem : problems)
            qWarning("%s", qPrintable(problem));
        QVERIFY2(problems.isEmpty(), qPrintable(QString::number(problems.size()) + QStringLiteral(" controls clipped")));
    }

    void namesFitTheirColumn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("smallest") << QSize() << false;
        QTest::newRow("1280x720") << QSize(1280, 720) << false;
        QTest::newRow("smallest, table loaded after the window is shown") << QSize() << true;
    }

    // With the default column widths each name of the demo's table is drawn whole in its
    // cell: none is wider than the text room of the names column.
    void namesFitTheirColumn()
    {
        QFETCH(QSize, size);
        QFETCH(bool, shownFirst);
        // No widths stored by a window before.
        m_window.Init();
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"),
                    shownFirst ? TForm1::TStartOpening::Shown : TForm1::TStartOpening::Made);
        form.setWindowState(Qt::WindowNoState);
        form.resize(size.isValid() ? size : form.minimumSize());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY_WITH_TIMEOUT(form.sTabSheet2->isEnabled() && form.StringGrid1->RowCount() > 20, 10000);
        form.sPageControl1->setCurrentWidget(form.sTabSheet2);
        QCoreApplication::processEvents();
        TStringGrid *grid = form.StringGrid1;
        const int names = form.GridColumns.Comp;
        QVERIFY(grid->RowCount() > 20);
        const int room = TextRect(grid->CellRect(names, 1)).width();
        QStringList cut;
        for (int row = 1; row < grid->RowCount(); ++row) {
            const QString name = grid->Cells(names, row);
            QFont font = grid->font();
            font.setBold(RowKind(name) == TRowKind::Section);
            const int width = QFontMetrics(font).horizontalAdvance(name);
            if (width > room)
                cut << QStringLiteral("%1 (%2)").arg(name).arg(width);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("room %1 of grid %2: ").arg(room).arg(grid->width())
                                           + cut.join(QStringLiteral(", "))));
    }

    // The English interface shows no Russian in the window's title and in the caption of a
    // plain message.
    void englishTitleAndMessageCaption()
    {
        WriteFileBytes(m_window.SettingsFile(), "[APP]\r\nLocale=1033\r\n[PROJ]\r\nOpenLastProj=0\r\n");
        const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
        {
            // The title the window shows at once, while its start project still loads.
            const TForm1 shownFirst(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"),
                                    TForm1::TStartOpening::Shown);
            QVERIFY2(!shownFirst.windowTitle().contains(cyrillic), qPrintable(shownFirst.windowTitle()));
            QVERIFY(shownFirst.windowTitle().contains(QStringLiteral(" v.")));
        }
        TForm1 form(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj"));
        QVERIFY(form.sRadioButton3->isChecked());
        QVERIFY2(!form.windowTitle().contains(cyrillic), qPrintable(form.windowTitle()));
        QVERIFY(form.windowTitle().contains(QStringLiteral(" v.")));
        TestSeam::Reset();
        TestSeam::QueueAnswer(mrOk);
        Mess(&form, QStringLiteral("Text"), MessageCaption, mbOk);
        QCOMPARE(TestSeam::Questions().size(), 1);
        QCOMPARE(TestSeam::Questions().first().Caption, QStringLiteral("Message"));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
