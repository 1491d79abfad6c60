// The form preview: the demo's forms built from the descriptions the demo carries, with the
// table's translations (committed or being typed) and the row's widget framed; what cannot be
// built says why, and a hostile description neither crashes nor hangs the window.

#include "app/Unit1.h"
#include "app/MyMessage.h"
#include "app/Unit1Messages.h"
#include "editor/formpreviewpane.h"
#include "platform/seam.h"
#include "scanfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <sys/stat.h>

using F = TScanFixture;

namespace {

// The preview follows grid changes, so every check on it is polled with QTRY_* for up to this many
// milliseconds.
constexpr int ShowTimeoutMs = 10000;

// Scans the Comp column from row 1. A row starting with '[' opens a section, and inSection records
// whether it is [Section]. Other rows are compared on the part before '{', so "btnHello.text{2}"
// matches Name "btnHello.text".
int RowOf(TForm1 &Form, const QString &Section, const QString &Name)
{
    const QStringList names = Form.StringGrid1->Cols(Form.GridColumns.Comp);
    bool inSection = false;
    for (int row = 1; row < names.size(); ++row) {
        if (names[row].startsWith(QLatin1Char('[')))
            inSection = names[row] == QLatin1Char('[') + Section + QLatin1Char(']');
        else if (inSection && names[row].section(QLatin1Char('{'), 0, 0) == Name)
            return row;
    }
    // Row 0 is never searched, so 0 means that no row matched.
    return 0;
}

// The text a widget of the preview shows for a property path's last part.
QString ShownText(QObject *Object)
{
    // Only buttons and labels report text; any other widget, or null, gives an empty string.
    if (auto *button = qobject_cast<QAbstractButton *>(Object))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(Object))
        return label->text();
    return QString();
}

QByteArray FormUi(const QByteArray &Widgets, const QByteArray &Tail = QByteArray())
{
    // The result is a minimal Designer document: a QDialog named TForm of class TForm with a
    // vertical layout holding Widgets. Tail goes after the top widget, where customwidgets,
    // resources and connections belong.
    return "<?xml version=\"1.0\"?>\n<ui version=\"4.0\"><class>TForm</class>"
           "<widget class=\"QDialog\" name=\"TForm\"><layout class=\"QVBoxLayout\" name=\"l\">"
        + Widgets + "</layout></widget>" + Tail + "</ui>";
}

QByteArray Item(const QByteArray &Widget)
{
    return "<item>" + Widget + "</item>";
}

} // namespace

class TestFormPreview : public QObject
{
    Q_OBJECT

    std::unique_ptr<F> m_fixture;
    // cleanup resets the window before the fixture, so the window goes before the temporary folder
    // that holds its demo files.
    std::unique_ptr<TForm1> m_form;

    void openDemo()
    {
        m_fixture = std::make_unique<F>();
        m_form = m_fixture->OpenDemo(-1);
        // The second tab page is made current before the window is shown and the preview action is
        // triggered.
        m_form->sPageControl1->setCurrentWidget(m_form->sTabSheet2);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->ShowFormPreview->trigger();
        QVERIFY(m_form->FormPreview->isVisible());
    }

    // Selects the row of Name in Section and waits for the preview to frame a widget.
    void selectRow(const QString &Section, const QString &Name)
    {
        const int row = RowOf(*m_form, Section, Name);
        // A zero row means the name is not in that section; the failure message names both.
        QVERIFY2(row > 0, qPrintable(Section + QLatin1Char(' ') + Name));
        m_form->StringGrid1->SetCol(m_form->GridColumns.Dest);
        m_form->StringGrid1->SetRow(row);
        // The class property must equal Section, so that a form left over from an earlier row is
        // not taken for the new one. A framed widget must also be present.
        QTRY_VERIFY_WITH_TIMEOUT(m_form->FormPreview->Form()
                                     && m_form->FormPreview->Form()->property(PreviewFormClassProperty) == Section
                                     && m_form->FormPreview->Spot().Widget,
                                 ShowTimeoutMs);
    }

    QObject *previewChild(const QString &Name) const
    {
        // findChild searches all descendants by object name.
        return m_form->FormPreview->Form()->findChild<QObject *>(Name);
    }

private slots:
    void initTestCase()
    {
        F::InitTestCase();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Each test starts with no queued answers or paths and no recorded question texts.
    void init() { TestSeam::Reset(); }
    void cleanup()
    {
        // The translation the tests changed is not saved.
        if (m_form)
            TestSeam::QueueAnswer(mrNo);
        m_form.reset();
        m_fixture.reset();
    }

    // The row's widget is framed, on the page that holds it, with the table's translation.
    void demoFormShowsTheRowsWidget_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("widget");   // the framed widget's name; empty: the title
        QTest::addColumn<QString>("expected"); // the text it shows
        QTest::newRow("button") << "TMainForm" << "btnHello.text" << "btnHello" << "Say hello";
        // The check box sits on a page that is not current, so the preview has to switch pages for
        // the isVisibleTo check to pass.
        QTest::newRow("check box on a second page") << "TSettingsDialog" << "chkAutosave.text" << "chkAutosave"
                                                    << "Save automatically";
        // A tab caption and the window title have no named widget, so widget is left empty and the
        // test checks them through the tab bar or the Title flag.
        QTest::newRow("tab caption") << "TSettingsDialog" << "tabNotes.title" << "" << "Notes";
        QTest::newRow("form title") << "TSettingsDialog" << "windowTitle" << "" << "Settings";
        QTest::newRow("frame label") << "TAddressFrame" << "lblCity.text" << "lblCity" << "City:";
        // Expected is empty, so the status panel's text is not compared; only the framing and
        // visibility of StatusBar1 are checked.
        QTest::newRow("status panel") << "TMainForm" << "StatusBar1.Panels.(0).Text" << "StatusBar1" << "";
    }

    void demoFormShowsTheRowsWidget()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, widget);
        QFETCH(QString, expected);
        openDemo();
        selectRow(section, name);
        const TPreviewSpot spot = m_form->FormPreview->Spot();
        // A window title has no widget to frame, so Spot reports Title and the form's own title is
        // compared instead.
        if (name == QLatin1String("windowTitle")) {
            QVERIFY(spot.Title);
            QCOMPARE(m_form->FormPreview->Form()->windowTitle(), expected);
        } else if (name.endsWith(QLatin1String(".title"))) {
            auto *tabs = m_form->FormPreview->Form()->findChild<QTabWidget *>();
            QCOMPARE(spot.Widget, tabs->tabBar());
            QCOMPARE(tabs->tabText(tabs->currentIndex()), expected);
            QTRY_COMPARE_WITH_TIMEOUT(m_form->FormPreview->Spot().Rect, tabs->tabBar()->tabRect(tabs->currentIndex()),
                                      ShowTimeoutMs);
        } else {
            QCOMPARE(spot.Widget, previewChild(widget));
            // Being visible relative to the form means the page that holds the widget is the one
            // showing.
            QVERIFY(spot.Widget->isVisibleTo(m_form->FormPreview->Form()));
            if (!expected.isEmpty())
                QCOMPARE(ShownText(spot.Widget), expected);
        }
        if (!spot.Title) {
            // Shown whole, not cut off by a form that its code would lay out.
            const auto shownWhole = [this] {
                QWidget *form = m_form->FormPreview->Form();
                const TPreviewSpot now = m_form->FormPreview->Spot();
                // Maps the frame's top-left corner from the framed widget's coordinates into the
                // form's coordinates and requires the whole rectangle to lie inside the form.
                return form->rect().contains(QRect(now.Widget->mapTo(form, now.Rect.topLeft()), now.Rect.size()));
            };
            QTRY_VERIFY_WITH_TIMEOUT(shownWhole(), ShowTimeoutMs);
        }
        // An empty Note means the pane showed no explanation in place of the form.
        QVERIFY(m_form->FormPreview->Note().isEmpty());
    }

    // A committed translation, and one being typed, show in the preview.
    void translationsShowAsTyped()
    {
        openDemo();
        selectRow(QStringLiteral("TMainForm"), QStringLiteral("btnHello.text"));
        const int row = RowOf(*m_form, QStringLiteral("TMainForm"), QStringLiteral("btnHello.text"));
        TranslateCell(*m_form, row, QStringLiteral("Hi there"));
        // Selecting the row again keeps the cursor on this cell, so the F2 below opens the same
        // translation.
        m_form->StringGrid1->SetRow(row);
        QTRY_COMPARE_WITH_TIMEOUT(ShownText(previewChild(QStringLiteral("btnHello"))), QStringLiteral("Hi there"),
                                  ShowTimeoutMs);
        // The other texts of the form keep their translation.
        QCOMPARE(ShownText(previewChild(QStringLiteral("btnQuit"))), QStringLiteral("Quit"));
        // The third combo item keeps its table translation, showing that only the edited row
        // changed.
        QCOMPARE(qobject_cast<QComboBox *>(previewChild(QStringLiteral("cmbColor")))->itemText(2), QStringLiteral("Blue"));

        // The editor is opened without committing; the preview has to follow the memo's text while
        // it is being typed.
        QTest::keyClick(m_form->StringGrid1, Qt::Key_F2);
        QVERIFY(m_form->sMemo1->isVisible());
        m_form->sMemo1->selectAll();
        QTest::keyClicks(m_form->sMemo1, QStringLiteral("Hello, typed"));
        QTRY_COMPARE_WITH_TIMEOUT(ShownText(previewChild(QStringLiteral("btnHello"))), QStringLiteral("Hello, typed"),
                                  ShowTimeoutMs);
        // The frame stays on the button while its text is being typed.
        QCOMPARE(m_form->FormPreview->Spot().Widget, previewChild(QStringLiteral("btnHello")));
        // Discarded, the typing leaves the committed text.
        QTest::keyClick(m_form->sMemo1, Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(ShownText(previewChild(QStringLiteral("btnHello"))), QStringLiteral("Hi there"),
                                  ShowTimeoutMs);
    }

    // What the pane shows no form for says why.
    void paneSaysWhy_data()
    {
        QTest::addColumn<QString>("target"); // "demo": the demo; "sh": a program without resources
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("resource string") << "demo" << "RESOURCESTRINGS" << "65530_DialogUnit_rsSettingsCancelled"
                                         << ResStr(Unit1::rsPreviewNoFormText);
        QTest::newRow("tr() text") << "demo" << "tr MainWindow" << "Hello" << ResStr(Unit1::rsPreviewNoFormText);
        QTest::newRow("section row") << "demo" << "" << "" << ResStr(Unit1::rsPreviewNoFormText);
        // The path under Root is never created, so the target program does not exist.
        QTest::newRow("target missing") << "missing" << "TMainForm" << "btnHello.text" << ResStr(Unit1::rsPreviewNoTarget);
        // /bin/sh stands for a program that exists but carries no form descriptions.
        QTest::newRow("no form descriptions") << "sh" << "TMainForm" << "btnHello.text" << ResStr(Unit1::rsPreviewNoForms);
        QTest::newRow("form class not found") << "demo" << "TOtherForm" << "btnHello.text"
                                              << ResStr(Unit1::rsPreviewFormNotFound);
        QTest::newRow("text not on the form") << "demo" << "TMainForm" << "noSuchWidget.text" << ResStr(Unit1::rsPreviewNotShown);
    }

    void paneSaysWhy()
    {
        QFETCH(QString, target);
        QFETCH(QString, section);
        QFETCH(QString, path);
        QFETCH(QString, message);
        m_fixture = std::make_unique<F>();
        QString program = m_fixture->Target();
        if (target == QLatin1String("missing"))
            program = m_fixture->Root() + QStringLiteral("missing");
        else if (target == QLatin1String("sh"))
            program = QStringLiteral("/bin/sh");
        // The pane gets its request from this callback. The lambda captures program, section and
        // path by reference, which works because they are declared before the pane and outlive it.
        TFormPreviewPane pane([&] { return TFormPreviewRequest{program, section, path, {}}; });
        pane.resize(400, 300);
        pane.show();
        pane.ShowNow();
        // startsWith allows details after the message.
        QVERIFY2(pane.Note().startsWith(message), qPrintable(pane.Note()));
        // Only the "not shown" case builds a form, one that has no widget for the path; every
        // other case ends with no form.
        QCOMPARE(pane.Form() != nullptr, message == ResStr(Unit1::rsPreviewNotShown));
        // No case leaves a widget framed.
        QVERIFY(!pane.Spot().Widget);
    }

    // A description that cannot be a form is refused with the reason, whatever it holds.
    void badDescriptionsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("ui");
        QTest::addColumn<QString>("why");
        QByteArray nested;
        // 200 QWidgets are opened, each inside the one before, and then all are closed, to reach
        // the "nested" limit.
        for (int i = 0; i < 200; ++i)
            nested += "<widget class=\"QWidget\" name=\"w" + QByteArray::number(i) + "\">";
        for (int i = 0; i < 200; ++i)
            nested += "</widget>";
        QByteArray many;
        // 3000 labels in one layout, to reach the "widgets" limit.
        for (int i = 0; i < 3000; ++i)
            many += Item("<widget class=\"QLabel\" name=\"l" + QByteArray::number(i) + "\"/>");
        QTest::newRow("empty") << QByteArray() << "empty";
        // A comment of MaxPreviewUiSize bytes, plus the wrapper around it, goes past the size
        // limit.
        QTest::newRow("too large") << FormUi("<!--" + QByteArray(MaxPreviewUiSize, 'x') + "-->") << "bytes";
        // The length is given explicitly so the zero bytes inside the literal stay part of the
        // data.
        QTest::newRow("not XML") << QByteArray("MZ\x90\0\3binary", 12) << "line";
        // The first 90 bytes of a valid form stop partway through the document.
        QTest::newRow("cut short") << FormUi("").left(90) << "line";
        // Entities that expand into one another must be refused at the document type, before they
        // are expanded.
        QTest::newRow("entities") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE ui [<!ENTITY a \"aaaaaaaaaa\">"
                                                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><ui><widget class=\"QLabel\">"
                                                "<property name=\"text\"><string>&b;&b;&b;</string></property></widget></ui>")
                                  << "document type";
        QTest::newRow("nested deep") << FormUi(Item(nested)) << "nested";
        QTest::newRow("too many widgets") << FormUi(many) << "widgets";
        // The root element is not ui, and the next row has ui but no widget; both are refused as
        // "not a form".
        QTest::newRow("no ui") << QByteArray("<form><widget class=\"QWidget\"/></form>") << "not a form";
        QTest::newRow("no widget") << QByteArray("<ui version=\"4.0\"><class>TForm</class></ui>") << "not a form";
        // A custom class TForm that extends QFrame is placed inside TForm itself, so the form
        // would contain itself.
        QTest::newRow("frame in itself") << FormUi(Item("<widget class=\"TForm\" name=\"again\"/>"),
                                               "<customwidgets><customwidget><class>TForm</class><extends>QFrame</extends>"
                                               "</customwidget></customwidgets>")
                                         << "frames";
    }

    void badDescriptionsAreRefused()
    {
        QFETCH(QByteArray, ui);
        QFETCH(QString, why);
        TFormSources sources;
        sources.Insert(QStringLiteral("TForm"), ui);
        QString reason;
        // On refusal BuildPreviewForm returns null and writes the reason; for example, an empty
        // input must give a reason containing "empty".
        QVERIFY(!BuildPreviewForm(sources, QStringLiteral("TForm"), &reason));
        QVERIFY2(reason.contains(why), qPrintable(reason));
    }

    // What would read files, load code, run connections or cost without bound is left out or
    // limited, and the rest of the form is built.
    void hostileDescriptionsAreDisarmed()
    {
        QTemporaryDir dir;
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
        // A FIFO blocks anyone who opens it for reading until a writer appears, so any attempt to
        // read one of the files named below would hang the test.
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // The form names the FIFO in a pixmap, a rich-text image, a style sheet, an icon and a
        // resource include. It also asks for table and grid sizes near the int limit, uses an
        // OpenGL widget, an unknown plugin class and a custom class based on QTabWidget, and
        // connects a click to close().
        const QByteArray ui = FormUi(
            Item("<widget class=\"QLabel\" name=\"picture\"><property name=\"pixmap\"><pixmap>" + fifo
                 + "</pixmap></property><property name=\"text\"><string>kept</string></property></widget>")
                + Item("<widget class=\"QLabel\" name=\"rich\"><property name=\"text\"><string>&lt;img src=\"" + fifo
                       + "\"&gt;</string></property></widget>")
                + Item("<widget class=\"QPushButton\" name=\"closer\"><property name=\"styleSheet\"><string>"
                       "background-image: url(" + fifo + ")</string></property><property name=\"icon\"><iconset>"
                       + fifo + "</iconset></property></widget>")
                + Item("<widget class=\"QTableWidget\" name=\"table\"><property name=\"rowCount\"><number>2000000000"
                       "</number></property><property name=\"columnCount\"><number>2000000000</number></property></widget>")
                + Item("<layout class=\"QGridLayout\" name=\"grid\"><item row=\"2000000000\" column=\"2000000000\">"
                       "<widget class=\"QLabel\" name=\"far\"/></item></layout>")
                + Item("<widget class=\"QOpenGLWidget\" name=\"gl\"/>") + Item("<widget class=\"TPlugged\" name=\"custom\"/>") + Item("<widget class=\"TTabs\" name=\"tabs\"/>"),
            "<customwidgets><customwidget><class>TTabs</class><extends>QTabWidget</extends></customwidget>"
            "<customwidget><class>TPlugged</class><extends>TPlugged</extends></customwidget></customwidgets>"
            "<resources><include location=\"" + fifo + "\"/></resources>"
            "<connections><connection><sender>closer</sender><signal>clicked()</signal><receiver>TForm</receiver>"
            "<slot>close()</slot></connection></connections>");
        TFormSources sources;
        sources.Insert(QStringLiteral("TForm"), ui);
        QString reason;
        const std::unique_ptr<QWidget> form = BuildPreviewForm(sources, QStringLiteral("TForm"), &reason);
        QVERIFY2(form, qPrintable(reason));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto *picture = form->findChild<QLabel *>(QStringLiteral("picture"));
        QCOMPARE(picture->text(), QStringLiteral("kept"));
        // The pixmap is dropped while the label's text is kept.
        QVERIFY(picture->pixmap().isNull());
        auto *rich = form->findChild<QLabel *>(QStringLiteral("rich"));
        QVERIFY(!rich->text().contains(QLatin1String("<img")));
        auto *closer = form->findChild<QAbstractButton *>(QStringLiteral("closer"));
        QVERIFY(closer->styleSheet().isEmpty());
        QVERIFY(closer->icon().isNull());
        // If the connection had been made, this click would close the form; the form still being
        // visible shows it was not made.
        QTest::mouseClick(closer, Qt::LeftButton);
        QVERIFY(form->isVisible());
        auto *table = form->findChild<QTableWidget *>(QStringLiteral("table"));
        // Both table counts are held to at most 1000.
        QVERIFY(table->rowCount() <= 1000 && table->columnCount() <= 1000);
        // The grid item with huge row and column numbers is still built.
        QVERIFY(form->findChild<QLabel *>(QStringLiteral("far")));
        // The custom class based on QTabWidget is built as its base class.
        QVERIFY(form->findChild<QTabWidget *>(QStringLiteral("tabs")));
        for (const char *plain : {"custom", "gl"})
            QCOMPARE(form->findChild<QWidget *>(QLatin1String(plain))->metaObject(), &QWidget::staticMetaObject);
        // A translation is disarmed as the description is.
        ApplyPreviewTexts(form.get(), {{QStringLiteral("TForm"), QStringLiteral("picture.text"),
                                        QStringLiteral("<b style=\"background-image:url(") + QString::fromUtf8(fifo)
                                            + QStringLiteral(")\">x</b>")}});
        // The translated markup is shown escaped inside <pre>, so "<b" appears as "&lt;b" and its
        // style is never applied.
        QVERIFY(picture->text().startsWith(QLatin1String("<pre>&lt;b")));
    }

    // A real form's description damaged at random places (cut, overwritten, parts repeated), the
    // same damage at every run: each is built or refused with a reason, and nothing crashes.
    void damagedDescriptionsAreBuiltOrRefused()
    {
        // The form description is read from the source tree named by ZELWIN_SOURCE_DIR.
        QFile file(qEnvironmentVariable("ZELWIN_SOURCE_DIR") + QStringLiteral("/demo/TMainForm.ui"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ui = file.readAll();
        // The fixed seed makes every run produce the same 300 damaged copies.
        QRandomGenerator random(33);
        int built = 0;
        int refused = 0;
        for (int i = 0; i < 300; ++i) {
            QByteArray damaged = ui;
            // Each copy takes one to four damages and stops early if a cut has emptied it.
            for (int cut = 1 + int(random.bounded(4)); cut > 0 && !damaged.isEmpty(); --cut) {
                // The loop guarantees the data is not empty, so at falls between 0 and size-1.
                const int at = int(random.bounded(int(damaged.size())));
                switch (random.bounded(3)) {
                case 0:
                    // Keeps the first at bytes; when at is 0 the copy becomes empty.
                    damaged.truncate(at);
                    break;
                case 1:
                    damaged[at] = char(random.bounded(256));
                    break;
                default:
                    // Inserts up to 64 bytes taken from another random offset; mid stops at the
                    // end of the data.
                    damaged.insert(at, damaged.mid(int(random.bounded(int(damaged.size()))), 64));
                    break;
                }
            }
            TFormSources sources;
            sources.Insert(QStringLiteral("TMainForm"), damaged);
            QString reason;
            if (BuildPreviewForm(sources, QStringLiteral("TMainForm"), &reason)) {
                ++built;
            } else {
                // A refusal must carry a reason; the damaged bytes are printed when it does not.
                QVERIFY2(!reason.isEmpty(), damaged.constData());
                ++refused;
            }
        }
        // Both outcomes must occur, so the damage neither always breaks the form nor never does.
        QVERIFY(built > 0);
        QVERIFY(refused > 0);
    }

    // The rows of a table name the form's texts.
    void rowsNameTheirText()
    {
        // The list mimics the Comp column: a caption, a section row, an entry, a blank row, a
        // resource-string section and one of its rows.
        const QStringList names{QStringLiteral("caption"), QStringLiteral("[TMainForm]"), QStringLiteral("btnHello.text{2}"),
                                QString(), QStringLiteral("[RESOURCESTRINGS]"), QStringLiteral("65530_Unit_rsX")};
        // Row 2 belongs to the [TMainForm] opened above it, and its path drops the "{2}" suffix.
        QCOMPARE(PreviewRowOf(names, 2).Section, QStringLiteral("TMainForm"));
        QCOMPARE(PreviewRowOf(names, 2).Path, QStringLiteral("btnHello.text"));
        // A section row itself, and a blank row, belong to no section.
        QVERIFY(PreviewRowOf(names, 1).Section.isEmpty());
        QVERIFY(PreviewRowOf(names, 3).Section.isEmpty());
        // RESOURCESTRINGS is a section, but not one of a form.
        QVERIFY(!IsFormSection(PreviewRowOf(names, 5).Section));
        // Index 9 is past the six names, so it gives an empty section.
        QVERIFY(PreviewRowOf(names, 9).Section.isEmpty());
        // Values are decoded as the program decodes them; deleted entries are passed over.
        const QList<TPreviewText> texts = PreviewTexts(
            {{QStringLiteral("TMainForm"), QStringLiteral("a.text{3}"), QStringLiteral("one\\ntwo")},
             {QStringLiteral("TMainForm"), QStringLiteral("b.text"), QStringLiteral("gone"), true},
             {QStringLiteral("RESOURCESTRINGS"), QStringLiteral("1_U_rs"), QStringLiteral("x")}},
            {QStringLiteral("Humanize=1"), QStringLiteral("HumanizedCR=\\r"), QStringLiteral("HumanizedCRLF=\\r\\n"),
             QStringLiteral("HumanizedLF=\\n")});
        // The deleted entry (true) and the resource string are dropped, leaving one text.
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts[0].Path, QStringLiteral("a.text"));
        // With Humanize=1 and HumanizedLF=\n, the written backslash-n becomes a real newline, and
        // the path loses "{3}".
        QCOMPARE(texts[0].Value, QStringLiteral("one\ntwo"));
    }
};

QTEST_MAIN(TestFormPreview)
#include "tst_formpreview.moc"
