// Forms written the ordinary Qt way (lower-case .ui file names, setupUi in the constructor and
// nothing else) scanned by the real scanner and translated by the runtime as they are built;
// Qt's own catalogue for the language; and the start call of main().

#include "LangFixture.h"
#include "QtForms.h"
#include "RoundTrip.h"
#include "TestForms.h"

#include "localizer/ZELWIN.Localizer.h"
#include "platform/stringtable.h"
#include "platform/zelwinresources.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a throwaway button box that has only a Cancel button and returns the text Qt gave that
// button. The text follows whichever Qt catalogue is installed at the moment of the call, which is
// why the tests compare it with "Отмена" or "Cancel".
QString CancelText()
{
    const QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

// The test program copied into Dir; empty when it cannot be.
QString CopiedProgram(const QTemporaryDir &Dir)
{
    // QFile::copy fails when the source is missing or the target already exists. In that case the
    // function returns an empty string, and every caller checks for that before it starts the
    // program.
    const QString program = Dir.filePath(QStringLiteral("qtforms_program"));
    return QFile::copy(qEnvironmentVariable("ZELWIN_TEST_BIN_DIR") + QStringLiteral("/qtforms/qtforms_program"), program)
        ? program
        : QString();
}

// The environment of the program started in Dir on the language file File, with More set too.
QProcessEnvironment ProgramEnvironment(const QTemporaryDir &Dir, const QString &File,
                                       const QList<std::pair<const char *, const char *>> &More)
{
    // Starts from the whole system environment so the child inherits everything else it needs.
    // Only the language file, the runtime directory and the extra variables are set on top.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELWIN_LANGUAGE_FILE"), File);
    // Each started program gets its runtime directory inside Dir, so it uses nothing outside the
    // test's own temporary directory.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Dir.path());
    // The More pairs are inserted last, so a name that repeats one set above replaces it.
    for (const auto &[name, value] : More)
        env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return env;
}

} // namespace

// All test functions share one temporary directory and one scan result. initTestCase fills the
// scan result once, and the per-test init and cleanup reset the runtime and Qt's catalogue between
// test functions.
class TestQtForms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The scan of this very test executable: its form sections keyed by section name, its resource
    // strings keyed by identifier, and the path of the language file written from them.
    TRewrittenHead m_head;

    // Files written here outlive the test function that wrote them, so each test uses its own
    // names or removes a file before copying over it.
    QString file(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The resources must be registered before the scan, or ScanAndRewrite would have no forms
        // to find.
        QVERIFY(RegisterZelwinResources());
        QString error;
        // Scans the running test program itself into m_dir. On failure the error text becomes the
        // failure message.
        QVERIFY2(ScanAndRewrite(QCoreApplication::applicationFilePath(), m_dir.path(), &m_head, &error), qPrintable(error));
    }

    // Runs before each test function, so the auto-translate switch, the loaded file and the error
    // list do not carry over from one test to the next.
    void init() { ResetRuntime(); }

    // Runs after each test function with an empty name, so a Qt catalogue that one test's language
    // file brought in is not left for the next test.
    void cleanup() { ZelwinLoadQtTranslations(QString()); }

    void formsAreKeyedByTheirClass()
    {
        // The form files are named in lower case, yet the runtime registers each form under its
        // class name. The failure message lists every class that was found.
        const QStringList forms = ZelwinFormClasses();
        QVERIFY2(forms.contains(QStringLiteral("OptionsDialog")) && forms.contains(QStringLiteral("AboutBox")),
                 qPrintable(forms.join(QLatin1Char(' '))));
        QVERIFY(!forms.contains(QStringLiteral("optionsdialog")));
        // The scanner must key its sections the same way as the runtime, or no section of the
        // language file would match a built form.
        QVERIFY(m_head.Sections.contains(QStringLiteral("OptionsDialog")));
        QVERIFY(m_head.Sections.contains(QStringLiteral("AboutBox")));
        QVERIFY(!m_head.Sections.contains(QStringLiteral("optionsdialog")));
    }

    // Every translatable <string> of the form: headers, rows and cells of the table, header
    // and items of the tree, pages of the tool box; not the row marked notr.
    void scannerFindsEveryText()
    {
        QStringList paths;
        // Only the paths are compared; the values are not.
        for (const TNewText &t : m_head.Sections.value(QStringLiteral("OptionsDialog")))
            paths.append(t.Path);
        // Both lists are sorted, so the order of the scan does not matter. Only an extra path or a
        // missing one fails the comparison.
        paths.sort();
        // A path is "widget.property". Rows, columns and cells of a table are numbered as "(row)"
        // or "(row).(column)", and tree items nest as "Items.(i).Items.(j)". A widget that has
        // more than one translatable property appears once for each property.
        QStringList expected{
            QStringLiteral("windowTitle"),
            QStringLiteral("tabTable.title"),
            QStringLiteral("table.Rows.(0).text"),
            QStringLiteral("table.Columns.(0).text"),
            QStringLiteral("table.Columns.(0).toolTip"),
            QStringLiteral("table.Columns.(1).text"),
            QStringLiteral("table.Cells.(0).(0).text"),
            QStringLiteral("table.Cells.(1).(1).text"),
            QStringLiteral("table.Cells.(1).(1).statusTip"),
            QStringLiteral("tabTree.title"),
            QStringLiteral("tree.Columns.(0).text"),
            QStringLiteral("tree.Columns.(1).text"),
            QStringLiteral("tree.Items.(0).Columns.(0).text"),
            QStringLiteral("tree.Items.(0).Columns.(0).toolTip"),
            QStringLiteral("tree.Items.(0).Columns.(1).text"),
            QStringLiteral("tree.Items.(0).Items.(0).Columns.(0).text"),
            QStringLiteral("tree.Items.(1).Columns.(0).text"),
            QStringLiteral("pageFirst.title"),
            QStringLiteral("pageFirst.tabToolTip"),
            QStringLiteral("pageSecond.title"),
            QStringLiteral("note.text"),
            QStringLiteral("address.toolTip"),
        };
        expected.sort();
        QCOMPARE(paths, expected);
    }

    void ordinaryFormsAreTranslatedAsTheyAreBuilt()
    {
        // Auto-translate is switched on and the file is loaded before the forms exist, so the
        // texts must be put in while setupUi builds each form.
        ZariRavivivoz->SetAutoTranslate(true);
        ZariRavivivoz->LoadLanguageFile(m_head.LanguageFile);
        const OptionsDialog options;
        const HelpWindow help;
        // Each widget is checked against its own section. The embedded frame is checked against
        // AddressFrame, and HelpWindow is checked against AboutBox, because its section is named
        // after the form class its .ui file defines, not after the C++ class.
        const QStringList mismatches = Mismatches({{options.ui.address, QStringLiteral("AddressFrame")},
                                                   {const_cast<OptionsDialog *>(&options), QStringLiteral("OptionsDialog")},
                                                   {const_cast<HelpWindow *>(&help), QStringLiteral("AboutBox")}},
                                                  m_head);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
        // A correct build leaves no report at all.
        QCOMPARE(ZariRavivivoz->ErrorList(), QStringList());
    }

    // Loading a language file translates the open forms, and they stay translated when they
    // answer the change of Qt's catalogue that comes with the language by setting their own
    // texts again.
    void loadTranslatesOpenOrdinaryForms()
    {
        ZariRavivivoz->SetAutoTranslate(true);
        OptionsDialog options;
        // The dialog is built before any language file is loaded, so it shows its native Russian
        // title.
        options.show();
        QCOMPARE(options.windowTitle(), QStringLiteral("Параметры"));
        const QString russian = file(QStringLiteral("roundtrip.ru.lng"));
        // QFile::copy does not overwrite, so a copy left by an earlier run or test is removed
        // first. The ".ru." in the name makes this load switch Qt's catalogue to Russian as well.
        QFile::remove(russian);
        QVERIFY(QFile::copy(m_head.LanguageFile, russian));
        ZariRavivivoz->LoadLanguageFile(russian);
        // The values in the scanned file have the form ⟦section|path⟧. This exact title therefore
        // proves the open dialog was rewritten during the load itself.
        QCOMPARE(options.windowTitle(), QStringLiteral("⟦OptionsDialog|windowTitle⟧"));
        // Delivers the language-change event that the new Qt catalogue causes. The forms answer it
        // by setting their own texts again, and the checks below show that the translations
        // survive this.
        QCoreApplication::processEvents();
        const QStringList mismatches = Mismatches({{options.ui.address, QStringLiteral("AddressFrame")},
                                                   {&options, QStringLiteral("OptionsDialog")}},
                                                  m_head);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
        // The Cancel button's text comes from Qt's catalogue, not from the language file, so this
        // shows that Qt's Russian catalogue is now active.
        QCOMPARE(options.ui.buttonBox->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        QCOMPARE(ZariRavivivoz->ErrorList(), QStringList());
    }

    // The setupUi inside InitInheritedComponent ends with the call the runtime watches; the
    // form is still translated once: one report for one path that leads nowhere.
    void formsOfInitInheritedComponentAreTranslatedOnce()
    {
        const QString path = file(QStringLiteral("once.lng"));
        // The file's only entry names a component the form does not have, so every translation of
        // the form produces exactly one report.
        WriteLang(path, {QStringLiteral("[TTestForm]"), QStringLiteral("noSuchComponent.text=x")});
        ZariRavivivoz->SetAutoTranslate(true);
        ZariRavivivoz->LoadLanguageFile(path);
        // The error list is emptied after the load, so only reports that come from building the
        // form are counted below.
        ZariRavivivoz->ErrorList().clear();
        const TTestForm form;
        // A second translation of the form would raise this count to 2.
        QCOMPARE(ZariRavivivoz->ErrorList().size(), 1);
    }

    // A frame built the ordinary way inside a form built the ordinary way is translated once,
    // through the form; alone, it is translated by itself.
    void framesOfOrdinaryFormsAreTranslatedOnce()
    {
        const QString path = file(QStringLiteral("frame.lng"));
        // One entry the frame has and one it lacks: "city" shows that the frame was translated,
        // and "noSuch" counts how many times it was translated.
        WriteLang(path, {QStringLiteral("[AddressFrame]"), QStringLiteral("city.text=frame"), QStringLiteral("noSuch.text=x")});
        ZariRavivivoz->SetAutoTranslate(true);
        ZariRavivivoz->LoadLanguageFile(path);
        ZariRavivivoz->ErrorList().clear();
        {
            const OptionsDialog options;
            QCOMPARE(options.ui.address->ui.city->text(), QStringLiteral("frame"));
            // Built inside OptionsDialog, the frame is translated only through the form, so there
            // is one report.
            QCOMPARE(ZariRavivivoz->ErrorList().size(), 1);
        }
        // A second frame built on its own is translated by itself, which adds exactly one more
        // report, for a total of 2.
        const AddressFrame alone;
        QCOMPARE(alone.ui.city->text(), QStringLiteral("frame"));
        QCOMPARE(ZariRavivivoz->ErrorList().size(), 2);
    }

    void formOutsideTheResourcesIsReported()
    {
        ZariRavivivoz->SetAutoTranslate(true);
        ZariRavivivoz->LoadLanguageFile(m_head.LanguageFile);
        // StrayWindow is a form that the registered resources do not contain, so the runtime has
        // no section name for it.
        const StrayWindow stray;
        const QStringList reports = ZariRavivivoz->ErrorList();
        QCOMPARE(reports.size(), 1);
        // The report quotes the class name, so a maintainer can tell which form is missing.
        QVERIFY2(reports[0].contains(QStringLiteral("\"StrayWindow\"")), qPrintable(reports[0]));
        // Forms of the resources and Qt's own forms are not.
        const OptionsDialog options;
        // DontUseNativeDialog makes Qt build its own widget form for the file dialog. Neither that
        // form nor OptionsDialog may add a report, so the count stays at 1.
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(ZariRavivivoz->ErrorList().size(), 1);
    }

    void qtCatalogueFollowsTheLanguageFile()
    {
        // The two files differ only in the language code in their names. Each holds nothing but
        // the mark entry, which makes the resource-string section valid.
        for (const QString &name : {QStringLiteral("program.ru.lng"), QStringLiteral("program.en.lng")})
            WriteLang(file(name), {QStringLiteral("[RESOURCESTRINGS]"), MarkEntry()});
        ZariRavivivoz->LoadLanguageFile(file(QStringLiteral("program.ru.lng")));
        QCOMPARE(CancelText(), QStringLiteral("Отмена"));
        ZariRavivivoz->LoadLanguageFile(file(QStringLiteral("program.en.lng")));
        QCOMPARE(CancelText(), QStringLiteral("Cancel"));
        // Switching back to Russian must install the Russian catalogue again, not keep the English
        // one.
        ZariRavivivoz->LoadLanguageFile(file(QStringLiteral("program.ru.lng")));
        QCOMPARE(CancelText(), QStringLiteral("Отмена"));
        // A file without a language in its name leaves Qt's own texts.
        WriteLang(file(QStringLiteral("plain.lng")), {QStringLiteral("[RESOURCESTRINGS]"), MarkEntry()});
        // The Russian catalogue from the previous load must not stay installed when the new file's
        // name carries no language.
        ZariRavivivoz->LoadLanguageFile(file(QStringLiteral("plain.lng")));
        QCOMPARE(CancelText(), QStringLiteral("Cancel"));
    }

    // The program calls ZelwinStart before making its application object; the language comes
    // from --lang, else ZELWIN_LANGUAGE_FILE, else the locale.
    void startCall_data()
    {
        // "variable" is a path relative to the temporary directory, or empty to leave
        // ZELWIN_LANGUAGE_FILE unset. "locale" goes into LC_ALL. "translated" says whether the
        // program's output must be the translated texts.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("translated");
        const QString elsewhere = QStringLiteral("elsewhere/other.ru.lng");
        QTest::newRow("--lang") << QStringList{QStringLiteral("--lang"), QStringLiteral("ru")} << QString() << "C" << true;
        QTest::newRow("--lang=") << QStringList{QStringLiteral("--lang=ru")} << QString() << "C" << true;
        QTest::newRow("variable") << QStringList() << elsewhere << "C" << true;
        QTest::newRow("locale") << QStringList() << QString() << "ru_RU.UTF-8" << true;
        QTest::newRow("none") << QStringList() << QString() << "C" << false;
        // There is a German locale but no German file in bin/lang, so the program falls back to
        // its native texts without any report.
        QTest::newRow("locale without a file") << QStringList() << QString() << "de_DE.UTF-8" << false;
        // bad.ru.lng would give the title "wrong file". An expected title from the scanned file
        // therefore shows that --lang took precedence over the variable.
        QTest::newRow("--lang before the variable")
            << QStringList{QStringLiteral("--lang"), QStringLiteral("ru")} << QStringLiteral("elsewhere/bad.ru.lng") << "C"
            << true;
        // The program's own parser never sees the option; its other arguments stay as they were.
        QTest::newRow("--lang among arguments")
            << QStringList{QStringLiteral("first"), QStringLiteral("--lang"), QStringLiteral("ru"), QStringLiteral("--"),
                           QStringLiteral("--lang")}
            << QString() << "C" << true;
    }

    void startCall()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable);
        QFETCH(QString, locale);
        QFETCH(bool, translated);

        // The program, copied with its language files beside it, and scanned.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The program sits in bin/, and its scanned file is copied to
        // bin/lang/qtforms_program.ru.lng. The "--lang ru" rows and the Russian-locale row rely on
        // the program finding its language file there.
        const QString program = dir.filePath(QStringLiteral("bin/qtforms_program"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin/lang"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
        QVERIFY(QFile::copy(qEnvironmentVariable("ZELWIN_TEST_BIN_DIR") + QStringLiteral("/qtforms/qtforms_program"), program));
        TRewrittenHead head;
        QString error;
        // The copied program is scanned, not this test, so head holds that program's sections,
        // strings and identifiers.
        QVERIFY2(ScanAndRewrite(program, dir.filePath(QStringLiteral("scan")), &head, &error), qPrintable(error));
        // The same scanned file serves both the bin/lang lookup and the file that the variable
        // names.
        for (const QString &copy : {QStringLiteral("bin/lang/qtforms_program.ru.lng"), QStringLiteral("elsewhere/other.ru.lng")})
            QVERIFY(QFile::copy(head.LanguageFile, dir.filePath(copy)));
        WriteLang(dir.filePath(QStringLiteral("elsewhere/bad.ru.lng")),
                  {QStringLiteral("[OptionsDialog]"), QStringLiteral("windowTitle=wrong file")});

        QProcess process;
        // The variables that could choose a language are removed, so only the row's arguments, its
        // variable and LC_ALL decide the outcome.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("ZELWIN_LANGUAGE_FILE"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        if (!variable.isEmpty())
            env.insert(QStringLiteral("ZELWIN_LANGUAGE_FILE"), dir.filePath(variable));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString reports = QString::fromUtf8(process.readAllStandardError());
        // Any text on standard error is a report from the runtime, and a correct start produces
        // none.
        QVERIFY2(reports.isEmpty(), qPrintable(reports));
        QStringList lines;
        // The program writes each text escaped on its own line. UnescapeText restores it, and the
        // test fails on a line that cannot be decoded.
        for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QString text;
            QVERIFY(UnescapeText(line, &text));
            lines.append(text);
        }

        // Looks up the identifier that the scan gave the program's greeting string. Identifier 0
        // means it was not found.
        quint32 greeting = 0;
        for (auto it = head.Strings.cbegin(); it != head.Strings.cend(); ++it) {
            if (it->Path == QLatin1String("QtFormsUnit_rsGreeting"))
                greeting = it.key();
        }
        QVERIFY(greeting != 0);
        // A translated run prints the scanned greeting, the title markers and the Russian Cancel.
        // An untranslated run prints the program's native texts and Qt's English Cancel.
        QStringList expected = translated
            ? QStringList{head.Strings.value(greeting).Text, QStringLiteral("⟦OptionsDialog|windowTitle⟧"),
                          QStringLiteral("Отмена"), QStringLiteral("⟦AboutBox|windowTitle⟧")}
            : QStringList{QStringLiteral("Добро пожаловать"), QStringLiteral("Параметры"), QStringLiteral("Cancel"),
                          QStringLiteral("О программе")};
        // Works out which of the program's own arguments it should print. For {first, --lang, ru,
        // --, --lang}, the first "--lang" is removed with its value and the first "--" is removed,
        // leaving {first, --lang}. These are expected as a last line, "first --lang".
        QStringList positional = arguments;
        if (const qsizetype lang = positional.indexOf(QStringLiteral("--lang")); lang >= 0)
            positional.remove(lang, 2);
        positional.removeAll(QStringLiteral("--lang=ru"));
        positional.removeOne(QStringLiteral("--"));
        if (!positional.isEmpty())
            expected.append(positional.join(QLatin1Char(' ')));
        QCOMPARE(lines, expected);
    }

    // A program started with ZelwinStart, before its application object, still follows each
    // save of the language file that ZELWIN_LANGUAGE_FILE names when ZELWIN_LIVE_RELOAD is 1.
    void startCallReloadsLive()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = CopiedProgram(dir);
        QVERIFY(!program.isEmpty());
        const QString file = dir.filePath(QStringLiteral("live.ru.lng"));
        const auto write = [&file](const QString &title) {
            WriteLang(file, {QStringLiteral("[OptionsDialog]"), QStringLiteral("windowTitle=") + title});
        };
        // The file must exist with its first title before the program starts, because the program
        // loads it at its start.
        write(QStringLiteral("Первый"));

        QProcess process;
        process.setProcessEnvironment(ProgramEnvironment(dir, file, {{"ZELWIN_LIVE_RELOAD", "1"}}));
        // With --watch the program keeps running after printing its texts. In this test it ends by
        // itself once it has printed the title from the second save.
        process.start(program, {QStringLiteral("--watch")});
        QByteArray out;
        // Reads until at least four lines have arrived. A 10-second silence also ends the loop,
        // and the check below then fails with what was read.
        while (out.count('\n') < 4 && process.waitForReadyRead(10000))
            out += process.readAllStandardOutput();
        QVERIFY2(out.contains("Первый"), out.constData());
        // Saves the file while the program is still running. This second save is what the live
        // reload must pick up.
        write(QStringLiteral("Второй"));
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        out += process.readAllStandardOutput();
        // The last line printed must be the title from the second save.
        QCOMPARE(QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).constLast(), QStringLiteral("Второй"));
    }

    // With ZELWIN_REPORTS=1 every report of the runtime is one line on standard error, with the
    // file and line it concerns.
    void reportsGoToStandardError()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = CopiedProgram(dir);
        QVERIFY(!program.isEmpty());
        const QString file = dir.filePath(QStringLiteral("reports.ru.lng"));
        // The signature and the five lines of the header come first.
        WriteLang(file, {QStringLiteral("[OptionsDialog]"), QStringLiteral("(!)windowTitle=Параметры"),
                         QStringLiteral("NoSuchWidget.text=x"), QStringLiteral("[OptionsDialog]"),
                         QStringLiteral("nosuchwidget.text=y")});
        QProcess process;
        process.setProcessEnvironment(ProgramEnvironment(dir, file, {{"ZELWIN_REPORTS", "1"}}));
        process.start(program, QStringList());
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Every report starts with "zelwin: ", then the file path, a colon and the line number.
        const QString at = QStringLiteral("zelwin: ") + file + QLatin1Char(':');
        QCOMPARE(lines, (QStringList{
                            at + QStringLiteral("8: Untranslated line in language file: \"(!)windowTitle=Параметры\" "
                                                "You have to translate it!"),
                            at + QStringLiteral("11: Duplicate line in language file: \"nosuchwidget.text=y\" "
                                                "Only the first one is used."),
                            at + QStringLiteral("9: Unknown property \"NoSuchWidget.text\" found in component "
                                                "\"OptionsDialog\". Remove it from language file"),
                        }));
    }

    // The reports about the entries of resource strings and tr() texts name their file and line
    // as those about form entries do.
    void reportsOfEverySectionNameTheirLine()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = CopiedProgram(dir);
        QVERIFY(!program.isEmpty());
        const QString file = dir.filePath(QStringLiteral("sections.ru.lng"));
        // The signature and the five lines of the header come first.
        WriteLang(file, {QStringLiteral("[RESOURCESTRINGS]"), MarkEntry(), QStringLiteral("(x)65000_Gone_rsGone=x"),
                         QStringLiteral("[tr OptionsDialog]"), QStringLiteral("(!)0123456789abcdef=y")});
        QProcess process;
        process.setProcessEnvironment(ProgramEnvironment(dir, file, {{"ZELWIN_REPORTS", "1"}}));
        process.start(program, QStringList());
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString at = QStringLiteral("zelwin: ") + file + QLatin1Char(':');
        // Resource-string and tr reports name their line in the same way as form reports, so one
        // prefix covers both sections.
        QCOMPARE(lines, (QStringList{
                            at + QStringLiteral("9: Obsolete line in language file: \"(x)65000_Gone_rsGone=x\" "
                                                "You have to delete it!"),
                            at + QStringLiteral("11: Untranslated line in language file: \"(!)0123456789abcdef=y\" "
                                                "You have to translate it!"),
                        }));
    }
};

// Creates the application object that the widgets need and then runs the slots of TestQtForms in
// order.
QTEST_MAIN(TestQtForms)
#include "tst_qtforms.moc"
