// The second release of a program, as a translator lives it in the window: the first scan,
// the translation saved, then the program changes — one text changed, one removed, one added
// — and the next scan shows what needs work and keeps every other translation.
#include "app/Unit1.h"
#include "windowtest.h"
#include "platform/seam.h"
#include "scanfixture.h"
#include "toolfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Language = QStringLiteral("prog.en.lng");

// A release of the program: its main form with Labels, and the localizer's mark that every
// program equipped for Zelwin carries. The program's own language is Russian: the scanner
// keeps only texts with Russian letters.
TargetFiles Release(const QList<QPair<QString, QString>> &Labels)
{
    TargetFiles files;
    files.Forms.append({QStringLiteral("TMainForm"), LabelForm(QStringLiteral("TMainForm"), Labels)});
    ResStringEntry mark;
    mark.Identifier = 65114;
    mark.Unit = QStringLiteral("ZELWIN.Localizer");
    mark.Name = QStringLiteral("rsZelwinMark");
    mark.Text = QStringLiteral("*ZELWIN*Mark*");
    files.Strings.append(mark);
    return files;
}

int RowOf(TForm1 &form, const QString &name)
{
    return int(form.StringGrid1->Cols(form.GridColumns.Comp).indexOf(name));
}

// Translates the row Name through the cell editor.
void Translate(TForm1 &form, const QString &Name, const QString &Text)
{
    const int row = RowOf(form, Name);
    QVERIFY2(row > 0, qPrintable(Name));
    TranslateCell(form, row, Text);
}

} // namespace

class TestSecondRelease : public QObject
{
    Q_OBJECT

    TWindowTest m_window;

private slots:
    void initTestCase() { m_window.InitTestCase(); }
    void cleanup() { TWindowTest::Cleanup(); }

    void secondRelease()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + QLatin1Char('/');
        const QString tools = MakeToolFolder(dir.path(), InstalledSettings());
        const QString target = root + QStringLiteral("app/prog");
        const QString lang = root + QStringLiteral("app/lang/");
        QVERIFY(QDir().mkpath(lang));
        QString error;
        QVERIFY2(BuildTarget(Release({{"lblKeep", "Останусь"}, {"lblChange", "Старый текст"}, {"lblRemove", "Уйду"}}),
                             target, &error),
                 qPrintable(error));
        const QString project = WriteFileBytes(root + QStringLiteral("p.zelwinproj"),
                                               "[DIR]\nLoc=" + lang.toUtf8() + "\nLoc2=\nDupTrans=0\nProgect="
                                                   + target.toUtf8() + "\n[LNG]\nlng=en\nMyLng=-1\nCount=1\n"
                                                   "Translate_0=prog.en.lng\nTranslateChk_0=1\n");

        TForm1 form;
        for (QCheckBox *option : {form.sCheckBox3, form.sCheckBox17, form.sCheckBox18})
            option->setChecked(false);
        form.sCheckBox6->setChecked(true); // a committed translation marks its row translated
        form.sDirectoryEdit2->setText(tools);
        TestSeam::QueueAnswer(1); // the language file does not exist yet
        QVERIFY(form.LoadProject(project));
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // First release: scan, translate everything, save.
        QTest::keyClick(&form, Qt::Key_F5);
        QCOMPARE(form.sComboBox2->currentText(), Language);
        form.sPageControl1->setCurrentWidget(form.sTabSheet2);
        const QHash<QString, QString> first{{"lblKeep.text", "I stay"},
                                            {"lblChange.text", "Old text"},
                                            {"lblRemove.text", "Going away"}};
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            Translate(form, it.key(), it.value());
        QTest::mouseClick(form.sButton3, Qt::LeftButton);
        QVERIFY(!form.flagModifyGrid);
        const QStringList saved = ReadLines(lang + Language);
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            QVERIFY2(saved.contains(it.key() + "=" + it.value()), qPrintable(saved.join('\n')));

        // Second release.
        QVERIFY2(BuildTarget(Release({{"lblKeep", "Останусь"}, {"lblChange", "Новый текст"}, {"lblAdd", "Совсем новый"}}),
                             target, &error),
                 qPrintable(error));
        QTest::keyClick(&form, Qt::Key_F5);
        QCOMPARE(form.sComboBox2->currentText(), Language);
        TStringGrid *grid = form.StringGrid1;

        const int keep = RowOf(form, "lblKeep.text");
        QVERIFY(keep > 0);
        QCOMPARE(grid->Cells(0, keep), QString());
        QCOMPARE(grid->Cells(form.GridColumns.Dest, keep), QStringLiteral("I stay"));
        QCOMPARE(grid->Cells(form.GridColumns.Sour, keep), QStringLiteral("Останусь"));
        QCOMPARE(grid->Cells(form.GridColumns.Old, keep), QStringLiteral("I stay"));

        // A changed text comes back with the version of its name raised.
        const int changed = RowOf(form, "lblChange.text{2}");
        QVERIFY(changed > 0);
        QCOMPARE(grid->Cells(0, changed), QStringLiteral("!"));
        QCOMPARE(grid->Cells(form.GridColumns.Sour, changed), QStringLiteral("Новый текст"));
        QCOMPARE(grid->Cells(form.GridColumns.Old, changed), QStringLiteral("‡Old text"));

        const int added = RowOf(form, "lblAdd.text");
        QVERIFY(added > 0);
        QCOMPARE(grid->Cells(0, added), QStringLiteral("!"));
        QCOMPARE(grid->Cells(form.GridColumns.Sour, added), QStringLiteral("Совсем новый"));
        QCOMPARE(grid->Cells(form.GridColumns.Old, added), QString());

        QCOMPARE(RowOf(form, "lblRemove.text"), -1);
        QVERIFY(!form.flagModifyGrid);
        // The cursor waits on the first row that needs work.
        QVERIFY(grid->Row() == changed || grid->Row() == added);
        QVERIFY(TestSeam::Questions().size() == 1);
    }
};

QTEST_MAIN(TestSecondRelease)
#include "tst_secondrelease.moc"
