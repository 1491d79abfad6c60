// The whole cycle on a copy of the demo: open its project, scan with the real tools, translate
// a row in the overlay editor, save, and run the target program.

#include "app/Unit1.h"
#include "platform/seam.h"
#include "scanfixture.h"

#include <QDir>
#include <QTabBar>
#include <QtTest>

using F = TScanFixture;

class TestScanCycle : public QObject
{
    Q_OBJECT

    // Saving tells about the language files that still hold untranslated entries.
    static void answerUntranslatedWarnings(int Count)
    {
        for (int i = 0; i < Count; ++i)
            TestSeam::QueueAnswer(1);
    }

private slots:
    void initTestCase() { F::InitTestCase(); }
    void init() { TestSeam::Reset(); }

    void cycle()
    {
        F f;
        f.LeaveEnglishUntranslated();
        // No native-language file: the Russian file is new and untranslated, which would stop
        // the scan of the English one otherwise.
        auto form = f.OpenDemo(-1);
        form->sCheckBox6->setChecked(true);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY(QFile::remove(f.LangDir() + QStringLiteral("demo.lng")));

        QTest::keyClick(form.get(), Qt::Key_F5);
        QVERIFY(QFile::exists(f.LangDir() + QStringLiteral("demo.lng")));
        QVERIFY(TestSeam::Questions().isEmpty());
        QCOMPARE(form->sComboBox2->currentText(), QStringLiteral("demo.en.lng"));

        QTabBar *bar = form->sPageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(form->sPageControl1->currentWidget(), form->sTabSheet2);
        const int row = form->StringGrid1->Row();
        QCOMPARE(form->StringGrid1->Cells(0, row), QStringLiteral("!"));
        const QString name = form->StringGrid1->Cells(form->GridColumns.Comp, row);
        QVERIFY(!name.isEmpty());

        TranslateCell(*form, row, QStringLiteral("Welcome to the demo!"));
        QVERIFY(form->flagModifyGrid);
        answerUntranslatedWarnings(2);
        QTest::mouseClick(form->sButton3, Qt::LeftButton);
        QVERIFY(!form->flagModifyGrid);
        QStringList lines = F::ReadLines(f.LangDir() + QStringLiteral("demo.en.lng"));
        QVERIFY2(lines.contains(name + QStringLiteral("=Welcome to the demo!")), qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(!lines.contains(QStringLiteral("(!)") + name + QStringLiteral("=Welcome to the demo!")));

        // F9 with unsaved changes (a restore leaves the command enabled): saved first, then the
        // target runs in its own folder.
        const QString runner = f.Root() + QStringLiteral("runner/");
        QVERIFY(QDir().mkpath(runner));
        const QString target = runner + QStringLiteral("target.sh");
        F::WriteBytes(target,
                      "#!/bin/sh\npwd > ran.txt\ncat '" + (f.LangDir() + QStringLiteral("demo.en.lng")).toUtf8()
                          + "' > seen.txt\n",
                      true);
        form->sFilenameEdit1->setText(target);
        const int next = form->StringGrid1->Cols(form->GridColumns.Comp).indexOf(QStringLiteral("lblName.text"));
        QVERIFY(next > 0);
        form->StringGrid1->SetCol(form->GridColumns.Dest);
        form->StringGrid1->SetRow(next);
        form->N21->trigger();
        QVERIFY(form->flagModifyGrid);
        QVERIFY(form->N20->isEnabled());
        answerUntranslatedWarnings(2);
        QTest::keyClick(form.get(), Qt::Key_F9);
        QVERIFY(!form->flagModifyGrid);
        // The target runs beside the window: what it writes comes once it has run.
        QTRY_COMPARE_WITH_TIMEOUT(F::ReadBytes(runner + QStringLiteral("ran.txt")).trimmed(),
                                  QDir(runner).canonicalPath().toUtf8(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(F::ReadBytes(runner + QStringLiteral("seen.txt"))
                                     .contains(QStringLiteral("lblName.text=Ваше имя:").toUtf8()),
                                 20000);
        QCOMPARE(form->focusWidget(), form->StringGrid1);
        QCOMPARE(TestSeam::PendingAnswers(), 0);
    }
};

QTEST_MAIN(TestScanCycle)
#include "tst_scancycle.moc"
