// Adding a row's property, object or class to the skip lists from the marker menus of the
// table, with the rescan by the real tools in which the entries are gone.

#include "app/Unit1.h"
#include "platform/seam.h"
#include "scanfixture.h"

#include <QtTest>

using F = TScanFixture;

namespace {

// Returns the index of the row whose Comp cell equals Name exactly, or -1 when no row does. The
// search starts at index 1, so the header row 0 never matches, which is why callers treat a row
// above zero as found.
int rowOf(const TForm1 &form, const QString &name)
{
    return int(form.StringGrid1->Cols(form.GridColumns.Comp).indexOf(name, 1));
}

// Chooses Item from the marker menu of the row named Name, as a click on its marker does.
void chooseFromMarkerMenu(TForm1 &form, const QString &name, const QString &item)
{
    const int row = rowOf(form, name);
    // QVERIFY2 returns from this helper on failure, so nothing is queued or clicked for a row that
    // is absent; the row name goes into the failure message.
    QVERIFY2(row > 0, qPrintable(name));
    // The choice is queued before the click because the popup that the click opens takes its
    // answer from the seam's queue.
    TestSeam::QueueMenuChoice(item);
    // Column 0 holds the markers, so this is the click that opens the row's marker menu.
    form.StringGrid1FixedCellClick(0, row);
    // The last recorded popup must show Item as chosen, which ties the queued choice to this click
    // and not to an earlier popup.
    QCOMPARE(TestSeam::MenuPopups().last().Chosen, item);
}

} // namespace

// Drives the marker menu commands on the demo project and checks the memo, the saved settings, the
// rescanned rows and the status line for each command.
class TestSkipFromGrid : public QObject
{
    Q_OBJECT

private slots:
    // Runs the fixture's one-time setup before the first test.
    void initTestCase() { F::InitTestCase(); }
    // Resets the seam before each test, so the checks on questions and popups see only what that
    // test caused.
    void init() { TestSeam::Reset(); }

    // The rows pair each menu item with the memo it extends and the settings key it saves: E1 with
    // sMemo3 and SkipNames, L1 with sMemo4 and SkipObjects, MenuItem6 with sMemo5 and SkipClasses.
    void addedAndRescanned_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("list");   // the memo
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("key");     // its line in the settings file after the save
        QTest::addColumn<QStringList>("gone"); // rows the rescan no longer shows

        // Adding toolTip drops every row ending in .toolTip, whatever its object, so three rows of
        // different components vanish.
        QTest::newRow("property") << "E1" << "edtName.toolTip" << "sMemo3" << "" << "toolTip" << "SkipNames=toolTip"
                                  << QStringList{"edtName.toolTip", "cmbColor.toolTip", "btnHello.toolTip"};
        // The item goes after a comma at the end of the last line, not on a line of its own.
        QTest::newRow("property onto a list of lines")
            << "E1" << "lblCity.text" << "sMemo3" << "Hint\nCaption" << "Hint\nCaption,text"
            << "SkipNames=Hint,Caption,text" << QStringList{"lblCity.text", "btnOk.text"};
        // Skipping the class removes its bracketed header row together with the rows of its
        // components, such as lblCity.text.
        QTest::newRow("class") << "MenuItem6" << "[TAddressFrame]" << "sMemo5" << "" << "TAddressFrame"
                               << "SkipClasses=TAddressFrame" << QStringList{"[TAddressFrame]", "lblCity.text"};
        QTest::newRow("second class") << "MenuItem6" << "[TBaseDialog]" << "sMemo5" << "TAddressFrame"
                                      << "TAddressFrame,TBaseDialog" << "SkipClasses=TAddressFrame,TBaseDialog"
                                      << QStringList{"[TAddressFrame]", "[TBaseDialog]"};
        QTest::newRow("object") << "L1" << "edtName.toolTip" << "sMemo4" << "" << "edtName" << "SkipObjects=edtName"
                                << QStringList{"edtName.toolTip", "edtName.placeholderText"};
        // The object is the part before the first dot, so cmbColor.Items.Strings gives cmbColor
        // and every cmbColor row goes.
        QTest::newRow("object of a nested property")
            << "L1" << "cmbColor.Items.Strings" << "sMemo4" << "lblName" << "lblName,cmbColor"
            << "SkipObjects=lblName,cmbColor" << QStringList{"lblName.text", "cmbColor.toolTip", "cmbColor.Items.Strings"};
    }

    void addedAndRescanned()
    {
        QFETCH(QString, item);
        QFETCH(QString, row);
        QFETCH(QString, list);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, key);
        QFETCH(QStringList, gone);
        // A fixture is built for each data row, and the demo is opened from it.
        F f;
        auto form = f.OpenDemo(-1);
        auto *memo = form->findChild<QPlainTextEdit *>(list);
        // Before is set on the memo without saving, so the settings line checked below can only
        // have been written by the command.
        memo->setPlainText(before);
        chooseFromMarkerMenu(*form, row, item);
        QCOMPARE(memo->toPlainText(), after);
        // The extended list must already be in the settings file, because the rescan runs on the
        // saved lists.
        QVERIFY(F::ReadLines(f.SettingsFile()).contains(key));
        QVERIFY(!form->flagModifyScan);
        // The grid had no changes to save, so no question may interrupt the rescan.
        QVERIFY(TestSeam::Questions().isEmpty());
        // Each listed row must be missing once the rescan is done.
        for (const QString &name : gone)
            QVERIFY2(rowOf(*form, name) < 0, qPrintable(name));
        // windowTitle must still be present, which shows the rescan refilled the table instead of
        // leaving it empty.
        QVERIFY(rowOf(*form, QStringLiteral("windowTitle")) > 0);
    }

    // Status is the expected text of the status bar's message panel. In the rows that find the
    // item already in the list, Before and After are the same.
    void statusTexts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("status");

        // ToolTip in the list matches toolTip when letter case is ignored, so the memo keeps its
        // text.
        QTest::newRow("property already there, letter case ignored")
            << "E1" << "edtName.toolTip" << "sMemo3" << "ToolTip, DisplayFormat" << "ToolTip, DisplayFormat"
            << "Свойство toolTip уже имеется в списке пропускаемых";
        QTest::newRow("property added") << "E1" << "edtName.toolTip" << "sMemo3" << "" << "toolTip"
                                        << "Свойство toolTip добавлено в список пропускаемых";
        // A row without a dot is taken whole as the property name.
        QTest::newRow("resource string as a property")
            << "E1" << "65534_MainUnit_rsNoName" << "sMemo3" << "" << "65534_MainUnit_rsNoName"
            << "Свойство 65534_MainUnit_rsNoName добавлено в список пропускаемых";
        QTest::newRow("class added") << "MenuItem6" << "[TMainForm]" << "sMemo5" << "" << "TMainForm"
                                     << "Класс TMainForm добавлен в список пропускаемых";
        QTest::newRow("class already there") << "MenuItem6" << "[TMainForm]" << "sMemo5" << "tmainform" << "tmainform"
                                             << "Класс TMainForm уже имеется в списке пропускаемых";
        QTest::newRow("object added") << "L1" << "edtName.toolTip" << "sMemo4" << "" << "edtName"
                                      << "Объект edtName добавлен в список пропускаемых";
        // The blank and the quotes split the memo into a and EDTNAME, and EDTNAME matches edtName
        // when letter case is ignored.
        QTest::newRow("object already there") << "L1" << "edtName.toolTip" << "sMemo4" << "a \"EDTNAME\"" << "a \"EDTNAME\""
                                              << "Объект edtName уже имеется в списке пропускаемых";
    }

    // With unsaved changes the rescan stops at its first check, so the command's own status
    // text stays; the extended list has been saved before.
    void statusTexts()
    {
        QFETCH(QString, item);
        QFETCH(QString, row);
        QFETCH(QString, list);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, status);
        F f;
        auto form = f.OpenDemo(-1);
        auto *memo = form->findChild<QPlainTextEdit *>(list);
        memo->setPlainText(before);
        // Saving first puts Before into the settings file, so the line checked after the command
        // shows what the command itself wrote.
        form->SaveScanSettings();
        // The language file's bytes are kept so the test can show that the stopped rescan wrote
        // nothing to it.
        const QByteArray head = F::ReadBytes(f.LangDir() + QStringLiteral("demo.lng"));
        // A modified grid makes the rescan ask for the translation to be saved first; the queued
        // answer 1 replies to that question.
        form->flagModifyGrid = true;
        TestSeam::QueueAnswer(1);
        chooseFromMarkerMenu(*form, row, item);
        QCOMPARE(memo->toPlainText(), after);
        QCOMPARE(form->sStatusBar1->panelText(TForm1::spMessage), status);
        // Exactly one question, the save reminder, must have been asked.
        QCOMPARE(TestSeam::Questions().size(), 1);
        QCOMPARE(TestSeam::Questions().first().Text, QStringLiteral("Сохраните текущий перевод перед обновлением"));
        // The settings key is chosen by which memo the row names, and its line must hold the
        // memo's final text.
        QVERIFY(F::ReadLines(f.SettingsFile()).contains(memo == form->sMemo3   ? QStringLiteral("SkipNames=") + after
                                                       : memo == form->sMemo4 ? QStringLiteral("SkipObjects=") + after
                                                                              : QStringLiteral("SkipClasses=") + after));
        QCOMPARE(F::ReadBytes(f.LangDir() + QStringLiteral("demo.lng")), head);
    }

    // A row without "." gives no object: nothing is added, saved or scanned.
    void noObject()
    {
        F f;
        auto form = f.OpenDemo(-1);
        const QByteArray settings = F::ReadBytes(f.SettingsFile());
        const QByteArray head = F::ReadBytes(f.LangDir() + QStringLiteral("demo.lng"));
        // This resource string row has no dot, so L1 can find no object in it.
        chooseFromMarkerMenu(*form, QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark"), QStringLiteral("L1"));
        QCOMPARE(form->sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Объект не найден"));
        QVERIFY(form->sMemo4->toPlainText().isEmpty());
        QVERIFY(!form->flagModifyScan);
        // The whole files are compared byte for byte, so any save or write at all would fail the
        // test, not only a change to the skip keys.
        QCOMPARE(F::ReadBytes(f.SettingsFile()), settings);
        QCOMPARE(F::ReadBytes(f.LangDir() + QStringLiteral("demo.lng")), head);
        QVERIFY(TestSeam::Questions().isEmpty());
    }
};

QTEST_MAIN(TestSkipFromGrid)
#include "tst_skipfromgrid.moc"
