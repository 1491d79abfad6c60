// The interface language reaches every text: in English the main window, its menus, dialogs,
// questions, file pickers, help pages and the message of a second start show no Russian; in
// Russian the file pickers' filters and the help are Russian.

#include "app/MyMessage.h"
#include "app/Unit1Messages.h"
#include "app/Unit1.h"
#include "app/Unit12.h"
#include "app/Unit27.h"
#include "app/help/helpbrowser.h"
#include "editor/replacedialog.h"
#include "testfiles.h"
#include "windowtest.h"
#include "localizer/ZELWIN.Localizer.h"
#include "platform/seam.h"
#include "platform/statusbar.h"
#include "platform/system.h"
#include "platform/widgets/pathedit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

constexpr int English = 1033;
constexpr int Russian = 1049;

bool HasCyrillic(const QString &Text)
{
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    return Text.contains(cyrillic);
}

// What the user reads of a widget, named after it; the data a widget holds (a path, a cell of
// the translation table, the text of an edit) is not its own text.
QList<QPair<QString, QString>> ShownTexts(QWidget *Root)
{
    QList<QPair<QString, QString>> texts;
    QList<QWidget *> widgets = Root->findChildren<QWidget *>();
    widgets.prepend(Root);
    for (QWidget *widget : widgets) {
        const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                            : widget->objectName();
        auto add = [&](const QString &What, const QString &Text) { texts.append({name + QLatin1Char('.') + What, Text}); };
        if (widget->isWindow())
            add(QStringLiteral("windowTitle"), widget->windowTitle());
        add(QStringLiteral("toolTip"), widget->toolTip());
        add(QStringLiteral("statusTip"), widget->statusTip());
        add(QStringLiteral("whatsThis"), widget->whatsThis());
        if (auto *label = qobject_cast<QLabel *>(widget))
            add(QStringLiteral("text"), label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            add(QStringLiteral("text"), button->text());
        if (auto *group = qobject_cast<QGroupBox *>(widget))
            add(QStringLiteral("title"), group->title());
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            add(QStringLiteral("placeholderText"), edit->placeholderText());
        if (auto *picker = qobject_cast<TFilenameEdit *>(widget))
            add(QStringLiteral("filter"), picker->filter());
        if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(QStringLiteral("tab %1").arg(i), tabs->tabText(i));
                add(QStringLiteral("tab %1 toolTip").arg(i), tabs->tabToolTip(i));
            }
        }
        if (auto *combo = qobject_cast<QComboBox *>(widget); combo && !combo->isEditable()) {
            for (int i = 0; i < combo->count(); ++i)
                add(QStringLiteral("item %1").arg(i), combo->itemText(i));
        }
        if (auto *table = qobject_cast<QTableWidget *>(widget)) {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (const QTableWidgetItem *header = table->horizontalHeaderItem(column))
                    add(QStringLiteral("column %1").arg(column), header->text());
                for (int row = 0; row < table->rowCount(); ++row) {
                    if (const QTableWidgetItem *cell = table->item(row, column))
                        add(QStringLiteral("cell %1,%2").arg(row).arg(column), cell->text());
                }
            }
        }
        if (auto *grid = qobject_cast<TStringGrid *>(widget)) {
            for (int column = 0; column < grid->ColCount(); ++column)
                add(QStringLiteral("caption %1").arg(column), grid->Cells(column, 0));
        }
        if (auto *status = qobject_cast<TStatusBar *>(widget)) {
            for (int panel = 0; panel < status->panelCount(); ++panel)
                add(QStringLiteral("panel %1").arg(panel), status->panelText(panel));
        }
        for (QAction *action : widget->actions()) {
            const QString actionName = name + QLatin1Char('/') + action->objectName();
            texts.append({actionName + QStringLiteral(".text"), action->text()});
            texts.append({actionName + QStringLiteral(".toolTip"), action->toolTip()});
            texts.append({actionName + QStringLiteral(".statusTip"), action->statusTip()});
        }
        if (auto *menu = qobject_cast<QMenu *>(widget))
            add(QStringLiteral("title"), menu->title());
    }
    return texts;
}

// Each text of the list that holds a Cyrillic letter, as "name: text".
QStringList RussianTexts(const QList<QPair<QString, QString>> &Texts)
{
    QStringList found;
    for (const auto &[name, text] : Texts) {
        if (HasCyrillic(text))
            found << name + QStringLiteral(": ") + text;
    }
    return found;
}

QString DemoProject()
{
    return qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj");
}

} // namespace

class TestEnglish : public QObject
{
    Q_OBJECT

    TWindowTest m_window;

    // The main window on the demo project, in the interface language Locale as stored.
    std::unique_ptr<TForm1> Window(int Locale) const
    {
        WriteFileBytes(m_window.SettingsFile(),
                       QStringLiteral("[APP]\r\nLocale=%1\r\n[PROJ]\r\nOpenLastProj=0\r\n[DIR]\r\nZELWIN=%2/zelwin5/\r\n")
                           .arg(Locale)
                           .arg(qEnvironmentVariable("ZELWIN_BIN_DIR"))
                           .toUtf8());
        auto form = std::make_unique<TForm1>(DemoProject());
        form->resize(form->minimumSize());
        return form;
    }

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
    void init() { m_window.Init(); }
    void cleanup() { TWindowTest::Cleanup(); }

    void windowShowsItsLanguage_data()
    {
        QTest::addColumn<int>("locale");
        QTest::newRow("English") << English;
        QTest::newRow("Russian") << Russian;
    }
    // Every tab, menu, action, status panel and dialog of the window: in English none shows
    // Russian; in Russian the same walk finds Russian everywhere.
    void windowShowsItsLanguage()
    {
        QFETCH(int, locale);
        const auto form = Window(locale);
        QVERIFY(form->sTabSheet2->isEnabled());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        for (int tab = 0; tab < form->sPageControl1->count(); ++tab) {
            form->sPageControl1->setCurrentIndex(tab);
            QCoreApplication::processEvents();
        }
        form->N18Click();
        QVERIFY(form->findChild<TForm12 *>());
        (new TForm27(form.get()))->show();
        form->m_replaceDialog->show();
        QCoreApplication::processEvents();

        const QStringList found = RussianTexts(ShownTexts(form.get()));
        if (locale == English)
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        else
            QVERIFY2(found.size() > 300, qPrintable(QString::number(found.size())));
    }

    void englishMessagesShowNoRussian_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(mbOk) << MessageCaption << int(mrOk);
        QTest::newRow("OK, Cancel") << int(mbOkCancel) << QString() << int(mrOk);
        QTest::newRow("Yes, No, Cancel") << int(mbYesNoCancel) << QString() << int(mrYes);
        QTest::newRow("Yes, No") << int(mbYesNo) << QString() << int(mrNo);
    }
    // The message window's captions and buttons, in every button set.
    void englishMessagesShowNoRussian()
    {
        QFETCH(int, buttons);
        QFETCH(QString, caption);
        QFETCH(int, answer);
        const auto form = Window(English);
        TestSeam::Reset();
        TestSeam::QueueAnswer(answer);
        QCOMPARE(Mess(form.get(), QStringLiteral("Text"), caption.isEmpty() ? ResStr(Unit1::rsConfirmation) : caption,
                      MessButtons(buttons)),
                 answer);
        QCOMPARE(TestSeam::Questions().size(), 1);
        const TestSeam::Question asked = TestSeam::Questions().first();
        QVERIFY2(!HasCyrillic(asked.Caption), qPrintable(asked.Caption));
        QVERIFY2(!HasCyrillic(asked.ButtonCaptions.join(QLatin1Char(' '))), qPrintable(asked.ButtonCaptions.join(QLatin1Char(' '))));
    }

    // A mail program that cannot be started is reported in English.
    void englishMailFailureShowsNoRussian()
    {
        const auto form = Window(English);
        auto *report = new TForm27(form.get());
        TestSeam::FailShellOpens(true);
        report->sBitBtn3->click();
        TestSeam::FailShellOpens(false);
        QCOMPARE(TestSeam::MessageBoxes().size(), 1);
        QVERIFY2(!HasCyrillic(TestSeam::MessageBoxes().first()), qPrintable(TestSeam::MessageBoxes().first()));
        QVERIFY(TestSeam::MessageBoxes().first().endsWith(QStringLiteral("31")));
        delete report;
    }

    void filePickersFollowTheLanguage_data()
    {
        QTest::addColumn<int>("locale");
        QTest::newRow("English") << English;
        QTest::newRow("Russian") << Russian;
    }
    // The project, target program, import and export pickers: their captions and filters.
    void filePickersFollowTheLanguage()
    {
        QFETCH(int, locale);
        const auto form = Window(locale);
        TestSeam::Reset();
        for (int i = 0; i < 3; ++i)
            TestSeam::QueuePath(QString());
        form->N1Click();
        form->sFilenameEdit1->openDialog();
        form->sButtonImportClick();
        QCOMPARE(TestSeam::FileChoices().size(), 3);
        for (const TestSeam::FileChoice &choice : TestSeam::FileChoices()) {
            QVERIFY2(!HasCyrillic(choice.Caption) || locale == Russian, qPrintable(choice.Caption));
            // Every filter names its files in the interface's language.
            for (const QString &filter : choice.Filter.split(QStringLiteral(";;")))
                QVERIFY2(HasCyrillic(filter) == (locale == Russian), qPrintable(filter));
        }
    }

    void helpFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("page");
        for (const char *page : {"INDEX", "START", "OPTIONS", "TRANSLATE"})
            QTest::newRow(page) << QString::fromLatin1(page);
    }
    // Each page in English, then in Russian after a switch of the language, which shows the
    // same page again.
    void helpFollowsTheLanguage()
    {
        QFETCH(QString, page);
        const auto form = Window(English);
        form->WebBrowser1->setSource(THelpBrowser::PageUrl(page));
        const QString english = form->WebBrowser1->toPlainText();
        QVERIFY(english.size() > 1000);
        QVERIFY2(!HasCyrillic(english), qPrintable(english));
        QVERIFY2(!HasCyrillic(form->WebBrowser1->documentTitle()), qPrintable(form->WebBrowser1->documentTitle()));

        form->sRadioButton2->setChecked(true);
        QCOMPARE(form->WebBrowser1->source(), THelpBrowser::PageUrl(page));
        QVERIFY(HasCyrillic(form->WebBrowser1->documentTitle()));
        QVERIFY(HasCyrillic(form->WebBrowser1->toPlainText()));
        form->sRadioButton3->setChecked(true);
        QCOMPARE(form->WebBrowser1->toPlainText(), english);
    }

    void secondStartSpeaksTheInterfaceLanguage_data()
    {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << English << "Process \"zelwingui\" is already running, so the program is already open!";
        QTest::newRow("Russian") << Russian << "Процесс \"zelwingui\" в системе уже запущен, значит программа уже открыта!";
    }
    // The program started while a copy runs says so in the stored interface language.
    void secondStartSpeaksTheInterfaceLanguage()
    {
        QFETCH(int, locale);
        QFETCH(QString, expected);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // This test holds the place of the running copy.
        const TSingleInstance running(QStringLiteral("zelwingui"));
        QVERIFY(!running.AnotherRuns());
        WriteFileBytes(m_window.SettingsFile(), QStringLiteral("[APP]\r\nLocale=%1\r\n").arg(locale).toUtf8());

        QProcess second;
        second.setProcessChannelMode(QProcess::SeparateChannels);
        second.start(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/zelwingui"), {});
        QVERIFY(second.waitForStarted(10000));
        // The text goes to standard error before the box shows; the box is not waited for.
        second.setReadChannel(QProcess::StandardError);
        while (!second.canReadLine() && second.waitForReadyRead(30000)) {
        }
        const QString said = QString::fromUtf8(second.readLine()).trimmed();
        second.kill();
        second.waitForFinished(10000);
        QCOMPARE(said, expected);
    }
};

QTEST_MAIN(TestEnglish)
#include "tst_english.moc"
