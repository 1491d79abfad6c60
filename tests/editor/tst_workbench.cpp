// The translator's aids in the window: the checks of translated rows, their mark, hint, jump
// and options, and the count after a save.

#include "translationfixture.h"

#include "editor/rowmarkers.h"
#include "editor/translationchecks.h"
#include "platform/seam.h"
#include "platform/zelwinresources.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QRadioButton>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QSet>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QContextMenuEvent>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

using F = TTranslationFixture;

namespace {

// The program's own texts, written as the head file; in the opened grid row 1 is [TForm1], rows 2
// to 5 are its four captions, row 6 is [RESOURCESTRINGS] and row 7 is the resource string, and
// most slots below refer to rows by these numbers.
const QStringList Head{"[TForm1]", "Label1.Caption=Имя:", "Label2.Caption=Файл %1", "Button1.Caption=&Открыть",
                       "Button2.Caption=Закрыть", "[RESOURCESTRINGS]", "65000_Unit1_rsHello=Здравствуйте"};
// Rows 3 and 4 fail a check; row 5 is untranslated and therefore not checked.
const QStringList Body{"[TForm1]", "Label1.Caption=Name:", "Label2.Caption=File", "Button1.Caption=Open",
                       "(!)Button2.Caption=Закрыть", "[RESOURCESTRINGS]", "65000_Unit1_rsHello=Hello"};

// A backup of the English file in which "Сохранить" was translated once and "Закрыть" twice,
// differently.
void WriteLangFileBackup(F &f)
{
    // Label3 and Label4 have one English text each and Label9 a second one; through the head file
    // below, "Закрыть" stands under both Label4 and Label9, so it has two different translations,
    // "Close" and "Shut".
    f.WriteFile(F::English + ".bak", F::File({"[TForm1]", "Label3.Caption=Save", "Label4.Caption=Close",
                                              "Label9.Caption=Shut"}));
    // This overwrites the head file a caller may already have written, so the backup's keys line
    // up with these sources; Label1 and Label2 share a source, which lets one translated row fill
    // the other.
    f.WriteFile(F::HeadFile, F::File({"[TForm1]", "Label1.Caption=Открыть файл", "Label2.Caption=Открыть файл",
                                      "Label3.Caption=Сохранить", "Label4.Caption=Закрыть", "Label9.Caption=Закрыть"}));
}

} // namespace

// Each slot constructs its own fixture F and opens the form through it; initTestCase runs the
// fixture's one-time setup before any slot.
class TestWorkbench : public QObject
{
    Q_OBJECT

    TForm1 &open(F &f)
    {
        // Head goes to the head file and Body to the English file, and only the English file is
        // opened, so the grid shows English translations against the head file's texts.
        f.WriteFile(F::HeadFile, F::File(Head));
        f.WriteFile(F::English, F::File(Body));
        return f.Open({F::English});
    }

private slots:
    // Runs once before every slot, so shared setup belongs in the fixture.
    void initTestCase() { F::InitTestCase(); }

    // rowRemarks returns a mask of check kinds: row 3 drops the %1 of "Файл %1" and row 4 drops
    // the & of "&Открыть", each failing one kind.
    void rowsWithRemarks()
    {
        F f;
        TForm1 &form = open(f);
        QCOMPARE(form.rowRemarks(2), 0u);
        QCOMPARE(form.rowRemarks(3), uint(CheckPlaceholders));
        QCOMPARE(form.rowRemarks(4), uint(CheckAccelerators));
        QCOMPARE(form.rowRemarks(5), 0u);
        // The header row 0 and a row past the end both give 0 rather than failing, so callers may
        // pass any row number.
        QCOMPARE(form.rowRemarks(0), 0u);
        QCOMPARE(form.rowRemarks(99), 0u);
    }

    // Alt+Q from row 1 skips row 2, which has no remark, lands on row 3 in the translation column,
    // and names the reason in the status line; that reason contains the missing "%1".
    void nextRemarkJumpsAndWraps()
    {
        F f;
        TForm1 &form = open(f);
        form.StringGrid1->SetRow(1);
        QTest::keyClick(&form, Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(form.StringGrid1->Row(), 3);
        QCOMPARE(form.StringGrid1->Col(), form.GridColumns.Dest);
        QVERIFY2(form.sStatusBar1->panelText(TForm1::spMessage).contains("%1"), qPrintable(form.sStatusBar1->panelText(TForm1::spMessage)));
        QTest::keyClick(&form, Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(form.StringGrid1->Row(), 4);
        // From row 4, the last row with a remark, the action wraps round to row 3 at the top.
        form.FindRemark->trigger();
        QCOMPARE(form.StringGrid1->Row(), 3);
    }

    // Turning a kind's switch off clears its remark at once, without reloading the file.
    void switchedOffKindsAreNoRemark()
    {
        F f;
        TForm1 &form = open(f);
        form.checkSwitch(CheckPlaceholders)->setChecked(false);
        QCOMPARE(form.rowRemarks(3), 0u);
        form.checkSwitch(CheckAccelerators)->setChecked(false);
        form.StringGrid1->SetRow(1);
        // With both failing kinds off no row is left to find, so the current row stays 1 and the
        // status line says none were found.
        form.FindRemark->trigger();
        QCOMPARE(form.StringGrid1->Row(), 1);
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Строк с замечаниями проверки не найдено"));
        // enabledChecks mirrors the switches: all kinds less the two turned off.
        QCOMPARE(form.enabledChecks(), AllCheckKinds & ~uint(CheckAccelerators | CheckPlaceholders));
    }

    // The settings tab has one switch per check, captioned by the check's own text.
    void oneSwitchPerCheck()
    {
        F f;
        TForm1 &form = open(f);
        QSet<QString> captions;
        // CheckTable is walked as the list of all kinds, so a kind added there without a switch, a
        // caption or a remark line fails this loop.
        for (const TCheck &check : CheckTable()) {
            QCheckBox *kind = form.checkSwitch(check.Kind);
            QVERIFY(kind);
            QCOMPARE(kind->parentWidget(), form.sGroupBoxChecks);
            QVERIFY2(!kind->text().isEmpty(), check.Name);
            // remarkLines gives the text shown for a kind's remark; its first line must not be
            // empty, and value(0) yields an empty string when the list is empty, so an empty list
            // fails here too.
            QVERIFY2(!TForm1::remarkLines(check.Kind).value(0).isEmpty(), check.Name);
            captions.insert(kind->text());
        }
        // Equal set and table sizes prove every caption is distinct.
        QCOMPARE(captions.size(), qsizetype(CheckTable().size()));
        // The caption doubles the ampersand because a check box turns a single & into an
        // accelerator; doubled, it shows one literal &.
        QCOMPARE(form.checkSwitch(CheckAccelerators)->text(), QStringLiteral("Ускорители (число символов &&)"));
        form.checkSwitch(CheckDoubleSpaces)->setChecked(false);
        QCOMPARE(form.enabledChecks(), AllCheckKinds & ~uint(CheckDoubleSpaces));
    }

    // Ctrl+J and Ctrl+Shift+J go round the untranslated rows, an open cell keeping its edit.
    void unfinishedRowsBothWays()
    {
        F f;
        f.WriteFile(F::HeadFile, F::File(Head));
        // Rows 2 and 7 carry the "(!)" untranslated mark and row 4 has an empty translation; rows
        // 3 and 5 are translated.
        f.WriteFile(F::English, F::File({"[TForm1]", "(!)Label1.Caption=Name:", "Label2.Caption=File %1",
                                         "Button1.Caption=", "Button2.Caption=Close", "[RESOURCESTRINGS]",
                                         "(!)65000_Unit1_rsHello=Hello"}));
        TForm1 &form = f.Open({F::English});
        TStringGrid *grid = form.StringGrid1;
        grid->SetRow(1);
        QList<int> rows;
        // From row 1 the four presses visit 2, 4 and 7 and then wrap round to 2, so an empty
        // translation counts as unfinished just as a marked row does.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(grid, Qt::Key_J, Qt::ControlModifier);
            rows.append(grid->Row());
        }
        QCOMPARE(rows, (QList<int>{2, 4, 7, 2}));
        QCOMPARE(grid->Col(), form.GridColumns.Dest);
        // Backwards from row 2 wraps round to 7, then goes back to 4.
        QTest::keyClick(grid, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(grid->Row(), 7);
        QTest::keyClick(grid, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(grid->Row(), 4);

        // The open editor's text stays in its cell when the grid moves on.
        form.StringGrid1GetEditText(form.GridColumns.Dest, 4);
        QVERIFY(form.sMemo1->isVisible());
        form.sMemo1->setPlainText(QStringLiteral("Открыть"));
        form.NextUnfinished->trigger();
        QVERIFY(!form.sMemo1->isVisible());
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 4), QStringLiteral("Открыть"));
        QCOMPARE(grid->Row(), 7);

        // Nothing left: the row stays, the status line says so.
        for (int row : {2, 7})
            grid->SetCells(TGridColumns::Marker, row, MarkerTranslated);
        form.NextUnfinished->trigger();
        QCOMPARE(grid->Row(), 7);
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Непереведённых строк не найдено"));
    }

    // Ctrl+B takes the program's text into the translation: one step of undo, marked as typed.
    void programTextIntoTheTranslation()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        grid->SetRow(3);
        QTest::keyClick(grid, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 3), QStringLiteral("Файл %1"));
        QCOMPARE(grid->Cells(TGridColumns::Marker, 3), MarkerTranslated);
        QVERIFY(form.flagModifyGrid);
        QCOMPARE(form.UndoStack->count(), 1);
        // The single undo restores both the old translation and the empty marker.
        form.UndoEdit->trigger();
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 3), QStringLiteral("File"));
        QCOMPARE(grid->Cells(TGridColumns::Marker, 3), MarkerNone);

        // Into the open editor, for the translator to go on from.
        form.StringGrid1GetEditText(form.GridColumns.Dest, 3);
        form.CopyProgramText->trigger();
        QCOMPARE(form.sMemo1->toPlainText(), QStringLiteral("Файл %1"));
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 3), QStringLiteral("File"));

        // A section row takes nothing.
        QTest::keyClick(form.sMemo1, Qt::Key_Escape);
        // Row 1 is the [TForm1] section row, which has no program text to copy.
        grid->SetRow(1);
        form.CopyProgramText->trigger();
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 1), QString());
    }

    // Every command of the "Правка" menu shows its key there, and the help lists every key.
    void keysInTheMenuAndTheHelp()
    {
        F f;
        TForm1 &form = open(f);
        QFile page(ZelwinResourcePath(QStringLiteral("help/TRANSLATE")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString help = QString::fromUtf8(page.readAll());
        int keys = 0;
        for (QAction *action : form.G6->actions()) {
            if (action->isSeparator())
                continue;
            QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->text()));
            const QString key = action->shortcut().toString(QKeySequence::PortableText);
            QVERIFY2(help.contains(QStringLiteral("<b>") + key + QStringLiteral("</b>")), qPrintable(key));
            ++keys;
        }
        QVERIFY(keys >= 10);
    }

    // The filter bar hides the rows that do not match its states, remark switch and text, all
    // combined; the status line counts the rows let through; a loaded file is filtered too.
    // A row edited so that the filter would no longer let it through stays where the
    // translator works until the filter is applied again, as editors do; the status line's
    // count says at once what the filter matches, after an undo too.
    void filterKeepsAnEditedRowButCountsIt()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        // Row 0 is the header and is never counted; the result lists the shown rows from 1 on.
        const auto shownRows = [grid] {
            QList<int> rows;
            for (int row = 1; row < grid->RowCount(); ++row)
                if (!grid->RowHidden(row))
                    rows.append(row);
            return rows;
        };
        const auto status = [&form] { return form.sStatusBar1->panelText(TForm1::spMessage); };
        auto *untranslated = form.findChild<QCheckBox *>("filterUntranslated");
        QVERIFY(untranslated);
        // Only row 5 is untranslated; section row 1 stays visible as the heading of a shown row,
        // but the count lets through only the one translatable row.
        untranslated->setChecked(true);
        QCOMPARE(shownRows(), (QList<int>{1, 5}));
        QCOMPARE(status(), QStringLiteral("Строк по фильтру: 1"));

        form.StringGrid1GetEditText(form.GridColumns.Dest, 5);
        form.sMemo1->setPlainText(QStringLiteral("Close"));
        // Ctrl+Return commits the editor and marks the row translated, so the row no longer
        // matches the filter.
        QTest::keyClick(form.sMemo1, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!form.sMemo1->isVisible());
        QCOMPARE(grid->Cells(TGridColumns::Marker, 5), MarkerTranslated);
        QCOMPARE(shownRows(), (QList<int>{1, 5}));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Строк по фильтру: 0"), 5000);

        // Undo brings the untranslated mark back, and the count follows it to 1; redo takes it
        // away again.
        form.UndoEdit->trigger();
        QCOMPARE(grid->Cells(TGridColumns::Marker, 5), MarkerUntranslated);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Строк по фильтру: 1"), 5000);
        form.RedoEdit->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Строк по фильтру: 0"), 5000);

        // Switching the filter off and on applies it afresh, and now row 5, and with it its
        // section row, is hidden.
        untranslated->setChecked(false);
        untranslated->setChecked(true);
        QCOMPARE(shownRows(), QList<int>{});
    }

    void filterOfTheRows()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        const auto shownRows = [grid] {
            QList<int> rows;
            for (int row = 1; row < grid->RowCount(); ++row)
                if (!grid->RowHidden(row))
                    rows.append(row);
            return rows;
        };
        const auto status = [&form] { return form.sStatusBar1->panelText(TForm1::spMessage); };
        auto *bar = form.findChild<QWidget *>("rowFilterBar");
        // The filter bar is visible from the start, not only after a command opens it.
        QVERIFY(bar && bar->isVisible());
        auto *untranslated = bar->findChild<QCheckBox *>("filterUntranslated");
        auto *remarks = bar->findChild<QCheckBox *>("filterRemarks");
        auto *text = bar->findChild<QLineEdit *>("filterText");
        QVERIFY(untranslated && remarks && text);
        // Row 3 is current when the filter turns on; it is hidden by the untranslated filter, so
        // the current row moves to 5, the first row shown.
        grid->SetRow(3);

        untranslated->setChecked(true);
        QCOMPARE(shownRows(), (QList<int>{1, 5}));
        QCOMPARE(grid->Row(), 5);
        QCOMPARE(status(), QStringLiteral("Строк по фильтру: 1"));
        // Both switches together require a row to be untranslated and to have a remark, and none
        // is both, since untranslated rows are not checked.
        remarks->setChecked(true);
        QCOMPARE(shownRows(), QList<int>{});
        QCOMPARE(status(), QStringLiteral("Строк по фильтру: 0"));
        untranslated->setChecked(false);
        // The remark filter alone lets rows 3 and 4 through, with their section row 1.
        QCOMPARE(shownRows(), (QList<int>{1, 3, 4}));
        // Keys stay among the rows shown.
        grid->setFocus();
        grid->SetRow(3);
        // Down from row 3 skips nothing and reaches 4; from row 4 no shown row follows, so the row
        // stays.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->Row(), 4);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->Row(), 4);

        // The untranslated row 5 is hidden: Ctrl+J finds none among the rows shown.
        form.NextUnfinished->trigger();
        QCOMPARE(grid->Row(), 4);
        QCOMPARE(status(), QStringLiteral("Непереведённых строк не найдено"));

        remarks->setChecked(false);
        // Ctrl+Shift+F puts the focus in the filter's text field.
        QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(text->hasFocus());
        QTest::keyClicks(text, "HELLO");
        // The text is applied on Return and matches regardless of case: "Hello" of row 7 and the
        // section name of row 6 both contain it.
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(shownRows(), (QList<int>{6, 7}));

        // Another file loaded: the filter holds for it.
        f.WriteFile(F::German, F::File({"[TForm1]", "Label1.Caption=Hello", "Label2.Caption=Datei %1"}));
        // A new file is added to the translation list and loaded; LoadTranslate returns more than
        // zero on success, and the German grid's row 2 holds "Hello".
        form.sComboBox2->addItem(F::German);
        form.sComboBox2->setCurrentIndex(form.sComboBox2->count() - 1);
        QVERIFY(form.LoadTranslate() > 0);
        QCOMPARE(shownRows(), (QList<int>{1, 2}));

        // Clearing empties the text and unchecks the switches, so all three German rows show
        // again.
        bar->findChild<QPushButton *>("filterClear")->click();
        QCOMPARE(shownRows(), (QList<int>{1, 2, 3}));
        QCOMPARE(status(), QStringLiteral("Фильтр снят, показаны все строки"));
        QVERIFY(text->text().isEmpty() && !remarks->isChecked());
    }

    // The commands that jump to a row never land on a row the filter hides: each goes on past
    // such rows to the next one shown, or says it found none. Rows 2-4 are hidden; each
    // command's first find from the start row is among them.
    void jumpsPassOverFilteredRows_data()
    {
        // Each data row either presses a key sequence, triggers the named QAction, or, when both
        // are empty, types the search text.
        QTest::addColumn<QString>("keys"); // pressed; none: the action is triggered, or the search typed
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("row");
        // The file below has rows 1 to 8: row 2 has a placeholder remark and holds "File", 3 is
        // untranslated, 4 deleted, 6 has a placeholder remark and holds "File", 7 is untranslated
        // and 8 deleted; the filter "Keep" hides 2, 3 and 4.
        QTest::newRow("Alt+A, first untranslated") << "Alt+A" << "" << 1 << 7;
        QTest::newRow("first deleted") << "" << "Y1" << 1 << 8;
        QTest::newRow("F3") << "F3" << "" << 1 << 6;
        // Backwards from row 5 the only earlier match of "File", row 2, is hidden, so the row
        // stays at 5.
        QTest::newRow("Shift+F3, none shown") << "Shift+F3" << "" << 5 << 5;
        QTest::newRow("typed search") << "" << "" << 1 << 6;
        QTest::newRow("Ctrl+J") << "Ctrl+J" << "" << 1 << 7;
        // Backwards from row 5 the untranslated row 3 is hidden, so the search wraps round to row
        // 7.
        QTest::newRow("Ctrl+Shift+J, round the end") << "Ctrl+Shift+J" << "" << 5 << 7;
        QTest::newRow("Alt+Q, next remark") << "Alt+Q" << "" << 1 << 6;
    }
    void jumpsPassOverFilteredRows()
    {
        QFETCH(QString, keys);
        QFETCH(QString, action);
        QFETCH(int, startRow);
        QFETCH(int, row);
        F f;
        f.WriteFile(F::HeadFile, F::File({"[TForm1]", "Hide1.Caption=Файл %1", "Hide2.Caption=Открыть",
                                          "Keep1.Caption=Имя", "Keep2.Caption=Файл %1", "Keep3.Caption=Закрыть"}));
        f.WriteFile(F::English, F::File({"[TForm1]", "Hide1.Caption=File", "(!)Hide2.Caption=Открыть",
                                         "(x)Hide3.Caption=Old", "Keep1.Caption=Name", "Keep2.Caption=File",
                                         "(!)Keep3.Caption=Закрыть", "(x)Keep4.Caption=Former"}));
        TForm1 &form = f.Open({F::English});
        TStringGrid *grid = form.StringGrid1;
        // Eight file rows plus the header row give 9.
        QCOMPARE(grid->RowCount(), 9);
        auto *text = form.findChild<QLineEdit *>("filterText");
        QVERIFY(text);
        text->setText("Keep");
        QTest::keyClick(text, Qt::Key_Return);
        for (int hidden = 2; hidden <= 4; ++hidden)
            QVERIFY(grid->RowHidden(hidden));

        {
            // The blocker sets the search text without the signals that would start an incremental
            // search from the wrong row; the typed-search case leaves it empty here.
            const QSignalBlocker blocker(form.sEdit4);
            form.sEdit4->setText(keys.isEmpty() && action.isEmpty() ? QString() : QStringLiteral("File"));
        }
        grid->SetRow(startRow);
        QCOMPARE(grid->Row(), startRow);
        grid->setFocus();
        if (!keys.isEmpty()) {
            QTest::keySequence(&form, QKeySequence(keys));
        } else if (!action.isEmpty()) {
            auto *command = form.findChild<QAction *>(action);
            QVERIFY(command);
            command->trigger();
        } else {
            // Without the blocker, setting the text here runs the incremental search from the
            // start row, which passes hidden row 2 and stops at row 6.
            form.sEdit4->setText("File");
        }
        // This check comes first so a failure names the hidden row that was landed on.
        QVERIFY2(!grid->RowHidden(grid->Row()), qPrintable(QString::number(grid->Row())));
        QCOMPARE(grid->Row(), row);
    }

    // Ctrl+H: every match in the translations is replaced as one step of undo, with a count;
    // the selection limits it; a broken expression changes nothing and says why.
    void findAndReplaceInTranslations()
    {
        F f;
        f.WriteFile(F::HeadFile, F::File(Head));
        f.WriteFile(F::English, F::File({"[TForm1]", "Label1.Caption=Open file", "Label2.Caption=File %1",
                                         "Button1.Caption=Open the file", "(!)Button2.Caption=Закрыть",
                                         "[RESOURCESTRINGS]", "65000_Unit1_rsHello=Profile"}));
        TForm1 &form = f.Open({F::English});
        TStringGrid *grid = form.StringGrid1;
        // Rows 2 to 7 include the section row 6, whose translation cell is always the empty
        // string.
        const auto translations = [&form, grid] {
            QStringList texts;
            for (int row = 2; row <= 7; ++row)
                texts.append(grid->Cells(form.GridColumns.Dest, row));
            return texts;
        };
        const QStringList before = translations();
        QTest::keyClick(&form, Qt::Key_H, Qt::ControlModifier);
        auto *dialog = form.findChild<QDialog *>("replaceDialog");
        QVERIFY(dialog && dialog->isVisible());
        auto *find = dialog->findChild<QLineEdit *>("replaceFind");
        auto *with = dialog->findChild<QLineEdit *>("replaceWith");
        auto *replaceAll = dialog->findChild<QPushButton *>("replaceAll");
        const auto status = [&form] { return form.sStatusBar1->panelText(TForm1::spMessage); };

        find->setText("file");
        with->setText("document");
        dialog->findChild<QCheckBox *>("replaceWords")->setChecked(true);
        // With whole words on and the match ignoring case, "file" and "File" are replaced but
        // "Profile" is not, giving three matches in three rows; the replacement's own case is
        // kept, so "File %1" becomes "document %1".
        replaceAll->click();
        QCOMPARE(translations(), (QStringList{"Open document", "document %1", "Open the document", "Закрыть", "",
                                              "Profile"}));
        QCOMPARE(status(), QStringLiteral("Заменено: 3, строк изменено: 3"));
        QVERIFY(form.flagModifyGrid);
        QCOMPARE(form.UndoStack->count(), 1);
        form.UndoEdit->trigger();
        QCOMPARE(translations(), before);

        // Only the selected rows.
        dialog->findChild<QRadioButton *>("replaceInSelection")->setChecked(true);
        // The selection covers rows 3 and 4 of the translation column, so row 2 keeps "Open file".
        grid->SetSelection(QRect(form.GridColumns.Dest, 3, 1, 2));
        replaceAll->click();
        QCOMPARE(translations(), (QStringList{"Open file", "document %1", "Open the document", "Закрыть", "", "Profile"}));

        // A broken expression: nothing changes, the status line says why.
        const QStringList now = translations();
        // "(unclosed" is an invalid regular expression once regex mode is on; the replace must
        // fail before touching any row.
        dialog->findChild<QCheckBox *>("replaceRegex")->setChecked(true);
        find->setText("(unclosed");
        replaceAll->click();
        QCOMPARE(translations(), now);
        QVERIFY2(status().startsWith(QStringLiteral("Ошибка в регулярном выражении: ")), qPrintable(status()));
        // The undone replacement gave way to the one in the selection: one step in all.
        QCOMPARE(form.UndoStack->count(), 1);
    }

    void switchesComeFromTheSettings()
    {
        F f;
        // TranslationChecks holds the stored switches, read against the TranslationChecksKnown
        // mask; the expected result turns off exactly placeholders, line breaks and punctuation,
        // leaving accelerators on.
        f.WriteSettings({"[GRID]", "TranslationChecks=5", "TranslationChecksKnown=31"});
        TForm1 &form = open(f);
        QCOMPARE(form.enabledChecks(), AllCheckKinds & ~uint(CheckPlaceholders | CheckLineBreaks | CheckPunctuation));
        QVERIFY(form.checkSwitch(CheckAccelerators)->isChecked());
        QVERIFY(!form.checkSwitch(CheckPlaceholders)->isChecked());
        // The stored settings take effect on load: row 3's placeholder remark is already gone.
        QCOMPARE(form.rowRemarks(3), 0u);
    }

    void hintNamesTheReason()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        // Hovering row 4's marker column sets the grid's tooltip, which is HTML, so the ampersand
        // of the reason appears as &amp;.
        form.StringGrid1MouseMove(grid->CellRect(0, 4).center(), {});
        QVERIFY2(grid->toolTip().contains("Число ускорителей (&amp;) не"), qPrintable(grid->toolTip()));
        // The status line shows the ampersand once, as the hint does.
        form.StringGrid1->SetRow(3);
        form.FindRemark->trigger();
        QCOMPARE(form.StringGrid1->Row(), 4);
        const QString status = form.sStatusBar1->panelText(TForm1::spMessage);
        QVERIFY2(status.contains("Число ускорителей (&) не") && !status.contains("&&"), qPrintable(status));
        // Row 2 has no remark, so its tooltip has no remarks section.
        form.StringGrid1MouseMove(grid->CellRect(0, 2).center(), {});
        QVERIFY(!grid->toolTip().contains("Замечания"));
    }

    // What the program says of a text to its translator stands in the hint over the row's
    // texts, with the translator's own comment lines around it left out.
    void hintShowsTheCommentForTranslators()
    {
        F f;
        f.WriteFile(F::HeadFile, F::File({"[TForm1]", ";: Verb, on a <toolbar> button.", "Button1.Caption=&Открыть",
                                          "Label1.Caption=Имя:"}));
        // Lines starting ";:" are comments for the translator and appear in both files; "; mine"
        // is a plain comment and must not reach the hint.
        f.WriteFile(F::English, F::File({"[TForm1]", ";: Verb, on a <toolbar> button.", ";: Short.", "; mine",
                                         "Button1.Caption=&Open", "Label1.Caption=Name:"}));
        TForm1 &form = f.Open({F::English});
        TStringGrid *grid = form.StringGrid1;
        // The three comment lines take rows 2 to 4 of the grid, putting Button1 in row 5.
        QCOMPARE(grid->Cells(form.GridColumns.Comp, 5), QStringLiteral("Button1.Caption"));
        for (const int col : {form.GridColumns.Sour, form.GridColumns.Dest}) {
            form.StringGrid1MouseMove(grid->CellRect(col, 5).center(), {});
            // The two ";:" lines are joined by <br> and their angle brackets escaped, and source
            // and translation cells give the same hint.
            QCOMPARE(grid->toolTip(), QStringLiteral("<b>Комментарий для переводчика:</b><br>Verb, on a &lt;toolbar&gt; button.<br>Short."));
        }
        // Label1 in row 6 has no comment, row 3 is a comment row itself and row 1 is the section
        // row: none has a hint.
        for (const int row : {6, 3, 1}) {
            form.StringGrid1MouseMove(grid->CellRect(form.GridColumns.Sour, row).center(), {});
            QVERIFY2(grid->toolTip().isEmpty(), qPrintable(grid->toolTip()));
        }
    }

    // A glossary comes into the project from a spreadsheet's CSV, one per language, kept beside
    // the project file; its terms stand in the hint of the rows that hold them, and a row that
    // translates one otherwise has the check's remark. A TBX that is refused changes nothing
    // and says why, with its line.
    void glossaryImportHintAndCheck()
    {
        F f;
        f.WriteFile(F::HeadFile, F::File({"[TForm1]", "Label1.Caption=Открыть файл", "Label2.Caption=Сохранить файл",
                                          "Label3.Caption=Закрыть"}));
        f.WriteFile(F::English, F::File({"[TForm1]", "Label1.Caption=Open file", "Label2.Caption=Save document",
                                         "Label3.Caption=Close"}));
        QFile csv(f.Folder() + QStringLiteral("terms.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // The CSV starts with a UTF-8 byte order mark and a header row and holds one term; its
        // note uses doubled quotes inside a quoted field and contains angle brackets.
        csv.write("\xEF\xBB\xBFТермин,Перевод,Примечание\r\nфайл,file,\"Not \"\"document\"\", <ever>\"\r\n");
        csv.close();
        TForm1 &form = f.Open({F::English});
        TStringGrid *grid = form.StringGrid1;

        // A project never saved has no place for a glossary.
        form.FileNameProject = f.Folder() + QStringLiteral("demo.zelwinproj");
        TestSeam::QueueAnswer(1);
        form.ImportGlossary->trigger();
        QCOMPARE(TestSeam::QuestionTexts().size(), 1);
        QVERIFY(TestSeam::QuestionTexts().constFirst().startsWith(QStringLiteral("Глоссарий хранится рядом с файлом проекта")));
        QVERIFY(TestSeam::FileChoices().isEmpty());

        QFile project(form.FileNameProject);
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.close();
        // The queued path answers the file dialog once the project file exists.
        TestSeam::QueuePath(csv.fileName());
        form.ImportGlossary->trigger();
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Терминов импортировано в глоссарий: 1"));
        // The glossary is stored as the project's base name, the language code and
        // ".glossary.csv", in the project's folder.
        const QString kept = f.Folder() + QStringLiteral("demo.en.glossary.csv");
        QVERIFY(QFile::exists(kept));
        QCOMPARE(form.rowRemarks(2), 0u);
        // Row 2 translates "файл" as "file" and has no remark; row 3's "Сохранить файл" became
        // "Save document", without the term's translation, so only the glossary check fails; row 4
        // holds no term.
        QCOMPARE(form.rowRemarks(3), uint(CheckGlossary));
        QCOMPARE(form.rowRemarks(4), 0u);
        form.StringGrid1MouseMove(grid->CellRect(form.GridColumns.Sour, 3).center(), {});
        // The hint shows the term, its translation in bold and the note, with quotes and angle
        // brackets escaped as HTML.
        QCOMPARE(grid->toolTip(), QStringLiteral("<b>Термины глоссария:</b><br>файл — <b>file</b> (Not &quot;document&quot;, &lt;ever&gt;)"));
        form.StringGrid1MouseMove(grid->CellRect(form.GridColumns.Sour, 4).center(), {});
        QVERIFY(grid->toolTip().isEmpty());
        // The drawing marks the term in the program's text, nowhere else.
        const auto terms = [&](int col, int row) {
            QList<int> found;
            for (const TTermMatch &term : form.cellTerms(col, row, grid->Cells(col, row)))
                found << int(term.Begin) << int(term.Length);
            return found;
        };
        // Begin and Length count characters: in "Открыть файл" the term starts after 7 letters and
        // a space, at 8, and in "Сохранить файл" after 9 and a space, at 10; the translation
        // column is never searched.
        QCOMPARE(terms(form.GridColumns.Sour, 2), (QList<int>{8, 4}));
        QCOMPARE(terms(form.GridColumns.Sour, 3), (QList<int>{10, 4}));
        QCOMPARE(terms(form.GridColumns.Sour, 4), QList<int>{});
        QCOMPARE(terms(form.GridColumns.Dest, 2), QList<int>{});
        // Drawn: the cell with the term differs from the same cell without a glossary only
        // under the term, the second half of "Открыть файл".
        const QRect cell = grid->CellRect(form.GridColumns.Sour, 2);
        const QImage marked = grid->viewport()->grab(cell).toImage();
        const QString keptAside = kept + QStringLiteral(".aside");
        // Moving the stored glossary away makes the next grab draw the cell without it, so the two
        // images differ only by the term marking; the file is moved back at once for the checks
        // that follow.
        QVERIFY(QFile::rename(kept, keptAside));
        const QImage plain = grid->viewport()->grab(cell).toImage();
        QVERIFY(QFile::rename(keptAside, kept));
        QCOMPARE(marked.size(), plain.size());
        QRect changed;
        for (int y = 0; y < marked.height(); ++y)
            for (int x = 0; x < marked.width(); ++x)
                if (marked.pixel(x, y) != plain.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        QVERIFY(!changed.isEmpty());
        // The differing pixels must form a band at most two pixels high starting beyond the first
        // quarter of the cell, which fits an underline under the second word and not a change of
        // the whole cell.
        QVERIFY2(changed.height() <= 2 && changed.left() > marked.width() / 4,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(changed.x()).arg(changed.y()).arg(changed.width()).arg(changed.height())));

        const QByteArray before = f.ReadFile(QStringLiteral("demo.en.glossary.csv")).join(QLatin1Char('\n')).toUtf8();
        QFile tbx(f.Folder() + QStringLiteral("terms.tbx"));
        QVERIFY(tbx.open(QIODevice::WriteOnly));
        tbx.write("<?xml version=\"1.0\"?>\n<!DOCTYPE martif [\n<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>\n<martif>&x;</martif>\n");
        tbx.close();
        TestSeam::QueuePath(tbx.fileName());
        TestSeam::QueueAnswer(1);
        form.ImportGlossary->trigger();
        // The count is 2 because the earlier question about the unsaved project is still recorded.
        QCOMPARE(TestSeam::QuestionTexts().size(), 2);
        const QString refused = TestSeam::QuestionTexts().constLast();
        QVERIFY2(refused.startsWith(QStringLiteral("Глоссарий не импортирован")) && refused.contains(QStringLiteral("line 4")),
                 qPrintable(refused));
        QCOMPARE(f.ReadFile(QStringLiteral("demo.en.glossary.csv")).join(QLatin1Char('\n')).toUtf8(), before);
    }

    // A translation's misspelled words are underlined in the cell editor in the dictionary of
    // the file's language, and the row has the spelling check's remark; the editor's context
    // menu offers the dictionary's suggestions, which replace the word, and "add to
    // dictionary", which the project keeps beside its file. A language without a dictionary is
    // named once in the status line.
    void spellingInTheCellEditor()
    {
        F f;
        f.WriteFile(F::HeadFile, F::File({"[TForm1]", "Label1.Caption=Открыть недавний файл", "Label2.Caption=Зелвин"}));
        f.WriteFile(F::English, F::File({"[TForm1]", "Label1.Caption=Open the recnet file", "Label2.Caption=Zelwinn"}));
        TForm1 &form = f.Open({F::English});
        form.FileNameProject = f.Folder() + QStringLiteral("demo.zelwinproj");
        QFile project(form.FileNameProject);
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.close();
        // "recnet" in row 2 and "Zelwinn" in row 3 are not in the English dictionary, so both rows
        // carry the spelling remark.
        QCOMPARE(form.rowRemarks(2), uint(CheckSpelling));
        QCOMPARE(form.rowRemarks(3), uint(CheckSpelling));

        form.StringGrid1GetEditText(form.GridColumns.Dest, 2);
        QVERIFY(form.sMemo1->isVisible());
        QStringList underlined;
        const QTextBlock block = form.sMemo1->document()->firstBlock();
        // Misspellings are read from the layout's format ranges, so only ranges with the
        // spell-check underline count.
        for (const QTextLayout::FormatRange &r : block.layout()->formats())
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                underlined.append(block.text().mid(r.start, r.length));
        QCOMPARE(underlined, QStringList{"recnet"});

        QWidget *viewport = form.sMemo1->viewport();
        QTextCursor onWord(form.sMemo1->document());
        // Position 11 falls inside "recnet", which spans characters 9 to 14 of "Open the recnet
        // file".
        onWord.setPosition(11);
        const QPoint at = form.sMemo1->cursorRect(onWord).center();
        const auto contextMenu = [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &event);
        };
        contextMenu();
        // TestSeam records each popup instead of showing it, with its object name, item texts and
        // item names.
        QCOMPARE(TestSeam::MenuPopups().size(), 1);
        const TestSeam::MenuPopup shown = TestSeam::MenuPopups().constFirst();
        QCOMPARE(shown.Menu, QStringLiteral("SpellingMenu"));
        // A menu opens without waiting for its choice: it outlives the call that opened it.
        QVERIFY(form.findChild<QMenu *>(QStringLiteral("SpellingMenu")));
        const qsizetype recent = shown.Items.indexOf(QStringLiteral("recent"));
        QVERIFY2(recent >= 0 && shown.Items.contains(QStringLiteral("Добавить в словарь")), qPrintable(shown.Items.join(QLatin1Char(','))));
        // The next popup picks the item named for the suggestion "recent", so the second context
        // menu replaces the word.
        TestSeam::QueueMenuChoice(shown.ItemNames.at(recent));
        contextMenu();
        QCOMPARE(form.sMemo1->toPlainText(), QStringLiteral("Open the recent file"));
        QTest::keyClick(form.sMemo1, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!form.sMemo1->isVisible());
        QCOMPARE(form.rowRemarks(2), 0u);

        // From the keyboard the menu is the one of the word at the text cursor.
        form.StringGrid1GetEditText(form.GridColumns.Dest, 3);
        // Position 2 is inside "Zelwinn", so Shift+F10 must open the menu for that word, not for
        // the mouse position.
        onWord.setPosition(2);
        form.sMemo1->setTextCursor(onWord);
        const qsizetype menus = TestSeam::MenuPopups().size();
        QTest::keyClick(form.sMemo1, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(TestSeam::MenuPopups().size(), menus + 1);
        QCOMPARE(TestSeam::MenuPopups().constLast().Menu, QStringLiteral("SpellingMenu"));
        QVERIFY(TestSeam::MenuPopups().constLast().ItemNames.contains(QStringLiteral("SpellingAccept")));
        // With no choice queued the menu closes without effect and the editor stays open.
        QVERIFY(form.sMemo1->isVisible());
        TestSeam::QueueMenuChoice(QStringLiteral("SpellingAccept"));
        QTest::keyClick(form.sMemo1, Qt::Key_Menu);
        QFile words(f.Folder() + QStringLiteral("demo.en.words.txt"));
        QVERIFY(words.open(QIODevice::ReadOnly));
        // Accepting writes the word, with a trailing newline, to a file beside the project named
        // by its base name and language, and row 3's remark clears.
        QCOMPARE(words.readAll(), QByteArray("Zelwinn\n"));
        QCOMPARE(form.rowRemarks(3), 0u);
        QTest::keyClick(form.sMemo1, Qt::Key_Escape);

        // Esperanto has no dictionary on the system: said once, no error.
        f.WriteFile(QStringLiteral("demo.eo.lng"), F::File({"[TForm1]", "Label1.Caption=Malfermi"}));
        TForm1 &other = f.Open({QStringLiteral("demo.eo.lng")});
        other.StringGrid1GetEditText(other.GridColumns.Dest, 2);
        QCOMPARE(other.sStatusBar1->panelText(TForm1::spMessage),
                 QStringLiteral("Для проверки орфографии нет словаря этого языка (установите пакет hunspell-…): eo"));
        QTest::keyClick(other.sMemo1, Qt::Key_Escape);
        // Opening the editor a second time shows the editor's ordinary status text instead of the
        // missing-dictionary notice, which appears only once.
        other.StringGrid1GetEditText(other.GridColumns.Dest, 2);
        QVERIFY(other.sStatusBar1->panelText(TForm1::spMessage).startsWith(QStringLiteral("Alt+R")));
        QCOMPARE(other.rowRemarks(2), 0u);
        QVERIFY(TestSeam::QuestionTexts().isEmpty());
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
        // Row 5, now marked translated, keeps its Russian text in the English file: a remark.
        QCOMPARE(row(0), QStringList({F::English, "100", "5", "5", "0", "0", "0", "0", "3"}));
        // German has three rows, two untranslated and one deleted.
        QCOMPARE(row(1), QStringList({F::German, "0", "3", "0", "2", "1", "0", "3", "0"}));
        // The project row sums the files; its 71 is 5 translated of 7, the 8 rows less the one
        // counted in column five.
        QCOMPARE(row(2), QStringList({"Весь проект", "71", "8", "5", "2", "1", "0", "3", "3"}));
        QCOMPARE(grid->horizontalHeaderItem(4)->text(), QStringLiteral("Не переведено (!)"));
    }

    void undoAndRedoOfEveryChange()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        // The marker column and the translation column are compared as a whole, so any leftover
        // change in either fails.
        const QList<QStringList> loaded{grid->Cols(0), grid->Cols(form.GridColumns.Dest)};
        const auto table = [&] { return QList<QStringList>{grid->Cols(0), grid->Cols(form.GridColumns.Dest)}; };
        QVERIFY(!form.UndoEdit->isEnabled());

        // Marker of a row, restore of the program's text, mark all, a deleted row.
        grid->SetSelection(QRect(QPoint(1, 2), QPoint(4, 2)));
        form.N8Click();
        grid->SetRow(3);
        form.N21Click();
        form.G4Click();
        const int rows = grid->RowCount();
        grid->SetSelection(QRect(QPoint(1, 4), QPoint(4, 4)));
        form.N4Click();
        // The deletion removes a grid row, and the undo must put it back.
        QCOMPARE(grid->RowCount(), rows - 1);
        const QList<QStringList> changed = table();
        QVERIFY(form.flagModifyGrid);

        // Four undo steps, one per change, lead back to the loaded table, clearing the modified
        // flag and disabling undo.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(table(), loaded);
        QCOMPARE(grid->RowCount(), rows);
        QVERIFY(!form.flagModifyGrid);
        QVERIFY(!form.UndoEdit->isEnabled());

        // Ctrl+Y and Ctrl+Shift+Z both redo, two each, restoring all four changes.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(table(), changed);
        QVERIFY(form.flagModifyGrid);
        // The jump to a class follows the rows that came back and went again.
        QCOMPARE(form.HashedStringList.value("[RESOURCESTRINGS]"), grid->Cols(form.GridColumns.Comp).indexOf("[RESOURCESTRINGS]"));
    }

    void cellCommitIsUndone()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        grid->SetCol(form.GridColumns.Dest);
        grid->SetRow(5);
        grid->setFocus();
        // F2 opens the cell editor on the current cell, here row 5's translation.
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(form.sMemo1->isVisible());
        form.sMemo1->setPlainText("Close");
        QTest::keyClick(form.sMemo1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 5), "Close");
        // Committing changes the text and the marker from "!" to a space together, and one undo
        // restores both.
        QCOMPARE(grid->Cells(0, 5), " ");
        form.UndoEdit->trigger();
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 5), "Закрыть");
        QCOMPARE(grid->Cells(0, 5), "!");
    }

    void saveKeepsTheHistoryWhileMarkingTheNativeFile()
    {
        // The save marks the native-language file translated by loading it into the table and
        // then the shown file again; the shown file's history must outlive that trip.
        F f;
        f.WriteFile(F::HeadFile, F::File(Head));
        f.WriteFile(F::English, F::File(Body));
        // The Russian file holds Label1 with the untranslated mark, which the save must remove.
        f.WriteFile(F::Russian, F::File({"[TForm1]", "(!)Label1.Caption=Имя:"}));
        TForm1 &form = f.Open({F::English, F::Russian});
        form.sComboBox5->clear();
        form.sComboBox5->addItems({F::English, F::Russian});
        // sComboBox5 is set to the Russian file, which the save then marks translated.
        form.sComboBox5->setCurrentText(F::Russian);
        TStringGrid *grid = form.StringGrid1;
        grid->SetCol(form.GridColumns.Dest);
        grid->SetRow(5);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        form.sMemo1->setPlainText("Close");
        QTest::keyClick(form.sMemo1, Qt::Key_Return, Qt::ControlModifier);

        QVERIFY(form.SaveTranslate(true, false));
        // The Russian file on disk loses the "(!)" of Label1.
        QVERIFY(f.ReadFile(F::Russian).contains("Label1.Caption=Имя:"));
        // After the trip the English file is shown again and counts as saved.
        QCOMPARE(form.sComboBox2->currentText(), F::English);
        QVERIFY(!form.flagModifyGrid);
        QVERIFY(form.UndoEdit->isEnabled());
        form.UndoEdit->trigger();
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 5), "Закрыть");
        QCOMPARE(grid->Cells(0, 5), "!");
        // Undo goes past the save, so the grid is modified again; redo returns to the saved state
        // and clears the flag.
        QVERIFY(form.flagModifyGrid);
        form.RedoEdit->trigger();
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 5), "Close");
        QVERIFY(!form.flagModifyGrid);
    }

    void saveIsTheCleanPointAndLoadClears()
    {
        F f;
        TForm1 &form = open(f);
        TStringGrid *grid = form.StringGrid1;
        grid->SetSelection(QRect(QPoint(1, 2), QPoint(4, 2)));
        // The first change, made before the save, sets row 2's marker to "!", and the save then
        // records it.
        form.N6Click();
        QVERIFY(form.SaveTranslate(false, false));
        QVERIFY(!form.flagModifyGrid);
        form.N9Click();
        QVERIFY(form.flagModifyGrid);
        // Undoing back to the saved state clears the modified flag and disables sButton3.
        form.UndoEdit->trigger();
        QVERIFY(!form.flagModifyGrid);
        QVERIFY(!form.sButton3->isEnabled());
        // A second undo passes the save and empties row 2's marker, so the grid differs from the
        // file again.
        form.UndoEdit->trigger();
        QCOMPARE(grid->Cells(0, 2), QString());
        QVERIFY(form.flagModifyGrid);
        // Reloading the file through the combo box empties both undo and redo and reads the saved
        // "!" back.
        form.sComboBox2Select();
        QVERIFY(!form.UndoEdit->isEnabled());
        QVERIFY(!form.RedoEdit->isEnabled());
        QCOMPARE(grid->Cells(0, 2), "!");
    }

    void suggestionsAreShownAndTaken()
    {
        F f;
        f.WriteFile(F::HeadFile, F::File({"[TForm1]", "Label1.Caption=Открыть файл", "Label2.Caption=Открыть файл",
                                          "Label3.Caption=Открыть файлы", "Label4.Caption=Сохранить"}));
        f.WriteFile(F::English, F::File({"[TForm1]", "Label1.Caption=Open file", "(!)Label2.Caption=Открыть файл",
                                         "Label3.Caption=Open files", "(!)Label4.Caption=Сохранить"}));
        f.WriteFile(F::German, F::File({"[TForm1]", "Label4.Caption=Speichern"}));
        TForm1 &form = f.Open({F::English, F::German});
        TStringGrid *grid = form.StringGrid1;
        grid->SetCol(form.GridColumns.Dest);
        grid->SetRow(3);
        // Suggestions arrive asynchronously, hence QTRY; row 3's source matches row 2's exactly,
        // at 100 %, and Label3's "Открыть файлы" is a near match.
        QTRY_COMPARE(form.sListBoxSuggest->count(), 2);
        QVERIFY(form.sListBoxSuggest->item(0)->text().startsWith("Ctrl+1  100 %  Open file"));
        QVERIFY(form.sListBoxSuggest->item(1)->text().contains("Open files"));
        // Ctrl+2 takes the second suggestion into the row, marks it translated, and one undo takes
        // all of it back.
        QTest::keyClick(&form, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 3), "Open files");
        QCOMPARE(grid->Cells(0, 3), " ");
        QVERIFY(form.flagModifyGrid);
        form.UndoEdit->trigger();
        QCOMPARE(grid->Cells(form.GridColumns.Dest, 3), "Открыть файл");
        QCOMPARE(grid->Cells(0, 3), "!");
        // Another language file of the project is a source too.
        grid->SetRow(5);
        QTRY_COMPARE(form.sListBoxSuggest->count(), 1);
        // Row 5's only suggestion comes from the German file, whose name is in the item's tooltip.
        QVERIFY(form.sListBoxSuggest->item(0)->toolTip().contains(F::German));
    }

    void translateAllExactMatches()
    {
        F f;
        f.WriteFile(F::HeadFile, F::File({"[TForm1]", "Label1.Caption=Открыть файл", "Label2.Caption=Открыть файл",
                                          "Label3.Caption=Сохранить", "Label4.Caption=Закрыть"}));
        f.WriteFile(F::English, F::File({"[TForm1]", "Label1.Caption=Open file", "(!)Label2.Caption=Открыть файл",
                                         "(!)Label3.Caption=Сохранить", "(!)Label4.Caption=Закрыть"}));
        // The backup gives "Сохранить" the single translation "Save" and "Закрыть" two different
        // ones, so only the first is filled from it.
        WriteLangFileBackup(f);
        TForm1 &form = f.Open({F::English});
        TStringGrid *grid = form.StringGrid1;
        grid->SetRow(2);
        form.sButtonExact->click();
        // Row 3 takes "Open file" from row 2's identical source, row 4 takes "Save" from the
        // backup, and row 5 is left because its two candidates disagree.
        QCOMPARE(grid->Cols(form.GridColumns.Dest).mid(3), QStringList({"Open file", "Save", "Закрыть"}));
        // Filled rows are marked "!" for review rather than translated; row 5 had that mark
        // already.
        QCOMPARE(grid->Cols(0).mid(3), QStringList({"!", "!", "!"}));
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Заполнено точными совпадениями (отмечены для проверки): 2"));
        form.UndoEdit->trigger();
        QCOMPARE(grid->Cols(form.GridColumns.Dest).mid(3), QStringList({"Открыть файл", "Сохранить", "Закрыть"}));
    }

    // Another language's translations are references: they fill nothing, take no part in
    // counting exact translations, and show labelled with their language, without a share.
    void otherLanguagesFillNothing()
    {
        F f;
        f.WriteFile(F::HeadFile, F::File({"[TForm1]", "Label1.Caption=Открыть файл", "Label3.Caption=Сохранить",
                                          "Label4.Caption=Закрыть"}));
        f.WriteFile(F::English, F::File({"[TForm1]", "Label1.Caption=Open file", "(!)Label3.Caption=Сохранить",
                                         "(!)Label4.Caption=Закрыть"}));
        f.WriteFile(F::English + ".bak", F::File({"[TForm1]", "Label3.Caption=Save"}));
        f.WriteFile(F::German, F::File({"[TForm1]", "Label1.Caption=Datei öffnen", "Label3.Caption=Speichern",
                                        "Label4.Caption=Schließen"}));
        TForm1 &form = f.Open({F::English, F::German});
        TStringGrid *grid = form.StringGrid1;
        grid->SetRow(4);
        // The list says the suggestions are coming until they are there.
        QTRY_COMPARE(form.sListBoxSuggest->count() == 1 ? form.sListBoxSuggest->item(0)->text() : QString(),
                     QStringLiteral("Ctrl+1  [de]  Schließen"));
        form.sButtonExact->click();
        // Only "Save" from the backup is filled; German "Schließen" leaves row 4 as it was, and
        // the count is 1.
        QCOMPARE(grid->Cols(form.GridColumns.Dest).mid(2), QStringList({"Open file", "Save", "Закрыть"}));
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Заполнено точными совпадениями (отмечены для проверки): 1"));
    }

    void saveReportsTheCount()
    {
        F f;
        TForm1 &form = open(f);
        // Row 2 gets the text "Name" and the translated marker, and the flag is set by hand
        // because SetCells alone does not push an edit.
        form.StringGrid1->SetCells(form.GridColumns.Dest, 2, "Name");
        form.StringGrid1->SetCells(0, 2, " ");
        form.flagModifyGrid = true;
        QVERIFY(form.SaveTranslate(false, false));
        // After the save the status line reports how many rows have remarks and names Alt+Q to go
        // to them.
        QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Перевод сохранён. Строк с замечаниями проверки: 3 (Alt+Q)"));
    }
};

QTEST_MAIN(TestWorkbench)
#include "tst_workbench.moc"
