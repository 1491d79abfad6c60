// The scan-and-update command, the run of the target program and the language folder button,
// with the real tools of the build on a copy of the demo.

#include "app/MyMessage.h"
#include "app/Unit1.h"
#include "Unit1.rs.h"
#include "editor/progressdisplay.h"
#include "project/TargetRun.h"
#include "platform/seam.h"
#include "scanfixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using F = TScanFixture;
// Makes a tool of the fixture fail in its own way.
using TBreakTool = std::function<void(const F &)>;
// Takes away what the command needs, in the fixture or in its window.
using TSpoil = std::function<void(const F &, TForm1 &)>;
Q_DECLARE_METATYPE(TBreakTool)
Q_DECLARE_METATYPE(TSpoil)

namespace {

const QString Caption = QStringLiteral("Сообщение");

int firstRowWithMarker(const TForm1 &form, const QString &marker)
{
    return int(form.StringGrid1->Cols(TGridColumns::Marker).indexOf(marker, 1));
}

} // namespace

class TestScanCommand : public QObject
{
    Q_OBJECT

    // Saving before a run then asks nothing about the other language files.
    static void cleanUntranslatedMarks(const F &f)
    {
        for (const char *name : {"demo.en.lng", "demo.ru.lng"}) {
            const QString path = f.LangDir() + QLatin1String(name);
            F::WriteBytes(path, F::ReadBytes(path).replace("(!)", ""));
        }
    }

private slots:
    void initTestCase() { F::InitTestCase(); }
    void init() { TestSeam::Reset(); }

    // A new project: the scanner writes the head file, a missing language file is made as a
    // copy of it, an existing one is kept, the updater runs for every checked name, and the
    // table is loaded with the cursor on the first untranslated row.
    void fromANewProject()
    {
        F f;
        const QString folder = f.Root() + QStringLiteral("fresh/");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(f.Target(), folder + QStringLiteral("demo")));
        // An English file translated before: the copy must not replace it.
        QVERIFY(QFile::copy(f.LangDir() + QStringLiteral("demo.en.lng"), folder + QStringLiteral("demo.de.lng")));

        auto form = f.MakeWindow();
        form->N3Click();
        form->sFilenameEdit1->setText(folder + QStringLiteral("demo"));
        QCOMPARE(form->Dir_lng, folder);
        for (const char *code : {"de", "fr"}) {
            form->sComboBox1->setCurrentText(QLatin1String(code));
            form->sButtonAddClick();
        }
        form->sCheckListBox1->setChecked(2, false);
        form->sCheckBox3->setChecked(true);
        form->sCheckBox17->setChecked(true);
        form->sCheckBox18->setChecked(true);
        for (int i = 0; i < 3; ++i)
            TestSeam::QueueAnswer(1);
        QVERIFY(form->sButton2->isEnabled());
        QTest::mouseClick(form->sButton2, Qt::LeftButton);

        const QStringList texts = TestSeam::QuestionTexts();
        QCOMPARE(texts.size(), 3);
        QVERIFY2(texts[0].contains(QStringLiteral("Head file written: ") + folder + QStringLiteral("demo.lng")),
                 qPrintable(texts[0]));
        QVERIFY2(texts[1].contains(QStringLiteral("Language file: demo.en.lng (a copy of a head file")), qPrintable(texts[1]));
        QVERIFY2(texts[2].contains(QStringLiteral("Language file: demo.de.lng\n")), qPrintable(texts[2]));
        for (const QString &text : texts.mid(1))
            QVERIFY2(text.contains(QStringLiteral("kept as (x)")), qPrintable(text));
        for (const TestSeam::Question &q : TestSeam::Questions())
            QCOMPARE(q.Caption, Caption);

        QVERIFY(QFile::exists(folder + QStringLiteral("demo.lng")));
        QVERIFY(QFile::exists(folder + QStringLiteral("demo.en.lng.bak")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("demo.fr.lng")));
        QVERIFY(F::ReadLines(folder + QStringLiteral("demo.de.lng")).contains(QStringLiteral("lblName.text=Your name:")));
        QVERIFY(F::ReadLines(folder + QStringLiteral("demo.en.lng")).contains(QStringLiteral("(!)lblName.text=Ваше имя:")));

        QCOMPARE(form->sComboBox2->count(), 2);
        QCOMPARE(form->sComboBox2->currentText(), QStringLiteral("demo.en.lng"));
        QVERIFY(form->StringGrid1->RowCount() > 40);
        const int untranslated = firstRowWithMarker(*form, QStringLiteral("!"));
        QVERIFY(untranslated > 0);
        QCOMPARE(form->StringGrid1->Row(), untranslated);
        QVERIFY(!form->flagModifyGrid);
    }

    // Settings that leave out every text of the program, as the shipped ones do for a program
    // in English: the message window says so and names the field to change, and the language
    // files are left as they were instead of losing every entry.
    void everyTextLeftOut()
    {
        F f;
        QStringList settings = F::ReadLines(f.SettingsFile());
        const qsizetype at = settings.indexOf(QRegularExpression(QStringLiteral("^MustHaveChars=.*")));
        QVERIFY(at >= 0);
        settings[at] = QStringLiteral("MustHaveChars=ΑΒΓΔαβγδ");
        F::WriteLines(f.SettingsFile(), settings);
        const QString en = f.LangDir() + QStringLiteral("demo.en.lng");
        const QByteArray before = F::ReadBytes(en);

        auto form = f.OpenDemo(-1);
        TestSeam::QueueAnswer(1);
        form->sButton2Click();
        const QStringList texts = TestSeam::QuestionTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains(QStringLiteral("отбросили все тексты программы"))
                     && texts[0].contains(QStringLiteral("«Обязательные символы»")),
                 qPrintable(texts[0]));
        QCOMPARE(F::ReadBytes(en), before);
    }

    // Entries that left the program stay as "(x)" only with the keep-deleted option.
    void keepDeletedOption_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept") << true;
        QTest::newRow("dropped") << false;
    }

    void keepDeletedOption()
    {
        QFETCH(bool, keep);
        F f;
        const QString en = f.LangDir() + QStringLiteral("demo.en.lng");
        QStringList lines = F::ReadLines(en);
        lines.insert(lines.indexOf(QStringLiteral("[TMainForm]")) + 1, QStringLiteral("lblGone.text=Gone"));
        F::WriteLines(en, lines);
        auto form = f.OpenDemo(-1);
        form->sCheckBox3->setChecked(keep);
        form->sButton2Click();
        QVERIFY(TestSeam::Questions().isEmpty());
        QCOMPARE(F::ReadLines(en).contains(QStringLiteral("(x)lblGone.text=Gone")), keep);
        QVERIFY(!F::ReadLines(en).contains(QStringLiteral("lblGone.text=Gone")));
    }

    void preconditions_data()
    {
        QTest::addColumn<TSpoil>("spoil");
        QTest::addColumn<int>("myLng");
        QTest::addColumn<QString>("message"); // %1: the root folder of the fixture

        const TSpoil nothing = [](const F &, TForm1 &) {};
        QTest::newRow("unsaved translation") << TSpoil([](const F &, TForm1 &form) { form.flagModifyGrid = true; }) << -1
                                             << "Сохраните текущий перевод перед обновлением";
        QTest::newRow("no scanner")
            << TSpoil([](const F &f, TForm1 &) { QVERIFY(QFile::remove(f.ToolDir() + QStringLiteral("zelwinscan"))); })
            << -1 << "Не найду файл утилиты zelwinscan:<br><br>%1zelwin5/zelwinscan";
        QTest::newRow("no target") << TSpoil([](const F &f, TForm1 &) { QVERIFY(QFile::remove(f.Target())); }) << -1
                                   << "Не найду файл локализуемой программы:<br><br>%1demo/demo";
        QTest::newRow("no language folder")
            << TSpoil([](const F &f, TForm1 &form) { form.sDirectoryEdit1->setText(f.Root() + QStringLiteral("gone/")); })
            << -1 << "Не найду папку файлов перевода:<br><br>%1gone/";
        QTest::newRow("another file untranslated")
            << nothing << 1
            << "В файле перевода<br><br>\"%1demo/lang/demo.en.lng\"<br><br>есть красные (непереведённые или "
               "неподтверждённые) строки. Обновление переводов невозможно";
        QTest::newRow("the other file, native English")
            << nothing << 0
            << "В файле перевода<br><br>\"%1demo/lang/demo.ru.lng\"<br><br>есть красные (непереведённые или "
               "неподтверждённые) строки. Обновление переводов невозможно";
    }

    // Each precondition shows its message and runs nothing.
    void preconditions()
    {
        QFETCH(TSpoil, spoil);
        QFETCH(int, myLng);
        QFETCH(QString, message);
        F f;
        f.LeaveEnglishUntranslated();
        auto form = f.OpenDemo(myLng);
        spoil(f, *form);
        const auto before = FolderSnapshot(f.Root());
        const QString firstRow = form->StringGrid1->Cols(form->GridColumns.Dest).join(QLatin1Char('|'));

        TestSeam::QueueAnswer(1);
        form->N19->setEnabled(true);
        form->N19->trigger();
        QCOMPARE(TestSeam::QuestionTexts(), QStringList{message.contains(QStringLiteral("%1")) ? message.arg(f.Root()) : message});
        QCOMPARE(TestSeam::Questions().first().Caption, Caption);
        QCOMPARE(TestSeam::Questions().first().Buttons, int(mbOk));
        QCOMPARE(FolderSnapshot(f.Root()), before);
        QCOMPARE(form->StringGrid1->Cols(form->GridColumns.Dest).join(QLatin1Char('|')), firstRow);
    }

    // A path in a message is shown as it is, whatever characters of markup it holds.
    void pathsInMessagesAreText()
    {
        F f;
        auto form = f.OpenDemo(-1);
        form->sFilenameEdit1->setText(f.Root() + QStringLiteral("gone <b>1</b> & co"));
        TestSeam::QueueAnswer(1);
        form->sButton2Click();
        QCOMPARE(TestSeam::QuestionTexts(),
                 QStringList{QStringLiteral("Не найду файл локализуемой программы:<br><br>") + f.Root()
                             + QStringLiteral("gone &lt;b&gt;1&lt;/b&gt; &amp; co")});
    }

    // The native-language file itself is never tested; with none chosen no file is.
    void untranslatedEntriesThatDoNotStopTheScan_data()
    {
        QTest::addColumn<int>("myLng");
        QTest::addColumn<bool>("cleanEnglish");
        QTest::newRow("no native file") << -1 << false;
        QTest::newRow("native file with (!) entries") << 1 << true;
    }

    void untranslatedEntriesThatDoNotStopTheScan()
    {
        QFETCH(int, myLng);
        QFETCH(bool, cleanEnglish);
        F f;
        const QString en = f.LangDir() + QStringLiteral("demo.en.lng");
        if (cleanEnglish)
            F::WriteBytes(en, F::ReadBytes(en).replace("(!)", ""));
        auto form = f.OpenDemo(myLng);
        QVERIFY(QFile::remove(f.LangDir() + QStringLiteral("demo.lng")));
        form->sButton2Click();
        QVERIFY(TestSeam::Questions().isEmpty());
        QVERIFY(QFile::exists(f.LangDir() + QStringLiteral("demo.lng")));
    }

    void toolsThatFail_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QStringList>("messages"); // %1: the tool folder
        QTest::addColumn<QStringList>("updates");  // names the updater was run for

        QTest::newRow("scanner prints nothing") << "zelwinscan" << true << QStringList() << QStringList();
        QTest::newRow("scanner cannot start")
            << "zelwinscan" << false << QStringList{"Не могу запустить процесс: %1zelwinscan"} << QStringList();
        QTest::newRow("updater prints nothing") << "zelwinmerge" << true << QStringList() << QStringList{"demo.en.lng"};
    }

    // A tool that prints nothing ends the command silently; one that cannot start is reported
    // once. Either way the table keeps what it showed.
    void toolsThatFail()
    {
        QFETCH(QString, tool);
        QFETCH(bool, executable);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, updates);
        F f;
        const QString calls = f.Root() + QStringLiteral("calls.txt");
        // The updater stand-in notes the file it was run for: the first name after "--".
        const QByteArray script = tool == QStringLiteral("zelwinmerge")
                                      ? "#!/bin/sh\nwhile [ $# -gt 0 ] && [ \"$1\" != -- ]; do shift; done\n"
                                        "echo \"$2\" >> '" + calls.toUtf8() + "'\n"
                                      : QByteArray("#!/bin/sh\nexit 0\n");
        f.ReplaceTool(tool, script, executable);
        auto form = f.OpenDemo(-1);
        form->sCheckBox17->setChecked(true);
        form->sCheckBox18->setChecked(true);
        const QStringList shown = form->StringGrid1->Cols(form->GridColumns.Dest);
        const QByteArray english = F::ReadBytes(f.LangDir() + QStringLiteral("demo.en.lng"));
        const QByteArray russian = F::ReadBytes(f.LangDir() + QStringLiteral("demo.ru.lng"));
        for (int i = 0; i < messages.size(); ++i) {
            TestSeam::QueueAnswer(1);
            messages[i] = messages[i].arg(f.ToolDir());
        }
        if (tool == QStringLiteral("zelwinmerge"))
            TestSeam::QueueAnswer(1); // the scanner's own report

        form->sButton2Click();
        QStringList texts = TestSeam::QuestionTexts();
        if (tool == QStringLiteral("zelwinmerge"))
            QVERIFY(texts.takeFirst().contains(QStringLiteral("Head file written")));
        QCOMPARE(texts, messages);
        QCOMPARE(QString::fromUtf8(F::ReadBytes(calls)).split(QLatin1Char('\n'), Qt::SkipEmptyParts), updates);
        QCOMPARE(F::ReadBytes(f.LangDir() + QStringLiteral("demo.en.lng")), english);
        QCOMPARE(F::ReadBytes(f.LangDir() + QStringLiteral("demo.ru.lng")), russian);
        QCOMPARE(form->StringGrid1->Cols(form->GridColumns.Dest), shown);
    }

    void toolsThatEndWithAnError_data()
    {
        QTest::addColumn<TBreakTool>("breakTool");
        QTest::addColumn<QStringList>("shown");  // parts of the one message
        QTest::addColumn<QString>("removed");    // a language file missing before the command
        QTest::addColumn<bool>("scanned");       // the scanner wrote the head file before the failure

        QTest::newRow("scanner: a program without resources")
            << TBreakTool([](const F &f) {
                   QVERIFY(QFile::remove(f.Target()));
                   QVERIFY(QFile::copy(QStringLiteral("/bin/ls"), f.Target()));
               })
            << QStringList{"Программа zelwinscan завершилась с кодом ошибки 1.", "Файлы переводов не изменены.",
                           "Zelwin resources"}
            << "" << false;
        QTest::newRow("scanner crashes")
            << TBreakTool([](const F &f) {
                   f.ReplaceTool(QStringLiteral("zelwinscan"), "#!/bin/sh\nprintf 'reading <demo>\\nsection'\nkill -SEGV $$\n", true);
               })
            << QStringList{"Программа zelwinscan завершилась аварийно.", "Файлы переводов не изменены.",
                           "reading &lt;demo&gt;\nsection"}
            << "" << false;
        QTest::newRow("updater fails")
            << TBreakTool([](const F &f) {
                   f.ReplaceTool(QStringLiteral("zelwinmerge"), "#!/bin/sh\necho 'cannot merge' >&2\nexit 2\n", true);
               })
            << QStringList{"Программа zelwinmerge завершилась с кодом ошибки 2.",
                           "Файл перевода не обновлён: %1demo.en.lng", "cannot merge"}
            << "" << true;
        QTest::newRow("updater crashes on a new file")
            << TBreakTool([](const F &f) { f.ReplaceTool(QStringLiteral("zelwinmerge"), "#!/bin/sh\nkill -SEGV $$\n", true); })
            << QStringList{"Программа zelwinmerge завершилась аварийно.", "Файл перевода не обновлён: %1demo.en.lng"}
            << "demo.en.lng" << true;
    }

    // A tool that ends with an error code or crashes stops the command where it is: its
    // report is shown, no language file changes (a copy made for the failed run goes with it),
    // and nothing says the update went well.
    void toolsThatEndWithAnError()
    {
        QFETCH(TBreakTool, breakTool);
        QFETCH(QStringList, shown);
        QFETCH(QString, removed);
        QFETCH(bool, scanned);
        F f;
        breakTool(f);
        auto form = f.OpenDemo(-1);
        form->sCheckBox17->setChecked(false);
        if (!removed.isEmpty())
            QVERIFY(QFile::remove(f.LangDir() + removed));
        const auto before = FolderSnapshot(f.LangDir());
        const QStringList grid = form->StringGrid1->Cols(form->GridColumns.Dest);
        form->sStatusBar1->setPanelText(TForm1::spMessage, QString());

        TestSeam::QueueAnswer(1);
        form->sButton2Click();

        const QStringList texts = TestSeam::QuestionTexts();
        QCOMPARE(texts.size(), 1);
        for (const QString &part : shown)
            QVERIFY2(texts.first().contains(part.arg(f.LangDir())), qPrintable(texts.first()));
        QHash<QString, QByteArray> after = FolderSnapshot(f.LangDir());
        // Before a failing updater the scanner has written the head file; it is no language file.
        if (scanned) {
            const QString head = f.LangDir() + QStringLiteral("demo.lng");
            QVERIFY(after.contains(head));
            after[head] = before.value(head);
        }
        QCOMPARE(after, before);
        QCOMPARE(form->StringGrid1->Cols(form->GridColumns.Dest), grid);
        const QString status = form->sStatusBar1->panelText(TForm1::spMessage);
        QVERIFY2(!status.startsWith(QStringLiteral("Загружено строк")), qPrintable(status));
        QVERIFY2(!status.startsWith(QStringLiteral("Осуществлён переход")), qPrintable(status));
    }

    // An updater that fails on the second file stops there; the first file stays updated and
    // the table shows it as it is now.
    void updaterFailsAfterAnUpdate()
    {
        F f;
        const QString english = f.LangDir() + QStringLiteral("demo.en.lng");
        QStringList lines = F::ReadLines(english);
        QVERIFY(lines.removeOne(QStringLiteral("lblName.text=Your name:")));
        F::WriteLines(english, lines);
        const QString realUpdater = f.Root() + QStringLiteral("zelwinmerge.real");
        QVERIFY(QFile::rename(f.ToolDir() + QStringLiteral("zelwinmerge"), realUpdater));
        f.ReplaceTool(QStringLiteral("zelwinmerge"),
                      "#!/bin/sh\nfor a; do [ -n \"$named\" ] && { name=$a; break; }; [ \"$a\" = -- ] && named=1; done\n"
                      "[ \"$name\" = demo.ru.lng ] && { echo 'demo.ru.lng: bad line 3'; exit 4; }\nexec '"
                          + realUpdater.toUtf8() + "' \"$@\"\n",
                      true);
        auto form = f.OpenDemo(-1);
        const int names = form->GridColumns.Comp;
        QVERIFY(!form->StringGrid1->Cols(names).contains(QStringLiteral("lblName.text")));
        const QByteArray russian = F::ReadBytes(f.LangDir() + QStringLiteral("demo.ru.lng"));

        TestSeam::QueueAnswer(1);
        form->sButton2Click();

        QCOMPARE(TestSeam::QuestionTexts().size(), 1);
        const QString text = TestSeam::QuestionTexts().first();
        QVERIFY2(text.startsWith(QStringLiteral("Программа zelwinmerge завершилась с кодом ошибки 4.<br><br>"
                                                "Файл перевода не обновлён: ")
                                 + f.LangDir() + QStringLiteral("demo.ru.lng<br><br>demo.ru.lng: bad line 3")),
                 qPrintable(text));
        QCOMPARE(F::ReadBytes(f.LangDir() + QStringLiteral("demo.ru.lng")), russian);
        QVERIFY(F::ReadLines(english).contains(QStringLiteral("(!)lblName.text=Ваше имя:")));
        const int row = int(form->StringGrid1->Cols(names).indexOf(QStringLiteral("lblName.text")));
        QVERIFY(row > 0);
        QCOMPARE(form->StringGrid1->Cells(0, row), QStringLiteral("!"));
        QCOMPARE(form->sStatusBar1->panelText(TForm1::spMessage),
                 QStringLiteral("Файл перевода не обновлён: ") + f.LangDir() + QStringLiteral("demo.ru.lng"));
    }

    // A scan cancelled while the updater works on the second file: the program is ended, and
    // every file of the language folder is as before the scan, the first file updated and its
    // backup included; the table stays as it was.
    void cancelledScanPutsEveryFileBack()
    {
        F f;
        const QString english = f.LangDir() + QStringLiteral("demo.en.lng");
        QStringList lines = F::ReadLines(english);
        QVERIFY(lines.removeOne(QStringLiteral("lblName.text=Your name:")));
        F::WriteLines(english, lines);
        const QString realUpdater = f.Root() + QStringLiteral("zelwinmerge.real");
        const QString working = f.Root() + QStringLiteral("working");
        QVERIFY(QFile::rename(f.ToolDir() + QStringLiteral("zelwinmerge"), realUpdater));
        f.ReplaceTool(QStringLiteral("zelwinmerge"),
                      "#!/bin/sh\nfor a; do [ -n \"$named\" ] && { name=$a; break; }; [ \"$a\" = -- ] && named=1; done\n"
                      "[ \"$name\" = demo.ru.lng ] && { : > '" + working.toUtf8() + "'; exec sleep 60; }\nexec '"
                          + realUpdater.toUtf8() + "' \"$@\"\n",
                      true);
        auto form = f.OpenDemo(-1);
        form->ProgressDisplay->setShowDelay(0);
        const QStringList shown = form->StringGrid1->Cols(form->GridColumns.Dest);
        const QHash<QString, QByteArray> before = FolderSnapshot(f.LangDir());
        bool changedMeanwhile = false;
        QTimer cancel;
        cancel.setInterval(10);
        connect(&cancel, &QTimer::timeout, form.get(), [&] {
            if (!QFileInfo::exists(working) || !form->ProgressDisplay->CancelButton()->isEnabled())
                return;
            changedMeanwhile = F::ReadLines(english).contains(QStringLiteral("(!)lblName.text=Ваше имя:"));
            QTest::mouseClick(form->ProgressDisplay->CancelButton(), Qt::LeftButton);
        });
        cancel.start();
        form->sButton2Click();
        cancel.stop();

        QVERIFY(changedMeanwhile);
        QVERIFY(TestSeam::QuestionTexts().isEmpty());
        QCOMPARE(FolderSnapshot(f.LangDir()), before);
        QCOMPARE(form->StringGrid1->Cols(form->GridColumns.Dest), shown);
        QCOMPARE(form->sStatusBar1->panelText(TForm1::spMessage), ResStr(Unit1::rsScanCanceled));
        QVERIFY(!form->ProgressDisplay->isVisible());
    }

    // Without a target file the run button saves the translation and does nothing else.
    void runWithoutTarget()
    {
        F f;
        cleanUntranslatedMarks(f);
        auto form = f.OpenDemo(-1);
        const int row = form->StringGrid1->Cols(form->GridColumns.Comp).indexOf(QStringLiteral("lblCity.text"));
        QVERIFY(row > 0);
        form->StringGrid1->SetCells(form->GridColumns.Dest, row, QStringLiteral("Town:"));
        form->flagModifyGrid = true;
        QVERIFY(QFile::remove(f.Target()));
        form->sBitBtn1Click();
        QVERIFY(!form->flagModifyGrid);
        QVERIFY(F::ReadLines(f.LangDir() + QStringLiteral("demo.en.lng")).contains(QStringLiteral("lblCity.text=Town:")));
        QVERIFY(TestSeam::Questions().isEmpty());
    }

    // While a tool runs, the window repaints and keeps its clock, says in the status line that
    // the tool runs, is not greyed but takes no input, the commands that would start another
    // program are refused and the window does not close.
    void whileAToolRuns()
    {
        F f;
        cleanUntranslatedMarks(f);
        auto form = f.OpenDemo(-1);
        form->show();
        f.ReplaceTool(QStringLiteral("zelwinscan"), "#!/bin/sh\nsleep 2\necho scanned\n", true);
        form->Timer1->setInterval(50);
        const QString clock = QStringLiteral("--");
        form->sStatusBar1->setPanelText(0, clock);

        QString refusedRun;
        QString clockWhileRunning;
        bool closed = true;
        bool enabledWhileRunning = false;
        bool tabSwitched = true;
        bool shownRunning = false;
        QTimer::singleShot(500, form.get(), [&] {
            clockWhileRunning = form->sStatusBar1->panelText(TForm1::spClock);
            enabledWhileRunning = form->isEnabled() && form->sPageControl1->isEnabled();
            shownRunning = form->ProgressDisplay->isVisible()
                && form->ProgressDisplay->Title()->text() == QStringLiteral("Работает zelwinscan…");
            QTabBar *tabs = form->sPageControl1->tabBar();
            const int tab = form->sPageControl1->currentIndex();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab == 0 ? 2 : 0).center());
            tabSwitched = form->sPageControl1->currentIndex() != tab;
            form->N20Click();
            refusedRun = form->sStatusBar1->panelText(TForm1::spMessage);
            form->sStatusBar1->setPanelText(TForm1::spMessage, QString());
            closed = form->close();
        });
        form->sButton2Click();
        QVERIFY(clockWhileRunning != clock);
        // Input waits meanwhile: nothing the command works on can change under it.
        QVERIFY(enabledWhileRunning);
        QVERIFY(shownRunning);
        QVERIFY(!tabSwitched);
        QVERIFY(form->isEnabled());
        QCOMPARE(refusedRun, QStringLiteral("Дождитесь завершения запущенной программы"));
        QVERIFY(!form->TargetRun->Running());
        QVERIFY(!closed);
        QVERIFY(TestSeam::Questions().isEmpty());
        QVERIFY(form->isVisible());
    }

    // The target program runs beside the window: the run command returns at once, the window
    // takes input meanwhile, and the program's end is seen and said.
    void whileTheTargetRuns()
    {
        F f;
        cleanUntranslatedMarks(f);
        auto form = f.OpenDemo(-1);
        form->show();
        const QString target = f.Root() + QStringLiteral("slow.sh");
        F::WriteBytes(target, "#!/bin/sh\nsleep 2\n", true);
        form->sFilenameEdit1->setText(target);
        const QByteArray head = F::ReadBytes(f.LangDir() + QStringLiteral("demo.lng"));

        form->N20Click();
        QVERIFY(form->TargetRun->Running());
        QVERIFY(form->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!form->TargetRun->Running(), 20000);
        QCOMPARE(form->sStatusBar1->panelText(TForm1::spMessage), QStringLiteral("Локализуемая программа завершилась"));
        QCOMPARE(F::ReadBytes(f.LangDir() + QStringLiteral("demo.lng")), head);
        QVERIFY(TestSeam::Questions().isEmpty());
    }

    // F5 with the cell editor open: the editor closes by its own rules before anything else,
    // so nothing it held can land in a row of a reloaded table, whose rows have moved.
    void scanWithCellEditorOpen()
    {
        F f;
        const QString english = f.LangDir() + QStringLiteral("demo.en.lng");
        QStringList lines = F::ReadLines(english);
        QVERIFY(lines.removeOne(QStringLiteral("lblName.text=Your name:")));
        F::WriteLines(english, lines);
        auto form = f.OpenDemo(-1);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->sPageControl1->setCurrentWidget(form->sTabSheet2);
        const int row = form->StringGrid1->Cols(form->GridColumns.Comp).indexOf(QStringLiteral("btnQuit.text"));
        QVERIFY(row > 0);
        form->StringGrid1->SetCol(form->GridColumns.Dest);
        form->StringGrid1->SetRow(row);
        form->StringGrid1->setFocus();
        QTest::keyClick(form->StringGrid1, Qt::Key_F2);
        QVERIFY(form->sMemo1->isVisible());
        form->sMemo1->selectAll();
        QTest::keyClicks(form->sMemo1, QStringLiteral("Leave"));

        // Leaving the editor keeps the edit in its own row; the command then stops to have it
        // saved before the files change.
        const QStringList before = F::ReadLines(english);
        TestSeam::QueueAnswer(1);
        QTest::keyClick(form->sMemo1, Qt::Key_F5);
        QVERIFY(!form->sMemo1->isVisible());
        QVERIFY(form->flagModifyGrid);
        QCOMPARE(TestSeam::QuestionTexts(), QStringList{QStringLiteral("Сохраните текущий перевод перед обновлением")});
        QCOMPARE(form->StringGrid1->Cells(form->GridColumns.Dest, row), QStringLiteral("Leave"));
        QCOMPARE(form->StringGrid1->Cols(form->GridColumns.Comp).indexOf(QStringLiteral("btnQuit.text")), row);
        QCOMPARE(F::ReadLines(english), before);
    }

    void languageFolderButton()
    {
        F f;
        auto form = f.OpenDemo(-1);
        QVERIFY(form->sButton5->isEnabled());
        QTest::mouseClick(form->sButton5, Qt::LeftButton);
        QCOMPARE(TestSeam::OpenedUrls(), QList<QUrl>{QUrl::fromLocalFile(f.LangDir())});

        form->sDirectoryEdit1->setText(f.Root() + QStringLiteral("gone/"));
        TestSeam::QueueAnswer(1);
        form->sButton5Click();
        QCOMPARE(TestSeam::QuestionTexts(), QStringList{QStringLiteral("Папки переводов не существует")});
        QCOMPARE(TestSeam::OpenedUrls().size(), 1);
    }
};

QTEST_MAIN(TestScanCommand)
#include "tst_scancommand.moc"
