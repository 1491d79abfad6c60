// The translation table and the files on disk: nothing is written that the table did not
// change, a file changed by another program is not overwritten unasked, changes of the loaded
// files are offered for reloading, and a file that cannot be loaded takes nothing of the
// previous file's table.
#include "translationfixture.h"

#include "platform/seam.h"
#include "testfiles.h"

#include <QDir>
#include <QtTest>

namespace {

using F = TTranslationFixture;

const QStringList HeadBody{"[TForm1]", "Label1.Caption=Hello", "Button1.Caption=Open"};
// No untranslated entry: saving asks nothing about it.
const QStringList GermanBody{"[TForm1]", "Label1.Caption=Hallo", "Button1.Caption=Öffnen"};
const QStringList EnglishBody{"[TForm1]", "Label1.Caption=Hello", "Button1.Caption=Open"};

int RowOf(TForm1 &form, const QString &name)
{
    return int(form.StringGrid1->Cols(form.GridColumns.Comp).indexOf(name));
}

QString Translation(TForm1 &form, const QString &name)
{
    return form.StringGrid1->Cells(form.GridColumns.Dest, RowOf(form, name));
}

// The user's edit of a translation, as the cell editor leaves it.
void Edit(TForm1 &form, const QString &name, const QString &text)
{
    const int row = RowOf(form, name);
    QVERIFY(row > 0);
    form.StringGrid1->SetCells(form.GridColumns.Dest, row, text);
    form.StringGrid1->SetCells(0, row, QStringLiteral(" "));
    form.flagModifyGrid = true;
    form.sButton3->setEnabled(true);
    form.C2->setEnabled(true);
    form.N20->setEnabled(false);
}

void ExpectUnmodified(TForm1 &form)
{
    QVERIFY(!form.flagModifyGrid);
    QVERIFY(!form.sButton3->isEnabled());
    QVERIFY(!form.C2->isEnabled());
}

} // namespace

class TestDiskChanges : public QObject
{
    Q_OBJECT

    void writeFolder(F &f)
    {
        f.WriteFile(F::HeadFile, F::File(HeadBody));
        f.WriteFile(F::German, F::File(GermanBody));
        f.WriteFile(F::German + ".bak", F::File(GermanBody));
        f.WriteFile(F::English, F::File(EnglishBody));
    }

private slots:
    void initTestCase() { F::InitTestCase(); }
    void cleanup() { QCOMPARE(TestSeam::PendingAnswers(), 0); }

    // Run with nothing unsaved leaves the file as another program wrote it.
    void runKeepsAnotherProgramsChange()
    {
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::German});
        ExpectUnmodified(form);
        const QStringList external = F::File({"[TForm1]", "Label1.Caption=Hallo Welt", "Button1.Caption=Öffnen"});
        f.WriteFile(F::German, external);
        const QByteArray bytes = ReadFileBytes(f.Folder() + F::German);

        QTest::keyClick(&form, Qt::Key_F9);
        QCOMPARE(ReadFileBytes(f.Folder() + F::German), bytes);
        QVERIFY(TestSeam::Questions().isEmpty());
    }

    void saveAsksWhenTheFileChanged_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("reload") << 6;
        QTest::newRow("overwrite") << 7;
        QTest::newRow("cancel") << 2;
    }
    void saveAsksWhenTheFileChanged()
    {
        QFETCH(int, answer);
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::German});
        Edit(form, "Button1.Caption", "Datei öffnen");
        const QStringList external = F::File({"[TForm1]", "Label1.Caption=Hallo Welt", "Button1.Caption=Öffnen"});
        f.WriteFile(F::German, external);
        const QByteArray bytes = ReadFileBytes(f.Folder() + F::German);

        TestSeam::QueueAnswer(answer);
        QTest::mouseClick(form.sButton3, Qt::LeftButton);
        QCOMPARE(TestSeam::Questions().size(), 1);
        const TestSeam::Question &question = TestSeam::Questions().constFirst();
        QVERIFY(question.Text.contains(f.Folder() + F::German));
        QVERIFY(question.Text.startsWith(QStringLiteral("Файл перевода изменён другой программой после загрузки:")));
        QCOMPARE(question.Buttons, 3);
        QCOMPARE(question.Caption, QStringLiteral("Подтверждение"));

        switch (answer) {
        case 6: // the file as the other program left it, in the table too
            QCOMPARE(ReadFileBytes(f.Folder() + F::German), bytes);
            QCOMPARE(Translation(form, "Label1.Caption"), QStringLiteral("Hallo Welt"));
            QCOMPARE(Translation(form, "Button1.Caption"), QStringLiteral("Öffnen"));
            ExpectUnmodified(form);
            break;
        case 7: // the table wins
            QCOMPARE(f.ReadFile(F::German), F::File({"[TForm1]", "Label1.Caption=Hallo", "Button1.Caption=Datei öffnen"}));
            ExpectUnmodified(form);
            // Now the file is the table's own: the next save asks nothing.
            Edit(form, "Label1.Caption", "Hallo!");
            QTest::mouseClick(form.sButton3, Qt::LeftButton);
            QCOMPARE(TestSeam::Questions().size(), 1);
            QVERIFY(f.ReadFile(F::German).contains("Label1.Caption=Hallo!"));
            break;
        default: // nothing written, nothing lost
            QCOMPARE(ReadFileBytes(f.Folder() + F::German), bytes);
            QCOMPARE(Translation(form, "Button1.Caption"), QStringLiteral("Datei öffnen"));
            QVERIFY(form.flagModifyGrid);
            QVERIFY(form.sButton3->isEnabled());
            break;
        }
    }

    // Another program changes the loaded files: a reload is offered once per change, the
    // program's own saves offer nothing.
    void reloadIsOffered()
    {
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::German});
        Edit(form, "Button1.Caption", "Datei öffnen");
        QTest::mouseClick(form.sButton3, Qt::LeftButton);
        ExpectUnmodified(form);
        form.offerReloadOfChangedFiles();
        QVERIFY(TestSeam::Questions().isEmpty());

        // The backup file, with the table unchanged: Yes reloads.
        f.WriteFile(F::German + ".bak", F::File({"[TForm1]", "Label1.Caption=Guten Tag"}));
        TestSeam::QueueAnswer(6);
        QTRY_COMPARE(TestSeam::Questions().size(), 1);
        QString text = TestSeam::Questions().constLast().Text;
        QVERIFY(text.startsWith(QStringLiteral("Другая программа изменила файлы загруженного перевода")));
        QVERIFY(text.contains("\"" + f.Folder() + F::German + ".bak\""));
        QVERIFY(text.endsWith(QStringLiteral("Перечитать перевод?")));
        QCOMPARE(TestSeam::Questions().constLast().Buttons, 4);
        QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Old, RowOf(form, "Label1.Caption")),
                 QStringLiteral("‡Guten Tag"));

        // The head file, with unsaved changes: the question says they would be lost; No keeps them.
        Edit(form, "Label1.Caption", "Servus");
        f.WriteFile(F::HeadFile, F::File({"[TForm1]", "Label1.Caption=Hi"}));
        TestSeam::QueueAnswer(7);
        QTRY_COMPARE(TestSeam::Questions().size(), 2);
        text = TestSeam::Questions().constLast().Text;
        QVERIFY(text.contains("\"" + f.Folder() + F::HeadFile + "\""));
        QVERIFY(text.endsWith(QStringLiteral("Перечитать перевод? Несохранённые изменения таблицы будут потеряны.")));
        QCOMPARE(Translation(form, "Label1.Caption"), QStringLiteral("Servus"));
        QVERIFY(form.flagModifyGrid);
        // The same change is not offered again.
        form.offerReloadOfChangedFiles();
        QCOMPARE(TestSeam::Questions().size(), 2);
    }

    // The run button saves first: when that save is cancelled the target is not started, since
    // it would show the file without the table's changes.
    void runAfterACancelledSaveStartsNothing()
    {
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::German});
        const QString started = f.Folder() + "started";
        const QString target = f.Folder() + "target.sh";
        WriteFileBytes(target, "#!/bin/sh\ntouch '" + started.toUtf8() + "'\n");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        form.FileNameFull_progect = target;
        Edit(form, "Button1.Caption", "Datei öffnen");
        f.WriteFile(F::German, F::File({"[TForm1]", "Label1.Caption=Hallo Welt"}));

        TestSeam::QueueAnswer(2);
        QTest::mouseClick(form.sBitBtn1, Qt::LeftButton);
        QCOMPARE(TestSeam::Questions().size(), 1);
        QVERIFY(!QFile::exists(started));
        QVERIFY(form.flagModifyGrid);

        // Overwritten, the target starts (beside the window: its mark comes once it has run).
        TestSeam::QueueAnswer(7);
        QTest::mouseClick(form.sBitBtn1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 20000);
    }

    // A program started from the window changes the language file while it runs: the window,
    // which stays usable meanwhile, offers to load the file again.
    void noQuestionWhileAProgramRuns()
    {
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::German});
        const QString target = f.Folder() + "target.sh";
        WriteFileBytes(target, "#!/bin/sh\necho '[TForm2]' >> '" + (f.Folder() + F::German).toUtf8()
                                   + "'\necho started\nsleep 1\necho done\n");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        form.FileNameFull_progect = target;

        QTest::keyClick(&form, Qt::Key_F9);
        QVERIFY(TestSeam::Questions().isEmpty());
        TestSeam::QueueAnswer(6);
        QTRY_COMPARE(TestSeam::Questions().size(), 1);
        QVERIFY(TestSeam::Questions().constFirst().Text.contains("\"" + f.Folder() + F::German + "\""));
        QVERIFY(form.StringGrid1->Cols(form.GridColumns.Comp).contains(QStringLiteral("[TForm2]")));
    }

    // An empty or unreadable file, or one that is no language file, shows nothing of the
    // previous file, and nothing can be saved into it.
    void unloadableFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // "/": a folder of that name
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no section line") << QByteArray("; Zelwin Language File.\r\nHumanize=1\r\n");
        QByteArray random;
        for (int i = 0; i < 4096; ++i)
            random += char((i * 7919 + 13) % 251 == '[' ? 0 : (i * 7919 + 13) % 251);
        QTest::newRow("random bytes") << random;
        QTest::newRow("folder") << QByteArray("/");
    }
    void unloadableFile()
    {
        QFETCH(QByteArray, content);
        F f;
        writeFolder(f);
        const QString broken = QStringLiteral("demo.xx.lng");
        if (content == "/")
            QVERIFY(QDir().mkpath(f.Folder() + broken));
        else
            WriteFileBytes(f.Folder() + broken, content);
        TForm1 &form = f.Open({F::German, broken});

        form.sComboBox2->setCurrentIndex(1);
        emit form.sComboBox2->activated(1);
        QCOMPARE(RowOf(form, "Label1.Caption"), -1);
        for (int col = 0; col < form.StringGrid1->ColCount(); ++col)
            QVERIFY(!form.StringGrid1->Cells(col, 0).contains(F::German));
        QVERIFY(form.sStatusBar1->panelText(TForm1::spMessage).contains(QStringLiteral("Файл перевода не загружен")));
        ExpectUnmodified(form);

        // Whatever the table is made to hold, Save writes nothing into that file.
        form.StringGrid1->SetCells(form.GridColumns.Comp, 1, QStringLiteral("[TForm1]"));
        form.flagModifyGrid = true;
        QVERIFY(form.SaveTranslate(false, false));
        if (content == "/")
            QVERIFY(QFileInfo(f.Folder() + broken).isDir());
        else
            QCOMPARE(ReadFileBytes(f.Folder() + broken), content);
        QCOMPARE(f.ReadFile(F::German), F::File(GermanBody));
        QVERIFY(TestSeam::Questions().isEmpty());
    }

    // "No" to saving before a switch: the next file is shown as loaded, with nothing unsaved.
    void switchAfterNo()
    {
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::German, F::English});
        Edit(form, "Button1.Caption", "Datei öffnen");
        TestSeam::QueueAnswer(7);
        form.sComboBox2->setCurrentIndex(1);
        emit form.sComboBox2->activated(1);
        QCOMPARE(TestSeam::Questions().size(), 1);
        QCOMPARE(Translation(form, "Label1.Caption"), QStringLiteral("Hello"));
        ExpectUnmodified(form);
        QVERIFY(form.N20->isEnabled());

        // The question is not asked again for changes that are gone.
        form.sComboBox2->setCurrentIndex(0);
        emit form.sComboBox2->activated(0);
        QCOMPARE(TestSeam::Questions().size(), 1);
        QCOMPARE(f.ReadFile(F::German), F::File(GermanBody));
    }
};

QTEST_MAIN(TestDiskChanges)
#include "tst_diskchanges.moc"
