// The export and import commands of the project tab, with the real converter on a copy of the
// demo: the file dialogs and the reports go through the test seam.

#include "app/Unit1.h"
#include "Unit1.rs.h"
#include "platform/seam.h"
#include "scanfixture.h"

#include <QtTest>

using F = TScanFixture;

namespace {

// Chooses Path in the file dialog that Button opens, and answers its report.
void RunExchangeCommand(QPushButton *Button, const QString &Path)
{
    TestSeam::QueuePath(Path);
    TestSeam::QueueAnswer(1);
    QTest::mouseClick(Button, Qt::LeftButton);
}

// The translation of btnOk is "Apply now" in the language file and in the table.
void ExpectApplyNow(TForm1 &Form, const QString &LanguageFile)
{
    QVERIFY(F::ReadLines(LanguageFile).contains(QStringLiteral("btnOk.text=Apply now")));
    QVERIFY(Form.StringGrid1->Cols(Form.GridColumns.Dest).contains(QStringLiteral("Apply now")));
}

} // namespace

class TestExchangeCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { F::InitTestCase(); }
    void init() { TestSeam::Reset(); }

    // Export to a PO, a translator changes one text, import: the language file and the table
    // hold the new translation, and both reports are shown.
    void exportAndImport()
    {
        F f;
        auto form = f.OpenDemo(-1);
        form->sComboBox2->setCurrentText(QStringLiteral("demo.en.lng"));
        const QString language = f.LangDir() + QStringLiteral("demo.en.lng");
        const QString po = f.LangDir() + QStringLiteral("demo.en.po");
        QVERIFY(form->sButtonExport->isEnabled());
        RunExchangeCommand(form->sButtonExport, po);
        QCOMPARE(TestSeam::FileChoices().size(), 1);
        QCOMPARE(TestSeam::FileChoices().first().Caption, ResStr(Unit1::rsExportCaption));
        QVERIFY2(TestSeam::QuestionTexts().value(0).contains(QStringLiteral("Written: ") + po),
                 qPrintable(TestSeam::QuestionTexts().value(0)));

        QByteArray text = F::ReadBytes(po);
        QVERIFY(text.contains("msgstr \"Apply\"\n"));
        F::WriteBytes(po, text.replace("msgstr \"Apply\"\n", "msgstr \"Apply now\"\n"));
        RunExchangeCommand(form->sButtonImport, po);
        QCOMPARE(TestSeam::FileChoices().size(), 2);
        QVERIFY2(TestSeam::QuestionTexts().value(1).contains(QStringLiteral("Changed: 1; unchanged:")),
                 qPrintable(TestSeam::QuestionTexts().value(1)));
        ExpectApplyNow(*form, language);
    }

    // An import that left out a message writes the rest: the table holds it, and the report
    // names the message left out, no failure.
    void partialImport()
    {
        F f;
        auto form = f.OpenDemo(-1);
        form->sComboBox2->setCurrentText(QStringLiteral("demo.en.lng"));
        const QString language = f.LangDir() + QStringLiteral("demo.en.lng");
        const QString po = f.LangDir() + QStringLiteral("demo.en.po");
        RunExchangeCommand(form->sButtonExport, po);
        QByteArray text = F::ReadBytes(po);
        text.replace("msgstr \"Apply\"\n", "msgstr \"Apply now\"\n");
        F::WriteBytes(po, text + "\nmsgctxt \"TMainForm.gone.text\"\nmsgid \"x\"\nmsgstr \"y\"\n");
        RunExchangeCommand(form->sButtonImport, po);
        const QString shown = TestSeam::QuestionTexts().value(1);
        QVERIFY2(shown.contains(QStringLiteral("Not imported: ")) && shown.contains(QStringLiteral("TMainForm.gone.text")), qPrintable(shown));
        QVERIFY2(!shown.contains(ResStr(Unit1::rsNoLanguageFileChanged)), qPrintable(shown));
        ExpectApplyNow(*form, language);
    }

    // A refused import shows the converter's reason and leaves the file and the table alone.
    void failedImport()
    {
        F f;
        auto form = f.OpenDemo(-1);
        form->sComboBox2->setCurrentText(QStringLiteral("demo.en.lng"));
        const QString language = f.LangDir() + QStringLiteral("demo.en.lng");
        const QByteArray before = F::ReadBytes(language);
        const QString xlf = f.LangDir() + QStringLiteral("broken.xlf");
        F::WriteBytes(xlf, "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n<file>\n");
        RunExchangeCommand(form->sButtonImport, xlf);
        const QString shown = TestSeam::QuestionTexts().value(0);
        QVERIFY2(shown.contains(ResStr(Unit1::rsToolExitCode).arg(QStringLiteral("zelwinconv")).arg(1)), qPrintable(shown));
        QVERIFY2(shown.contains(ResStr(Unit1::rsNoLanguageFileChanged)), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("line 4")), qPrintable(shown));
        QCOMPARE(F::ReadBytes(language), before);
    }

    // Unsaved edits of the table stop both commands before a dialog opens; a cancelled dialog
    // runs nothing.
    void refusedOrCancelled()
    {
        F f;
        auto form = f.OpenDemo(-1);
        form->sComboBox2->setCurrentText(QStringLiteral("demo.en.lng"));
        const QHash<QString, QByteArray> before = FolderSnapshot(f.LangDir());
        form->flagModifyGrid = true;
        TestSeam::QueueAnswer(1);
        TestSeam::QueueAnswer(1);
        QTest::mouseClick(form->sButtonExport, Qt::LeftButton);
        QTest::mouseClick(form->sButtonImport, Qt::LeftButton);
        QCOMPARE(TestSeam::QuestionTexts(), (QStringList{ResStr(Unit1::rsSaveBeforeExport), ResStr(Unit1::rsSaveBeforeImport)}));
        QVERIFY(TestSeam::FileChoices().isEmpty());

        form->flagModifyGrid = false;
        TestSeam::QueuePath(QString());
        TestSeam::QueuePath(QString());
        QTest::mouseClick(form->sButtonExport, Qt::LeftButton);
        QTest::mouseClick(form->sButtonImport, Qt::LeftButton);
        QCOMPARE(TestSeam::FileChoices().size(), 2);
        QCOMPARE(TestSeam::QuestionTexts().size(), 2);
        QVERIFY(FolderSnapshot(f.LangDir()) == before);
    }
};

QTEST_MAIN(TestExchangeCommands)
#include "tst_exchangecommands.moc"
