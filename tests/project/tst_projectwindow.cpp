/*
 * Drives the main window TForm1 through the project's commands and checks what its controls,
 * fields, title and files show afterwards. Dialogs and message boxes go through TestSeam: a test
 * queues the path a file dialog returns and the answer a message box gets before the action, and
 * reads afterwards the dialogs shown (FileChoices, with InitialDir and Filter) and the questions
 * asked (Questions and QuestionTexts). TWindowTest provides the test's working folders and the
 * per-test Init and Cleanup around each slot. translatedProject builds a language folder with a
 * project file naming it, so that loading can fill the grid.
 */
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/settings/RecentProjects.h"
#include "windowtest.h"
#include "platform/fileio.h"
#include "platform/seam.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

// The project part of the main window: the project's lifecycle, the project settings on the
// project tab and the close-time questions.
class TestProjectWindow : public QObject
{
    Q_OBJECT

    TWindowTest m_window;

    // These helpers delegate to m_window; folder gives a folder path ending in a separator, as the
    // project file's Loc needs.
    QString path(const QString &name) const { return m_window.Path(name); }
    static QString home() { return QDir::homePath() + QLatin1Char('/'); }
    QString folder(const QString &name) const { return m_window.Folder(name); }
    // Returns the written file's path as WriteFileBytes reports it.
    QString write(const QString &name, const QByteArray &content) { return WriteFileBytes(path(name), content); }
    // Each entry becomes its text plus "+" when checked or "-" when unchecked, so "prog.en.lng+"
    // is a checked prog.en.lng.
    static QStringList names(const TForm1 &form)
    {
        QStringList list;
        for (int i = 0; i < form.sCheckListBox1->count(); ++i)
            list.append(form.sCheckListBox1->item(i)->text() + (form.sCheckListBox1->isChecked(i) ? "+" : "-"));
        return list;
    }
    static QStringList items(const QComboBox *box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list.append(box->itemText(i));
        return list;
    }
    // A language folder with the head file and two language files of the program "prog", and
    // a project file naming them; the native-language file is stored by Native.
    QString translatedProject(const QString &name, const QByteArray &grid = QByteArray(), int native = -1)
    {
        // All three files get the same header and a [TMainForm] table of 30 entries with CRLF line
        // ends; openingLoadsTheTranslation relies on the grid getting more than 20 rows from it.
        const QByteArray header = "; Zelwin Language File.\r\nZelwinFile=language\r\nHumanize=1\r\n";
        QByteArray table = "[TMainForm]\r\n";
        for (int i = 1; i <= 30; ++i)
            table += "lbl" + QByteArray::number(i) + ".text=Text " + QByteArray::number(i) + "\r\n";
        write(name + QStringLiteral("/prog.lng"), header + table);
        write(name + QStringLiteral("/prog.en.lng"), header + table);
        write(name + QStringLiteral("/prog.ru.lng"), header + table);
        // The language folder goes into the file as an absolute path, and Progect names prog in
        // the same folder.
        const QByteArray lang = folder(name).toUtf8();
        return write(name + QStringLiteral("/p.zelwinproj"),
                     "[DIR]\nLoc=" + lang + "\nLoc2=\nDupTrans=0\nProgect=" + lang + "prog\n[LNG]\nlng=en\nMyLng="
                         + QByteArray::number(native) + "\nCount=2\nTranslate_0=prog.en.lng\nTranslateChk_0=1\n"
                         "Translate_1=prog.ru.lng\nTranslateChk_1=1\n[GRID]\n" + grid);
    }
    // A new project whose target program is App/prog, chosen in the file dialog.
    void newProjectWithTarget(TForm1 &form)
    {
        // The path is queued before the dialog opens, so the dialog returns App/prog as if the
        // user picked it.
        form.N3->trigger();
        TestSeam::QueuePath(path(QStringLiteral("App/prog")));
        form.sFilenameEdit1->openDialog();
    }

private slots:
    void initTestCase()
    {
        m_window.InitTestCase();
    }
    void init()
    {
        m_window.Init();
    }
    // Static, so it needs no member state of m_window.
    void cleanup() { TWindowTest::Cleanup(); }

    void windowStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QList<bool>>("enabled"); // N3 N1 N12 G5 N11 C1 P1 sButton6 settings, sLabel18 shown
        // The columns follow the order of the comment above, and the settings column drives every
        // project-setting control checked in the loop below.
        QTest::newRow("no project") << "none" << QList<bool>{true, true, false, false, false, false, false, false, false, true};
        QTest::newRow("new project") << "new" << QList<bool>{false, false, false, false, true, true, true, true, true, false};
        QTest::newRow("open project") << "open" << QList<bool>{false, false, false, true, true, true, true, true, true, false};
        QTest::newRow("closed again") << "closed" << QList<bool>{true, true, true, false, false, false, false, false, false, true};
    }
    void windowStates()
    {
        QFETCH(QString, state);
        QFETCH(QList<bool>, enabled);
        TForm1 form;
        // Kept unchanged for the "none" row, whose window is never touched.
        QString title = form.windowTitle();
        if (state == "new") {
            form.N3->trigger();
            title = QStringLiteral("Zelwin - NewProjrct.zelwinproj");
            QCOMPARE(form.sEdit5->text(), NewProjectName);
            QCOMPARE(form.FileNameProject, NewProjectName);
        } else if (state == "open" || state == "closed") {
            // Folders that do not exist, so opening reads the project without finding any language
            // files.
            const QString file = write(QStringLiteral("states.zelwinproj"), "[DIR]\nLoc=/nowhere/\nProgect=/nowhere/p\n");
            TestSeam::QueuePath(file);
            form.N1->trigger();
            // After opening, the title joins the window's version numbers and the opened file's
            // path.
            title = QStringLiteral("Zelwin в.%1.%2.%3.%4 - %5").arg(form.MyMajor).arg(form.MyMinor)
                        .arg(form.MyRelease).arg(form.MyBuild).arg(file);
            QCOMPARE(TestSeam::FileChoices().constFirst().Filter, QStringLiteral("Проекты локализаций (*.zelwinproj)"));
            if (state == "closed") {
                form.P1->trigger();
                title = QStringLiteral("Zelwin");
                QVERIFY(form.FileNameProject.isEmpty());
            }
        }
        QCOMPARE(form.windowTitle(), title);
        const QList<bool> got{form.N3->isEnabled(), form.N1->isEnabled(), form.N12->isEnabled(), form.G5->isEnabled(),
                              form.N11->isEnabled(), form.C1->isEnabled(), form.P1->isEnabled(),
                              form.sButton6->isEnabled(), form.sCheckListBox1->isEnabled(), !form.sLabel18->isHidden()};
        QCOMPARE(got, enabled);
        // One value for every project-setting control below, taken from the settings column of the
        // row.
        const bool settings = enabled[8];
        for (QWidget *control : std::initializer_list<QWidget *>{
                 form.sEdit5, form.sFilenameEdit1, form.sDirectoryEdit1, form.sDirectoryEdit3, form.sComboBox5,
                 form.sComboBox1, form.sButtonDel, form.sButtonAdd, form.sButton5, form.sButton2, form.sTabSheet2,
                 form.sCheckBox11, form.sLabel32, form.sLabel1, form.sLabel2, form.sLabel3, form.sLabel31,
                 form.sLabel5, form.sLabel24})
            QVERIFY2(control->isEnabled() == settings, qPrintable(control->objectName()));
        QCOMPARE(form.N19->isEnabled(), settings);
        // In no state is the project marked modified.
        QVERIFY(!form.flagModifyProj);
    }

    void choosingTheTarget()
    {
        TForm1 form;
        newProjectWithTarget(form);
        // Both folder edits and both folder fields take App's folder, the head file name is
        // derived from the program's name, and one checked name prog.en.lng is proposed; choosing
        // the target marks the project modified.
        QCOMPARE(form.sDirectoryEdit1->text(), folder(QStringLiteral("App")));
        QCOMPARE(form.sDirectoryEdit3->text(), folder(QStringLiteral("App")));
        QCOMPARE(form.Dir_lng, folder(QStringLiteral("App")));
        QCOMPARE(form.Dir_lng2, folder(QStringLiteral("App")));
        QCOMPARE(form.FileNameFull_progect, path(QStringLiteral("App/prog")));
        QCOMPARE(form.FileName_lng, QStringLiteral("prog.lng"));
        QCOMPARE(names(form), QStringList{"prog.en.lng+"});
        QVERIFY(form.flagModifyProj);
        // Nothing open and nothing chosen before: the home folder, not the program's.
        QCOMPARE(TestSeam::FileChoices().constFirst().InitialDir, home());
        // The dialog uses the same filter as the edit's own.
        QCOMPARE(TestSeam::FileChoices().constFirst().Filter, form.sFilenameEdit1->filter());

        // Another target program leaves the folders and the names as they are.
        form.sFilenameEdit1->setText(path(QStringLiteral("Other/tool.bin")));
        QCOMPARE(form.sDirectoryEdit1->text(), folder(QStringLiteral("App")));
        QCOMPARE(form.sDirectoryEdit3->text(), folder(QStringLiteral("App")));
        QCOMPARE(form.FileName_lng, QStringLiteral("tool.lng"));
        QCOMPARE(names(form), QStringList{"prog.en.lng+"});
    }

    // The project's dialogs start in the open project's folder, else where the user chose
    // last, never in the program's folder.
    void dialogsStartInTheProjectOrLastFolder()
    {
        const QString project = translatedProject(QStringLiteral("Dialogs"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("Elsewhere"))));
        TForm1 form;
        TestSeam::QueuePath(QString());
        form.N1->trigger();
        // Nothing open and nothing chosen before: this first dialog starts at home.
        QCOMPARE(TestSeam::FileChoices().at(0).InitialDir, home());

        // A choice that does not open still moves the next dialog to its folder.
        TestSeam::QueuePath(path(QStringLiteral("Elsewhere/missing.zelwinproj")));
        TestSeam::QueueAnswer(1);
        form.N1->trigger();
        TestSeam::QueuePath(QString());
        form.N1->trigger();
        // Dialogs 0 to 2 are the three recorded so far; the third starts in the folder of the
        // choice before it.
        QCOMPARE(TestSeam::FileChoices().at(2).InitialDir, folder(QStringLiteral("Elsewhere")));

        // With a project open, the pickers of its folders start in the project's folder.
        TestSeam::QueuePath(project);
        form.N1->trigger();
        QCOMPARE(form.FileNameProject, project);
        // Cleared so the picker has no folder of its own to start in.
        form.sDirectoryEdit3->clear();
        TestSeam::QueuePath(QString());
        form.sDirectoryEdit3->openDialog();
        // Dialog 3 was the one that opened the project; dialog 4 is this picker.
        QCOMPARE(TestSeam::FileChoices().at(4).InitialDir, folder(QStringLiteral("Dialogs")));
    }

    void folderEditsEndWithASeparator()
    {
        TForm1 form;
        form.show();
        // The window must be shown and active so that focus really moves between the edits.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.N3->trigger();
        form.sDirectoryEdit1->setFocus();
        form.sDirectoryEdit1->setText(QStringLiteral("/x/Lang"));
        form.sDirectoryEdit3->setFocus();
        // The separator is added when focus leaves the edit, and Dir_lng follows the edit.
        QCOMPARE(form.sDirectoryEdit1->text(), QStringLiteral("/x/Lang/"));
        QCOMPARE(form.Dir_lng, QStringLiteral("/x/Lang/"));
        form.sDirectoryEdit1->setFocus();
        // Entering and leaving an empty edit adds no separator.
        QVERIFY(form.sDirectoryEdit3->text().isEmpty());

        TestSeam::QueuePath(QStringLiteral("/x/Copies"));
        form.sDirectoryEdit3->openDialog();
        // A folder picked in the dialog also gets a trailing separator, and Dir_lng2 follows it.
        QCOMPARE(form.sDirectoryEdit3->text(), QStringLiteral("/x/Copies/"));
        QCOMPARE(form.Dir_lng2, QStringLiteral("/x/Copies/"));
        // Neither picker starts in the program's folder: with no project and no existing folder
        // chosen before, both start at home.
        TestSeam::QueuePath(QString());
        form.sDirectoryEdit1->clear();
        form.sDirectoryEdit1->openDialog();
        // Dialog 0 is the one from the picker just above, dialog 1 the one below; both start at
        // home.
        QCOMPARE(TestSeam::FileChoices().at(0).InitialDir, home());
        QCOMPARE(TestSeam::FileChoices().at(1).InitialDir, home());
        // The cancelled dialog leaves the cleared edit empty.
        QVERIFY(form.sDirectoryEdit1->text().isEmpty());
    }

    void modifiedFlag()
    {
        TForm1 form;
        newProjectWithTarget(form);
        // Reset, so only changes below can set it.
        form.flagModifyProj = false;
        form.sEdit5->setText(QStringLiteral("Named"));
        form.sCheckBox11->toggle();
        form.sComboBox1->setCurrentText(QStringLiteral("fr"));
        // Setting the name, toggling the check box and setting the combo's text in code do not
        // mark the project modified.
        QVERIFY(!form.flagModifyProj);
        // The name edit feeds FileNameProject directly; cleared, it falls back to NewProjectName.
        QCOMPARE(form.FileNameProject, QStringLiteral("Named"));
        form.sEdit5->clear();
        QCOMPARE(form.FileNameProject, NewProjectName);

        // Unchecking in code leaves the flag alone; the mouse click below checks the item again
        // and does set it.
        form.sCheckListBox1->setChecked(0, false);
        QVERIFY(!form.flagModifyProj);
        const QRect box = form.sCheckListBox1->visualItemRect(form.sCheckListBox1->item(0));
        form.show();
        // Eight pixels in from the item's left edge, on its vertical middle, where the click
        // toggles the item's check.
        QTest::mouseClick(form.sCheckListBox1->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 8, box.center().y()));
        QCOMPARE(names(form), QStringList{"prog.en.lng+"});
        QVERIFY(form.flagModifyProj);
    }

    void addNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("expected");
        // The code is put between the program's name and .lng, so "de" adds prog.de.lng; a name
        // already in the list is added again, while an empty code or one with a folder part adds
        // nothing.
        QTest::newRow("de") << "de" << QStringList{"prog.en.lng+", "prog.de.lng+"};
        QTest::newRow("again") << "en" << QStringList{"prog.en.lng+", "prog.en.lng+"};
        QTest::newRow("empty code") << "" << QStringList{"prog.en.lng+"};
        // A name with a folder part would make saves write outside the language folder.
        QTest::newRow("code with a folder") << "x/../../y" << QStringList{"prog.en.lng+"};
    }
    void addNames()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, expected);
        TForm1 form;
        newProjectWithTarget(form);
        form.flagModifyProj = false;
        form.sComboBox1->setCurrentText(code);
        QTest::mouseClick(form.sButtonAdd, Qt::LeftButton);
        QCOMPARE(names(form), expected);
        // The project is marked modified only when a name was added.
        QCOMPARE(form.flagModifyProj, expected.size() > 1);
    }

    void deleteNames_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("nameKept");
        QTest::addColumn<bool>("fileKept");
        const QString sure = QStringLiteral("Вы уверены, что хотите удалить файл prog.en.lng с диска?");
        const QString deleted = QStringLiteral("Файл удалён");
        // The modifier decides what goes: with none, only the name leaves the list and no question
        // is asked; Shift asks and deletes the file but keeps the name; Control, with or without
        // Shift, deletes both; answer 2 at the question keeps everything.
        QTest::newRow("no key") << 0 << true << QList<int>{} << QStringList{} << false << true;
        QTest::newRow("shift") << int(Qt::ShiftModifier) << true << QList<int>{1, 1} << QStringList{sure, deleted} << true << false;
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << true << QList<int>{1, 1} << QStringList{sure, deleted} << false << false;
        QTest::newRow("ctrl shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << true << QList<int>{1, 1}
                                    << QStringList{sure, deleted} << false << false;
        QTest::newRow("shift, cancelled") << int(Qt::ShiftModifier) << true << QList<int>{2} << QStringList{sure} << true << true;
        // With Shift and no file on disk, one message says the file does not exist, and the name
        // stays.
        QTest::newRow("shift, no file") << int(Qt::ShiftModifier) << false << QList<int>{1}
                                        << QStringList{"Файла<br><br>" + folder("Del") + "prog.en.lng<br><br>не существует"}
                                        << true << false;
    }
    void deleteNames()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, fileExists);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, nameKept);
        QFETCH(bool, fileKept);
        const QString file = path(QStringLiteral("Del/prog.en.lng"));
        // Each row starts with the file present or absent as it needs, whatever an earlier row
        // left.
        if (fileExists)
            write(QStringLiteral("Del/prog.en.lng"), "x");
        else
            QFile::remove(file);
        TForm1 form;
        form.show();
        form.N3->trigger();
        form.sFilenameEdit1->setText(path(QStringLiteral("Del/prog")));
        form.sCheckListBox1->setCurrentRow(0);
        form.flagModifyProj = false;
        for (int answer : answers)
            TestSeam::QueueAnswer(answer);
        // A different caption before the click: the check at the end shows the delete sets the
        // button's caption back.
        form.sButtonDel->setText(QStringLiteral("&Удалить!"));
        QTest::mouseClick(form.sButtonDel, Qt::LeftButton, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(TestSeam::QuestionTexts(), questions);
        QCOMPARE(form.sCheckListBox1->count() == 1, nameKept);
        QCOMPARE(QFile::exists(file), fileKept);
        // Every row leaves the project marked modified, also the cancelled one.
        QVERIFY(form.flagModifyProj);
        QCOMPARE(form.sButtonDel->text(), QStringLiteral("&Удалить"));
    }

    void deleteWithoutSelection()
    {
        TForm1 form;
        newProjectWithTarget(form);
        form.sCheckListBox1->clearSelection();
        form.flagModifyProj = false;
        TestSeam::QueueAnswer(1);
        QTest::mouseClick(form.sButtonDel, Qt::LeftButton);
        // Without a selected item only a message is shown, and the list and the flag stay as they
        // were.
        QCOMPARE(TestSeam::QuestionTexts(), QStringList{"Файл не выбран"});
        QCOMPARE(names(form), QStringList{"prog.en.lng+"});
        QVERIFY(!form.flagModifyProj);
    }

    void languageFileLists()
    {
        TForm1 form;
        form.N3->trigger();
        form.sFilenameEdit1->setText(path(QStringLiteral("Lists/prog")));
        form.sCheckListBox1->clear();
        for (const char *name : {"prog.en.lng", "prog.de.lng", "prog.fr.lng", "prog.ru.lng"})
            form.sCheckListBox1->addCheckItem(QLatin1String(name), true);
        // The list holds four checked names but prog.ru.lng is then unchecked; prog.de.lng gets no
        // file below.
        form.sCheckListBox1->setChecked(3, false);
        for (const char *name : {"prog.en.lng", "prog.fr.lng", "prog.ru.lng"})
            write(QStringLiteral("Lists/") + QLatin1String(name), "x");
        TestSeam::QueueAnswer(1);
        // One answer for the one message about the missing checked file.
        form.FillComboTrans();
        QCOMPARE(TestSeam::QuestionTexts(), QStringList{"Не найду файл перевода " + folder("Lists") + "prog.de.lng"});
        // Both combo boxes list the checked names whose files exist, in list order, and neither
        // gets a current item.
        QCOMPARE(items(form.sComboBox2), (QStringList{"prog.en.lng", "prog.fr.lng"}));
        QCOMPARE(items(form.sComboBox5), (QStringList{"prog.en.lng", "prog.fr.lng"}));
        QCOMPARE(form.sComboBox2->currentIndex(), -1);
        QCOMPARE(form.sComboBox5->currentIndex(), -1);
    }

    // The native-language file stays the file the user chose when a rebuild puts another
    // file in its place in the list.
    void nativeChoiceFollowsTheFile()
    {
        TForm1 form;
        form.N3->trigger();
        form.sFilenameEdit1->setText(path(QStringLiteral("Native/prog")));
        form.sCheckListBox1->clear();
        form.sCheckListBox1->addCheckItem(QStringLiteral("prog.en.lng"), true);
        form.sCheckListBox1->addCheckItem(QStringLiteral("prog.ru.lng"), true);
        write(QStringLiteral("Native/prog.ru.lng"), "x");
        // Only prog.ru.lng exists, so the first rebuild lists it alone.
        QFile::remove(path(QStringLiteral("Native/prog.en.lng")));
        TestSeam::QueueAnswer(1);
        form.FillComboTrans();
        QCOMPARE(items(form.sComboBox5), QStringList{"prog.ru.lng"});
        QCOMPARE(form.sComboBox5->currentIndex(), -1);
        form.flagModifyProj = false;
        // Setting the index in code does not emit activated; the signal is emitted by hand as a
        // user's choice would, and that choice marks the project modified.
        form.sComboBox5->setCurrentIndex(0);
        emit form.sComboBox5->activated(0);
        QVERIFY(form.flagModifyProj);

        write(QStringLiteral("Native/prog.en.lng"), "x");
        // With prog.en.lng back, the rebuilt list has it first, and the choice still points at
        // prog.ru.lng.
        form.FillComboTrans();
        QCOMPARE(items(form.sComboBox5), (QStringList{"prog.en.lng", "prog.ru.lng"}));
        QCOMPARE(form.sComboBox5->currentText(), QStringLiteral("prog.ru.lng"));

        QFile::remove(path(QStringLiteral("Native/prog.ru.lng")));
        // Now prog.ru.lng is missing: its message is answered, and the combo box selects nothing
        // rather than another file.
        TestSeam::QueueAnswer(1);
        form.FillComboTrans();
        QCOMPARE(form.sComboBox5->currentIndex(), -1);
    }

    void openingAProject_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("loc2");
        QTest::addColumn<QList<int>>("cell"); // row, column
        // Loc2 is shown as Loc both when it is missing and when it is stored empty; names keep
        // their stored checks.
        QTest::newRow("minimal") << QByteArray("[DIR]\nLoc=/nowhere/\nProgect=/nowhere/prog\n") << QStringList{}
                                 << "/nowhere/" << QList<int>{1, 1};
        QTest::newRow("empty name; an empty duplicate folder takes the language folder")
            << QByteArray("[DIR]\nLoc=/nowhere/\nLoc2=\nProgect=/nowhere/prog\n[LNG]\nCount=3\nTranslate_0=a.lng\n"
                          "TranslateChk_0=0\nTranslate_1=\nTranslateChk_1=1\nTranslate_2=c.lng\n")
            << QStringList{"a.lng-", "c.lng-"} << "/nowhere/" << QList<int>{1, 1};
        // With no translation loaded, a stored TopRow of 40 gives row 1, column 1, while a stored
        // column 3 with only CurRow 40 keeps the column.
        QTest::newRow("TopRow beyond the table")
            << QByteArray("[DIR]\nLoc=/nowhere/\nProgect=/nowhere/prog\n[GRID]\nTopRow=40\nCurRow=40\nCurCol=3\n")
            << QStringList{} << "/nowhere/" << QList<int>{1, 1};
        QTest::newRow("column kept") << QByteArray("[DIR]\nLoc=/nowhere/\nProgect=/nowhere/prog\n[GRID]\nCurRow=40\nCurCol=3\n")
                                     << QStringList{} << "/nowhere/" << QList<int>{1, 3};
    }
    void openingAProject()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        QFETCH(QString, loc2);
        QFETCH(QList<int>, cell);
        const QString file = write(QStringLiteral("open.zelwinproj"), content);
        TForm1 form;
        // LoadProject returns whether the project was opened.
        QVERIFY(form.LoadProject(file));
        QCOMPARE(TestProjectWindow::names(form), names);
        QCOMPARE(form.sEdit5->text(), file);
        QCOMPARE(form.FileNameProject, file);
        QCOMPARE(form.sDirectoryEdit3->text(), loc2);
        // The folders hold no language files, so the translation combo stays empty and no native
        // file is chosen.
        QCOMPARE(form.sComboBox2->count(), 0);
        QCOMPARE(form.sComboBox5->currentIndex(), -1);
        QCOMPARE((QList<int>{form.StringGrid1->Row(), form.StringGrid1->Col()}), cell);
        QVERIFY(!form.flagModifyProj);
        // The opened file is the only entry in G5, with the text RecentItemText gives for position
        // 0.
        QCOMPARE(form.G5->actions().size(), 1);
        QCOMPARE(form.G5->actions().constFirst()->text(), RecentItemText(0, file));
    }

    void openingFails_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // In the missing-file text %1 stands for the path, filled in at the check below.
        QTest::newRow("missing file") << QByteArray() << "Файл проекта отсутствует: \r\n\r\n%1";
        // A stored column beyond the grid makes loading fail with the grid's own error.
        QTest::newRow("column beyond the grid")
            << QByteArray("[DIR]\nLoc=/nowhere/\nProgect=/nowhere/prog\n[GRID]\nCurCol=9\n")
            << "Не могу прочитать файл проекта:<br><br>EInvalidGridOperation: Grid index out of range";
        // A link whose target does not exist counts as a missing file.
        QTest::newRow("a link that leads nowhere") << QByteArray("dangling") << "Файл проекта отсутствует: \r\n\r\n%1";
        // Something that is there is no missing file: the reader says what it is (the error's
        // text is shown as plain text).
        const QString cannotRead = QStringLiteral("Не могу прочитать файл проекта:<br><br>EFOpenError: Cannot open file &quot;%1&quot;. ");
        QTest::newRow("a folder") << QByteArray("folder") << cannotRead + SystemErrorText(EISDIR);
        QTest::newRow("a FIFO") << QByteArray("fifo") << cannotRead + QStringLiteral("It is not a regular file");
        QTest::newRow("a device") << QByteArray("device") << cannotRead + QStringLiteral("It is not a regular file");
        QTest::newRow("a loop of links") << QByteArray("loop") << cannotRead + SystemErrorText(ELOOP);
    }
    void openingFails()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QString file = path(QStringLiteral("fails.zelwinproj"));
        // Both calls clear what an earlier row left at this path, a file, a link or a folder.
        QFile::remove(file);
        QDir(file).removeRecursively();
        // The content column names the kind of thing to put at the path; any other non-empty
        // content becomes the file's bytes.
        if (content == "folder")
            QDir().mkpath(file + QStringLiteral("/x"));
        else if (content == "dangling")
            QVERIFY(QFile::link(path(QStringLiteral("nowhere.zelwinproj")), file));
        else if (content == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else if (content == "device")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        else if (content == "loop")
            QVERIFY(QFile::link(file, file));
        else if (!content.isEmpty())
            write(QStringLiteral("fails.zelwinproj"), content);
        TForm1 form;
        const QString title = form.windowTitle();
        // One answer for the single message expected.
        TestSeam::QueueAnswer(1);
        QVERIFY(!form.LoadProject(file));
        QCOMPARE(TestSeam::Questions().size(), 1);
        QVERIFY2(TestSeam::Questions().constFirst().Text.startsWith(message.arg(file)),
                 qPrintable(TestSeam::Questions().constFirst().Text));
        QCOMPARE(TestSeam::Questions().constFirst().Caption, QStringLiteral("Сообщение"));
        // After a failure no project is open, the new-project command is available again and the
        // settings are disabled.
        QVERIFY(form.FileNameProject.isEmpty());
        QVERIFY(form.N3->isEnabled());
        QVERIFY(!form.sCheckListBox1->isEnabled());
        QCOMPARE(form.N12->actions().size(), 0);
        // The title is compared only for the missing-file rows.
        if (message.startsWith(QStringLiteral("Файл проекта отсутствует")))
            QCOMPARE(form.windowTitle(), title);
    }

    void openingLoadsTheTranslation_data()
    {
        QTest::addColumn<QByteArray>("grid");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("view"); // top row, row, column
        // CurFileInCombo 1 selects the second checked file, prog.ru.lng, and the stored rows and
        // column are restored.
        QTest::newRow("stored place") << QByteArray("CurFileInCombo=1\nTopRow=5\nCurRow=5\nCurCol=3\n") << "prog.ru.lng"
                                      << QList<int>{5, 5, 3};
        // The current row stays where loading left it, and the grid keeps it in view.
        QTest::newRow("row beyond the table") << QByteArray("TopRow=2\nCurRow=900\nCurCol=2\n") << "prog.en.lng"
                                              << QList<int>{1, 1, 2};
        // CurFileInCombo 7 is beyond the two files, so prog.en.lng is loaded; the -1 in the view
        // stands for values checked against the grid itself below.
        QTest::newRow("TopRow beyond the table") << QByteArray("CurFileInCombo=7\nTopRow=900\nCurRow=3\nCurCol=3\n")
                                                 << "prog.en.lng" << QList<int>{-1, -1, 1};
    }
    void openingLoadsTheTranslation()
    {
        QFETCH(QByteArray, grid);
        QFETCH(QString, file);
        QFETCH(QList<int>, view);
        const QString project = translatedProject(QStringLiteral("Load"), grid);
        TForm1 form;
        QVERIFY(form.LoadProject(project));
        QCOMPARE(form.sComboBox2->currentText(), file);
        // The last row's index, used where the expected view depends on the grid's height.
        const int last = form.StringGrid1->RowCount() - 1;
        QVERIFY(last > 20);
        if (view[0] < 0)
            view = {form.StringGrid1->TopRow(), last, 1};
        QCOMPARE((QList<int>{form.StringGrid1->TopRow(), form.StringGrid1->Row(), form.StringGrid1->Col()}), view);
        if (grid.contains("TopRow=900"))
            QCOMPARE(form.StringGrid1->Row(), last);
        QVERIFY(!form.flagModifyProj);
    }

    void nativeIndexFromTheProjectFile()
    {
        TForm1 form;
        // MyLng 1 chooses the second checked name, prog.ru.lng.
        QVERIFY(form.LoadProject(translatedProject(QStringLiteral("NativeIndex"), QByteArray(), 1)));
        QCOMPARE(form.sComboBox5->currentText(), QStringLiteral("prog.ru.lng"));
        // A file added in front of it keeps the choice on prog.ru.lng.
        form.sCheckListBox1->insertItem(0, QStringLiteral("prog.de.lng"));
        // The inserted item copies the flags of an existing item so it is checkable like the
        // others.
        form.sCheckListBox1->item(0)->setFlags(form.sCheckListBox1->item(1)->flags());
        form.sCheckListBox1->setChecked(0, true);
        write(QStringLiteral("NativeIndex/prog.de.lng"), "x");
        form.FillComboTrans();
        QCOMPARE(form.sComboBox5->currentText(), QStringLiteral("prog.ru.lng"));
        // After the insert, prog.ru.lng is the third entry.
        QCOMPARE(form.sComboBox5->currentIndex(), 2);
    }

    // A folder path longer than the 255 characters a user may type opens whole and is saved
    // back whole; typing stops at 255.
    void longPathsStayWhole()
    {
        // Three folder names of 100 characters each make the language folder's path longer than
        // 300 characters.
        const QString deep = QString(100, QLatin1Char('d')) + QLatin1Char('/') + QString(100, QLatin1Char('e'))
                             + QLatin1Char('/') + QString(100, QLatin1Char('f'));
        const QString project = translatedProject(deep);
        const QString languageFolder = folder(deep);
        QVERIFY(languageFolder.size() > 300);
        TForm1 form;
        QVERIFY(form.LoadProject(project));
        QCOMPARE(form.sDirectoryEdit1->text(), languageFolder);
        QCOMPARE(form.Dir_lng, languageFolder);
        QCOMPARE(form.sFilenameEdit1->text(), languageFolder + QStringLiteral("prog"));
        QCOMPARE(form.sComboBox2->currentText(), QStringLiteral("prog.en.lng"));
        // Forced, so the save below writes the file.
        form.flagModifyProj = true;
        form.N11->trigger();
        // The folder of the project file itself is stored as "./" and reads back whole.
        QVERIFY(ReadFileBytes(project).contains("Loc=./\n"));
        QCOMPARE(ReadProjectFile(project, form.AppDir).Loc, languageFolder);

        // Enabled by hand, so the typing below reaches the edit.
        form.sEdit5->setEnabled(true);
        form.sEdit5->clear();
        QTest::keyClicks(form.sEdit5, QString(300, QLatin1Char('p')));
        // Typing 300 characters leaves only 255 in the edit.
        QCOMPARE(form.sEdit5->text(), QString(255, QLatin1Char('p')));
    }

    void missingHeadFileClosesTheProject()
    {
        const QString project = translatedProject(QStringLiteral("NoHead"));
        // Without the head file prog.lng, loading must fail.
        QFile::remove(path(QStringLiteral("NoHead/prog.lng")));
        TForm1 form;
        TestSeam::QueueAnswer(1);
        QVERIFY(!form.LoadProject(project));
        // The failure is reported as an EFOpenError, and the project ends up closed.
        QVERIFY(TestSeam::QuestionTexts().constFirst().startsWith(QStringLiteral("Не могу прочитать файл проекта:<br><br>EFOpenError: ")));
        QVERIFY(form.FileNameProject.isEmpty());
        QVERIFY(form.N3->isEnabled());
    }

    // A head file that is a FIFO is refused at once: the window opens instead of waiting
    // for a writer that never comes.
    void fifoHeadFileClosesTheProject()
    {
        const QString project = translatedProject(QStringLiteral("FifoHead"));
        const QString head = path(QStringLiteral("FifoHead/prog.lng"));
        QFile::remove(head);
        // The head file is replaced by a FIFO with mode 0600.
        QCOMPARE(::mkfifo(QFile::encodeName(head).constData(), 0600), 0);
        TForm1 form;
        TestSeam::QueueAnswer(1);
        QVERIFY(!form.LoadProject(project));
        QVERIFY(TestSeam::QuestionTexts().constFirst().contains(QStringLiteral("It is not a regular file")));
        QVERIFY(form.FileNameProject.isEmpty());
    }

    void savingAfterTheTranslationIsLoaded()
    {
        const QString project = translatedProject(QStringLiteral("Save"));
        const QByteArray original = ReadFileBytes(project);
        TForm1 form;
        QVERIFY(form.LoadProject(project));

        // A name with another extension is saved beside it as a project file, without a dialog.
        form.sEdit5->setText(path(QStringLiteral("Save/My.project")));
        // Unchecking prog.ru.lng makes the saved file recognisable by TranslateChk_1=0.
        form.sCheckListBox1->setChecked(1, false);
        form.flagModifyProj = true;
        form.N11->trigger();
        const QString saved = path(QStringLiteral("Save/My.zelwinproj"));
        // No dialog was opened for this save.
        QVERIFY(TestSeam::FileChoices().isEmpty());
        QCOMPARE(form.FileNameProject, saved);
        QCOMPARE(form.windowTitle(), QStringLiteral("Zelwin - ") + saved);
        QVERIFY(!form.flagModifyProj);
        QVERIFY(ReadFileBytes(saved).contains("TranslateChk_1=0\n"));
        // The project opened first is left untouched.
        QCOMPARE(ReadFileBytes(project), original);
        // The first N12 entry carries the saved path as its data and is disabled.
        QCOMPARE(form.N12->actions().constFirst()->data().toString(), saved);
        QVERIFY(!form.N12->actions().constFirst()->isEnabled());

        // "Сохранить как..." onto an existing file, cancelled at the question.
        TestSeam::QueuePath(project);
        TestSeam::QueueAnswer(2);
        form.C1->trigger();
        QCOMPARE(TestSeam::QuestionTexts(), QStringList{"Проект с таким именем уже существует. Всё равно продолжить?"});
        QCOMPARE(TestSeam::Questions().constFirst().Caption, QStringLiteral("Подтверждение"));
        QCOMPARE(ReadFileBytes(project), original);
        QCOMPARE(form.windowTitle(), QStringLiteral("Zelwin - ") + saved);

        // A name chosen without the extension is checked as it will be written.
        TestSeam::QueuePath(path(QStringLiteral("Save/p")));
        // Save/p becomes p.zelwinproj, which exists, so the question is asked again; answer 1 goes
        // on and overwrites it.
        TestSeam::QueueAnswer(1);
        form.C1->trigger();
        QCOMPARE(TestSeam::Questions().size(), 2);
        QCOMPARE(form.FileNameProject, project);
        QVERIFY(ReadFileBytes(project).contains("TranslateChk_1=0\n"));
        // The saved grid position holds CurFileInCombo 0, the index of the loaded prog.en.lng.
        QVERIFY(ReadFileBytes(project).contains("[GRID]\nCurFileInCombo=0\n"));
    }

    void savingANewProjectAsksWhere()
    {
        const QString project = translatedProject(QStringLiteral("New"));
        TForm1 form;
        QVERIFY(form.LoadProject(project));
        // A project loaded under the new-project name, as after the first scan of a new one.
        form.sEdit5->setText(NewProjectName);
        // The save dialog is cancelled, so the project keeps the new-project name.
        TestSeam::QueuePath(QString());
        form.N11->trigger();
        // Offered in the folder of the project opened last.
        QCOMPARE(TestSeam::FileChoices().constFirst().InitialDir, folder(QStringLiteral("New")) + NewProjectName);
        QCOMPARE(TestSeam::FileChoices().constFirst().Filter, QStringLiteral("Проекты локализаций (*.zelwinproj)"));
        QCOMPARE(form.FileNameProject, NewProjectName);

        // The returned path has no extension; the saved project gets .zelwinproj, and the name
        // edit shows the full path.
        TestSeam::QueuePath(path(QStringLiteral("New/Placed")));
        form.N11->trigger();
        QCOMPARE(form.FileNameProject, path(QStringLiteral("New/Placed.zelwinproj")));
        QCOMPARE(form.sEdit5->text(), form.FileNameProject);
        QVERIFY(QFile::exists(form.FileNameProject));
    }

    // Paths in messages are shown as they are: text in angle brackets neither vanishes nor
    // turns into markup.
    void pathsInMessagesAreText()
    {
        const QString name = QStringLiteral("p<x>q<b>r");
        const QString project = translatedProject(name);
        // Removing prog.en.lng makes the first load report the missing language file.
        QVERIFY(QFile::remove(path(name + QStringLiteral("/prog.en.lng"))));
        TestSeam::QueueAnswer(1);
        // Two answers, one for each of the two messages expected.
        TestSeam::QueueAnswer(1);
        {
            TForm1 form;
            QVERIFY(form.LoadProject(project));
            QVERIFY(!form.LoadProject(path(name + QStringLiteral("/none.zelwinproj"))));
        }
        const QStringList told = TestSeam::QuestionTexts();
        QCOMPARE(told.size(), 2);
        // MessagePlainText turns the shown text back into plain text, and the paths with their
        // angle brackets must come back exactly.
        QCOMPARE(MessagePlainText(told.at(0)), "Не найду файл перевода " + folder(name) + "prog.en.lng");
        QCOMPARE(MessagePlainText(told.at(1)), "Файл проекта отсутствует: \r\n\r\n" + path(name + "/none.zelwinproj"));
    }

    // Closing a project, and a new project after it, leave none of its files in the
    // statistics; export and import, with no file to work on, are off.
    void closedProjectLeavesNoStatistics()
    {
        const QString project = translatedProject(QStringLiteral("Stats"));
        TForm1 form;
        QVERIFY(form.LoadProject(project));
        // A loaded project fills the statistics grid with 3 rows and enables export and import.
        QCOMPARE(form.StatGrid->rowCount(), 3);
        QVERIFY(form.sButtonExport->isEnabled());
        QVERIFY(form.sButtonImport->isEnabled());
        // P1 is triggered first; then N3 runs from that state, and both must leave the statistics
        // empty and export and import disabled.
        for (QAction *command : {form.P1, form.N3}) {
            command->trigger();
            QCOMPARE(form.StatGrid->rowCount(), 0);
            QVERIFY(!form.sButtonExport->isEnabled());
            QVERIFY(!form.sButtonImport->isEnabled());
        }
    }

    // "Сохранить как..." of a new project starts in its target program's folder, not in the
    // folder of the project open before.
    void newProjectIsSavedBesideItsTarget()
    {
        const QString previous = translatedProject(QStringLiteral("Before"));
        write(QStringLiteral("Target/prog"), "a program");
        TForm1 form;
        QVERIFY(form.LoadProject(previous));
        // The project loaded before is closed, so only its folder could still influence the
        // dialog.
        form.P1->trigger();
        form.N3->trigger();
        form.sFilenameEdit1->setText(path(QStringLiteral("Target/prog")));
        TestSeam::QueuePath(QString());
        form.C1->trigger();
        QCOMPARE(TestSeam::FileChoices().size(), 1);
        // The one dialog starts in the target program's folder with the new-project name.
        QCOMPARE(TestSeam::FileChoices().constFirst().InitialDir, folder(QStringLiteral("Target")) + NewProjectName);
    }

    // A native-language file missing when the project opens stays the project's choice: it is
    // saved back by its name and chosen again once the file is back. A project file that
    // stores only the index counts the missing file in it, so the file after it is not chosen.
    void nativeChoiceSurvivesAMissingFile()
    {
        const QString project = translatedProject(QStringLiteral("NativeGone"), QByteArray(), 1);
        const QByteArray russian = ReadFileBytes(path(QStringLiteral("NativeGone/prog.ru.lng")));
        QVERIFY(QFile::remove(path(QStringLiteral("NativeGone/prog.ru.lng"))));
        {
            TestSeam::QueueAnswer(1); // the missing file is told
            TForm1 form;
            QVERIFY(form.LoadProject(project));
            QCOMPARE(items(form.sComboBox5), QStringList{"prog.en.lng"});
            QCOMPARE(form.sComboBox5->currentIndex(), -1);
            form.N11->trigger();
            QVERIFY2(ReadFileBytes(project).contains("MyLngFile=prog.ru.lng\n"), ReadFileBytes(project).constData());
        }
        write(QStringLiteral("NativeGone/prog.ru.lng"), russian);
        TForm1 form;
        QVERIFY(form.LoadProject(project));
        QCOMPARE(form.sComboBox5->currentText(), QStringLiteral("prog.ru.lng"));
    }

    // Without a loaded translation the project is saved all the same: nothing of the
    // translation is at stake.
    void savingWithoutATranslationWritesTheProject()
    {
        TForm1 form;
        newProjectWithTarget(form);
        TestSeam::QueuePath(QString());
        form.N11->trigger();
        QCOMPARE(TestSeam::FileChoices().size(), 2); // the target program's, then the cancelled save
        // A name with another extension is saved as My.zelwinproj beside it, with no question and
        // no dialog.
        form.sEdit5->setText(path(QStringLiteral("My.project")));
        form.N11->trigger();
        QVERIFY(TestSeam::Questions().isEmpty());
        QCOMPARE(TestSeam::FileChoices().size(), 2);
        // Below the project's folder: stored relative to it.
        QVERIFY(ReadFileBytes(path(QStringLiteral("My.zelwinproj"))).contains("Progect=App/prog\n"));
        QVERIFY(!form.flagModifyProj);
        // The save adds one entry to N12.
        QCOMPARE(form.N12->actions().size(), 1);
    }

    void closingTheProject_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        // Answer 0 queues nothing, as no question is expected when the project is unmodified; 6, 7
        // and 2 are the answers the rows call yes, no and cancel.
        QTest::newRow("unmodified") << false << 0 << true;
        QTest::newRow("yes") << true << 6 << true;
        QTest::newRow("no") << true << 7 << true;
        QTest::newRow("cancel") << true << 2 << false;
    }
    void closingTheProject()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        TForm1 form;
        newProjectWithTarget(form);
        form.flagModifyProj = modified;
        if (answer)
            TestSeam::QueueAnswer(answer);
        // Yes saves the new project where the save dialog places it.
        const QString placed = path(QStringLiteral("Closing-%1.zelwinproj").arg(QTest::currentDataTag()));
        if (answer == 6)
            TestSeam::QueuePath(placed);
        form.P1->trigger();
        // Only a modified project asks the question.
        QCOMPARE(TestSeam::QuestionTexts(), modified ? QStringList{"Проект не сохранён. Сохранить?"} : QStringList{});
        QCOMPARE(QFile::exists(placed), answer == 6);
        QCOMPARE(form.FileNameProject.isEmpty(), closed);
        QCOMPARE(form.sCheckListBox1->count() == 0, closed);
        QCOMPARE(form.sFilenameEdit1->text().isEmpty(), closed);
        if (!closed) {
            // A cancelled close keeps the project and its modified flag.
            QVERIFY(form.flagModifyProj);
            return;
        }
        // Closing also clears the grid's modified flag.
        QVERIFY(!form.flagModifyGrid);
        // The next new project starts empty.
        form.N3->trigger();
        QCOMPARE(form.sComboBox2->count(), 0);
        QCOMPARE(form.sCheckListBox1->count(), 0);
        QVERIFY(!form.flagModifyGrid);
    }

    // What closing the window asks, and whether it closes.
    // Closing with a project whose translation is loaded: what is saved on the way out.
    void closeSavesWhatItShould_data()
    {
        QTest::addColumn<bool>("projModified");
        QTest::addColumn<bool>("gridModified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("projectSaved");
        QTest::addColumn<bool>("translationSaved");
        // Answer 0 queues nothing: with nothing modified no question is asked, and the project
        // file is still written.
        QTest::newRow("nothing modified: saved silently") << false << false << 0 << true << false;
        QTest::newRow("project, yes") << true << false << 6 << true << false;
        QTest::newRow("project, no") << true << false << 7 << false << false;
        QTest::newRow("translation, yes") << false << true << 6 << true << true;
        QTest::newRow("translation, no") << false << true << 7 << false << false;
    }
    void closeSavesWhatItShould()
    {
        QFETCH(bool, projModified);
        QFETCH(bool, gridModified);
        QFETCH(int, answer);
        QFETCH(bool, projectSaved);
        QFETCH(bool, translationSaved);
        const QString project = translatedProject(QStringLiteral("Close"));
        const QString english = path(QStringLiteral("Close/prog.en.lng"));
        const QByteArray projectBefore = ReadFileBytes(project);
        const QByteArray englishBefore = ReadFileBytes(english);
        TForm1 form;
        QVERIFY(form.LoadProject(project));
        if (gridModified) {
            // Changes one cell in the Dest column at row 2 and marks the grid modified by hand.
            form.StringGrid1->SetCells(form.GridColumns.Dest, 2, QStringLiteral("Changed"));
            form.flagModifyGrid = true;
        }
        form.flagModifyProj = projModified;
        if (answer)
            TestSeam::QueueAnswer(answer);
        // The native-language file is not chosen and both files are clean: saving asks nothing more.
        form.show();
        // Every row closes the window.
        QVERIFY(form.close());
        // A write is detected by changed bytes: the writer's layout differs from the hand-written
        // file of translatedProject, so even an unmodified save changes them.
        QCOMPARE(ReadFileBytes(project) != projectBefore, projectSaved);
        // Saving the project saves the loaded translation first.
        QCOMPARE(ReadFileBytes(english).contains("=Changed\r\n"), translationSaved);
        // When the project is not saved, the translation file is left unchanged too.
        if (!projectSaved)
            QCOMPARE(ReadFileBytes(english), englishBefore);
    }

    void closeQuestions_data()
    {
        QTest::addColumn<QString>("project"); // none, new, named, unloaded
        QTest::addColumn<bool>("projModified");
        QTest::addColumn<bool>("gridModified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("closes");
        const QString project = QStringLiteral("Проект не сохранён. Сохранить?");
        const QString grid = QStringLiteral("Перевод не сохранён. Сохранить?");
        const QString both = QStringLiteral("Перевод и проект не сохранены. Сохранить всё?");
        // An unloaded project has only FileNameProject set; with nothing loaded there is no
        // question, and the window closes.
        QTest::newRow("no project") << "none" << false << false << 0 << "" << true;
        QTest::newRow("last project not loaded") << "unloaded" << false << false << 0 << "" << true;
        QTest::newRow("named, nothing modified") << "named" << false << false << 0 << "" << true;
        QTest::newRow("named, project, yes") << "named" << true << false << 6 << project << true;
        QTest::newRow("named, project, no") << "named" << true << false << 7 << project << true;
        QTest::newRow("named, project, cancel") << "named" << true << false << 2 << project << false;
        QTest::newRow("named, translation") << "named" << false << true << 2 << grid << false;
        QTest::newRow("named, both") << "named" << true << true << 7 << both << true;
        // A new project asks even when nothing is modified; answer 6 leads to a save dialog,
        // cancelled here, so the window stays open.
        QTest::newRow("new, nothing, yes") << "new" << false << false << 6 << project << false;
        QTest::newRow("new, project") << "new" << true << false << 2 << project << false;
        // A new project with a modified translation asks the combined question; answer 7 closes
        // without saving.
        QTest::newRow("new, translation") << "new" << false << true << 7 << both << true;
    }
    void closeQuestions()
    {
        QFETCH(QString, project);
        QFETCH(bool, projModified);
        QFETCH(bool, gridModified);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, closes);
        TForm1 form;
        // Written in every row, so the last check can tell whether closing rewrote it.
        const QString file = write(QStringLiteral("close.zelwinproj"), "[DIR]\nLoc=/nowhere/\nProgect=/nowhere/prog\n");
        if (project == "new")
            form.N3->trigger();
        else if (project == "named")
            QVERIFY(form.LoadProject(file));
        else if (project == "unloaded")
            form.FileNameProject = file;
        form.flagModifyProj = projModified;
        form.flagModifyGrid = gridModified;
        if (answer)
            TestSeam::QueueAnswer(answer);
        // Yes for a new project runs "Сохранить как...": its dialog, cancelled here.
        const bool saveAs = project == "new" && answer == 6;
        if (saveAs)
            TestSeam::QueuePath(QString());
        form.show();
        QCOMPARE(form.close(), closes);
        QCOMPARE(TestSeam::QuestionTexts(), question.isEmpty() ? QStringList{} : QStringList{question});
        // Every question asked here offers three buttons.
        if (!question.isEmpty())
            QCOMPARE(TestSeam::Questions().constFirst().Buttons, 3);
        QCOMPARE(TestSeam::FileChoices().size(), saveAs ? 1 : 0);
        if (saveAs)
            QCOMPARE(TestSeam::FileChoices().constFirst().InitialDir, home() + NewProjectName);
        // A named project is written on Yes, and silently when nothing is modified; it needs no
        // translation for that.
        const bool written = project == "named" && (answer == 6 || (!projModified && !gridModified));
        // Compared with the bytes written above to tell whether closing wrote the file.
        QCOMPARE(ReadFileBytes(file) != QByteArray("[DIR]\nLoc=/nowhere/\nProgect=/nowhere/prog\n"), written);
    }
};

// A test main with a full application, as the window's widgets need one.
QTEST_MAIN(TestProjectWindow)
#include "tst_projectwindow.moc"
