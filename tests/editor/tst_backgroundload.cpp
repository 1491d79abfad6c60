// Loading a large translation off the window's thread: the window goes on with its events
// and shows how far the load got; Cancel (the button or Escape) leaves the table that was
// shown, nothing written; a load that fails still says so; a project of the start opens once
// the window is on screen.
#include "translationfixture.h"

#include "Unit1.rs.h"
#include "editor/progressdisplay.h"
#include "editor/translationstats.h"
#include "generatedlang.h"
#include "langfile/LangFile.h"
#include "platform/seam.h"
#include "project/ProjectFile.h"
#include "testfiles.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {

using F = TTranslationFixture;

const QStringList SmallBody{"[TForm1]", "Label1.Caption=Klein", "Button1.Caption=Auf"};

// Large enough that reading it takes many of the display's steps.
constexpr int Sections = 200;
constexpr int EntriesPerSection = 1000;
// Loaded in several of the display's reports even on a quick machine.
constexpr int LargerSections = 1000;

// What a test saw of the window while a load ran, taken by a timer of its own.
struct TSeen
{
    int Ticks = 0;          // the test's timer fired while the load ran
    qint64 RunningMs = 0;   // from the first of those ticks to the last
    bool Shown = false;     // the display was visible
    bool Between = false;   // the bar stood between its ends
    int Maximum = 0;
    QString Title;
    bool BusyCursor = false;
};

} // namespace

class TestBackgroundLoad : public QObject
{
    Q_OBJECT

private:
    QString m_big;    // the generated files' folder, shared by the tests
    QString m_larger; // the same with LargerSections

    // A window on the small file, the large one (from Large) second in the list.
    TForm1 &open(F &f, const QString &Large = {})
    {
        f.WriteFile(F::HeadFile, F::File(SmallBody));
        f.WriteFile(F::Russian, F::File(SmallBody));
        for (const QString &name : {F::English, F::English + QStringLiteral(".bak"), F::HeadFile + QStringLiteral(".big")})
            QFile::copy((Large.isEmpty() ? m_big : Large) + name, f.Folder() + name);
        TForm1 &form = f.Open({F::Russian, F::English});
        form.ProgressDisplay->setShowDelay(0);
        return form;
    }

    // A project of the folder's Russian file; its path.
    static QString writeProject(const F &f)
    {
        TProjectSettings settings;
        settings.Loc = f.Folder();
        settings.Progect = f.Folder() + QStringLiteral("demo");
        settings.Names = {{F::Russian, true}};
        const QString project = f.Folder() + QStringLiteral("demo.zelwinproj");
        WriteProjectFile(project, settings);
        return project;
    }

    // Chooses the large file while Look watches every few milliseconds.
    void loadLarge(TForm1 &form, F &f, TSeen &seen, const std::function<void()> &Look = {})
    {
        // The large file's own head file, so that its program texts fill in.
        QFile::remove(f.Folder() + F::HeadFile);
        QFile::copy(f.Folder() + F::HeadFile + QStringLiteral(".big"), f.Folder() + F::HeadFile);
        QTimer timer;
        timer.setInterval(5);
        QElapsedTimer running;
        connect(&timer, &QTimer::timeout, &form, [&] {
            if (!form.BackgroundTask->Running())
                return;
            if (seen.Ticks++ == 0)
                running.start();
            seen.RunningMs = running.elapsed();
            TProgressDisplay *display = form.ProgressDisplay;
            seen.Shown = seen.Shown || display->isVisible();
            seen.Maximum = qMax(seen.Maximum, display->Bar()->maximum());
            seen.Between = seen.Between
                || (display->Bar()->maximum() > 0 && display->Bar()->value() > 0
                    && display->Bar()->value() < display->Bar()->maximum());
            seen.Title = display->Title()->text();
            seen.BusyCursor = seen.BusyCursor
                || (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor);
            if (Look)
                Look();
        });
        timer.start();
        form.sComboBox2->setCurrentIndex(1);
        form.sComboBox2Select();
        timer.stop();
    }

private slots:
    void initTestCase()
    {
        F::InitTestCase();
        static QTemporaryDir big;
        m_big = big.path() + QLatin1Char('/');
        m_larger = m_big + QStringLiteral("larger/");
        QDir().mkpath(m_larger);
        for (const auto &[folder, sections] : {std::pair(m_big, Sections), std::pair(m_larger, LargerSections)}) {
            const TGeneratedLangFiles files = GenerateLangFiles(sections, EntriesPerSection);
            WriteLangFile(folder + F::English, files.Language);
            WriteLangFile(folder + F::English + QStringLiteral(".bak"), files.Backup);
            WriteLangFile(folder + F::HeadFile + QStringLiteral(".big"), files.Head);
        }
    }
    void cleanup() { TestSeam::Reset(); }

    // The window's events go on during the load; the bar moves by the bytes read, under the
    // file's name, with the busy cursor; after it the table is the new file's, the display gone.
    void progressShownWhileTheWindowRuns()
    {
        F f;
        TForm1 &form = open(f, m_larger);
        TSeen seen;
        loadLarge(form, f, seen);
        const int lines = 5 + LargerSections * (EntriesPerSection + 1);
        QVERIFY(!form.loadCanceled());
        // A tick of the test's timer while the load ran: the window's events went on. How many
        // depends on how the machine shares its processors.
        QVERIFY(seen.Ticks > 0);
        QVERIFY(seen.Shown);
        // The bar is told the bytes read at each report: a load the window saw running over
        // several reports showed it between its ends. A quicker one may go from end to end.
        if (seen.RunningMs >= 2 * TBackgroundTask::ReportIntervalMs)
            QVERIFY2(seen.Between, qPrintable(QString::number(seen.RunningMs)));
        QCOMPARE(seen.Maximum, 1000);
        QCOMPARE(seen.Title, ResStr(Unit1::rsLoadingTranslation) + QStringLiteral(": ") + F::English);
        QVERIFY(seen.BusyCursor);
        QVERIFY(!form.ProgressDisplay->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(form.StringGrid1->RowCount(), 1 + LargerSections * (EntriesPerSection + 1));
        QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Sour, 2), QStringLiteral("Text of string 0 on form 0\\r\\nsecond line"));
        QCOMPARE(form.sComboBox2->currentText(), F::English);
        QVERIFY(form.sStatusBar1->panelText(TForm1::spMessage).endsWith(QStringLiteral(": ") + QString::number(lines)));
    }

    // A cancel, by the button or by Escape, as the load starts: the small file's table
    // stays whole and unchanged, the list names it again, no file changed, the window's input
    // is its own again.
    void cancelKeepsTheShownTable_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelKeepsTheShownTable()
    {
        QFETCH(bool, escape);
        F f;
        TForm1 &form = open(f);
        form.StringGrid1->SetRow(2);
        const QList<QStringList> before{form.StringGrid1->Cols(0), form.StringGrid1->Cols(1), form.StringGrid1->Cols(2),
                                        form.StringGrid1->Cols(3), form.StringGrid1->Cols(4)};
        TSeen seen;
        bool asked = false;
        QHash<QString, QByteArray> files;
        // Asked as the load starts, before its worker runs: however quick the load, it is
        // still running when the cancel comes.
        const QMetaObject::Connection cancel = connect(form.BackgroundTask, &TBackgroundTask::started, &form, [&] {
            asked = true;
            files = FolderSnapshot(f.Folder());
            if (escape)
                QTest::keyClick(form.StringGrid1, Qt::Key_Escape);
            else
                QTest::mouseClick(form.ProgressDisplay->CancelButton(), Qt::LeftButton);
        });
        loadLarge(form, f, seen);
        disconnect(cancel);
        QVERIFY(asked);
        QVERIFY(form.loadCanceled());
        for (int col = 0; col < 5; ++col)
            QCOMPARE(form.StringGrid1->Cols(col), before[col]);
        QCOMPARE(form.StringGrid1->Row(), 2);
        QCOMPARE(form.sComboBox2->currentText(), F::Russian);
        QVERIFY(!form.flagModifyGrid);
        QCOMPARE(FolderSnapshot(f.Folder()), files);
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), ResStr(Unit1::rsLoadingCanceled));
        QVERIFY(!form.ProgressDisplay->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        // The next choice loads as ever.
        form.sComboBox2->setCurrentIndex(1);
        form.sComboBox2Select();
        QVERIFY(!form.loadCanceled());
        QCOMPARE(form.StringGrid1->RowCount(), 1 + Sections * (EntriesPerSection + 1));
    }

    // While the load runs, the window's keys and clicks wait: a key that would change the table
    // changes nothing.
    void inputWaitsForTheLoad()
    {
        F f;
        TForm1 &form = open(f);
        TSeen seen;
        bool pressed = false;
        loadLarge(form, f, seen, [&] {
            if (pressed)
                return;
            pressed = true;
            // Ctrl+S would save the shown table; a click on the list would choose again.
            QTest::keyClick(form.StringGrid1, Qt::Key_S, Qt::ControlModifier);
            QTest::mouseClick(form.sComboBox2, Qt::LeftButton);
        });
        QVERIFY(pressed);
        QVERIFY(!form.loadCanceled());
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QCOMPARE(form.sComboBox2->currentText(), F::English);
    }

    // "Translate all exact matches" right after a large load, before the suggestion index is
    // built: the window goes on with its events, showing the work, while the index is waited
    // for, and the rows get what the built index gives them.
    void exactMatchesWaitForTheIndexBesideTheWindow()
    {
        F f;
        TForm1 &form = open(f);
        TSeen seen;
        loadLarge(form, f, seen);
        form.sPageControl1->setCurrentWidget(form.sTabSheet2);
        TStringGrid *grid = form.StringGrid1;
        const QStringList loaded = grid->Cols(form.GridColumns.Dest);
        QVERIFY(!form.suggestionsReady());
        // Until it is built, the suggestions list says it is being prepared.
        QCOMPARE(form.sListBoxSuggest->count(), 1);
        QCOMPARE(form.sListBoxSuggest->item(0)->text(), ResStr(Unit1::rsSuggestionsPreparing));
        bool ranBeforeTheIndex = false;
        QString title;
        QTimer::singleShot(0, &form, [&] {
            ranBeforeTheIndex = !form.suggestionsReady();
            title = form.ProgressDisplay->Title()->text();
        });
        form.TranslateExactMatches->trigger();
        QVERIFY(ranBeforeTheIndex);
        QCOMPARE(title, ResStr(Unit1::rsTranslatingExactMatches));
        QVERIFY(form.suggestionsReady());
        QTRY_VERIFY(form.sListBoxSuggest->findItems(ResStr(Unit1::rsSuggestionsPreparing), Qt::MatchExactly).isEmpty());
        const QStringList waited = grid->Cols(form.GridColumns.Dest);
        QVERIFY(waited != loaded);
        // Once more on the built index: the same translations.
        form.UndoEdit->trigger();
        QCOMPARE(grid->Cols(form.GridColumns.Dest), loaded);
        form.TranslateExactMatches->trigger();
        QCOMPARE(grid->Cols(form.GridColumns.Dest), waited);
    }

    // Closing the window during the load stops the load and then closes it.
    void closeDuringTheLoad()
    {
        F f;
        TForm1 &form = open(f);
        TSeen seen;
        bool closed = true;
        // Asked as the load starts, before its worker runs: however quick the load, it is
        // still running when the window is closed.
        const QMetaObject::Connection close = connect(form.BackgroundTask, &TBackgroundTask::started, &form,
                                                      [&] { closed = form.close(); });
        loadLarge(form, f, seen);
        disconnect(close);
        QVERIFY(!closed);
        QVERIFY(form.loadCanceled());
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 5000);
    }

    // A file that cannot be loaded says so after the background read, as before.
    void failedLoadSaysSo()
    {
        F f;
        TForm1 &form = open(f);
        f.WriteFile(F::English, {"; not a language file", "x=1"});
        form.sComboBox2->setCurrentIndex(1);
        form.sComboBox2Select();
        QVERIFY(!form.loadCanceled());
        QVERIFY(form.sStatusBar1->panelText(TForm1::spMessage).startsWith(ResStr(Unit1::rsTranslationNotLoaded)));
        QCOMPARE(form.StringGrid1->RowCount(), 2);
    }

    // The program's start: the window is made without the project, which opens once the window
    // is on screen.
    // While the files are counted beside the window, the statistics table is empty under its
    // column captions, which show whole.
    void statisticsCaptionsWholeWhileCounting()
    {
        F f;
        TForm1 &form = open(f);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        bool counting = false;
        QStringList cut;
        const QMetaObject::Connection look = connect(form.BackgroundTask, &TBackgroundTask::started, &form, [&](const QString &What) {
            if (What != ResStr(Unit1::rsCountingRows))
                return;
            counting = true;
            const QHeaderView *header = form.StatGrid->horizontalHeader();
            for (int col = 0; col < form.StatGrid->columnCount(); ++col) {
                const QString caption = form.StatGrid->horizontalHeaderItem(col)->text();
                if (header->sectionSize(col) < header->fontMetrics().horizontalAdvance(caption))
                    cut << caption;
            }
        });
        form.showTranslationStatistics();
        disconnect(look);
        QVERIFY(counting);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    void startProjectOpensOnceShown()
    {
        F f;
        f.WriteFile(F::HeadFile, F::File(SmallBody));
        f.WriteFile(F::Russian, F::File(SmallBody));
        const QString project = writeProject(f);
        TForm1 form(project, TForm1::TStartOpening::Shown);
        QCOMPARE(form.startProjectPending(), project);
        QVERIFY(form.FileNameProject != project);
        QVERIFY(!form.sTabSheet2->isEnabled());
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(form.sTabSheet2->isEnabled(), 10000);
        QCOMPARE(form.FileNameProject, project);
        QVERIFY(form.startProjectPending().isEmpty());
        QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Dest, 2), QStringLiteral("Klein"));
        QVERIFY(TestSeam::Questions().isEmpty());
    }

    // At project open the chosen file is counted from its table once it is loaded, as the
    // project tab counts it whenever it is shown (spelling and glossary included), instead of
    // being read from disk a second time before the load.
    void projectOpenCountsTheChosenFileFromItsTable()
    {
        F f;
        f.WriteFile(F::HeadFile, F::File({"[TForm1]", "Label1.Caption=Hello", "Label2.Caption=Open"}));
        f.WriteFile(F::Russian, F::File({"[TForm1]", "Label1.Caption=Првиет", "(!)Label2.Caption=Open"}));
        const QString project = writeProject(f);
        TForm1 form(project, TForm1::TStartOpening::Shown);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(form.sTabSheet2->isEnabled(), 10000);
        const TTranslationStats table = TableStats(form.tableTexts(), form.translationChecks());
        QCOMPARE(table.Checks, 1); // the misspelt word
        QCOMPARE(form.StatGrid->rowCount(), 2);
        QCOMPARE(form.StatGrid->item(0, 0)->text(), F::Russian);
        const QStringList expected{QString::number(table.Entries), QString::number(table.Translated),
                                   QString::number(table.Untranslated), QString::number(table.Checks)};
        const QStringList shown{form.StatGrid->item(0, 2)->text(), form.StatGrid->item(0, 3)->text(),
                                form.StatGrid->item(0, 4)->text(), form.StatGrid->item(0, 8)->text()};
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(TestBackgroundLoad)
#include "tst_backgroundload.moc"
