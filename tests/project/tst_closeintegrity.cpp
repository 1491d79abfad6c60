// Closing a project and the window never loses work silently: a cancelled save keeps the
// window and the project with everything unsaved, a project without language files is saved,
// a small or broken language file does not keep the window open, and a closing save does not
// overwrite what another program wrote into the language file.
#include "app/Unit1.h"
#include "windowtest.h"
#include "langfile/LangFile.h"
#include "platform/seam.h"
#include "testfiles.h"

#include <QFile>
#include <QTest>

class TestCloseIntegrity : public QObject
{
    Q_OBJECT

    TWindowTest m_window;

    QString path(const QString &name) const { return m_window.Path(name); }
    QString write(const QString &name, const QByteArray &content) { return WriteFileBytes(path(name), content); }

    static QByteArray header() { return "; Zelwin Language File.\r\nZelwinFile=language\r\nHumanize=1\r\n"; }
    static QByteArray table()
    {
        QByteArray lines = "[TMainForm]\r\n";
        for (int i = 1; i <= 5; ++i)
            lines += "lbl" + QByteArray::number(i) + ".text=Text " + QByteArray::number(i) + "\r\n";
        return lines;
    }
    // A project in folder Name for the program "prog" with the one language file prog.en.lng,
    // whose content is English; an empty English writes no language files at all.
    QString project(const QString &name, const QByteArray &english)
    {
        const QByteArray lang = (m_window.Folder(name)).toUtf8();
        write(name + QStringLiteral("/prog.lng"), header() + table());
        if (!english.isNull())
            write(name + QStringLiteral("/prog.en.lng"), english);
        return write(name + QStringLiteral("/p.zelwinproj"),
                     "[DIR]\nLoc=" + lang + "\nLoc2=\nDupTrans=0\nProgect=" + lang
                         + "prog\n[LNG]\nlng=en\nMyLng=-1\nCount=1\nTranslate_0=prog.en.lng\nTranslateChk_0=1\n");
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
    void cleanup() { TWindowTest::Cleanup(); }

    // Yes to the close question of a project never saved, then Cancel in the save dialog.
    void cancelledSaveDialogKeepsTheWork_data()
    {
        QTest::addColumn<bool>("window"); // the window's close, else "Закрыть"
        QTest::newRow("window") << true;
        QTest::newRow("Закрыть") << false;
    }
    void cancelledSaveDialogKeepsTheWork()
    {
        QFETCH(bool, window);
        const QString file = project(QStringLiteral("Cancel") + (window ? "W" : "P"), header() + table());
        TForm1 form;
        QVERIFY(form.LoadProject(file));
        // As after the first scan of a new project.
        form.sEdit5->setText(NewProjectName);
        form.StringGrid1->SetCells(form.GridColumns.Dest, 2, QStringLiteral("Changed"));
        form.flagModifyGrid = true;
        form.flagModifyProj = true;
        TestSeam::QueueAnswer(6);
        TestSeam::QueuePath(QString());
        form.show();
        if (window)
            QVERIFY(!form.close());
        else
            form.P1->trigger();
        QCOMPARE(TestSeam::FileChoices().size(), 1);
        QVERIFY(form.isVisible());
        QCOMPARE(form.FileNameProject, NewProjectName);
        QVERIFY(form.flagModifyProj);
        QCOMPARE(form.sCheckListBox1->count(), 1);
        QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Dest, 2), QStringLiteral("Changed"));
        // The window's close saves nothing before the dialog; "Закрыть" has saved the translation.
        QCOMPARE(form.flagModifyGrid, window);
    }

    // A project whose language files do not exist is saved when the user says so.
    void projectWithoutLanguageFilesIsSaved_data()
    {
        QTest::addColumn<bool>("window");
        QTest::newRow("window") << true;
        QTest::newRow("Закрыть") << false;
    }
    void projectWithoutLanguageFilesIsSaved()
    {
        QFETCH(bool, window);
        const QString file = project(QStringLiteral("NoFiles") + (window ? "W" : "P"), QByteArray());
        TestSeam::QueueAnswer(1); // the missing language file is reported
        TForm1 form;
        QVERIFY(form.LoadProject(file));
        form.sCheckListBox1->setChecked(0, false);
        form.sCheckListBox1ClickCheck();
        QVERIFY(form.flagModifyProj);
        TestSeam::QueueAnswer(6);
        form.show();
        if (window)
            QVERIFY(form.close());
        else
            form.P1->trigger();
        QCOMPARE(TestSeam::QuestionTexts().constLast(), QStringLiteral("Проект не сохранён. Сохранить?"));
        QVERIFY(ReadFileBytes(file).contains("TranslateChk_0=0\n"));
        if (!window)
            QVERIFY(form.FileNameProject.isEmpty());
    }

    // The window closes with a language file of at most one data row, or one that is no
    // language file, loaded.
    void smallOrBrokenFileCloses_data()
    {
        QTest::addColumn<QByteArray>("english");
        QTest::addColumn<bool>("modified");
        QTest::newRow("one section") << header() + "[TMainForm]\r\n" << false;
        QTest::newRow("one section, modified") << header() + "[TMainForm]\r\n" << true;
        QByteArray random;
        for (int i = 0; i < 2048; ++i)
            random += char((i * 131 + 7) % 256 == '[' ? 1 : (i * 131 + 7) % 256);
        QTest::newRow("random bytes") << random << false;
        QTest::newRow("random bytes, modified") << random << true;
    }
    void smallOrBrokenFileCloses()
    {
        QFETCH(QByteArray, english);
        QFETCH(bool, modified);
        const QString file = project(QStringLiteral("Small%1").arg(QTest::currentDataTag()), english);
        TForm1 form;
        QVERIFY(form.LoadProject(file));
        if (modified) {
            form.flagModifyGrid = true;
            TestSeam::QueueAnswer(6);
        }
        form.show();
        QVERIFY(form.close());
        QCOMPARE(TestSeam::Questions().size(), modified ? 1 : 0);
        QVERIFY(ReadFileBytes(file).contains("[GRID]"));
        // A file that is no language file is never written; the small one keeps its lines.
        const QString language = path(QStringLiteral("Small%1/prog.en.lng").arg(QTest::currentDataTag()));
        if (english.startsWith("; Zelwin"))
            QCOMPARE(ReadEditorLangFile(language), SplitLangLines(QString::fromUtf8(english)));
        else
            QCOMPARE(ReadFileBytes(language), english);
    }

    // The text of a cell editor left open is an unsaved change of the table: closing asks and
    // saves it.
    void openCellEditorIsSaved()
    {
        const QString file = project(QStringLiteral("Editing"), header() + table());
        TForm1 form;
        QVERIFY(form.LoadProject(file));
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.sPageControl1->setCurrentWidget(form.sTabSheet2);
        form.StringGrid1->SetCol(form.GridColumns.Dest);
        form.StringGrid1->SetRow(2);
        form.StringGrid1->setFocus();
        QTest::keyClick(form.StringGrid1, Qt::Key_F2);
        QVERIFY(form.sMemo1->isVisible());
        QTest::keyClicks(form.sMemo1, QStringLiteral("Typed"));
        TestSeam::QueueAnswer(6);
        QVERIFY(form.close());
        QCOMPARE(TestSeam::Questions().size(), 1);
        QVERIFY(ReadFileBytes(path(QStringLiteral("Editing/prog.en.lng"))).contains("Typed"));
    }

    // A save the system refuses is told with the path and the reason, as a message and not as
    // an error report; closing keeps the window and the unsaved edit, and the language file
    // stays as it was. The write fails on a file grown past this process's size limit, or in a
    // duplicate folder that is a file: ways that fail for root too.
    void failedSaveKeepsTheWork_data()
    {
        QTest::addColumn<bool>("close");     // the window's close and "Yes", else Alt+S
        QTest::addColumn<bool>("duplicate"); // the duplicate fails, else the language file
        QTest::newRow("close, file too large") << true << false;
        QTest::newRow("close, duplicate folder is a file") << true << true;
        QTest::newRow("Alt+S, file too large") << false << false;
        QTest::newRow("Alt+S, duplicate folder is a file") << false << true;
    }
    void failedSaveKeepsTheWork()
    {
        QFETCH(bool, close);
        QFETCH(bool, duplicate);
        const QString folder = QStringLiteral("Failing%1").arg(QTest::currentDataTag()).remove(QLatin1Char(' '));
        const QString file = project(folder, header() + table());
        const QString language = path(folder + QStringLiteral("/prog.en.lng"));
        const QByteArray before = ReadFileBytes(language);
        const QString blocker = write(folder + QStringLiteral("/blocker"), "a file, not a folder");
        TForm1 form;
        QVERIFY(form.LoadProject(file));
        if (duplicate) {
            form.sCheckBox11->setChecked(true);
            form.sDirectoryEdit3->setText(blocker + QLatin1Char('/'));
            form.flagModifyProj = false;
        }
        form.StringGrid1->SetCells(form.GridColumns.Dest, 2, QStringLiteral("Edited"));
        form.flagModifyGrid = true;
        form.C2->setEnabled(true);
        form.show();
        if (close)
            TestSeam::QueueAnswer(6);
        TestSeam::QueueAnswer(1); // the failure is told
        {
            const TFileSizeLimit limit(duplicate ? 1 << 20 : 16);
            if (close) {
                QVERIFY(!form.close());
            } else {
                form.C2->trigger();
            }
        }
        const QString told = TestSeam::Questions().constLast().Text;
        QVERIFY2(told.startsWith(QStringLiteral("Не могу сохранить перевод:<br><br>EFCreateError: ")), qPrintable(told));
        const QString failed = duplicate ? blocker + QStringLiteral("/prog.en.lng") : language;
        QVERIFY2(told.contains(failed), qPrintable(told));
        QVERIFY2(told.contains(duplicate ? QStringLiteral("Not a directory") : QStringLiteral("File too large")),
                 qPrintable(told));
        QCOMPARE(TestSeam::Questions().constLast().Caption, QStringLiteral("Сообщение"));
        QVERIFY(form.isVisible());
        QVERIFY(form.flagModifyGrid);
        QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Dest, 2), QStringLiteral("Edited"));
        if (!duplicate)
            QCOMPARE(ReadFileBytes(language), before);
        QVERIFY(!ReadFileBytes(file).contains("[GRID]"));
    }

    // Closing with nothing unsaved writes the project, not the language file another program
    // changed meanwhile.
    void closeKeepsAnotherProgramsChange()
    {
        const QString file = project(QStringLiteral("Stale"), header() + table());
        TForm1 form;
        QVERIFY(form.LoadProject(file));
        const QByteArray external = header() + "[TMainForm]\r\nlbl1.text=Updated elsewhere\r\n";
        write(QStringLiteral("Stale/prog.en.lng"), external);
        form.show();
        QVERIFY(form.close());
        QCOMPARE(ReadFileBytes(path(QStringLiteral("Stale/prog.en.lng"))), external);
        QVERIFY(ReadFileBytes(file).contains("[GRID]"));
        QVERIFY(TestSeam::Questions().isEmpty());
    }
};

QTEST_MAIN(TestCloseIntegrity)
#include "tst_closeintegrity.moc"
