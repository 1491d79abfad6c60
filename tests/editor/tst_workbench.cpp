// The translator's aids in the window: the checks of translated rows, their mark, hint, jump
// and options, and the count after a save.

#include "translationfixture.h"

#include "editor/translationchecks.h"

#include <QProgressBar>
#include <QTableWidget>
#include <QTest>

using F = TTranslationFixture;

namespace {

const QStringList Head{"[TForm1]", "Label1.Caption=Имя:", "Label2.Caption=Файл %1", "Button1.Caption=&Открыть",
                       "Button2.Caption=Закрыть", "[RESOURCESTRINGS]", "65000_Unit1_rsHello=Здравствуйте"};
// Rows 3 and 4 fail a check; row 5 is untranslated and therefore not checked.
const QStringList Body{"[TForm1]", "Label1.Caption=Name:", "Label2.Caption=File", "Button1.Caption=Open",
                       "(!)Button2.Caption=Закрыть", "[RESOURCESTRINGS]", "65000_Unit1_rsHello=Hello"};

} // namespace

class TestWorkbench : public QObject
{
    Q_OBJECT

    TForm1 &open(F &f)
    {
        f.WriteFile(F::HeadFile, F::File(Head));
        f.WriteFile(F::English, F::File(Body));
        return f.Open({F::English});
    }

private slots:
    void initTestCase() { F::InitTestCase(); }

    void rowsWithRemarks()
    {
        F f;
        TForm1 &form = open(f);
        QCOMPARE(form.rowRemarks(2), 0u);
        QCOMPARE(form.rowRemarks(3), uint(CheckPlaceholders));
        QCOMPARE(form.rowRemarks(4), uint(CheckAccelerators));
        QCOMPARE(form.rowRemarks(5), 0u);
        QCOMPARE(form.rowRemarks(0), 0u);
        QCOMPARE(form.rowRemarks(99), 0u);
    }

    void nextRemarkJumpsAndWraps()
    {
        F f;
        TForm1 &form = open(f);
        form.StringGrid1->SetRow(1);
        QTest::keyClick(&form, Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(form.StringGrid1->Row(), 3);
        QCOMPARE(form.StringGrid1->Col(), form.CurrentColumnDest);
        QVERIFY2(form.sStatusBar1->panelText(2).contains("%1"), qPrintable(form.sStatusBar1->panelText(2)));
        QTest::keyClick(&form, Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(form.StringGrid1->Row(), 4);
        form.MenuItem7->trigger();
        QCOMPARE(form.StringGrid1->Row(), 3);
    }

    void switchedOffKindsAreNoRemark()
    {
        F f;
        TForm1 &form = open(f);
        form.sCheckBox21->setChecked(false);
        QCOMPARE(form.rowRemarks(3), 0u);
        form.sCheckBox20->setChecked(false);
        form.StringGrid1->SetRow(1);
        form.MenuItem7->trigger();
        QCOMPARE(form.StringGrid1->Row(), 1);
        QCOMPARE(form.sStatusBar1->panelText(2), QStringLiteral("Строк с замечаниями проверки не найдено"));
        QCOMPARE(form.enabledChecks(), uint(CheckSpaces | CheckLineBreaks | CheckPunctuation));
    }

    void switchesComeFromTheSettings()
    {
        F f;
        f.WriteSettings({"[GRID]", "TranslationChecks=5"});
        TForm1 &form = open(f);
        QCOMPARE(form.enabledChecks(), uint(CheckAccelerators | CheckSpaces));
        QVERIFY(form.sCheckBox20->isChecked());
        QVERIFY(!form.sCheckBox21->isChecked());
        QCOMPARE(form.rowRemarks(3), 0u);
    }

    void hintNamesTheReason()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        form.StringGrid1MouseMove(grid->CellRect(0, 4).center(), {});
        QVERIFY2(grid->toolTip().contains("Число ускорителей"), qPrintable(grid->toolTip()));
        form.StringGrid1MouseMove(grid->CellRect(0, 2).center(), {});
        QVERIFY(!grid->toolTip().contains("Замечания"));
    }

    void statisticsOfEveryFile()
    {
        F f;
        f.WriteFile(F::German, F::File({"[TForm1]", "(!)Label1.Caption=Имя:", "(!)Label2.Caption=Файл %1",
                                        "(x)Old=Alt"}));
        TForm1 &form = open(f);
        form.sComboBox2->addItem(F::German);
        // An unsaved change of the grid counts.
        form.StringGrid1->SetCells(0, 5, " ");
        form.showTranslationStatistics();
        QTableWidget *grid = form.StatGrid;
        QCOMPARE(grid->rowCount(), 3);
        const auto row = [grid](int Row) {
            QStringList cells;
            for (int col = 0; col < grid->columnCount(); ++col)
                cells.append(col == 1 ? QString::number(qobject_cast<QProgressBar *>(grid->cellWidget(Row, col))->value())
                                      : grid->item(Row, col)->text());
            return cells;
        };
        QCOMPARE(row(0), QStringList({F::English, "100", "5", "5", "0", "0", "0", "0", "2"}));
        QCOMPARE(row(1), QStringList({F::German, "0", "3", "0", "2", "1", "0", "3", "0"}));
        QCOMPARE(row(2), QStringList({"Весь проект", "71", "8", "5", "2", "1", "0", "3", "2"}));
        QCOMPARE(grid->horizontalHeaderItem(4)->text(), QStringLiteral("Не переведено (!)"));
    }

    void saveReportsTheCount()
    {
        F f;
        TForm1 &form = open(f);
        form.StringGrid1->SetCells(form.CurrentColumnDest, 2, "Name");
        form.StringGrid1->SetCells(0, 2, " ");
        form.flagModifyGrid = true;
        QVERIFY(form.SaveTranslate(false, false));
        QCOMPARE(form.sStatusBar1->panelText(2), QStringLiteral("Перевод сохранён. Строк с замечаниями проверки: 3 (Alt+Q)"));
    }
};

QTEST_MAIN(TestWorkbench)
#include "tst_workbench.moc"
