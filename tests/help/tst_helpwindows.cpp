// The main window's help tab, F1, the versions window, and the path of an unhandled error
// from the event handler through the application object to the log and the report window.

#include "Unit1.rs.h"
#include "windowtest.h"
#include "app/Application.h"
#include "app/MyMessage.h"
#include "app/Unit1.h"
#include "app/Unit12.h"
#include "app/Unit27.h"
#include "app/help/helpbrowser.h"
#include "platform/errorlog.h"
#include "platform/exceptions.h"
#include "platform/seam.h"
#include "platform/stacktrace.h"
#include "platform/zelwinresources.h"
#include "testfiles.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextFrame>

namespace {

// This must equal the error that Ctrl+Alt+Shift+E raises in the main window, since
// testErrorOpensReportAndLogsOnce compares the report's message with it.
const QString TestMessage = QStringLiteral("Тестовая ошибка для проверки окна сообщения об ошибке");

// Raises an error from inside an event handler, as any control of the program could.
class TFailingControl : public QObject
{
public:
    // A private event type above QEvent::User, so no other event ever triggers the throw.
    static constexpr QEvent::Type Fail = QEvent::Type(QEvent::User + 1);
    explicit TFailingControl(QString message) : m_message(std::move(message)) {}

    bool event(QEvent *e) override
    {
        // The throw leaves event() inside QCoreApplication::sendEvent; the tests expect it to
        // reach the main window's error handler and failInEventHandler to return normally.
        if (e->type() == Fail)
            throw Exception(m_message);
        // Every other event goes to the base class unchanged.
        return QObject::event(e);
    }

private:
    QString m_message;
};

// The control lives on the stack and the event is sent synchronously, so when this returns the
// error has been sorted, logged and reported; this function's name also appears in the logged
// trace.
void failInEventHandler(const QString &message)
{
    TFailingControl control(message);
    QEvent fail(TFailingControl::Fail);
    QCoreApplication::sendEvent(&control, &fail);
}

// The time stamp of a log entry, for any moment.
const QString StampPattern = QStringLiteral("\\d{4}\\.\\d{2}\\.\\d{2} - \\d{2}\\D\\d{2}\\D\\d{2} ");

} // namespace

// The tests run under the program's own TApplication (see main), so errors raised in event
// handlers take the real path to the log and the report window.
class TestHelpWindows : public QObject
{
    Q_OBJECT

    TWindowTest m_window;
    // Every throw records its call stack, as the program's main() has it.
    const ScopedStackTracing m_tracing;

    // ServiceFolder is a global that unwritableLogRaisesNoSecondError points elsewhere for a
    // while, so the path is computed anew on each call.
    static QString logPath() { return ServiceFolder + QStringLiteral("/ZELWIN_ErrorLog.txt"); }

    // Report windows are children of the form, so this counts every report still open; a closed
    // one drops out once it is deleted.
    static QList<TForm27 *> reports(const TForm1 &form) { return form.findChildren<TForm27 *>(); }

    static void clickTab(TForm1 &form, int index)
    {
        // The click lands on the centre of the tab, so the change comes from user input and not
        // from setCurrentIndex.
        QTabBar *bar = form.sPageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    static void showActive(TForm1 &form)
    {
        form.show();
        form.activateWindow();
        // Shortcuts such as F1 and Ctrl+Alt+Shift+E are meant for an active window, so the tests
        // wait until the form is active.
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    // Control is shown and lies wholly inside Window.
    static void checkShownWhole(QWidget *Window, QWidget *Control)
    {
        QVERIFY(Control->isVisible());
        // The control's rectangle in window coordinates; contains fails if any part is cut off.
        const QRect at(Control->mapTo(Window, QPoint(0, 0)), Control->size());
        QVERIFY2(Window->rect().contains(at), qPrintable(Control->objectName()));
    }

private slots:
    void initTestCase()
    {
        m_window.InitTestCase();
    }
    void init()
    {
        // Tests compare the seam's records of opened links, message boxes and modal windows from
        // an empty start, so the seam is reset first.
        TestSeam::Reset();
        // With no service folder, logPath would name a file at the root, so nothing is removed
        // then.
        if (!ServiceFolder.isEmpty())
            QFile::remove(logPath());
    }

    // Error log and error report

    void testErrorOpensReportAndLogsOnce()
    {
        TForm1 form;
        showActive(form);
        QVERIFY(!QFile::exists(logPath()));
        // Ctrl+Alt+Shift+E raises the test error from TForm1::ErrorExecute, the first frame
        // expected in the stack below.
        QTest::keyClick(&form, Qt::Key_E, Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);

        const QList<TForm27 *> windows = reports(form);
        QCOMPARE(windows.size(), 1);
        TForm27 *report = windows.first();
        QVERIFY(report->isVisible());
        // The report is not modal, so the program keeps running behind it.
        QVERIFY(!report->isModal());
        QCOMPARE(report->sMemo1->toPlainText(), TestMessage);
        const QString stack = report->sMemo2->toPlainText();
        QVERIFY2(QRegularExpression(QStringLiteral("^TForm1::ErrorExecute\\(\\) \\(Unit1_Errors\\.cpp:\\d+\\)\n")).match(stack).hasMatch(),
                 qPrintable(stack));

        const QString log = QString::fromUtf8(ReadFileBytes(logPath()));
        const QRegularExpression entry(QStringLiteral("^") + StampPattern + QRegularExpression::escape(TestMessage)
                                       + QStringLiteral("\r\n\r\nTForm1::ErrorExecute\\(\\)"));
        QVERIFY2(entry.match(log).hasMatch(), qPrintable(log));
        // Exactly one stamp: the error was written once, not once per handler it passed.
        QCOMPARE(log.count(QRegularExpression(StampPattern)), 1);
        // Each entry ends with a blank line, which keeps entries apart in the log.
        QVERIFY(log.endsWith(QStringLiteral("\r\n\r\n")));
    }

    void sortingOfUnhandledErrors_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("logged");
        // LogOnly goes to the log unseen; code 87 with two blanks is neither shown nor logged;
        // with one blank it counts as an ordinary error.
        QTest::newRow("log only") << "<LogOnly>Нет места на диске" << false << true;
        QTest::newRow("code 87, two blanks") << "System Error.  Code: 87.\nThe parameter is incorrect" << false << false;
        QTest::newRow("code 87, Russian") << "System Error.  Code: 87.\nПараметр задан неверно" << false << false;
        QTest::newRow("code 87, one blank") << "System Error. Code: 87.\nThe parameter is incorrect" << true << true;
        QTest::newRow("any other") << "Cannot open file «demo.ru.lng»" << true << true;
    }
    void sortingOfUnhandledErrors()
    {
        QFETCH(QString, message);
        QFETCH(bool, shown);
        QFETCH(bool, logged);
        TForm1 form;
        // No showActive: an error reaches the handler even when the form is not visible.
        failInEventHandler(message);
        QCOMPARE(reports(form).size(), shown ? 1 : 0);
        if (shown)
            QCOMPARE(reports(form).first()->sMemo1->toPlainText(), message);
        QCOMPARE(QFile::exists(logPath()), logged);
        if (logged) {
            // The full text, the marker included, with CR LF line ends.
            const QString log = QString::fromUtf8(ReadFileBytes(logPath()));
            QVERIFY2(QRegularExpression(QStringLiteral("^") + StampPattern).match(log).hasMatch(), qPrintable(log));
            // The log keeps the whole text, marker included, with each LF turned into CR LF.
            QVERIFY(log.contains(QString(message).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))));
            QVERIFY(log.contains(QStringLiteral("failInEventHandler(")));
        }
    }

    void entriesAreAppended()
    {
        TForm1 form;
        failInEventHandler(QStringLiteral("<LogOnly>first"));
        const QByteArray first = ReadFileBytes(logPath());
        QVERIFY(first.endsWith("\r\n\r\n"));
        failInEventHandler(QStringLiteral("<LogOnly>second"));
        const QByteArray both = ReadFileBytes(logPath());
        // The second entry leaves the first one's bytes untouched and is added after them.
        QVERIFY(both.startsWith(first));
        // The new entry starts right where the first one ended, with its own stamp.
        QVERIFY(QRegularExpression(QStringLiteral("^") + StampPattern + QStringLiteral("<LogOnly>second\r\n\r\n"))
                    .match(QString::fromUtf8(both.mid(first.size())))
                    .hasMatch());
    }

    void errorWithoutStack()
    {
        TForm1 form;
        // Calls the handler directly with an empty trace, so no throw is involved.
        form.ApplicationEvents1Exception(&form, CaughtException{QStringLiteral("No stack here"), {}});
        QCOMPARE(reports(form).size(), 1);
        QCOMPARE(reports(form).first()->sMemo2->toPlainText(), QString());
        const QString log = QString::fromUtf8(ReadFileBytes(logPath()));
        // Message, CR LF, an empty trace section, then the closing CR LF: three CR LFs end the
        // file.
        QVERIFY2(QRegularExpression(QStringLiteral("^") + StampPattern + QStringLiteral("No stack here\r\n\r\n\r\n$")).match(log).hasMatch(),
                 qPrintable(log));
    }

    void unwritableLogRaisesNoSecondError()
    {
        TForm1 form;
        // The global is restored right after the error so later tests and init see the real log.
        const QString kept = ServiceFolder;
        // The parent folder does not exist, so the log cannot be opened.
        ServiceFolder = m_window.ConfigFolder() + QStringLiteral("/gone/ZELWIN");
        // A warning naming the log file and the error's text is expected in place of a second
        // error; if the warning never comes, the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ZELWIN_ErrorLog\\.txt.*cannot be written.*Still reported")));
        failInEventHandler(QStringLiteral("Still reported"));
        ServiceFolder = kept;
        QCOMPARE(reports(form).size(), 1);
        // The failed write must not create the missing folder.
        QVERIFY(!QDir(m_window.ConfigFolder() + QStringLiteral("/gone")).exists());
    }

    void reportWindowDesign()
    {
        TForm1 form;
        form.ApplicationEvents1Exception(&form, CaughtException{QStringLiteral("x"), {}});
        TForm27 *report = reports(form).first();
        QCOMPARE(report->windowTitle(), QStringLiteral("Ой, в программе произошла ошибка..."));
        // Made as small as it goes, the window still shows every control inside it, the trace
        // larger than the message.
        report->resize(1, 1);
        // Processing events lets the layout push the window back up to its minimum size.
        QCoreApplication::processEvents();
        QVERIFY(report->width() > 1 && report->height() > 1);
        for (QWidget *control : std::initializer_list<QWidget *>{report->sMemo1, report->sMemo2, report->sBitBtn1,
                                                                 report->sBitBtn2, report->sBitBtn3})
            checkShownWhole(report, control);
        // The stack memo gets more height than the message memo.
        QVERIFY(report->sMemo2->height() > report->sMemo1->height());
        QVERIFY(report->sMemo1->isReadOnly() && report->sMemo2->isReadOnly());
        // From left to right: copy, send by mail, close, as reportButtons shows each one doing.
        const QList<QPushButton *> buttons{report->sBitBtn1, report->sBitBtn3, report->sBitBtn2};
        for (int i = 1; i < buttons.size(); ++i)
            QVERIFY(buttons[i - 1]->geometry().right() < buttons[i]->geometry().left());
        // The close button reaches the panel's right margin; width - 1 is the panel's last pixel
        // column.
        QCOMPARE(report->sBitBtn2->geometry().right() + report->sPanel1->layout()->contentsMargins().right(),
                 report->sPanel1->width() - 1);
        QCOMPARE(report->sBitBtn1->toolTip(), QStringLiteral("Скопировать в буфер обмена сообщение об ошибке<br>\n"
                                                               "для дальнейшей отправки его автору."));
        QCOMPARE(report->sBitBtn3->toolTip(), QStringLiteral("Отправить разработчику сообщение об ошибке.<br><br>\n"
                                                               "Сообщение скопируется в буфер обмена<br>\n"
                                                               "и откроется почтовая программа с заполненным полем адресата."));
    }

    void reportButtons()
    {
        TForm1 form;
        form.ApplicationEvents1Exception(&form, CaughtException{QStringLiteral("Boom\nsecond line"), {QStringLiteral("f (a.cpp:3)"), QStringLiteral("main")}});
        QPointer<TForm27> report = reports(form).first();
        // Title, heading, the message with CR LF line ends, stack heading, then the frames joined
        // by CR LF, with no line end at the very end.
        const QString expected = form.windowTitle() + "\r\n\r\nСообщение об ошибке:\r\n\r\nBoom\r\nsecond line"
                                 "\r\n\r\nСтек вызовов:\r\n\r\nf (a.cpp:3)\r\nmain";

        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(report->sBitBtn1, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // Copying alone opens nothing.
        QVERIFY(TestSeam::OpenedUrls().isEmpty());

        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(report->sBitBtn3, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // The mail button copies the same text and opens exactly one mailto link.
        QCOMPARE(TestSeam::OpenedUrls().size(), 1);
        const QUrl mail = TestSeam::OpenedUrls().first();
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), QStringLiteral(ZELWIN_SUPPORT_ADDRESS));
        QCOMPARE(mail.query(QUrl::FullyDecoded),
                 QStringLiteral("subject=ZELWIN GUI&body=Добрый день, Ранвид!\r\n\r\n[Поставьте курсор на новую строку и нажмите "
                                "Ctrl+V для вставки сюда скопированной информации об ошибке]"));
        // A successful open shows no message box.
        QVERIFY(TestSeam::MessageBoxes().isEmpty());

        // From here the seam makes every open fail; the text is still copied and the failure is
        // shown as one message box.
        TestSeam::FailShellOpens(true);
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(report->sBitBtn3, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(TestSeam::MessageBoxes(), QStringList{QStringLiteral("Не могу запустить Вашу почтовую программуError code = 31")});

        QTest::mouseClick(report->sBitBtn2, Qt::LeftButton);
        // Closing deletes the window; QTRY_VERIFY lets the event loop run until the QPointer turns
        // null.
        QTRY_VERIFY(report.isNull());
    }

    // The report goes out with CR LF line ends whatever line breaks the error's text has.
    void reportTextLineEnds_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("LF") << QStringLiteral("a\nb");
        QTest::newRow("CR") << QStringLiteral("a\rb");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb");
    }
    void reportTextLineEnds()
    {
        QFETCH(QString, message);
        // Each of LF, CR and CR LF becomes one CR LF, in the message and in the stack text
        // "f\nmain".
        QCOMPARE(ErrorReportText(QStringLiteral("T"), QStringLiteral("M:"), message, QStringLiteral("S:"),
                                 QStringLiteral("f\nmain")),
                 QStringLiteral("T\r\n\r\nM:\r\n\r\na\r\nb\r\n\r\nS:\r\n\r\nf\r\nmain"));
    }

    void eachErrorOpensItsOwnWindow()
    {
        TForm1 form;
        // A second error opens a window of its own and does not reuse the first.
        failInEventHandler(QStringLiteral("one"));
        failInEventHandler(QStringLiteral("two"));
        QCOMPARE(reports(form).size(), 2);
        QPointer<TForm27> first = reports(form).first();
        first->close();
        // Closing one report deletes only that window.
        QTRY_VERIFY(first.isNull());
        QCOMPARE(reports(form).size(), 1);
    }

    // Help tab

    void homePageAndHistory()
    {
        TForm1 form;
        THelpBrowser *browser = form.WebBrowser1;
        QVERIFY(form.sTabSheet5->isAncestorOf(browser));
        QCOMPARE(browser->objectName(), QStringLiteral("WebBrowser1"));
        QCOMPARE(browser->source(), THelpBrowser::PageUrl(QStringLiteral("INDEX")));
        QVERIFY(browser->source().toString().startsWith(QStringLiteral("res://") + QCoreApplication::applicationFilePath() + QStringLiteral("/")));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Zelwin")));
        // As the clicks below show, ToolButton3 steps back and ToolButton4 forward in the history;
        // on the first page neither has anywhere to go.
        QVERIFY(!form.ToolButton3->isEnabled());
        QVERIFY(!form.ToolButton4->isEnabled());

        // A bare page name is resolved to its full page URL.
        browser->setSource(QUrl(QStringLiteral("START")));
        QCOMPARE(browser->source(), THelpBrowser::PageUrl(QStringLiteral("START")));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Быстрый старт")));
        QVERIFY(form.ToolButton3->isEnabled());
        QVERIFY(!form.ToolButton4->isEnabled());

        form.show();
        // The buttons are clicked on a shown form with the help tab current.
        form.sPageControl1->setCurrentWidget(form.sTabSheet5);
        QTest::mouseClick(form.ToolButton3, Qt::LeftButton);
        QCOMPARE(browser->source(), THelpBrowser::PageUrl(QStringLiteral("INDEX")));
        QVERIFY(!form.ToolButton3->isEnabled());
        QVERIFY(form.ToolButton4->isEnabled());

        QTest::mouseClick(form.ToolButton4, Qt::LeftButton);
        QCOMPARE(browser->source(), THelpBrowser::PageUrl(QStringLiteral("START")));
        QVERIFY(form.ToolButton3->isEnabled());
        QVERIFY(!form.ToolButton4->isEnabled());

        browser->setSource(QUrl(QStringLiteral("OPTIONS")));
        // ToolButton1 returns to INDEX from any page and opens nothing outside the help.
        QTest::mouseClick(form.ToolButton1, Qt::LeftButton);
        QCOMPARE(browser->source(), THelpBrowser::PageUrl(QStringLiteral("INDEX")));
        QVERIFY(TestSeam::OpenedUrls().isEmpty());
    }

    void everyPageLoadsWithTheSharedStyle_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("INDEX") << "INDEX" << "Zelwin";
        QTest::newRow("START") << "START" << "Быстрый старт";
        QTest::newRow("OPTIONS") << "OPTIONS" << "Настройки утилиты сканирования";
        QTest::newRow("TRANSLATE") << "TRANSLATE" << "Функционал вкладки «Перевод»";
    }
    void everyPageLoadsWithTheSharedStyle()
    {
        QFETCH(QString, page);
        QFETCH(QString, title);
        TForm1 form;
        form.WebBrowser1->setSource(QUrl(page));
        QCOMPARE(form.WebBrowser1->source(), THelpBrowser::PageUrl(page));
        QVERIFY(form.WebBrowser1->documentTitle().contains(title));
        const QTextFrameFormat body = form.WebBrowser1->document()->rootFrame()->frameFormat();
        // The pale yellow page background comes from the style the pages share.
        QCOMPARE(body.background().color(), QColor(0xFF, 0xFF, 0xDD));
        // Links between the pages are bare names, resolved against the page shown.
        const QString html = QString::fromUtf8(ReadFileBytes(ZelwinResourcePath(QStringLiteral("help/") + page)));
        // Every href in the page's raw source is checked.
        const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString href = it.next().captured(1);
            // Links with a scheme leave the help, and pure anchors stay on the page, so neither
            // needs a help file.
            if (href.contains(QLatin1Char(':')) || href.startsWith(QLatin1Char('#')))
                continue;
            // The part after '#' is dropped; the rest must name a file under help/.
            const QString name = href.section(QLatin1Char('#'), 0, 0);
            QVERIFY2(QFile::exists(ZelwinResourcePath(QStringLiteral("help/") + name)), qPrintable(page + ": " + href));
        }
    }

    void linksLeavingTheHelp_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("https") << "https://www.qt.io/";
        QTest::newRow("http") << "http://example.org/page";
        QTest::newRow("mail") << "mailto:" ZELWIN_SUPPORT_ADDRESS;
    }
    void linksLeavingTheHelp()
    {
        QFETCH(QString, link);
        TForm1 form;
        form.WebBrowser1->setSource(QUrl(QStringLiteral("START")));
        // The link is handed to the desktop through the seam; the browser stays on START and its
        // history is unchanged.
        form.WebBrowser1->setSource(QUrl(link));
        QCOMPARE(TestSeam::OpenedUrls(), QList<QUrl>{QUrl(link)});
        QCOMPARE(form.WebBrowser1->source(), THelpBrowser::PageUrl(QStringLiteral("START")));
        QVERIFY(form.WebBrowser1->toPlainText().contains(QStringLiteral("Быстрый старт")));
        QVERIFY(form.ToolButton3->isEnabled());
        QVERIFY(!form.ToolButton4->isEnabled());
    }

    // A link that nothing on the desktop can open (no browser, no mail program) is reported
    // in the message window; the page stays where it was.
    void unopenableLinksAreReported()
    {
        // The rows are those of linksLeavingTheHelp.
        QFETCH(QString, link);
        TForm1 form;
        form.WebBrowser1->setSource(QUrl(QStringLiteral("START")));
        TestSeam::FailShellOpens(true);
        // The answer to the message window is queued beforehand, as no user is there to click it.
        TestSeam::QueueAnswer(mrOk);
        form.WebBrowser1->setSource(QUrl(link));
        QCOMPARE(TestSeam::OpenedUrls(), QList<QUrl>{QUrl(link)});
        // The message is the resource text, a colon, a blank line and the link.
        QCOMPARE(TestSeam::QuestionTexts(), QStringList{ResStr(Unit1::rsCannotOpen) + QStringLiteral(":\r\n\r\n") + link});
        QCOMPARE(form.WebBrowser1->source(), THelpBrowser::PageUrl(QStringLiteral("START")));
    }
    void unopenableLinksAreReported_data() { linksLeavingTheHelp_data(); }

    void webLinkCancelledBeforeNavigation()
    {
        TForm1 form;
        bool cancel = false;
        // A web link is cancelled and opened outside; a help page is let through and opens
        // nothing.
        form.WebBrowser1BeforeNavigate2(QUrl(QStringLiteral("https://www.qt.io/")), cancel);
        QVERIFY(cancel);
        cancel = false;
        form.WebBrowser1BeforeNavigate2(THelpBrowser::PageUrl(QStringLiteral("START")), cancel);
        QVERIFY(!cancel);
        QCOMPARE(TestSeam::OpenedUrls(), QList<QUrl>{QUrl(QStringLiteral("https://www.qt.io/"))});
    }

    void f1TogglesWithTheTabInUse_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("project management") << 0;
        QTest::newRow("GUI settings") << 3;
    }
    void f1TogglesWithTheTabInUse()
    {
        QFETCH(int, tab);
        TForm1 form;
        showActive(form);
        // The tab is clicked only when it is not already current.
        if (tab != form.sPageControl1->currentIndex())
            clickTab(form, tab);
        QCOMPARE(form.sPageControl1->currentIndex(), tab);
        // F1 switches to the help tab, a second F1 returns to the tab in use before, and a third
        // goes to help again.
        QTest::keyClick(&form, Qt::Key_F1);
        QCOMPARE(form.sPageControl1->currentWidget(), form.sTabSheet5);
        QTest::keyClick(&form, Qt::Key_F1);
        QCOMPARE(form.sPageControl1->currentIndex(), tab);
        QTest::keyClick(&form, Qt::Key_F1);
        QCOMPARE(form.sPageControl1->currentWidget(), form.sTabSheet5);
    }

    // Versions window

    void versionsWindow_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("diz");
        QTest::addColumn<QString>("tools");
        // No tool folder gives the hint text, a folder without zelwin.diz gives the missing-file
        // text, and a folder with it gives the version.
        QTest::newRow("no tool folder") << "" << QByteArray() << "Настройте папку";
        QTest::newRow("without zelwin.diz") << "zelwin5" << QByteArray() << "Где zelwin.diz?";
        QTest::newRow("with zelwin.diz") << "zelwin5/" << QByteArray("Zelwin localization tools, version 5.3.0\nThe scanner.\n")
                                         << "5.3.0";
    }
    void versionsWindow()
    {
        QFETCH(QString, folder);
        QFETCH(QByteArray, diz);
        QFETCH(QString, tools);
        QTemporaryDir program;
        // The folder exists in every row, so only zelwin.diz differs between them.
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("zelwin5")));
        if (!diz.isEmpty()) {
            QFile file(program.filePath(QStringLiteral("zelwin5/zelwin.diz")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(diz);
        }
        TForm1 form;
        // A folder typed with or without its final separator.
        form.sDirectoryEdit2->setText(folder.isEmpty() ? QString() : program.filePath(folder));
        showActive(form);
        // Ctrl+F1 opens the versions window modally; the seam records the class name of each modal
        // window.
        QTest::keyClick(&form, Qt::Key_F1, Qt::ControlModifier);
        QCOMPARE(TestSeam::ModalWindows(), QStringList{QStringLiteral("TForm12")});
        QPointer<TForm12> versions = form.findChild<TForm12 *>();
        QVERIFY(versions);
        QVERIFY(versions->isVisible());
        QCOMPARE(versions->windowTitle(), QStringLiteral("Версии программ и компонентов"));

        const QStringList names{"Среда разработки ", "Приложение ", "Компоненты стилизации ", "Локализатор "};
        const QList<QLabel *> left{versions->sHTMLLabel1, versions->sHTMLLabel2, versions->sHTMLLabel3, versions->sHTMLLabel4};
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY2(left[i]->text().startsWith(names[i]), qPrintable(left[i]->text()));
            QVERIFY(left[i]->text().contains(QStringLiteral("<a href=")));
            // The label lies inside the window, high enough for its text.
            checkShownWhole(versions, left[i]);
            // A label lower than its size hint would cut off its text.
            QVERIFY(left[i]->height() >= left[i]->sizeHint().height());
        }
        QVERIFY(versions->sHTMLLabel2->text().contains(QStringLiteral("ZELWIN&nbsp;GUI")));
        QVERIFY(versions->sLabel1->text().startsWith(QStringLiteral("Qt " QT_VERSION_STR ", ")));
        // The program's version is built from the form's four parts, and the main window's title
        // ends with it.
        QCOMPARE(versions->sLabel2->text(), QStringLiteral("%1.%2.%3.%4").arg(form.MyMajor).arg(form.MyMinor).arg(form.MyRelease).arg(form.MyBuild));
        QVERIFY(form.windowTitle().endsWith(versions->sLabel2->text()));
        // sLabel3 gives the Qt version at run time, while sLabel1 begins with the version it was
        // built with.
        QCOMPARE(versions->sLabel3->text(), QString::fromLatin1(qVersion()));
        QCOMPARE(versions->sLabel4->text(), tools);

        // Emitting linkActivated does what a click on the link would.
        emit versions->sHTMLLabel1->linkActivated(QStringLiteral("https://www.qt.io/"));
        QCOMPARE(TestSeam::OpenedUrls(), QList<QUrl>{QUrl(QStringLiteral("https://www.qt.io/"))});
        QVERIFY(TestSeam::Questions().isEmpty());
        // Without a browser the user hears of it.
        TestSeam::FailShellOpens(true);
        TestSeam::QueueAnswer(mrOk);
        emit versions->sHTMLLabel1->linkActivated(QStringLiteral("https://www.qt.io/"));
        QCOMPARE(TestSeam::QuestionTexts(),
                 QStringList{ResStr(Unit1::rsCannotOpen) + QStringLiteral(":\r\n\r\nhttps://www.qt.io/")});
        // Opens work again from here on.
        TestSeam::FailShellOpens(false);

        QTest::keyClick(versions.data(), Qt::Key_Escape);
        // Escape closes the window, which is then deleted.
        QTRY_VERIFY(versions.isNull());
    }

    void versionsWindowOkButton()
    {
        TForm1 form;
        // The menu handler opens the window without the shortcut.
        form.N18Click();
        QPointer<TForm12> versions = form.findChild<TForm12 *>();
        QVERIFY(versions);
        QSignalSpy finished(versions.data(), &QDialog::finished);
        QTest::mouseClick(versions->sButton1, Qt::LeftButton);
        QCOMPARE(finished.size(), 1);
        // The OK button ends the dialog with result 1, QDialog::Accepted.
        QCOMPARE(finished.first().first().toInt(), 1);
        QTRY_VERIFY(versions.isNull());
    }

    void programVersion()
    {
        int major = -1, minor = -1, release = -1, build = -1;
        // The four parts must match the version resource, read without its line end.
        QVERIFY(TForm1::GetMyVersion(major, minor, release, build));
        QFile resource(ZelwinResourcePath(QStringLiteral("version")));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        QCOMPARE(QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build),
                 QString::fromUtf8(resource.readAll()).trimmed());
    }
};

// The program's own application object must exist before the test runs, so QTEST_MAIN is not used
// here.
int main(int argc, char *argv[])
{
    // The program's own application object, which hands unhandled errors to the main window.
    TApplication app(argc, argv);
    // The test object is made after the application object, as widgets need one.
    TestHelpWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_helpwindows.moc"
