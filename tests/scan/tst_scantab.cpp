// The scanner settings tab of the main window on a copy of the tool folder: locating the
// tools, reading the settings file into the tab, writing the tab back, and its options.

#include "app/Unit1.h"
#include "platform/exceptions.h"
#include "platform/seam.h"
#include "scanfixture.h"

#include <QDir>
#include <QTabBar>
#include <QtTest>

using F = TScanFixture;

// Each test builds its own fixture `f`, a copy of the tool folder, and a window from it. `init`
// calls `TestSeam::Reset` before every test function, and the tests count `Questions()` and queued
// answers from that point. The option controls map to settings keys: `sMemo3` to SkipNames,
// `sMemo4` to SkipObjects, `sMemo5` to SkipClasses, `sMemo6` to SkipUnits, `sMemo7` to subst,
// `sMemo2` to MustHaveChars, `sEdit1` and `sEdit2` to HumanizedCR and HumanizedCRLF, and
// `sCheckBox1` to SkipEmpty.
class TestScanTab : public QObject
{
    Q_OBJECT

    // The settings file of the demo's tool folder with Lines in place of its own.
    static void writeSettings(const F &f, const QStringList &Lines) { F::WriteLines(f.SettingsFile(), Lines); }

private slots:
    // Runs once before the first test, through the fixture's one-time setup.
    void initTestCase() { F::InitTestCase(); }
    void init() { TestSeam::Reset(); }

    // The third row renames the settings file so that a blank stands where the dot was, with
    // nothing left under the usual name.
    void locatesTheTools_data()
    {
        QTest::addColumn<bool>("finalSlash");
        QTest::addColumn<QString>("settingsName");
        QTest::newRow("folder with /") << true << "zelwinscan.ini";
        QTest::newRow("folder without /") << false << "zelwinscan.ini";
        QTest::newRow("settings under the blank name") << true << "zelwinscan ini";
    }

    // `ToolDir()` ends with the slash that `chop(1)` strips. The expected paths are always
    // `ToolDir()` plus the tool name, so the window joins the folder and the name with exactly one
    // slash whether or not the edit held it.
    void locatesTheTools()
    {
        QFETCH(bool, finalSlash);
        QFETCH(QString, settingsName);
        F f;
        // Only the blank-name row renames; the other rows keep the file the fixture copied.
        if (settingsName != QStringLiteral("zelwinscan.ini"))
            QVERIFY(QFile::rename(f.SettingsFile(), f.ToolDir() + settingsName));
        auto form = f.MakeWindow();
        QString folder = f.ToolDir();
        if (!finalSlash)
            folder.chop(1);
        // Setting the text alone runs the folder lookup, so no explicit call to
        // `sDirectoryEdit2Change` is made here.
        form->sDirectoryEdit2->setText(folder);
        QCOMPARE(form->FileNameFull_zelwinscan, f.ToolDir() + QStringLiteral("zelwinscan"));
        QCOMPARE(form->FileNameFull_zelwinmerge, f.ToolDir() + QStringLiteral("zelwinmerge"));
        // The settings path follows the file actually found, here the renamed one.
        QCOMPARE(form->FileNameFull_zelwinscanIni, f.ToolDir() + settingsName);
        QVERIFY(form->sMemo2->isEnabled());
        QVERIFY(form->sLabel19->isHidden());
        // Loading the file into the tab is not a user change.
        QVERIFY(!form->flagModifyScan);
        // `sMemo2` shows the MustHaveChars value read from the copied settings file.
        QVERIFY(form->sMemo2->toPlainText().startsWith(QStringLiteral("АБВ")));
    }

    // Without a settings file the tab is disabled, keeps what it showed and the project tab
    // shows the hint; the window starts so when the default tool folder holds no tools.
    void withoutSettingsFile()
    {
        F f;
        auto form = f.MakeWindow();
        // Captured before the folder changes, to show later that the tab is not cleared.
        const QString shown = form->sMemo2->toPlainText();
        QVERIFY(!shown.isEmpty());
        form->sDirectoryEdit2->setText(f.Root() + QStringLiteral("nowhere"));
        // The paths are still built for a folder that does not exist, with the slash added.
        QCOMPARE(form->FileNameFull_zelwinscan, f.Root() + QStringLiteral("nowhere/zelwinscan"));
        QCOMPARE(form->FileNameFull_zelwinscanIni, f.Root() + QStringLiteral("nowhere/zelwinscan.ini"));
        // Every option control is disabled. The failure message names the control that is still
        // enabled.
        for (QWidget *control : std::initializer_list<QWidget *>{form->sCheckBox1, form->sCheckBox2, form->sCheckBox3,
                                                                 form->sCheckBox5, form->sEdit1, form->sEdit2, form->sEdit3,
                                                                 form->sMemo2, form->sMemo3, form->sMemo4, form->sMemo5,
                                                                 form->sMemo6, form->sMemo7})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        QVERIFY(!form->sLabel19->isHidden());
        QCOMPARE(form->sLabel19->text(), QStringLiteral("Настройте папку Zelwin на вкладке настроек сканирования."));
        // The disabled tab keeps the text it showed before rather than blanking it.
        QCOMPARE(form->sMemo2->toPlainText(), shown);
        // Nothing made up from the tab is written into a folder without a settings file, and
        // saving is no error: the scan command reports the missing scanner itself.
        QVERIFY(QDir().mkpath(f.Root() + QStringLiteral("nowhere")));
        // Creating the folder first means a write could have succeeded, so the missing file below
        // proves the save skipped writing rather than failed at it.
        form->sMemo3->setPlainText(QStringLiteral("toolTip"));
        QVERIFY(form->flagModifyScan);
        form->SaveScanSettings();
        // The flag stays set because nothing was written.
        QVERIFY(form->flagModifyScan);
        QVERIFY(!QFile::exists(form->FileNameFull_zelwinscanIni));
        QVERIFY(!QFile::exists(f.Root() + QStringLiteral("nowhere/zelwinscan.ini")));

        TForm1 fresh;
        QVERIFY(!fresh.sMemo2->isEnabled());
        QVERIFY(!fresh.sLabel19->isHidden());
    }

    // Each row gives the file's lines, the control to look at and the text it must show after
    // loading.
    void readsTheFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");

        // Lines starting with ';' are passed over, so only the second SkipNames counts.
        QTest::newRow("comment line passed over") << QStringList{";SkipNames=a", "SkipNames=b"} << "sMemo3" << "b";
        // The line is split at its first '=' only; the rest of the value keeps its own '='.
        QTest::newRow("subst with =") << QStringList{"subst=Panels.*.Text=%1.%2.Caption"} << "sMemo7"
                                      << "Panels.*.Text=%1.%2.Caption";
        // All subst lines are collected in file order and joined with newlines; other keys between
        // them are ignored.
        QTest::newRow("subst lines") << QStringList{"subst=a=b", "x=1", "subst=c=d"} << "sMemo7" << "a=b\nc=d";
        // Blanks around the value are trimmed.
        QTest::newRow("HumanizedCR without blanks") << QStringList{"HumanizedCR=  <cr>  "} << "sEdit1" << "<cr>";
        // Escape sequences are shown as typed, not turned into real line breaks.
        QTest::newRow("HumanizedCRLF") << QStringList{"HumanizedCRLF=\\r\\n"} << "sEdit2" << "\\r\\n";
        // A key absent from the file leaves its box empty.
        QTest::newRow("missing key: empty") << QStringList{"Other=1"} << "sEdit3" << "";
        QTest::newRow("objects") << QStringList{"SkipObjects=Label1, Label2"} << "sMemo4" << "Label1, Label2";
        QTest::newRow("classes") << QStringList{"SkipClasses=TAboutBox"} << "sMemo5" << "TAboutBox";
        QTest::newRow("units") << QStringList{"SkipUnits=Consts"} << "sMemo6" << "Consts";
        QTest::newRow("characters") << QStringList{"MustHaveChars=абв"} << "sMemo2" << "абв";
    }

    void readsTheFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        F f;
        writeSettings(f, lines);
        auto form = f.MakeWindow();
        QWidget *widget = form->findChild<QWidget *>(control);
        QVERIFY(widget);
        // Memos and line edits are read through their own text getters.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
            QCOMPARE(memo->toPlainText(), shown);
        else
            QCOMPARE(qobject_cast<QLineEdit *>(widget)->text(), shown);
        QVERIFY(!form->flagModifyScan);
    }

    // A missing or empty SkipEmpty counts as true, and 0 as false. Any other number counts as
    // true, and False and TRUE are matched without regard to case.
    void skipEmptyAndHumanize_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("skipEmpty");
        QTest::newRow("no line") << QStringList{"Humanize=0"} << true;
        QTest::newRow("empty value") << QStringList{"SkipEmpty=", "Humanize=0"} << true;
        QTest::newRow("0") << QStringList{"SkipEmpty=0", "Humanize=0"} << false;
        QTest::newRow("number") << QStringList{"SkipEmpty=2"} << true;
        QTest::newRow("false") << QStringList{"SkipEmpty=False"} << false;
        QTest::newRow("TRUE") << QStringList{"SkipEmpty=TRUE"} << true;
    }

    // The line-break box is checked whatever the file says.
    void skipEmptyAndHumanize()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, skipEmpty);
        F f;
        auto form = f.MakeWindow();
        // Preset to the opposite of the expected value, so the check proves the re-read set it.
        form->sCheckBox1->setChecked(!skipEmpty);
        // Unchecked first, so the later check shows that the re-read turns it back on even for
        // rows with Humanize=0.
        form->sCheckBox2->setChecked(false);
        writeSettings(f, lines);
        // Called directly because the folder text does not change here.
        form->sDirectoryEdit2Change();
        QCOMPARE(form->sCheckBox1->isChecked(), skipEmpty);
        QVERIFY(form->sCheckBox2->isChecked());
    }

    // A SkipEmpty that is no boolean raises the conversion error to the error handler; the
    // tab keeps what it showed.
    void badSkipEmpty()
    {
        F f;
        auto form = f.MakeWindow();
        const QString names = form->sMemo3->toPlainText();
        form->sCheckBox1->setChecked(false);
        // SkipNames=other would show in `sMemo3` if the load went on past the bad line.
        writeSettings(f, {QStringLiteral("SkipEmpty=maybe"), QStringLiteral("SkipNames=other")});
        QVERIFY_THROWS_EXCEPTION(EConvertError, form->sDirectoryEdit2Change());
        QVERIFY(!form->sCheckBox1->isChecked());
        // Neither the check box nor the names took anything from the bad file.
        QCOMPARE(form->sMemo3->toPlainText(), names);
        QVERIFY(form->sMemo3->isEnabled());

        // Typing the folder raises it from the change handler.
        form->sDirectoryEdit2->setText(f.Root());
        // The folder was first set to `Root()` so that setting `ToolDir()` is a real text change.
        // An unchanged text would not run the handler.
        QVERIFY_THROWS_EXCEPTION(EConvertError, form->sDirectoryEdit2->setText(f.ToolDir()));

        // At the window's creation it is reported and logged, and the window opens all the same.
        QVERIFY(QDir().mkpath(ServiceFolder));
        // The [DIR] ZELWIN entry in this file points a newly built window at the tool folder with
        // the bad settings.
        F::WriteBytes(ServiceFolder + QStringLiteral("/zelwingdi.ini"),
                      QStringLiteral("[DIR]\nZELWIN=%1\n").arg(f.ToolDir()).toUtf8());
        TForm1 fresh;
        // The settings path is set even though reading the file raised.
        QCOMPARE(fresh.FileNameFull_zelwinscanIni, f.SettingsFile());
        QVERIFY(F::ReadBytes(ServiceFolder + QStringLiteral("/ZELWIN_ErrorLog.txt")).contains("'maybe' is not a valid boolean value"));
    }

    // Each row gives the file's lines, the control to edit (empty for none), the text to put in it
    // and the lines expected after saving.
    void savesTheTab_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("saved");

        // The comment line stays untouched; only the key's own line gets the new value.
        QTest::newRow("comment kept, key line changed")
            << QStringList{";SkipNames=a", "SkipNames=b"} << "sMemo3" << "c" << QStringList{";SkipNames=a", "SkipNames=c"};
        // A key missing from the file is not added, even though its box has text.
        QTest::newRow("missing HumanizedLF not saved") << QStringList{"HumanizedCR=\\r"} << "sEdit3" << "<lf>"
                                                       << QStringList{"HumanizedCR=\\r"};
        // Everything after the first 'subst=' is the memo line, with its inner '=' intact.
        QTest::newRow("subst with = written back") << QStringList{"subst=a=b"} << "sMemo7" << "Items.*=%1.%2=x"
                                                   << QStringList{"subst=Items.*=%1.%2=x"};
        // An empty subst memo leaves the existing subst lines in place instead of deleting them.
        QTest::newRow("empty subst memo keeps the lines") << QStringList{"subst=a=b", "subst=c=d"} << "sMemo7" << ""
                                                          << QStringList{"subst=a=b", "subst=c=d"};
        // The block is written where the first subst line stood. Here x=1 stays, the three old
        // subst lines go, p=q and r=s take their place, and y=2 follows.
        QTest::newRow("three subst lines replaced by two")
            << QStringList{"x=1", "subst=a=b", "subst=c=d", "subst=e=f", "y=2"} << "sMemo7" << "p=q\nr=s"
            << QStringList{"x=1", "subst=p=q", "subst=r=s", "y=2"};
        // With no subst line in the file, the new ones go before all other lines.
        QTest::newRow("no subst lines: two at the top") << QStringList{"x=1"} << "sMemo7" << "p=q\nr=s"
                                                        << QStringList{"subst=p=q", "subst=r=s", "x=1"};
        // With nothing edited, saving still writes the trimmed value back.
        QTest::newRow("HumanizedCR saved without blanks") << QStringList{"HumanizedCR=  <cr>  "} << "" << ""
                                                          << QStringList{"HumanizedCR=<cr>"};
        // Memo lines are joined with commas, and the comma already ending "Label2," is not
        // doubled.
        QTest::newRow("list typed on lines stays one line") << QStringList{"SkipObjects=", "Other=1"} << "sMemo4"
                                                            << "Label1\nLabel2,\nLabel3" << QStringList{"SkipObjects=Label1,Label2,Label3", "Other=1"};
        // Character lines are joined with no separator.
        QTest::newRow("characters typed on lines") << QStringList{"MustHaveChars="} << "sMemo2" << "АБВ\nабв"
                                                   << QStringList{"MustHaveChars=АБВабв"};
        // Section headers, lines with spaces around '=', blank lines and comments come back
        // exactly as read.
        QTest::newRow("unknown lines left as they are")
            << QStringList{"[Section]", "Mystery = 42", "", "; note", "SkipUnits=a"} << "sMemo6" << "b"
            << QStringList{"[Section]", "Mystery = 42", "", "; note", "SkipUnits=b"};
    }

    void savesTheTab()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QStringList, saved);
        F f;
        writeSettings(f, lines);
        auto form = f.MakeWindow();
        // An empty control name tests a save with no edit.
        if (!control.isEmpty()) {
            if (auto *memo = form->findChild<QPlainTextEdit *>(control))
                memo->setPlainText(text);
            else
                form->findChild<QLineEdit *>(control)->setText(text);
        }
        form->SaveScanSettings();
        QCOMPARE(F::ReadLines(f.SettingsFile()), saved);
        QVERIFY(!form->flagModifyScan);
        // A successful save clears the flag and reports in the status bar's message panel.
        QCOMPARE(form->sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Настройки сканирования сохранены"));
    }

    void savedInTheEncodingRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        // The byte-order mark is kept, each line ends in CRLF on saving and the last line gains
        // one.
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBFSkipNames=a\nX=1")
                                         << QByteArray("\xEF\xBB\xBFSkipNames=b\r\nX=1\r\n");
        // A lone CR counts as a line break, and no mark is added to a file that had none.
        QTest::newRow("UTF-8 without mark") << QByteArray("SkipNames=a\rX=1\r\n")
                                            << QByteArray("SkipNames=b\r\nX=1\r\n");
    }

    void savedInTheEncodingRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        F f;
        F::WriteBytes(f.SettingsFile(), bytes);
        auto form = f.MakeWindow();
        form->sMemo3->setPlainText(QStringLiteral("b"));
        form->SaveScanSettings();
        QCOMPARE(F::ReadBytes(f.SettingsFile()), saved);
    }

    // A failed write is told with the path and the system's reason, not as an error report,
    // and leaves the changes to be saved.
    void writeFailureKeepsTheFlag()
    {
        F f;
        auto form = f.MakeWindow();
        form->sMemo3->setPlainText(QStringLiteral("Hint"));
        QVERIFY(form->flagModifyScan);
        // Removing the whole tool folder makes creating the settings file fail.
        QVERIFY(QDir(f.ToolDir()).removeRecursively());
        // Answers the message box the failed save shows.
        TestSeam::QueueAnswer(1);
        form->SaveScanSettings();
        const QString told = TestSeam::QuestionTexts().constLast();
        // The message text is followed by the exception class name and then its message.
        QVERIFY2(told.startsWith(QStringLiteral("Не могу сохранить настройки:<br><br>EFCreateError: ")), qPrintable(told));
        QVERIFY2(told.contains(f.SettingsFile()) && told.contains(QStringLiteral("No such file or directory")), qPrintable(told));
        QVERIFY(form->flagModifyScan);
        // The window's end tries again, and tells again.
        TestSeam::QueueAnswer(1);
        // Destroying the window saves again and shows the same message a second time.
        form.reset();
        QCOMPARE(TestSeam::Questions().size(), 2);
        QCOMPARE(TestSeam::QuestionTexts().constLast(), told);
    }

    // `sCheckBox2` is left out; its refusal to switch off is tested on its own below.
    void changesSetTheFlag_data()
    {
        QTest::addColumn<QString>("control");
        for (const char *name : {"sCheckBox1", "sEdit1", "sEdit2", "sEdit3", "sMemo2", "sMemo3", "sMemo4", "sMemo5",
                                 "sMemo6", "sMemo7"})
            QTest::newRow(name) << name;
    }

    void changesSetTheFlag()
    {
        QFETCH(QString, control);
        F f;
        auto form = f.MakeWindow();
        QVERIFY(!form->flagModifyScan);
        QWidget *widget = form->findChild<QWidget *>(control);
        // Each branch changes the control's value in the way its type allows.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
            memo->appendPlainText(QStringLiteral("x"));
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            edit->setText(edit->text() + QStringLiteral("x"));
        else
            qobject_cast<QCheckBox *>(widget)->toggle();
        QVERIFY(form->flagModifyScan);
        // The line-break box is no change made by the user while the window is hidden.
        form->flagModifyScan = false;
        // A change made from code to the hidden window's line-break box leaves the flag clear.
        form->sCheckBox2->setChecked(false);
        QVERIFY(!form->flagModifyScan);
    }

    void lineBreaksCannotBeSwitchedOff()
    {
        F f;
        auto form = f.MakeWindow();
        // The window is shown on the settings tab so the click reaches the box.
        form->show();
        form->sPageControl1->setCurrentWidget(form->sTabSheet3);
        TestSeam::QueueAnswer(1);
        QTest::mouseClick(form->sCheckBox2, Qt::LeftButton);
        QCOMPARE(TestSeam::Questions().size(), 1);
        QCOMPARE(TestSeam::Questions().first().Text, QStringLiteral("Опция не подлежит отключению!"));
        QCOMPARE(TestSeam::Questions().first().Caption, QStringLiteral("Внимание!"));
        // The box is refused with a single notice, shown with button set 0.
        QCOMPARE(TestSeam::Questions().first().Buttons, 0);
        QVERIFY(form->sCheckBox2->isChecked());
        // The refused click still leaves the tab marked as changed.
        QVERIFY(form->flagModifyScan);
    }

    void memosGrowWhileFocused()
    {
        F f;
        auto form = f.MakeWindow();
        form->show();
        form->sPageControl1->setCurrentWidget(form->sTabSheet3);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->sMemo3->setPlainText(QStringLiteral("a\nb\nc\nd"));
        form->sMemo4->setPlainText(QStringLiteral("a\nb"));
        form->sMemo3->setFocus();
        // The focused memo with four lines grows to 79.
        QTRY_COMPARE(form->sMemo3->height(), 79);
        form->sMemo4->setFocus();
        // Losing focus brings it back to 48, and the two-line `sMemo4` stays at 48 when focused.
        QTRY_COMPARE(form->sMemo3->height(), 48);
        QCOMPARE(form->sMemo4->height(), 48);
        form->sMemo7->setPlainText(QStringLiteral("a=b\nc=d\ne=f\ng=h"));
        const int substHeight = form->sMemo7->height();
        form->sMemo7->setFocus();
        // The subst memo keeps its height when focused.
        QCOMPARE(form->sMemo7->height(), substHeight);
    }

    void folderDialogAddsTheSlash()
    {
        F f;
        auto form = f.MakeWindow();
        QString folder = f.ToolDir();
        folder.chop(1);
        // Queues the path the folder dialog returns, given without a slash.
        TestSeam::QueuePath(folder);
        form->sDirectoryEdit2->openDialog();
        QCOMPARE(form->sDirectoryEdit2->text(), f.ToolDir());
    }

    // Leaving the tab saves its changes before the other tab shows; so does closing the window.
    void savedWhenLeftAndAtTheEnd()
    {
        F f;
        {
            auto form = f.MakeWindow();
            form->show();
            form->sPageControl1->setCurrentWidget(form->sTabSheet3);
            form->sMemo5->setPlainText(QStringLiteral("TAboutBox"));
            QTabBar *bar = form->sPageControl1->tabBar();
            // The click on tab index 3 leaves the settings tab.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
            QCOMPARE(form->sPageControl1->currentIndex(), 3);
            QVERIFY(F::ReadLines(f.SettingsFile()).contains(QStringLiteral("SkipClasses=TAboutBox")));
            QVERIFY(!form->flagModifyScan);

            // Leaving another tab saves nothing.
            form->sMemo5->setPlainText(QStringLiteral("TMainForm"));
            // Moving away from tab 3 is not leaving the settings tab, so the edit stays unsaved.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
            QVERIFY(F::ReadLines(f.SettingsFile()).contains(QStringLiteral("SkipClasses=TAboutBox")));
        }
        // The window was destroyed at the end of the block, and that saved the second edit.
        QVERIFY(F::ReadLines(f.SettingsFile()).contains(QStringLiteral("SkipClasses=TMainForm")));
    }
};

// Builds the application object and runs every private slot as a test.
QTEST_MAIN(TestScanTab)
#include "tst_scantab.moc"
