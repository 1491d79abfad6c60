/*
 * Tests the main form's settings through its whole life: each test writes an application settings
 * file, builds a TForm1 that reads it, checks the controls, and destroys the form so that it
 * writes the file, which the test then reads back as bytes or through TIniFile. Forms live in an
 * inner scope or a unique_ptr so the write happens before the read-back. TestSeam stands in for
 * dialogs: answers and chosen paths are queued before the call that asks for them, and the
 * questions shown are recorded for checking. The recent-projects submenus N12 and G5 are compared
 * as lists of entries.
 */
#include "app/Unit1.h"
#include "windowtest.h"
#include "platform/inifile.h"
#include "platform/seam.h"
#include "platform/system.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>

#include <memory>

// The settings part of the main window: the application settings file read at start and
// written at exit, and the two recent-projects submenus.
class TestSettingsWindow : public QObject
{
    Q_OBJECT

    TWindowTest m_window;

    // Every fixture and read-back uses this one path from m_window, so init can remove it between
    // tests.
    QString settingsFile() const { return m_window.SettingsFile(); }
    void writeSettings(const QByteArray &content)
    {
        // Truncating matters because a longer file left by an earlier test would otherwise keep
        // keys the fixture did not name.
        QFile out(settingsFile());
        // A short write stops the whole run, since a test on a partial fixture would check the
        // wrong thing.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content) != content.size())
            qFatal("cannot write the settings fixture");
    }
    // Creates a project file with fixed content under m_window's folder and returns its full path;
    // tests delete it again to make a project absent.
    QString project(const QString &name)
    {
        const QString file = m_window.Path(name);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write("[DIR]\nLoc=/nowhere/\nProgect=/nowhere/p\n") < 0)
            qFatal("cannot write the project fixture");
        return file;
    }
    // Each entry is the action's data string, with " (off)" added when the action is disabled, so
    // one comparison checks order and enabled state; an open project a at the top reads "a (off)".
    static QStringList entries(const QMenu *menu)
    {
        QStringList list;
        for (const QAction *item : menu->actions())
            list.append(item->data().toString() + (item->isEnabled() ? "" : " (off)"));
        return list;
    }

private slots:
    void initTestCase()
    {
        m_window.InitTestCase();
    }
    void init()
    {
        // Clears queued answers and recorded questions so a test sees only its own dialogs.
        TestSeam::Reset();
        // unreadableSettingsFile leaves a directory at the settings path, so it is removed
        // recursively before a plain file of that name is removed.
        QDir(settingsFile()).removeRecursively();
        QFile::remove(settingsFile());
    }
    void cleanup() { TWindowTest::Cleanup(); }

    // With no settings file the form comes up with its defaults, and on destruction writes them.
    void firstStart()
    {
        {
            TForm1 form;
            QVERIFY(form.sRadioButton1->isChecked());
            QCOMPARE(form.locale, UserLocaleCode());
            QVERIFY(form.sCheckBox16->isChecked());
            QCOMPARE(form.sSkinSelector1->currentText(), QStringLiteral("Cold"));
            QVERIFY(form.sCheckBox8->isChecked());
            QCOMPARE(form.sComboBox4->currentIndex(), 0);
            QVERIFY(form.sCheckBox9->isChecked());
            QCOMPARE(form.windowState(), Qt::WindowMaximized);
            // Restoring the window gives its normal size, which fits the screen in each
            // direction, or is as small as the window can be.
            const QSize normal = form.size();
            const QSize available = form.screen()->availableGeometry().size();
            // Allowing the minimum size lets the check hold on a screen smaller than the form's
            // least size.
            QVERIFY2((normal.width() <= available.width() || normal.width() == form.minimumWidth())
                         && (normal.height() <= available.height() || normal.height() == form.minimumHeight()),
                     qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(normal.width()).arg(normal.height())
                                    .arg(available.width()).arg(available.height())));
            QCOMPARE(form.sDirectoryEdit2->text(), form.AppDir + QStringLiteral("zelwin5/"));
            QCOMPARE((QList<int>{form.GridColumns.Comp, form.GridColumns.Sour, form.GridColumns.Dest, form.GridColumns.Old}),
                     (QList<int>{1, 2, 3, 4}));
            QCOMPARE(form.ColumnPercents, TColumnPercents());
            // The order is sTrackEdit1, 3, 4, 2, matching the default HeightOpenMemo 96,
            // HeightString 48, AutoScrollAfterLines 2 and memProj 20 in optionRanges' pairing.
            QCOMPARE((QList<int>{form.sTrackEdit1->value(), form.sTrackEdit3->value(), form.sTrackEdit4->value(),
                                 form.sTrackEdit2->value()}),
                     (QList<int>{96, 48, 2, 20}));
            QVERIFY(form.sGroupBox7->isChecked() && !form.sGroupBox6->isChecked());
            QVERIFY(form.sCheckBox12->isChecked() && form.sCheckBox13->isChecked() && form.sCheckBox14->isChecked()
                    && form.sCheckBox15->isChecked());
            QVERIFY(form.sCheckBox7->isChecked());
            QVERIFY(form.FileNameProject.isEmpty());
            QVERIFY(!form.N12->isEnabled());
        }
        const QByteArray written = ReadFileBytes(settingsFile());
        // Each fragment is searched for as a substring, so keys must be adjacent and in this order
        // within a fragment, while other keys may lie between fragments.
        for (const char *line : {"[APP]\nShowHints=1\nShiftGridUp=1\ndurationShowHints=-1\nWinPos=1\nWinState=3\n",
                                 "\nLocale=0\n", "\n[GRID]\nColumnSequence=1234\nHeightOpenMemo=96\n",
                                 "\nMarkColorStyleLight=0\nMarkColorTr=13172680\n", "\n[FIND]\nCol1=1\n",
                                 "\n[PROJ]\nLastProjectName=\nOpenLastProj=1\nmemProj=20\n"})
            QVERIFY2(written.contains(line), line);
    }

    void interfaceLanguage_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("saved");
        // Stored Locale code, checked radio button (1 to 3) and code written back: 1058 and 1059
        // share the Russian button and are saved as 1049, any unlisted code falls to English and
        // is saved as 1033, and 0 stays 0.
        QTest::newRow("automatic") << 0 << 1 << 0;
        QTest::newRow("Russian") << 1049 << 2 << 1049;
        QTest::newRow("Ukrainian") << 1058 << 2 << 1049;
        QTest::newRow("Belarusian") << 1059 << 2 << 1049;
        QTest::newRow("English") << 1033 << 3 << 1033;
        QTest::newRow("any other") << 1031 << 3 << 1033;
    }
    void interfaceLanguage()
    {
        QFETCH(int, stored);
        QFETCH(int, button);
        QFETCH(int, saved);
        writeSettings("[APP]\nLocale=" + QByteArray::number(stored) + "\n");
        {
            TForm1 form;
            const QList<QRadioButton *> buttons{form.sRadioButton1, form.sRadioButton2, form.sRadioButton3};
            QVERIFY(buttons[button - 1]->isChecked());
            // A stored 0 makes the form take the user's locale code instead.
            QCOMPARE(form.locale, stored ? stored : UserLocaleCode());
        }
        QVERIFY(ReadFileBytes(settingsFile()).contains("\nLocale=" + QByteArray::number(saved) + "\n"));
    }

    void windowPlacement_data()
    {
        QTest::addColumn<QByteArray>("app");
        QTest::addColumn<int>("state");
        QTest::addColumn<QRect>("normal"); // empty: not the stored one
        // The stored corners (50,60) and (1250,960) give QRect(50, 60, 1200, 900), width 1250 −
        // 50.
        const QByteArray rect = "Placement_TL_X=50\nPlacement_TL_Y=60\nPlacement_BR_X=1250\nPlacement_BR_Y=960\n";
        QTest::newRow("maximized ignores the rectangle") << "WinState=3\n" + rect << int(Qt::WindowMaximized) << QRect();
        QTest::newRow("normal") << "WinState=1\n" + rect << int(Qt::WindowNoState) << QRect(50, 60, 1200, 900);
        QTest::newRow("minimized") << "WinState=2\n" + rect << int(Qt::WindowMinimized) << QRect(50, 60, 1200, 900);
        // WinPos=0 or WinState=0 makes the form ignore the stored rectangle and come up maximized.
        QTest::newRow("not remembered") << "WinPos=0\nWinState=1\n" + rect << int(Qt::WindowMaximized) << QRect();
        QTest::newRow("centred") << "WinState=0\n" + rect << int(Qt::WindowMaximized) << QRect();
    }
    void windowPlacement()
    {
        QFETCH(QByteArray, app);
        QFETCH(int, state);
        QFETCH(QRect, normal);
        writeSettings("[APP]\n" + app);
        {
            TForm1 form;
            QCOMPARE(int(form.windowState()), state);
            // An invalid rectangle in the data means only that the stored one must not be used.
            if (normal.isValid())
                QCOMPARE(form.geometry(), normal);
            else
                QVERIFY(form.geometry() != QRect(50, 60, 1200, 900));
        }
        const QByteArray written = ReadFileBytes(settingsFile());
        // Maps the Qt state back to the file's numbers: maximized 3, minimized 2, anything else 1,
        // so the last two rows both write 3.
        const int show = state == Qt::WindowMaximized ? 3 : state == Qt::WindowMinimized ? 2 : 1;
        QVERIFY(written.contains("\nWinState=" + QByteArray::number(show) + "\n"));
        if (normal.isValid())
            QVERIFY(written.contains("\nPlacement_TL_X=50\nPlacement_TL_Y=60\nPlacement_BR_X=1250\nPlacement_BR_Y=960\n"));
    }

    void controlsRoundTrip()
    {
        // Every value differs from its default; TextColorNoDark uses the $ hex form, read as
        // 0xABCDEF, and ColumnSequence=4213 gives Comp 4, Sour 2, Dest 1, Old 3.
        writeSettings("[GRID]\nMarkColorTr=1\nMarkColorNo=2\nMarkColorDel=3\nTextColorNo=4\nMarkColorTrDark=5\n"
                      "MarkColorNoDark=6\nMarkColorDelDark=7\nTextColorNoDark=$ABCDEF\nMarkColorStyleLight=1\n"
                      "ColumnSequence=4213\nComp=10\nSour=20\nDest=30\nOld=40\n[APP]\ndurationShowHints=3\n"
                      "ShowHints=0\nSkinName=Warm\nStylization=0\nStdOutZelwinscan=1\n[DIR]\nZELWIN=/tools/\n"
                      "[UTIL]\nLeaveNotUsed=1\nRealLineWrapping=0\n[FIND]\nCol2=0\n[PROJ]\nmemProj=3\n");
        QList<int> colors;
        {
            TForm1 form;
            for (const TColorSelect *c : {form.sColorSelect1, form.sColorSelect2, form.sColorSelect3, form.sColorSelect4,
                                          form.sColorSelect5, form.sColorSelect6, form.sColorSelect7, form.sColorSelect8})
                colors.append(c->colorValue());
            QCOMPARE(colors, (QList<int>{1, 2, 3, 4, 5, 6, 7, 0xABCDEF}));
            QVERIFY(form.sGroupBox6->isChecked() && !form.sGroupBox7->isChecked());
            QCOMPARE(form.GridColumns.Comp, 4);
            QCOMPARE(form.GridColumns.Old, 3);
            QCOMPARE(form.ColumnPercents, (TColumnPercents{10, 20, 30, 40}));
            QCOMPARE(form.sComboBox4->currentText(), QStringLiteral("3"));
            QVERIFY(!form.sCheckBox8->isChecked() && !form.sCheckBox16->isChecked() && form.sCheckBox17->isChecked());
            QCOMPARE(form.sSkinSelector1->currentText(), QStringLiteral("Warm"));
            QCOMPARE(form.sDirectoryEdit2->text(), QStringLiteral("/tools/"));
            QVERIFY(form.sCheckBox3->isChecked() && !form.sCheckBox4->isChecked() && !form.sCheckBox13->isChecked());
            // The file holds memProj=3, yet the edit is expected at 5, and the reload sees 5
            // again.
            QCOMPARE(form.sTrackEdit2->value(), 5);

            // A colour chosen in the selector's dialog.
            TestSeam::QueuePath(QStringLiteral("#102030"));
            QTest::mouseClick(form.sColorSelect3, Qt::LeftButton);
            // The dialog's "#102030" is expected as 0x302010: the colour value holds red in its
            // low byte, the reverse of #RRGGBB.
            colors[2] = 0x302010;
            form.sComboBox4->setCurrentText(QStringLiteral("15"));
        }
        // Built after the first form is destroyed, so it reads only what that form wrote.
        TForm1 next;
        QList<int> read;
        for (const TColorSelect *c : {next.sColorSelect1, next.sColorSelect2, next.sColorSelect3, next.sColorSelect4,
                                      next.sColorSelect5, next.sColorSelect6, next.sColorSelect7, next.sColorSelect8})
            read.append(c->colorValue());
        QCOMPARE(read, colors);
        QCOMPARE(next.sComboBox4->currentText(), QStringLiteral("15"));
        // Folds the four column positions back into the stored digits, 4·1000 + 2·100 + 1·10 + 3 =
        // 4213.
        QCOMPARE(next.GridColumns.Comp * 1000 + next.GridColumns.Sour * 100 + next.GridColumns.Dest * 10
                     + next.GridColumns.Old, 4213);
        QCOMPARE(next.ColumnPercents, (TColumnPercents{10, 20, 30, 40}));
        QVERIFY(!next.sCheckBox13->isChecked());
        QCOMPARE(next.sTrackEdit2->value(), 5);
    }

    // The options page offers the ranges the settings file is read into.
    void optionRanges()
    {
        TForm1 form;
        const std::array<std::pair<const TTrackEdit *, TSettingKey<int>>, 4> edits{
            {{form.sTrackEdit1, SettingKeys::HeightOpenMemo},
             {form.sTrackEdit2, SettingKeys::memProj},
             {form.sTrackEdit3, SettingKeys::HeightString},
             {form.sTrackEdit4, SettingKeys::AutoScrollAfterLines}}};
        // Each edit's range and start value come from its setting key, so the options page and the
        // file reader share one set of limits.
        for (const auto &[edit, key] : edits) {
            QCOMPARE(edit->maximum(), key.Max);
            QCOMPARE(edit->value(), key.Default);
            // The open cell's least height is the row height.
            QCOMPARE(edit->minimum(), edit == form.sTrackEdit1 ? form.sTrackEdit3->value() : key.Min);
        }
    }

    void rowHeights()
    {
        // HeightOpenMemo=96 lies below the row height 120, so the open-memo edit is expected to be
        // raised to 120.
        writeSettings("[GRID]\nHeightString=120\nHeightOpenMemo=96\n");
        TForm1 form;
        QCOMPARE(form.sTrackEdit3->value(), 120);
        QCOMPARE(form.sTrackEdit1->value(), 120);
        QCOMPARE(form.StringGrid1->DefaultRowHeight(), 120);
        // Lowering the row height only lowers the open-memo edit's minimum; its value stays 120
        // while the grid's row height follows to 48.
        form.sTrackEdit3->setValue(48);
        QCOMPARE(form.sTrackEdit1->value(), 120);
        QCOMPARE(form.sTrackEdit1->minimum(), 48);
        QCOMPARE(form.StringGrid1->DefaultRowHeight(), 48);
    }

    // A project named on the command line that is not there: the message, and the recent
    // projects are offered as when no project was named.
    void missingCommandLineProject()
    {
        const QString other = project(QStringLiteral("other.zelwinproj"));
        writeSettings("[PROJ]\nOpenLastProj=1\nProjPath_1=" + other.toUtf8() + "\n");
        // Answers the one message about the absent command-line project.
        TestSeam::QueueAnswer(1);
        TForm1 form(m_window.Path(QStringLiteral("gone.zelwinproj")));
        QCOMPARE(TestSeam::Questions().size(), 1);
        QVERIFY(TestSeam::Questions().constFirst().Text.startsWith(QStringLiteral("Файл проекта отсутствует")));
        // N12 is enabled when no project is open and G5 when one is, as lastProject checks case by
        // case.
        QVERIFY(form.N12->isEnabled());
        QVERIFY(!form.G5->isEnabled());
        QCOMPARE(entries(form.N12), QStringList{other});
    }

    void lastProject_data()
    {
        // last: whether the stored last project still exists; opened: which project the form is
        // expected to open; fileNameProject: the name it is expected to show.
        QTest::addColumn<QString>("last");         // existing, deleted
        QTest::addColumn<bool>("openLast");
        QTest::addColumn<bool>("commandLine");
        QTest::addColumn<QString>("opened");       // last, command, none
        QTest::addColumn<QString>("fileNameProject");
        QTest::newRow("reopened") << "existing" << true << false << "last" << "last";
        QTest::newRow("named, not opened") << "existing" << false << false << "none" << "last";
        QTest::newRow("deleted") << "deleted" << true << false << "none" << "";
        QTest::newRow("command line in its place") << "existing" << true << true << "command" << "command";
        QTest::newRow("command line, option clear") << "deleted" << false << true << "command" << "command";
    }
    void lastProject()
    {
        QFETCH(QString, last);
        QFETCH(bool, openLast);
        QFETCH(bool, commandLine);
        QFETCH(QString, opened);
        QFETCH(QString, fileNameProject);
        const QString lastFile = project(QStringLiteral("last.zelwinproj"));
        const QString commandFile = project(QStringLiteral("command.zelwinproj"));
        const QString other = project(QStringLiteral("other.zelwinproj"));
        if (last == "deleted")
            QFile::remove(lastFile);
        // ProjPath_1 is other and ProjPath_2 the last project, so the recent list starts as
        // {other, last}.
        writeSettings("[PROJ]\nLastProjectName=" + lastFile.toUtf8() + "\nOpenLastProj=" + (openLast ? "1" : "0")
                      + "\nProjPath_1=" + other.toUtf8() + "\nProjPath_2=" + lastFile.toUtf8() + "\n");
        TForm1 form(commandLine ? commandFile : QString());
        const QString openedFile = opened == "last" ? lastFile : opened == "command" ? commandFile : QString();
        const QString expectedName = fileNameProject == "last" ? lastFile : fileNameProject == "command" ? commandFile : QString();
        QCOMPARE(form.FileNameProject, expectedName);
        QCOMPARE(form.sEdit5->text(), expectedName);
        QCOMPARE(form.N12->isEnabled(), openedFile.isEmpty());
        QCOMPARE(form.G5->isEnabled(), !openedFile.isEmpty());
        // The opened project moves to the front, disabled; opening last gives {"last (off)",
        // other}, and the command file, not in the list, is added in front of both.
        QStringList expected{other, lastFile};
        if (!openedFile.isEmpty()) {
            expected.removeAll(openedFile);
            expected.prepend(openedFile + " (off)");
        }
        QCOMPARE(entries(form.N12), expected);
        QCOMPARE(entries(form.G5), expected);
        // A project that is named but not opened does not hold the window open.
        form.show();
        // Closing must succeed without any question being asked.
        QVERIFY(form.close());
        QVERIFY(TestSeam::Questions().isEmpty());
    }

    // What the run command does: the program started on the demo project opens it with its
    // translation table.
    void demoProjectFromTheCommandLine()
    {
        // The demo project is looked for under ZELWIN_BIN_DIR; the test names the path it tried
        // when the file is absent.
        const QString demo = qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj");
        QVERIFY2(QFileInfo(demo).isFile(), qPrintable(demo));
        TForm1 form(demo);
        QCOMPARE(form.FileNameProject, demo);
        QCOMPARE(form.sComboBox2->currentText(), QStringLiteral("demo.en.lng"));
        QVERIFY(form.StringGrid1->RowCount() > 10);
        QVERIFY(form.sTabSheet2->isEnabled());
        QVERIFY(TestSeam::Questions().isEmpty());
    }

    void recentMenus()
    {
        const QString a = project(QStringLiteral("a.zelwinproj"));
        const QString b = project(QStringLiteral("b.zelwinproj"));
        const QString c = project(QStringLiteral("c.zelwinproj"));
        // Slots 1, 3, 4 and 5 are filled, with a in both 1 and 5; the gap at 2 is skipped and a
        // appears once, after b and c.
        writeSettings("[PROJ]\nOpenLastProj=0\nmemProj=5\nProjPath_1=" + a.toUtf8() + "\nProjPath_3=" + b.toUtf8()
                      + "\nProjPath_4=" + c.toUtf8() + "\nProjPath_5=" + a.toUtf8() + "\n");
        {
            TForm1 form;
            QVERIFY(form.N12->isEnabled());
            QVERIFY(!form.G5->isEnabled());
            QCOMPARE(entries(form.N12), (QStringList{b, c, a}));

            // Opening the third entry moves it to the top of both submenus, disabled there.
            form.N12->actions().at(2)->trigger();
            QCOMPARE(form.FileNameProject, a);
            QCOMPARE(entries(form.N12), (QStringList{a + " (off)", b, c}));
            QCOMPARE(entries(form.G5), (QStringList{a + " (off)", b, c}));
            QVERIFY(!form.N12->isEnabled() && form.G5->isEnabled());

            // Reopening another one after unsaved changes: Cancel keeps the open project.
            form.flagModifyProj = true;
            // The queued answer 2 cancels, so the project and its modified flag stay.
            TestSeam::QueueAnswer(2);
            // At this point G5's third entry is c, from {a (off), b, c}.
            form.G5->actions().at(2)->trigger();
            QCOMPARE(TestSeam::QuestionTexts(), QStringList{"Проект не сохранён. Сохранить?"});
            QCOMPARE(form.FileNameProject, a);
            QVERIFY(form.flagModifyProj);

            // With answer 7 the switch goes through and c opens.
            TestSeam::QueueAnswer(7);
            form.G5->actions().at(2)->trigger();
            QCOMPARE(form.FileNameProject, c);
            QCOMPARE(entries(form.G5), (QStringList{c + " (off)", a, b}));

            // After P1 no project is open: c is enabled again and only N12 is offered.
            form.P1->trigger();
            QCOMPARE(entries(form.N12), (QStringList{c, a, b}));
            QVERIFY(form.N12->isEnabled() && !form.G5->isEnabled());

            // An entry whose file is gone reports it and stays.
            QFile::remove(b);
            TestSeam::QueueAnswer(1);
            // The third N12 entry is b, whose file was just removed.
            form.N12->actions().at(2)->trigger();
            QCOMPARE(TestSeam::Questions().last().Text, "Файл проекта отсутствует: \r\n\r\n" + b);
            QCOMPARE(entries(form.N12), (QStringList{c, a, b}));
        }
        const TIniFile written(settingsFile());
        QStringList stored;
        // Slots 1 to 6 are read with "-" as the default, so the expected list shows that slots 4
        // and 5 of the fixture were cleared.
        for (int i = 1; i <= 6; ++i)
            stored.append(written.ReadString(QStringLiteral("PROJ"), QStringLiteral("ProjPath_%1").arg(i), QStringLiteral("-")));
        QCOMPARE(stored, (QStringList{c, a, b, "-", "-", "-"}));
        TForm1 next;
        QCOMPARE(entries(next.N12), (QStringList{c, a, b}));
    }

    void pathsDifferingInLetterCase()
    {
        // Paths that differ only in letter case stay two entries.
        writeSettings("[PROJ]\nOpenLastProj=0\nProjPath_1=/p/A.zelwinproj\nProjPath_2=/p/a.zelwinproj\n");
        TForm1 form;
        QCOMPARE(entries(form.N12), (QStringList{"/p/A.zelwinproj", "/p/a.zelwinproj"}));
    }

    void newProjectNameIsNotStored()
    {
        const QString kept = project(QStringLiteral("kept.zelwinproj"));
        writeSettings("[PROJ]\nOpenLastProj=0\nLastProjectName=" + kept.toUtf8() + "\n");
        {
            TForm1 form;
            // With the name cleared before N3, the form is expected on destruction to keep the
            // stored LastProjectName rather than write an empty one.
            form.FileNameProject.clear();
            form.N3->trigger();
        }
        QVERIFY(ReadFileBytes(settingsFile()).contains("\nLastProjectName=" + kept.toUtf8() + "\n"));
    }

    void unreadableSettingsFile()
    {
        // A directory at the settings path makes the file unreadable on start and unwritable on
        // exit.
        QVERIFY(QDir().mkpath(settingsFile()));
        TestSeam::QueueAnswer(1);
        // Held in a unique_ptr so the test can destroy the form at a chosen point and check the
        // save message afterwards.
        auto form = std::make_unique<TForm1>();
        QCOMPARE(TestSeam::Questions().size(), 1);
        QVERIFY(TestSeam::Questions().constFirst().Text.startsWith(
            QStringLiteral("Не могу прочитать файл настроек:<br><br>EFOpenError: ")));
        QCOMPARE(TestSeam::Questions().constFirst().Caption, QStringLiteral("Сообщение"));
        // The controls keep their design values.
        QCOMPARE(form->sTrackEdit2->value(), 20);
        // Queued before reset because the save message is asked during destruction.
        TestSeam::QueueAnswer(1);
        form.reset();
        QCOMPARE(TestSeam::Questions().size(), 2);
        QVERIFY(TestSeam::Questions().last().Text.startsWith(QStringLiteral("Не могу сохранить настройки:<br><br>")));
    }
};

// Builds main() to create the application and run every private slot of TestSettingsWindow, each
// data row as its own case.
QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
