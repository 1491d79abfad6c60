/*
 * These tests cover the options of the main window TForm1: switching the interface language with
 * its radio buttons, language files and the folders searched for them, the hint pause, exclusive
 * colour sets, row heights, Shift-dependent captions, hint switching and opening the service
 * folder. Before every test, init points XDG_CONFIG_HOME at a temporary folder and makes a second
 * temporary folder current. It writes two small language files there, resets TestSeam and builds a
 * new TForm1. cleanup destroys the form first and then removes the settings file it wrote, so no
 * setting leaks into the next test. TestSeam records URLs and questions instead of reaching the
 * desktop.
 */
#include "app/MyMessage.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/options/AlphaHints.h"
#include "app/options/LanguageFolders.h"
#include "localizer/ZELWIN.Localizer.h"
#include "platform/seam.h"
#include "testfiles.h"
#include "Unit1.rs.h"

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QTabWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

namespace {

// A language file of the window with the two texts the tests switch.
QByteArray LanguageFile(const QString &ServiceFolder, const QString &DoNotHide)
{
    // The file starts with a UTF-8 byte order mark. The Humanize lines declare "\r" as the written
    // form of a carriage return, and a carriage return separates the combo's items: DoNotHide
    // comes first, then 1 to 10.
    return ("\xEF\xBB\xBF; Zelwin Language File.\n"
            "ZelwinFile=language\n"
            "Humanize=1\n"
            "HumanizeDivider=\\\n"
            "HumanizedCR=\\r\n"
            "HumanizedCRLF=\\r\\n\n"
            "HumanizedLF=\\n\n"
            "[TForm1]\n"
            "sButton7.text="
            + ServiceFolder + "\nsComboBox4.Items.Strings=" + DoNotHide
            + "\\r1\\r2\\r3\\r4\\r5\\r6\\r7\\r8\\r9\\r10\n")
        .toUtf8();
}

// Every text the window shows: the text properties of its widgets and actions, list items
// and tab captions, by object name.
QMap<QString, QString> shownTexts(const QWidget *window)
{
    // The map is keyed by "objectName.property", "objectName.itemN" or "objectName.tabN", so two
    // snapshots of the window can be compared key by key.
    QMap<QString, QString> texts;
    static const char *const properties[] = {"text", "toolTip", "title", "windowTitle", "placeholderText"};
    // findChildren does not return the window itself, so the window is added first to include its
    // own title.
    QList<const QObject *> objects{window};
    for (const QObject *o : window->findChildren<QObject *>())
        objects.append(o);
    for (const QObject *o : objects) {
        // Objects without a name are skipped, because their keys would collide.
        if (o->objectName().isEmpty())
            continue;
        for (const char *property : properties) {
            const QVariant value = o->property(property);
            // Only properties holding a QString are kept; a missing property gives an invalid
            // QVariant, which this check drops.
            if (value.metaType().id() == QMetaType::QString)
                texts.insert(o->objectName() + QLatin1Char('.') + QLatin1String(property), value.toString());
        }
        if (const auto *combo = qobject_cast<const QComboBox *>(o)) {
            for (int i = 0; i < combo->count(); ++i)
                texts.insert(o->objectName() + QStringLiteral(".item") + QString::number(i), combo->itemText(i));
        }
        if (const auto *tabs = qobject_cast<const QTabWidget *>(o)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts.insert(o->objectName() + QStringLiteral(".tab") + QString::number(i), tabs->tabText(i));
        }
    }
    return texts;
}

// The first item of the context menu Qt gives a line editor, without its shortcut.
QString editorMenuFirstText()
{
    QLineEdit editor;
    // createStandardContextMenu hands the menu to the caller, so unique_ptr deletes it. Its texts
    // come from Qt's installed translations, which shows which Qt language is in force.
    const std::unique_ptr<QMenu> menu(editor.createStandardContextMenu());
    // section cuts at the tab that separates a menu text from its shortcut; a menu without actions
    // gives an empty string.
    return menu->actions().value(0) ? menu->actions().value(0)->text().section(QLatin1Char('\t'), 0, 0) : QString();
}

} // namespace

class tst_options : public QObject
{
    Q_OBJECT

    // The program's own language files, copied beside the window's program.
    bool copyShippedLanguages()
    {
        // ZELWIN_BIN_DIR names the folder holding the built program's language files.
        const QString bin = qEnvironmentVariable("ZELWIN_BIN_DIR") + QLatin1Char('/');
        for (const char *file : {"zelwingui.ru.lng", "zelwingui.en.lng"}) {
            const QString name = QLatin1String(file);
            // The small files written by init are removed first, because QFile::copy does not
            // overwrite an existing file. The function returns false at the first copy that fails.
            QFile::remove(m_work.filePath(name));
            if (!QFile::copy(bin + name, m_work.filePath(name)))
                return false;
        }
        return true;
    }

private slots:
    // As at program start: windows are translated when they are created and when a language
    // file is loaded.
    void initTestCase() { ZariRavivivoz->SetAutoTranslate(true); }

    void init()
    {
        // The settings folder is set before the form is built, so the form reads and writes its
        // settings inside the temporary folder.
        QVERIFY(m_config.isValid() && m_work.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // The work folder is made current so the language files written here are found in the
        // current folder.
        QDir::setCurrent(m_work.path());
        WriteFileBytes(m_work.filePath(QStringLiteral("zelwingui.ru.lng")),
                       LanguageFile(QStringLiteral("Служебная папка"), QStringLiteral("Не гасить")));
        WriteFileBytes(m_work.filePath(QStringLiteral("zelwingui.en.lng")),
                       LanguageFile(QStringLiteral("Service folder"), QStringLiteral("Do not hide")));
        TestSeam::Activate();
        TestSeam::Reset();
        // The form is built only after TestSeam is active and reset, so any desktop call it makes
        // while starting is recorded.
        m_form = std::make_unique<TForm1>();
    }
    void cleanup()
    {
        // The form is destroyed before the settings file is removed, so the file is deleted only
        // once the form is gone.
        m_form.reset();
        QFile::remove(m_config.filePath(QStringLiteral("ZELWIN/zelwingdi.ini")));
    }

    void automaticChoiceFollowsTheLocale()
    {
        // Radio button 3 loads the English file from the work folder; button 1, the automatic
        // choice, sets the locale value checked next and brings the Russian text.
        m_form->sRadioButton3->setChecked(true);
        QCOMPARE(m_form->sButton7->text(), QStringLiteral("Service folder"));
        m_form->sRadioButton1->setChecked(true);
        QCOMPARE(m_form->locale, 1059);
        QCOMPARE(m_form->sButton7->text(), QStringLiteral("Служебная папка"));
    }

    void hintPauseSurvivesLanguageSwitch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pause");
        QTest::addColumn<QString>("shown");
        // The pause is the typed seconds times 1000, so "15" gives 15000 ms. A text that is not a
        // number gives -1 and shows the DoNotHide item. "9999999" is cut to 2147483 seconds, whose
        // 2147483000 ms still fits in an int (at most 2147483647), and the combo then shows
        // "2147483".
        QTest::newRow("3 s") << "3" << 3000 << "3";
        QTest::newRow("typed 15") << "15" << 15000 << "15";
        QTest::newRow("not a number") << "soon" << -1 << "Do not hide";
        QTest::newRow("too long for ms") << "9999999" << 2147483000 << "2147483";
    }
    void hintPauseSurvivesLanguageSwitch()
    {
        QFETCH(QString, typed);
        QFETCH(int, pause);
        QFETCH(QString, shown);
        m_form->sComboBox4->setCurrentText(typed);
        QCOMPARE(m_form->sAlphaHints1->HintPause(), pause);
        // Switching to English retranslates the combo's items, yet the pause and the shown text
        // must be the same as before the switch.
        m_form->sRadioButton3->setChecked(true);
        QCOMPARE(m_form->sAlphaHints1->HintPause(), pause);
        QCOMPARE(m_form->sComboBox4->currentText(), shown);
    }

    // The language files the program ships: English changes the window and the messages at
    // once, and Russian brings back every built-in text.
    void shippedLanguagesSwitchBothWays()
    {
        QVERIFY(copyShippedLanguages());
        // The form is rebuilt after the copy so that it uses the copied shipped files instead of
        // the small test files.
        m_form = std::make_unique<TForm1>();
        m_form->sRadioButton2->setChecked(true);
        const QString table = m_work.filePath(QStringLiteral("demo.en.lng"));
        WriteFileBytes(table, "\xEF\xBB\xBF; Zelwin Language File.\r\nZelwinFile=language\r\n[TForm]\r\nCaption=Title\r\n");
        // Loading the demo file puts its name into the header of the destination column, which
        // must follow every language switch.
        QCOMPARE(m_form->LoadTranslateFile(table), 4);
        const QString column = m_form->StringGrid1->Cells(m_form->GridColumns.Dest, 0);
        QCOMPARE(column, QStringLiteral("Перевод\r\ndemo.en.lng"));
        // This snapshot of the Russian window is compared, after switching there and back, with
        // what the window shows again.
        const QMap<QString, QString> russian = shownTexts(m_form.get());
        const QString message = ResStr(Unit1::rs64730);
        QCOMPARE(message, QStringLiteral("Непереведённых строк не найдено"));

        m_form->sRadioButton3->setChecked(true);
        QCOMPARE(m_form->sPageControl1->tabText(0), QStringLiteral("Project"));
        QCOMPARE(m_form->sButton7->text(), QStringLiteral("Ser&vice Folder"));
        QCOMPARE(ResStr(Unit1::rs64730), QStringLiteral("No untranslated rows found"));
        QCOMPARE(m_form->StringGrid1->Cells(m_form->GridColumns.Dest, 0), QStringLiteral("Translation\r\ndemo.en.lng"));
        QCOMPARE(m_form->StringGrid1->Cells(m_form->GridColumns.Comp, 0), QStringLiteral("String properties"));
        const QMap<QString, QString> english = shownTexts(m_form.get());
        QStringList stillRussian;
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        // Every text still holding a Cyrillic letter after the switch to English is collected, so
        // a failure lists each untranslated key with its value.
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            // The version's " в." in the title is a fixed text, and skins keep their names.
            if (it.value().contains(cyrillic) && it.key() != QLatin1String("TForm1.windowTitle")
                && !it.key().startsWith(QLatin1String("sSkinSelector1")))
                stillRussian.append(it.key() + QLatin1Char('=') + it.value());
        }
        QVERIFY2(stillRussian.isEmpty(), qPrintable(stillRussian.join(QLatin1Char('\n'))));
        // With English in force, Qt's own line-editor menu shows English text too.
        QCOMPARE(editorMenuFirstText(), QStringLiteral("&Undo"));

        m_form->sRadioButton2->setChecked(true);
        QCOMPARE(ResStr(Unit1::rs64730), message);
        // Qt's own texts, such as the editors' context menu, follow the interface language.
        QCOMPARE(editorMenuFirstText(), QStringLiteral("&Отменить действие"));
        QCOMPARE(m_form->StringGrid1->Cells(m_form->GridColumns.Dest, 0), column);
        const QMap<QString, QString> back = shownTexts(m_form.get());
        // Comparing "key=value" strings instead of bare values makes a failure name the key whose
        // text did not come back.
        for (auto it = russian.cbegin(); it != russian.cend(); ++it)
            QCOMPARE(it.key() + QLatin1Char('=') + back.value(it.key()), it.key() + QLatin1Char('=') + it.value());
    }

    // The message window keeps its fixed caption when a change of the interface language
    // translates the open windows again: a message shown at once, as at start-up with a
    // missing language file, says "Сообщение" as every later one does; its buttons speak the
    // interface's language.
    void messageKeepsItsFixedTextsAfterALanguageChange()
    {
        QVERIFY(copyShippedLanguages());
        m_form = std::make_unique<TForm1>();
        m_form->sRadioButton2->setChecked(true);
        // processEvents lets the events posted by the Russian switch be handled before the switch
        // to English.
        QCoreApplication::processEvents();
        m_form->sRadioButton3->setChecked(true);
        TForm2 message(m_form.get());
        message.sText = QStringLiteral("Text");
        // MessageCaption is a fixed caption: it stays "Сообщение" even though the interface is
        // English. A caption taken from ResStr follows the language, as "Confirmation" shows.
        message.sCaption = MessageCaption;
        message.ButtonsFlag = mbOk;
        message.show();
        QCoreApplication::processEvents();
        QCOMPARE(message.windowTitle(), QStringLiteral("Сообщение"));
        QCOMPARE(message.VisibleButtonCaptions(), QStringList{"OK"});
        message.hide();
        message.sCaption = ResStr(Unit1::rs64792);
        message.ButtonsFlag = mbYesNoCancel;
        message.show();
        QCoreApplication::processEvents();
        QCOMPARE(message.windowTitle(), QStringLiteral("Confirmation"));
        QCOMPARE(message.VisibleButtonCaptions(), (QStringList{"Yes", "No", "Cancel"}));
        message.hide();
        // The test ends back on Russian, the language the form was started with in this test.
        m_form->sRadioButton2->setChecked(true);
    }

    // The program's own folder comes first, then an installation's data folder, then the
    // current folder: started from a launcher in the home folder, the program still finds
    // its language files.
    void languageFolders()
    {
        // Folders are tried in order: the program's folder, then lib/zelwingui beside its parent
        // folder, then the current folder with a slash added. When the current folder equals the
        // program's folder (here written without a slash), it is not listed twice.
        QCOMPARE(InterfaceLanguageFolders(QStringLiteral("/opt/z/bin/"), QStringLiteral("/home/u")),
                 (QStringList{"/opt/z/bin/", "/opt/z/lib/zelwingui/", "/home/u/"}));
        QCOMPARE(InterfaceLanguageFolders(QStringLiteral("/opt/z/bin/"), QStringLiteral("/opt/z/bin")),
                 (QStringList{"/opt/z/bin/", "/opt/z/lib/zelwingui/"}));

        QTemporaryDir prefix;
        const QString bin = prefix.filePath(QStringLiteral("bin/"));
        const QString data = prefix.filePath(QStringLiteral("lib/zelwingui/"));
        const QString home = prefix.filePath(QStringLiteral("home/"));
        for (const QString &folder : {bin, data, home})
            QVERIFY(QDir().mkpath(folder));
        // The name is given without ".lng". The answer is the first folder in order that holds the
        // file, so each new copy in a higher-ranked folder changes the result: home, then data,
        // then bin.
        const QStringList folders = InterfaceLanguageFolders(bin, home);
        QCOMPARE(FolderWithLanguageFile(folders, QStringLiteral("zelwingui.en")), QString());
        WriteFileBytes(home + QStringLiteral("zelwingui.en.lng"), "x");
        QCOMPARE(FolderWithLanguageFile(folders, QStringLiteral("zelwingui.en")), home);
        WriteFileBytes(data + QStringLiteral("zelwingui.en.lng"), "x");
        QCOMPARE(FolderWithLanguageFile(folders, QStringLiteral("zelwingui.en")), data);
        WriteFileBytes(bin + QStringLiteral("zelwingui.en.lng"), "x");
        QCOMPARE(FolderWithLanguageFile(folders, QStringLiteral("zelwingui.en")), bin);
        QVERIFY(QDir().mkpath(data + QStringLiteral("Styles")));
        // FolderWithFolder searches the same folder list for a directory; only the data folder has
        // "Styles".
        QCOMPARE(FolderWithFolder(folders, QStringLiteral("Styles")), data);
        // A folder of that name is no language file.
        QVERIFY(QDir().mkpath(bin + QStringLiteral("zelwingui.ru.lng")));
        QCOMPARE(FolderWithLanguageFile(folders, QStringLiteral("zelwingui.ru")), QString());
    }

    void missingLanguageFileKeepsTexts()
    {
        // With the English file gone, choosing English must leave the texts as they are while
        // keeping the radio button checked.
        QFile::remove(m_work.filePath(QStringLiteral("zelwingui.en.lng")));
        const QString before = m_form->sButton7->text();
        m_form->sRadioButton3->setChecked(true);
        QCOMPARE(m_form->sButton7->text(), before);
        QVERIFY(m_form->sRadioButton3->isChecked());
    }

    void colourSetsExcludeEachOther()
    {
        // Checking either group unchecks the other, and unchecking 7 checks 6 again, so one colour
        // set is always on.
        m_form->sGroupBox6->setChecked(true);
        QVERIFY(!m_form->sGroupBox7->isChecked());
        m_form->sGroupBox7->setChecked(true);
        QVERIFY(!m_form->sGroupBox6->isChecked());
        m_form->sGroupBox7->setChecked(false);
        QVERIFY(m_form->sGroupBox6->isChecked());
    }

    void rowHeightRaisesOpenCellHeight()
    {
        m_form->sTrackEdit1->setValue(96);
        // Raising sTrackEdit3 to 120 pushes sTrackEdit1 up from 96 to 120 and sets the grid's
        // default row height. Lowering sTrackEdit3 to 48 leaves sTrackEdit1 at 120 but moves its
        // minimum down to 48.
        m_form->sTrackEdit3->setValue(120);
        QCOMPARE(m_form->sTrackEdit1->value(), 120);
        QCOMPARE(m_form->StringGrid1->DefaultRowHeight(), 120);
        m_form->sTrackEdit3->setValue(48);
        QCOMPARE(m_form->sTrackEdit1->value(), 120);
        QCOMPARE(m_form->sTrackEdit1->minimum(), 48);
    }

    // Key events as the window system delivers them: the modifiers are the state before the
    // key, and a modifier key's own event reports the state after it.
    void shiftCaptions_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("del");
        // Only Shift held alone turns sButton4 into "↑" and adds "!" to sButtonDel's caption; with
        // Ctrl or Alt held, or with a letter key, both captions stay as they are.
        QTest::newRow("shift") << int(Qt::Key_Shift) << int(Qt::NoModifier) << "↑" << "&Удалить!";
        QTest::newRow("shift+ctrl") << int(Qt::Key_Shift) << int(Qt::ControlModifier) << "↓" << "&Удалить";
        QTest::newRow("shift+alt") << int(Qt::Key_Shift) << int(Qt::AltModifier) << "↓" << "&Удалить";
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << "↓" << "&Удалить";
    }
    void shiftCaptions()
    {
        QFETCH(int, key);
        QFETCH(int, held);
        QFETCH(QString, find);
        QFETCH(QString, del);
        const auto send = [this](QEvent::Type type, int key, Qt::KeyboardModifiers before) {
            QKeyEvent event(type, key, before);
            QApplication::sendEvent(m_form->sEdit4, &event);
        };
        const Qt::KeyboardModifiers before(held);
        send(QEvent::KeyPress, key, before);
        QCOMPARE(m_form->sButton4->text(), find);
        QCOMPARE(m_form->sButtonDel->text(), del);
        // The release of Shift is sent with Shift among its modifiers. After every release, both
        // captions must be back to "↓" and "&Удалить".
        send(QEvent::KeyRelease, key, key == Qt::Key_Shift ? before | Qt::ShiftModifier : before);
        QCOMPARE(m_form->sButton4->text(), QStringLiteral("↓"));
        QCOMPARE(m_form->sButtonDel->text(), QStringLiteral("&Удалить"));
    }

    // Shift pressed on the window and released in a menu opened meanwhile (Shift+F10 on the
    // grid) does not leave the captions of a held Shift behind.
    void shiftReleasedInAMenu()
    {
        QMenu menu(m_form.get());
        menu.addAction(QStringLiteral("item"));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        // The press goes to the form's editor, but the release goes to the menu, so the editor
        // never receives the release.
        QApplication::sendEvent(m_form->sEdit4, &press);
        QCOMPARE(m_form->sButton4->text(), QStringLiteral("↑"));
        menu.popup(m_form->mapToGlobal(QPoint(10, 10)));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(&menu, &release);
        menu.close();
        // Even so, once the menu closes, the caption of a held Shift must be gone.
        QCOMPARE(m_form->sButton4->text(), QStringLiteral("↓"));
    }

    void hintsOffKeepGridAndProjectCount()
    {
        // With sCheckBox8 off, sButton4 loses its hint, but the grid and sTrackEdit2 keep theirs.
        m_form->sCheckBox8->setChecked(false);
        QVERIFY(!m_form->sAlphaHints1->HintAllowed(m_form->sButton4));
        QVERIFY(m_form->sAlphaHints1->HintAllowed(m_form->StringGrid1));
        QVERIFY(m_form->sAlphaHints1->HintAllowed(m_form->sTrackEdit2));
        m_form->sCheckBox8->setChecked(true);
        QVERIFY(m_form->sAlphaHints1->HintAllowed(m_form->sButton4));
    }

    void serviceFolderOpens()
    {
        // The first click must open the service folder as a local-file URL without asking
        // anything.
        m_form->sButton7->click();
        QCOMPARE(TestSeam::OpenedUrls().size(), 1);
        QCOMPARE(TestSeam::OpenedUrls().first(), QUrl::fromLocalFile(ServiceFolder));
        QVERIFY(TestSeam::Questions().isEmpty());
        // No file manager: the folder is named in the message.
        TestSeam::FailShellOpens(true);
        TestSeam::QueueAnswer(mrOk);
        m_form->sButton7->click();
        QCOMPARE(TestSeam::QuestionTexts(),
                 QStringList{ResStr(Unit1::rsCannotOpen) + QStringLiteral(":\r\n\r\n") + ServiceFolder});
    }

private:
    // m_config becomes XDG_CONFIG_HOME, and the settings file is removed from it after each test.
    QTemporaryDir m_config;
    // m_work is the current folder that holds the language files of each test.
    QTemporaryDir m_work;
    // m_form is rebuilt in init for every test and destroyed first in cleanup.
    std::unique_ptr<TForm1> m_form;
};

QTEST_MAIN(tst_options)
#include "tst_options.moc"
