// Translate in context: the run command starts the demo beside the window, which stays usable;
// every committed edit, and its undo, shows in the running demo without a save; a text picked in
// the demo selects its row; closing the window asks about the running demo.

#include "app/Unit1.h"
#include "app/MyMessage.h"
#include "app/Unit1Messages.h"
#include "platform/seam.h"
#include "project/TargetRun.h"
#include "scanfixture.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

using F = TScanFixture;

namespace {

constexpr int StartTimeoutMs = 20000;
// Far above the time an edit takes to show: the wait is bounded, not timed.
constexpr int ShowTimeoutMs = 10000;

// The row of the entry Name of Section in the window's grid; 0 when there is none.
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
    return 0;
}

QString LastLine(const QString &Path)
{
    const QStringList lines = QString::fromUtf8(F::ReadBytes(Path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

class TestLiveChannel : public QObject
{
    Q_OBJECT

    std::unique_ptr<F> m_fixture;
    std::unique_ptr<TForm1> m_form;
    QString m_titles;

    // The demo project open in the window, its target a script that starts the demo with Args
    // (its titles written to a file) and passes the environment on.
    void openDemo(const QStringList &Args)
    {
        m_fixture = std::make_unique<F>();
        // Saving before the run then asks nothing about untranslated entries.
        for (const char *name : {"demo.en.lng", "demo.ru.lng"}) {
            const QString path = m_fixture->LangDir() + QLatin1String(name);
            F::WriteBytes(path, F::ReadBytes(path).replace("(!)", ""));
        }
        m_form = m_fixture->OpenDemo(-1);
        m_titles = m_fixture->Root() + QStringLiteral("titles.txt");
        m_form->sFilenameEdit1->setText(writeScript(m_fixture->Target(), Args));
        showForm();
    }

    // A project for a copy of qtdemo, which starts the runtime with ZelwinStart: its head file
    // made by the real scanner (every text taken), its English file a copy, its target a script
    // that starts it with Args.
    void openQtDemo(const QStringList &Args)
    {
        m_fixture = std::make_unique<F>();
        const QString root = m_fixture->Root() + QStringLiteral("qtdemo/");
        const QString lang = root + QStringLiteral("lang/");
        QVERIFY(QDir().mkpath(lang));
        const QString program = root + QStringLiteral("qtdemo");
        QVERIFY(QFile::copy(QStringLiteral(QTDEMO_PATH), program));
        const QString settings = m_fixture->SettingsFile();
        QStringList ini = F::ReadLines(settings);
        for (QString &line : ini) {
            if (line.startsWith(QStringLiteral("MustHaveChars=")))
                line = QStringLiteral("MustHaveChars=");
        }
        F::WriteLines(settings, ini);
        QProcess scan;
        scan.start(m_fixture->ToolDir() + QStringLiteral("zelwinscan"), {program, lang});
        QVERIFY(scan.waitForFinished(StartTimeoutMs) && scan.exitCode() == 0);
        QVERIFY(QFile::copy(lang + QStringLiteral("qtdemo.lng"), lang + QStringLiteral("qtdemo.en.lng")));

        m_titles = root + QStringLiteral("titles.txt");
        const QString script = writeScript(program, Args);
        const QString project = root + QStringLiteral("qtdemo.zelwinproj");
        F::WriteBytes(project, QStringLiteral("[DIR]\nLoc=%1\nLoc2=\nDupTrans=0\nProgect=%2\n"
                                              "[LNG]\nlng=en\nMyLng=-1\nCount=1\n"
                                              "Translate_0=qtdemo.en.lng\nTranslateChk_0=1\n"
                                              "[GRID]\nCurFileInCombo=0\nTopRow=1\nCurRow=1\nCurCol=3\n")
                                   .arg(lang, script)
                                   .toUtf8());
        m_form = m_fixture->MakeWindow();
        QVERIFY(m_form->LoadProject(project));
        showForm();
    }

    // A script that starts Program with --watch-title and Args, its titles written to a file;
    // named like the program, whose head file is named after it.
    QString writeScript(const QString &Program, const QStringList &Args)
    {
        QByteArray args;
        for (const QString &a : Args)
            args += " '" + a.toUtf8() + "'";
        const QString script = m_fixture->Root() + QStringLiteral("run/") + QFileInfo(Program).fileName();
        QDir().mkpath(QFileInfo(script).absolutePath());
        F::WriteBytes(script,
                      "#!/bin/sh\nexec '" + Program.toUtf8() + "' --watch-title" + args + " > '" + m_titles.toUtf8()
                          + "' 2> '" + m_titles.toUtf8() + ".err'\n",
                      true);
        return script;
    }

    void showForm()
    {
        m_form->sPageControl1->setCurrentWidget(m_form->sTabSheet2);
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    // Runs the target and waits until it shows its window and has connected.
    bool runDemo()
    {
        m_form->N20Click();
        return QTest::qWaitFor([this] { return m_form->TargetRun->Connected() && !LastLine(m_titles).isEmpty(); },
                               StartTimeoutMs);
    }

private slots:
    void initTestCase()
    {
        F::InitTestCase();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    void init() { TestSeam::Reset(); }
    void cleanup()
    {
        if (m_form && m_form->TargetRun->Running()) {
            const qint64 pid = m_form->TargetRun->Pid();
            m_form->TargetRun->Terminate();
            if (!QTest::qWaitFor([this] { return !m_form->TargetRun->Running(); }, StartTimeoutMs))
                ::kill(pid_t(pid), SIGKILL);
        }
        m_form.reset();
        m_fixture.reset();
    }

    // The window takes edits while the demo runs; a committed edit and its undo show in the demo
    // at once, and nothing is saved by them.
    void editsShowInTheRunningDemo()
    {
        openDemo({});
        QVERIFY(runDemo());
        QVERIFY(m_form->isEnabled());
        QCOMPARE(LastLine(m_titles), QStringLiteral("Demo program"));
        const QByteArray saved = F::ReadBytes(m_fixture->LangDir() + QStringLiteral("demo.en.lng"));

        const int row = RowOf(*m_form, QStringLiteral("TMainForm"), QStringLiteral("windowTitle"));
        QVERIFY(row > 0);
        TranslateCell(*m_form, row, QStringLiteral("Demo, edited live"));
        QTRY_COMPARE_WITH_TIMEOUT(LastLine(m_titles), QStringLiteral("Demo, edited live"), ShowTimeoutMs);

        m_form->UndoEditClick();
        QTRY_COMPARE_WITH_TIMEOUT(LastLine(m_titles), QStringLiteral("Demo program"), ShowTimeoutMs);
        m_form->RedoEditClick();
        QTRY_COMPARE_WITH_TIMEOUT(LastLine(m_titles), QStringLiteral("Demo, edited live"), ShowTimeoutMs);
        QCOMPARE(F::ReadBytes(m_fixture->LangDir() + QStringLiteral("demo.en.lng")), saved);
    }

    // When the window goes, the demo shows the saved file again, not the edits it was sent.
    void closedChannelShowsTheSavedFile()
    {
        openDemo({});
        QVERIFY(runDemo());
        const qint64 pid = m_form->TargetRun->Pid();
        const auto end = qScopeGuard([pid] { ::kill(pid_t(pid), SIGTERM); });
        TranslateCell(*m_form, RowOf(*m_form, QStringLiteral("TMainForm"), QStringLiteral("windowTitle")),
                      QStringLiteral("Demo, never saved"));
        QTRY_COMPARE_WITH_TIMEOUT(LastLine(m_titles), QStringLiteral("Demo, never saved"), ShowTimeoutMs);
        m_form.reset();
        QTRY_COMPARE_WITH_TIMEOUT(LastLine(m_titles), QStringLiteral("Demo program"), ShowTimeoutMs);
        QCOMPARE(::kill(pid_t(pid), 0), 0);
    }

    // qtdemo, equipped by its start call alone, shows an edit at once and finds a picked text.
    void qtDemoShowsEditsAndPicks()
    {
        openQtDemo({QStringLiteral("--pick"), QStringLiteral("viewLabel")});
        QVERIFY(runDemo());
        QCOMPARE(LastLine(m_titles), QStringLiteral("Qt Demo"));
        const int picked = RowOf(*m_form, QStringLiteral("MainWindow"), QStringLiteral("viewLabel.text"));
        QVERIFY(picked > 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_form->StringGrid1->Row(), picked, ShowTimeoutMs);
        QVERIFY(m_form->sStatusBar1->panelText(TForm1::spMessage).startsWith(ResStr(Unit1::rsPickedRow)));

        const int row = RowOf(*m_form, QStringLiteral("MainWindow"), QStringLiteral("windowTitle"));
        QVERIFY(row > 0);
        TranslateCell(*m_form, row, QStringLiteral("Orders, edited live"));
        QTRY_COMPARE_WITH_TIMEOUT(LastLine(m_titles), QStringLiteral("Orders, edited live"), ShowTimeoutMs);
    }

    // A tr() text with its number filled in ("3 order files opened") finds the row of its
    // plural forms.
    void pickOfAPluralFindsItsRow()
    {
        openQtDemo({QStringLiteral("--opened"), QStringLiteral("3"), QStringLiteral("--pick"), QStringLiteral("statusbar")});
        m_form->StringGrid1->SetRow(1);
        QVERIFY(runDemo());
        QTRY_VERIFY_WITH_TIMEOUT(m_form->sStatusBar1->panelText(TForm1::spMessage).startsWith(ResStr(Unit1::rsPickedRow)),
                                 ShowTimeoutMs);
        QVERIFY(m_form->sStatusBar1->panelText(TForm1::spMessage).endsWith(QStringLiteral("«3 order file(s) opened»")));
        const int row = m_form->StringGrid1->Row();
        QVERIFY(m_form->StringGrid1->Cells(m_form->GridColumns.Dest, row).contains(QStringLiteral("%n order file(s) opened")));
    }

    // Run again while the demo runs starts no second one and says so.
    void runAgainBringsTheProgramForward()
    {
        openDemo({});
        QVERIFY(runDemo());
        const qint64 pid = m_form->TargetRun->Pid();
        m_form->N20Click();
        QCOMPARE(m_form->TargetRun->Pid(), pid);
        QCOMPARE(m_form->sStatusBar1->panelText(TForm1::spMessage), ResStr(Unit1::rsTargetBroughtForward));
    }

    // Run again while a program without the runtime runs brings nothing forward and says that
    // the program is not connected.
    void runAgainWithoutChannelSaysSo()
    {
        openDemo({});
        const QString plain = m_fixture->Root() + QStringLiteral("plain/demo");
        QVERIFY(QDir().mkpath(QFileInfo(plain).absolutePath()));
        F::WriteBytes(plain, "#!/bin/sh\nexec sleep 60\n", true);
        m_form->sFilenameEdit1->setText(plain);
        m_form->N20Click();
        QVERIFY(m_form->TargetRun->Running());
        const qint64 pid = m_form->TargetRun->Pid();
        m_form->N20Click();
        QCOMPARE(m_form->TargetRun->Pid(), pid);
        QVERIFY(!m_form->TargetRun->Connected());
        QCOMPARE(m_form->sStatusBar1->panelText(TForm1::spMessage), ResStr(Unit1::rsTargetNotConnected));
    }

    // Closing the window with the demo running asks: Yes ends it, No leaves it running, Cancel
    // keeps the window open.
    void closingAsksAboutTheRunningProgram_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("runs");
        QTest::newRow("Yes: ends it") << int(mrYes) << true << false;
        QTest::newRow("No: leaves it") << int(mrNo) << true << true;
        QTest::newRow("Cancel") << int(mrCancel) << false << true;
    }

    void closingAsksAboutTheRunningProgram()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, runs);
        openDemo({});
        QVERIFY(runDemo());
        const qint64 pid = m_form->TargetRun->Pid();
        // The project, whose target the test changed, is not saved; then the question.
        TestSeam::QueueAnswer(mrNo);
        TestSeam::QueueAnswer(answer);
        QCOMPARE(m_form->close(), closed);
        QCOMPARE(TestSeam::QuestionTexts().size(), 2);
        QCOMPARE(TestSeam::QuestionTexts().last(), ResStr(Unit1::rsTargetStillRuns));
        if (runs) {
            QTest::qWait(500);
            QVERIFY(m_form->TargetRun->Running());
            QCOMPARE(::kill(pid_t(pid), 0), 0);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!m_form->TargetRun->Running(), StartTimeoutMs);
        }
    }

    // Ctrl+Alt+Shift+click on a text in the demo selects its row, also in a frame and a panel of
    // the status line; a text with no row is said so.
    void pickSelectsTheRow_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("section"); // empty: no row
        QTest::addColumn<QString>("name");
        QTest::newRow("button") << "btnHello" << "TMainForm" << "btnHello.text";
        QTest::newRow("label of a frame") << "lblCity" << "TAddressFrame" << "lblCity.text";
        QTest::newRow("panel of the status line") << "pnlState" << "TMainForm" << "StatusBar1.Panels.(0).Text";
        QTest::newRow("typed text") << "edtName" << "" << "";
    }

    void pickSelectsTheRow()
    {
        QFETCH(QString, widget);
        QFETCH(QString, section);
        QFETCH(QString, name);
        // With no row, the text is a name the user typed.
        QStringList args{QStringLiteral("--pick"), widget};
        if (section.isEmpty())
            args << QStringLiteral("--type-name") << QStringLiteral("Ivan");
        openDemo(args);
        m_form->StringGrid1->SetRow(1);
        QVERIFY(runDemo());
        const QString status = ResStr(section.isEmpty() ? Unit1::rsPickedNoRow : Unit1::rsPickedRow);
        QTRY_VERIFY_WITH_TIMEOUT(m_form->sStatusBar1->panelText(TForm1::spMessage).startsWith(status), ShowTimeoutMs);
        if (section.isEmpty()) {
            QCOMPARE(m_form->sStatusBar1->panelText(TForm1::spMessage), status + QStringLiteral(" «Ivan»"));
            QCOMPARE(m_form->StringGrid1->Row(), 1);
        } else {
            const int row = RowOf(*m_form, section, name);
            QVERIFY(row > 0);
            QCOMPARE(m_form->StringGrid1->Row(), row);
            QCOMPARE(m_form->StringGrid1->Col(), m_form->GridColumns.Dest);
        }
    }
};

QTEST_MAIN(TestLiveChannel)
#include "tst_livechannel.moc"
