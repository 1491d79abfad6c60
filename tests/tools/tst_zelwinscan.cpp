// zelwinscan run as a real process on real targets: the demo, zelwingui and generated ones.

#include "toolfixture.h"

#include "langfile/LangFile.h"
#include "langfile/TrTexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Runs the zelwinscan tool as a separate process on the built demo, on zelwingui and on targets
// built from forms, resource strings and tr() tables, then checks the head file it writes and its
// console output. Helpers set up each run: scanWith copies the installed settings, overrides
// single keys, builds a tool folder and a lang/ folder and runs the scanner there, and
// scanTargetWith first builds the target. badInput corrupts a copy of the demo's ELF, using
// sectionHeaderOffset to find its resource section, to reach each refusal path, and checks that a
// refused run leaves the working folder as it was. Most tests use their own QTemporaryDir, so no
// run sees another's head file; demoHeadFile uses the shared m_dir.
const QString Cr = QStringLiteral("\\r"); // the installed settings' sequence for a CR

// Path of the demo program under BinDir(); initTestCase stops the whole test case when it is
// absent.
QString demoTarget()
{
    return BinDir() + QStringLiteral("/demo/demo");
}

// Where a section header of an ELF64 little-endian file lies, for corrupting it on purpose.
qint64 sectionHeaderOffset(const QByteArray &elf, const QByteArray &name)
{
    // Readers of little-endian fields at a byte offset into the file; they read at whatever offset
    // is given, so the caller must pass a complete ELF64 image with its section table.
    const auto u16 = [&](qint64 at) { return qFromLittleEndian<quint16>(elf.constData() + at); };
    const auto u32 = [&](qint64 at) { return qFromLittleEndian<quint32>(elf.constData() + at); };
    const auto u64 = [&](qint64 at) { return qFromLittleEndian<quint64>(elf.constData() + at); };
    // e_shoff, the file offset of the section header table, sits at byte 40 of the ELF64 header;
    // each section header takes 64 bytes.
    const qint64 shoff = qint64(u64(40));
    // e_shstrndx at byte 62 is the index of the section-name string table's own header, which
    // therefore lies at shoff + index * 64.
    const qint64 strtab = shoff + qint64(u16(62)) * 64;
    // sh_offset, at byte 24 of a section header, gives where the name table's bytes start in the
    // file.
    const qint64 names = qint64(u64(strtab + 24));
    // e_shnum at byte 60 is the count of section headers; each header's sh_name, at its byte 0, is
    // an offset into the name table, read up to its terminating zero.
    for (int i = 0; i < u16(60); ++i) {
        const qint64 at = shoff + qint64(i) * 64;
        if (QByteArray(elf.constData() + names + u32(at)) == name)
            return at;
    }
    // -1 when no section has that name; badInput then fails on its section > 0 check.
    return -1;
}

} // namespace

// Each private slot is a test that QtTest runs in declaration order; each _data function supplies
// the rows of the slot with the same name.
class TestZelwinScan : public QObject
{
    Q_OBJECT

private:
    // Shared temporary folder, used only by demoHeadFile; initTestCase checks that it was created.
    QTemporaryDir m_dir;

    // Runs zelwinscan with the target and the language folder as its two arguments, and the folder
    // as the working directory; toolDir must end in a slash because the program name is appended
    // to it directly.
    ToolRun scan(const QString &toolDir, const QString &target, const QString &folder)
    {
        return RunTool(toolDir + QStringLiteral("zelwinscan"), {target, folder}, folder);
    }

    // Scans Target into Dir/lang/ with the installed settings, each Key=Value line of Settings
    // replacing the line of its key.
    ToolRun scanWith(const QString &target, const QStringList &settings, const QString &dir)
    {
        QStringList ini = InstalledSettings();
        for (const QString &s : settings) {
            // The key keeps its '=' so that a key that is a prefix of another, such as HumanizedCR
            // of HumanizedCRLF, matches only its own line.
            const QString key = s.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
            // QStringList::indexOf with a regular expression needs a match of the whole line, so
            // the key must start the line; escape makes characters such as '.' in a key match
            // literally.
            const qsizetype at = ini.indexOf(QRegularExpression(QRegularExpression::escape(key) + QStringLiteral(".*")));
            // An override for a key that the installed settings lack comes back as exit code -1
            // with a message, which each caller's exit-code check then prints.
            if (at < 0)
                return {-1, QStringLiteral("no line of the key ") + key};
            // The override replaces the whole line, value included, so "MustHaveChars=" empties
            // that setting.
            ini[at] = s;
        }
        // The tool folder gets zelwinscan with these lines as its settings; the lang/ folder is
        // created first because a missing language folder is an error (see the nofolder row of
        // badInput).
        const QString tools = MakeToolFolder(dir, ini);
        const QString folder = dir + QStringLiteral("/lang/");
        QDir().mkpath(folder);
        return scan(tools, target, folder);
    }

    ToolRun scanDemoWith(const QStringList &settings, const QString &dir)
    {
        return scanWith(demoTarget(), settings, dir);
    }

    // Builds a target of Files in Dir and scans it as scanWith does.
    ToolRun scanTargetWith(const TargetFiles &files, const QStringList &settings, const QString &dir)
    {
        // The target is always written to Dir/target, so its head file is Dir/lang/target.lng.
        const QString target = dir + QStringLiteral("/target");
        QString error;
        // A build failure comes back as exit code -1 with the builder's message, in the same way
        // as a missing key in scanWith.
        if (!BuildTarget(files, target, &error))
            return {-1, error};
        return scanWith(target, settings, dir);
    }

private slots:
    void initTestCase()
    {
        // Every later test needs the demo and the scanner binary; failing here stops the run with
        // a message that names the missing build.
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(demoTarget()), "the demo is not built");
        QVERIFY2(QFile::exists(ToolDir() + QStringLiteral("zelwinscan")), "zelwinscan is not built");
    }

    void demoHeadFile()
    {
        // The blank in the folder name checks that a folder path containing a space reaches the
        // scanner as a single argument.
        const QString folder = m_dir.path() + QStringLiteral("/demo lang/");
        QDir().mkpath(folder);
        const ToolRun run = scan(ToolDir(), demoTarget(), folder);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        QVERIFY(run.Output.contains(QStringLiteral("Head file written")));

        QFile raw(folder + QStringLiteral("demo.lng"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The head file starts with a UTF-8 byte order mark and the signature line, uses CR LF
        // line ends, and ends with CR LF.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF; Zelwin Language File.\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));

        const QStringList lines = ReadLines(raw.fileName());
        // The header is every line before the first one that begins with '['.
        const qsizetype firstSection = lines.indexOf(QRegularExpression(QStringLiteral("\\[.*")));
        const QStringList header = lines.mid(0, firstSection);
        QCOMPARE(LangHeaderValue(header, QStringLiteral("Humanize")), QStringLiteral("1"));
        // The Humanized keys hold the escape sequences written for CR, CR LF and LF; with the
        // installed settings a CR is written as backslash followed by r.
        QCOMPARE(LangHeaderValue(header, QStringLiteral("HumanizedCR")), Cr);
        QCOMPARE(LangHeaderValue(header, QStringLiteral("HumanizedCRLF")), QStringLiteral("\\r\\n"));
        QCOMPARE(LangHeaderValue(header, QStringLiteral("HumanizedLF")), QStringLiteral("\\n"));
        QVERIFY(header.contains(QStringLiteral("HumanizeDivider=\\")));

        QStringList sections;
        for (const QString &l : lines) {
            if (l.startsWith(QLatin1Char('[')))
                sections.append(l);
        }
        // Here the sections come in alphabetical order of the form classes, with RESOURCESTRINGS
        // last.
        QCOMPARE(sections, QStringList({QStringLiteral("[TAddressFrame]"), QStringLiteral("[TBaseDialog]"),
                                        QStringLiteral("[TMainForm]"), QStringLiteral("[TSettingsDialog]"),
                                        QStringLiteral("[RESOURCESTRINGS]")}));

        // The form's own title, list items as one entry, tool tips, the menu, the status line.
        const QString main = QStringLiteral("TMainForm");
        QCOMPARE(EntryValue(lines, main, QStringLiteral("windowTitle")), QStringLiteral("Демонстрационная программа"));
        // The items of a list form one entry, joined by the CR sequence: Красный\rЗелёный\rСиний.
        QCOMPARE(EntryValue(lines, main, QStringLiteral("cmbColor.Items.Strings")),
                 QStringList({QStringLiteral("Красный"), QStringLiteral("Зелёный"), QStringLiteral("Синий")}).join(Cr));
        QCOMPARE(EntryValue(lines, main, QStringLiteral("btnHello.toolTip")), QStringLiteral("Показать приветствие"));
        QCOMPARE(EntryValue(lines, main, QStringLiteral("menuFile.title")), QStringLiteral("Файл"));
        QCOMPARE(EntryValue(lines, main, QStringLiteral("actAbout.text")), QStringLiteral("О программе"));
        // A status bar panel is addressed by its index in parentheses inside the property path.
        QCOMPARE(EntryValue(lines, main, QStringLiteral("StatusBar1.Panels.(1).Text")), QStringLiteral("Цвет не выбран"));
        QCOMPARE(EntryValue(lines, main, QStringLiteral("AddressFrame1.toolTip")), QStringLiteral("Адрес для писем"));
        // The frame's insides belong to the frame's own section.
        QVERIFY(EntryValue(lines, main, QStringLiteral("lblCity.text")).isNull());
        // An entry for the frame's label under TMainForm would mean the frame's contents were
        // written twice, so the label appears only in the frame's own section.
        QCOMPARE(EntryValue(lines, QStringLiteral("TAddressFrame"), QStringLiteral("lblCity.text")), QStringLiteral("Город:"));

        // The inherited dialog holds its own additions only.
        const QStringList settings = SectionLines(lines, QStringLiteral("TSettingsDialog"));
        QVERIFY(settings.contains(QStringLiteral("windowTitle=Настройки")));
        QVERIFY(settings.contains(QStringLiteral("tabNotes.title=Заметки")));
        QVERIFY(settings.contains(QStringLiteral("memNotes.Lines.Strings=Первая строка заметок") + Cr + QStringLiteral("Вторая строка заметок")));
        // No line of the base dialog's section may appear again in the inherited dialog's section,
        // so each inherited text is written once, under the base class.
        for (const QString &l : SectionLines(lines, QStringLiteral("TBaseDialog")))
            QVERIFY2(!settings.contains(l), qPrintable(l));

        // Resource strings in ascending order, with the mark.
        const QStringList res = SectionLines(lines, QStringLiteral("RESOURCESTRINGS"));
        QVERIFY(res.contains(QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*")));
        QVERIFY(res.contains(QStringLiteral("65533_MainUnit_rsAbout=Демонстрационная программа\\r\\nВерсия %1")));
        QVERIFY(!res.filter(QStringLiteral("_DialogUnit_")).isEmpty());
        // The identifier is the part of the grid name before the first underscore; comparing the
        // list with a sorted copy shows ascending order, for example 65114 before 65533.
        QList<uint> ids;
        for (const QString &l : res)
            ids.append(l.section(QLatin1Char('_'), 0, 0).toUInt());
        QList<uint> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(ids, sorted);
        QCOMPARE(ids.size(), res.size());
    }

    void settingsKeys_data()
    {
        QTest::addColumn<QStringList>("settings"); // Key=Value lines that replace the installed ones
        QTest::addColumn<QStringList>("present");  // lines that must be in the head file
        QTest::addColumn<QString>("absent");       // a pattern no line may match

        // The mark resource string serves as a line that must remain when settings leave out other
        // texts.
        const QString mark = QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*");
        // With the default settings, lblBuild's Latin-only text and edtStreet's empty tool tip are
        // both left out, while Выход, which has Cyrillic letters, is kept.
        QTest::newRow("defaults leave out Latin-only and empty texts")
            << QStringList() << QStringList{QStringLiteral("btnQuit.text=Выход")}
            << QStringLiteral("^(lblBuild|edtStreet)\\.");
        // Emptying MustHaveChars lets the Latin text and the mark through, while SkipEmpty still
        // drops the empty tool tip.
        QTest::newRow("MustHaveChars empty")
            << QStringList{QStringLiteral("MustHaveChars=")} << QStringList{QStringLiteral("lblBuild.text=Demo 1.0"), mark}
            << QStringLiteral("^edtStreet\\.toolTip");
        // With SkipEmpty=0 the empty tool tip is written as an entry with nothing after '='; "^$"
        // only forbids blank lines, so this row checks for presence alone.
        QTest::newRow("SkipEmpty off")
            << QStringList{QStringLiteral("MustHaveChars="), QStringLiteral("SkipEmpty=0")}
            << QStringList{QStringLiteral("edtStreet.toolTip=")} << QStringLiteral("^$");
        QTest::newRow("SkipNames property")
            << QStringList{QStringLiteral("SkipNames=toolTip, statusTip")} << QStringList{QStringLiteral("btnHello.text=Поздороваться")}
            << QStringLiteral("\\.(toolTip|statusTip)=");
        // SkipNames accepts a parent property (Items drops the whole list) and a grid name with a
        // version suffix; the panel with index 1 stays.
        QTest::newRow("SkipNames parent property and grid name with version")
            << QStringList{QStringLiteral("SkipNames=Items,Panels.(0).Text{2}")}
            << QStringList{QStringLiteral("StatusBar1.Panels.(1).Text=Цвет не выбран")}
            << QStringLiteral("^cmbColor\\.Items|Panels\\.\\(0\\)");
        // A resource string is skipped by its full grid name, identifier included, while the mark
        // stays.
        QTest::newRow("SkipNames resource string by grid name")
            << QStringList{QStringLiteral("SkipNames=65535_MainUnit_rsHello")} << QStringList{mark}
            << QStringLiteral("_MainUnit_rsHello=");
        // An object name in the list may be quoted; both btnHello and StatusBar1 lose every entry.
        QTest::newRow("SkipObjects")
            << QStringList{QStringLiteral("SkipObjects=btnHello,\"StatusBar1\"")} << QStringList{QStringLiteral("btnQuit.text=Выход")}
            << QStringLiteral("^(btnHello|StatusBar1)\\.");
        // Skipping a form class removes its section header and its entries, such as lblCity, which
        // belongs only to TAddressFrame.
        QTest::newRow("SkipClasses form class")
            << QStringList{QStringLiteral("SkipClasses=TAddressFrame")} << QStringList{QStringLiteral("[TMainForm]")}
            << QStringLiteral("^(\\[TAddressFrame\\]|lblCity)");
        // The class is given in lower case, and still every btn entry is left out while the labels
        // stay.
        QTest::newRow("SkipClasses component class")
            << QStringList{QStringLiteral("SkipClasses=qpushbutton")} << QStringList{QStringLiteral("lblName.text=Ваше имя:")}
            << QStringLiteral("^btn");
        // The mark line remains even though its own unit ZELWIN.Localizer is listed, while
        // DialogUnit's strings are left out.
        QTest::newRow("SkipUnits keeps the mark")
            << QStringList{QStringLiteral("SkipUnits=DialogUnit,ZELWIN.Localizer")} << QStringList{mark}
            << QStringLiteral("_DialogUnit_");
        // The subst rule turns each panel's Text path into Caption, so no Panels.(n).Text entry
        // may remain.
        QTest::newRow("subst with parts")
            << QStringList{QStringLiteral("subst=Panels.*.Text=%1.%2.Caption")}
            << QStringList{QStringLiteral("StatusBar1.Panels.(0).Caption=Готово")} << QStringLiteral("Panels\\.\\(\\d\\)\\.Text");
        // Humanize=0 writes texts as quoted source literals with #13 and #13#10 for the line
        // breaks, so the bare spelling of Выход must not appear.
        QTest::newRow("source-literal form")
            << QStringList{QStringLiteral("Humanize=0")}
            << QStringList{QStringLiteral("Humanize=0"), QStringLiteral("65533_MainUnit_rsAbout='Демонстрационная программа'#13#10'Версия %1'"),
                           QStringLiteral("cmbColor.Items.Strings='Красный'#13'Зелёный'#13'Синий'")}
            << QStringLiteral("^btnQuit\\.text=Выход$");
    }

    void settingsKeys()
    {
        QFETCH(QStringList, settings);
        QFETCH(QStringList, present);
        QFETCH(QString, absent);

        QTemporaryDir dir;
        // Each row scans the demo in its own temporary folder with the row's overrides; every
        // present line must occur exactly, and no line may match the absent pattern.
        const ToolRun run = scanDemoWith(settings, dir.path());
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        const QStringList lines = ReadLines(dir.path() + QStringLiteral("/lang/demo.lng"));
        for (const QString &p : present)
            QVERIFY2(lines.contains(p), qPrintable(p));
        const QRegularExpression re(absent);
        for (const QString &l : lines)
            QVERIFY2(!re.match(l).hasMatch(), qPrintable(l));
    }

    // Settings that leave out every text of the program: the scanner says so and names the
    // setting that did it.
    void everyTextLeftOut_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<bool>("allLeftOut");
        QTest::addColumn<bool>("byRequiredChars");
        // Greek letters occur in none of the demo's texts, so MustHaveChars leaves out every text.
        QTest::newRow("required characters of another language")
            << QStringList{QStringLiteral("MustHaveChars=ΑΒΓΔαβγδ")} << true << true;
        // The four form classes and the two units with resource strings cover the demo's texts;
        // the mark does not prevent the warning.
        QTest::newRow("skip lists")
            << QStringList{QStringLiteral("SkipClasses=TMainForm,TAddressFrame,TBaseDialog,TSettingsDialog"),
                           QStringLiteral("SkipUnits=MainUnit,DialogUnit")}
            << true << false;
        QTest::newRow("texts left") << QStringList() << false << false;
    }

    void everyTextLeftOut()
    {
        QFETCH(QStringList, settings);
        QFETCH(bool, allLeftOut);
        QFETCH(bool, byRequiredChars);
        QTemporaryDir dir;
        const ToolRun run = scanDemoWith(settings, dir.path());
        // The head file is written in every case; the exit code tells a script that it is empty.
        const int expectedExit = !allLeftOut ? 0 : byRequiredChars ? 4 : 3;
        QVERIFY2(run.ExitCode == expectedExit, qPrintable(run.Output));
        // The head file exists even when it holds no texts.
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/lang/demo.lng")));
        QCOMPARE(run.Output.contains(QStringLiteral("Warning: every text of the program was left out by the settings")),
                 allLeftOut);
        QCOMPARE(run.Output.contains(QStringLiteral("characters of MustHaveChars")), byRequiredChars);
    }

    // The count of the texts left out takes in every kind of text: form texts (those of a class
    // left out whole too), tr() texts and resource strings; and tr() texts written are texts
    // left, so that no warning says every text was left out.
    void leftOutTextsAreCounted_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("warning"); // empty: none
        const QString noRequiredChars = QStringLiteral("MustHaveChars=");
        // The target holds seven texts: Alpha and Beta in TForm, the mark, Gamma of Unit1, and
        // Open, Close and the plural in TWindow; Ω and Ψ occur in none of them, and the expected 6
        // is all of them but the mark.
        QTest::newRow("required characters of another script")
            << QStringList{QStringLiteral("MustHaveChars=ΩΨ")} << QStringLiteral("left out by the settings: 6")
            << QStringLiteral("Warning: every text of the program was left out by the settings (6); 6 of them hold none of "
                              "the characters of MustHaveChars: set MustHaveChars to letters of the program's own language, "
                              "or leave it empty");
        // TForm accounts for two, TWindow for three and Unit1 for one, six again, and this time
        // the warning has no MustHaveChars part.
        QTest::newRow("skip lists")
            << QStringList{noRequiredChars, QStringLiteral("SkipClasses=TForm,TWindow"), QStringLiteral("SkipUnits=Unit1")}
            << QStringLiteral("left out by the settings: 6")
            << QStringLiteral("Warning: every text of the program was left out by the settings (6)");
        // Only Alpha, Beta and Gamma are left out, giving 3; the three tr() texts are written, so
        // no warning appears.
        QTest::newRow("only tr() texts left")
            << QStringList{noRequiredChars, QStringLiteral("SkipClasses=TForm"), QStringLiteral("SkipUnits=Unit1")}
            << QStringLiteral("left out by the settings: 3") << QString();
        // Emptying MustHaveChars on its own leaves out nothing, so the count is 0.
        QTest::newRow("nothing left out") << QStringList{noRequiredChars} << QStringLiteral("left out by the settings: 0")
                                          << QString();
    }

    void leftOutTextsAreCounted()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, summary);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        TargetFiles files;
        files.Forms.append({QStringLiteral("TForm"), LabelForm(QStringLiteral("TForm"), {{QStringLiteral("lblA"), QStringLiteral("Alpha")},
                                                                                        {QStringLiteral("lblB"), QStringLiteral("Beta")}})});
        // Builds a resource string entry from Latin-1 literals; its identifier, unit and name make
        // up its grid name.
        const auto string = [](quint32 id, const char *unit, const char *name, const char *text) {
            ResStringEntry e;
            e.Identifier = id;
            e.Unit = QString::fromLatin1(unit);
            e.Name = QString::fromLatin1(name);
            e.Text = QString::fromLatin1(text);
            return e;
        };
        files.Strings = {string(65114, "ZELWIN.Localizer", "rsZelwinMark", "*ZELWIN*Mark*"),
                         string(65500, "Unit1", "rsText", "Gamma")};
        // A TS table with one context, TWindow, and three messages, the last of them a plural.
        files.TrTable = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n"
                                   "<context><name>TWindow</name>"
                                   "<message><source>Open</source></message>"
                                   "<message><source>Close</source></message>"
                                   "<message numerus=\"yes\"><source>%n file(s)</source></message>"
                                   "</context>\n</TS>\n");
        const ToolRun run = scanTargetWith(files, settings, dir.path());
        // The expected warning decides the exit code as in everyTextLeftOut: a warning that names
        // MustHaveChars means 4, any other warning 3, no warning 0.
        const int expectedExit = warning.isEmpty() ? 0 : warning.contains(QStringLiteral("MustHaveChars")) ? 4 : 3;
        QVERIFY2(run.ExitCode == expectedExit, qPrintable(run.Output));
        QVERIFY2(run.Output.contains(summary), qPrintable(run.Output));
        // At most one such warning line may appear, and it must equal the row's text exactly,
        // count included.
        const QStringList warnings = run.Output.split(QLatin1Char('\n')).filter(QStringLiteral("Warning: every text"));
        QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    }

    // Without zelwinscan.ini the scanner reads its settings from "zelwinscan ini".
    void settingsFileWithABlank()
    {
        // Starts from the installed settings with SkipNames set to toolTip, so the output shows
        // whether this file was read.
        QStringList ini = InstalledSettings();
        const qsizetype at = ini.indexOf(QStringLiteral("SkipNames="));
        QVERIFY(at >= 0);
        ini[at] = QStringLiteral("SkipNames=toolTip");
        QTemporaryDir dir;
        // An empty settings list gives a tool folder without zelwinscan.ini (the noini row of
        // badInput depends on this); the settings go into the file whose name has a blank.
        const QString tools = MakeToolFolder(dir.path(), {});
        WriteLines(tools + QStringLiteral("zelwinscan ini"), ini);
        const QString folder = dir.path() + QStringLiteral("/lang/");
        QDir().mkpath(folder);
        const ToolRun run = scan(tools, demoTarget(), folder);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        // The scanner's output names the settings file it read.
        QVERIFY2(run.Output.contains(QStringLiteral("zelwinscan ini")), qPrintable(run.Output));
        const QStringList lines = ReadLines(folder + QStringLiteral("demo.lng"));
        QVERIFY(lines.contains(QStringLiteral("lblName.text=Ваше имя:")));
        // No tool tip entry shows that SkipNames from the file with the blank took effect.
        for (const QString &l : lines)
            QVERIFY2(!l.contains(QStringLiteral(".toolTip=")), qPrintable(l));
    }

    // A settings file is read with the limit of settings files, far below that of language
    // files.
    void settingsFileBeyondItsLimitIsRefused()
    {
        QTemporaryDir dir;
        const QString tools = MakeToolFolder(dir.path(), InstalledSettings());
        QFile ini(tools + QStringLiteral("zelwinscan.ini"));
        // A sparse file: no disk is needed for its zero bytes.
        QVERIFY(ini.resize((qint64(64) << 20) + 1));
        const QString folder = dir.path() + QStringLiteral("/lang/");
        QDir().mkpath(folder);
        const ToolRun run = scan(tools, demoTarget(), folder);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(QStringLiteral("It is larger than 67108864 bytes")), qPrintable(run.Output));
        // A refused settings file ends the run before any head file is written.
        QVERIFY(!QFile::exists(folder + QStringLiteral("demo.lng")));
    }

    // The head file is the scanner's own: a link in its place is replaced by it, and the file
    // the link led to is left as it was.
    void headFileReplacesALinkInItsPlace()
    {
        QTemporaryDir dir;
        const QString tools = MakeToolFolder(dir.path(), InstalledSettings());
        const QString folder = dir.path() + QStringLiteral("/lang/");
        QDir().mkpath(folder);
        // A first scan writes a real head file, which is then moved out of the folder.
        QCOMPARE(scan(tools, demoTarget(), folder).ExitCode, 0);
        const QString outside = dir.path() + QStringLiteral("/outside.lng");
        QVERIFY(QFile::rename(folder + QStringLiteral("demo.lng"), outside));
        // The extra line makes the outside file differ from anything the scanner writes, so any
        // write through the link would show.
        const QByteArray before = ReadFileBytes(outside) + "; kept elsewhere\r\n";
        WriteFileBytes(outside, before);
        // The link takes the head file's name and points to the outside file.
        QVERIFY(QFile::link(outside, folder + QStringLiteral("demo.lng")));
        const ToolRun run = scan(tools, demoTarget(), folder);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        // The outside file keeps every byte, the link is gone, and a regular head file with the
        // demo's texts stands in its place.
        QCOMPARE(ReadFileBytes(outside), before);
        QVERIFY(!QFileInfo(folder + QStringLiteral("demo.lng")).isSymLink());
        QVERIFY(ReadLines(folder + QStringLiteral("demo.lng")).contains(QStringLiteral("lblName.text=Ваше имя:")));
    }

    void zelwinguiHasEveryMessage()
    {
        const QString target = BinDir() + QStringLiteral("/zelwingui");
        QVERIFY2(QFile::exists(target), "zelwingui is not built");
        // Every message, so no filter: the messages without a Russian letter count too.
        QStringList ini = InstalledSettings();
        // Empties the value of the MustHaveChars line so that no text is left out for lacking
        // required letters.
        ini.replaceInStrings(QRegularExpression(QStringLiteral("^MustHaveChars=.*")), QStringLiteral("MustHaveChars="));
        QTemporaryDir dir;
        const QString tools = MakeToolFolder(dir.path(), ini);
        // Here the language folder is the temporary folder itself, so the head file is written
        // there as zelwingui.lng.
        const ToolRun run = scan(tools, target, dir.path() + QLatin1Char('/'));
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        const QStringList lines = ReadLines(dir.path() + QStringLiteral("/zelwingui.lng"));
        QVERIFY(lines.contains(QStringLiteral("[TForm1]")));
        QVERIFY(lines.contains(QStringLiteral("[TForm2]")));
        const QStringList res = SectionLines(lines, QStringLiteral("RESOURCESTRINGS"));
        QVERIFY(res.contains(QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*")));

        // The messages as the program's resource script declares them.
        QFile script(qEnvironmentVariable("ZELWIN_SOURCE_DIR") + QStringLiteral("/app/Unit1.rsc"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        // Matches script lines that declare an rs name, an identifier from 64700 to 64799 and a
        // quoted text; captured(1) is the name, captured(2) the identifier.
        const QRegularExpression entry(QStringLiteral("^(rs\\w+)\\s+(647\\d\\d)\\s+\""));
        int messages = 0;
        for (const QString &line : QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'))) {
            const auto m = entry.match(line);
            if (!m.hasMatch())
                continue;
            ++messages;
            // The expected grid name joins identifier, unit and name: a line "rsX 64701 ..." must
            // appear as an entry starting with 64701_Unit1_rsX=.
            const QString name = m.captured(2) + QStringLiteral("_Unit1_") + m.captured(1) + QLatin1Char('=');
            QVERIFY2(res.indexOf(QRegularExpression(QRegularExpression::escape(name) + QStringLiteral(".*"))) >= 0, qPrintable(name));
        }
        // At least one declaration must have matched; otherwise the loop would have checked
        // nothing.
        QVERIFY(messages > 0);
    }

    // Versions: a value that differs from the previous head file gets the next suffix.
    void versionSuffixes()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString head = folder + QStringLiteral("demo.lng");
        // The first scan into a fresh folder writes no version suffix on any entry.
        QCOMPARE(scan(ToolDir(), demoTarget(), folder).ExitCode, 0);
        QStringList lines = ReadLines(head);
        QVERIFY(lines.filter(QRegularExpression(QStringLiteral("\\{\\d+\\}="))).isEmpty());

        // Edits one line of the head file as if a previous scan had written it, rescans and
        // reloads; it returns false when the line is missing or the scan fails.
        const auto rescanWith = [&](const QString &from, const QString &to) {
            const qsizetype at = lines.indexOf(from);
            if (at < 0)
                return false;
            lines[at] = to;
            WriteLines(head, lines);
            if (scan(ToolDir(), demoTarget(), folder).ExitCode != 0)
                return false;
            lines = ReadLines(head);
            return true;
        };
        // The previous value Старый текст differs from the program's Выход, so the entry gets the
        // next suffix, {2}; btnHello is unchanged and keeps no suffix.
        QVERIFY(rescanWith(QStringLiteral("btnQuit.text=Выход"), QStringLiteral("btnQuit.text=Старый текст")));
        QVERIFY(lines.contains(QStringLiteral("btnQuit.text{2}=Выход")));
        QVERIFY(lines.contains(QStringLiteral("btnHello.text=Поздороваться")));
        // The previous file lists rsHello under identifier 65000 with {9}; the rescan still takes
        // it as this string's previous version and, because Привет differs, writes {10}.
        QVERIFY(rescanWith(QStringLiteral("65535_MainUnit_rsHello=Здравствуйте, %1!"), QStringLiteral("65000_MainUnit_rsHello{9}=Привет")));
        QVERIFY(lines.contains(QStringLiteral("65535_MainUnit_rsHello{10}=Здравствуйте, %1!")));
        QVERIFY(lines.contains(QStringLiteral("btnQuit.text{2}=Выход"))); // unchanged keeps its suffix
        // After {99} the next suffix would be {100}, three digits, so the numbering starts again
        // and the changed value gets {2}.
        QVERIFY(rescanWith(QStringLiteral("btnQuit.text{2}=Выход"), QStringLiteral("btnQuit.text{99}=Иначе")));
        QVERIFY(lines.contains(QStringLiteral("btnQuit.text{2}=Выход"))); // past two digits it starts again
    }

    // A previous value counts as the same text when it decodes to it by the previous file's own
    // encoding, however it is spelled: the spelling alone says nothing when the encodings differ.
    void versionsFollowTheDecodedText()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        TargetFiles files;
        const auto string = [](quint32 id, const char *name, const QString &text) {
            ResStringEntry e;
            e.Identifier = id;
            e.Unit = QStringLiteral("Main");
            e.Name = QString::fromLatin1(name);
            e.Text = text;
            return e;
        };
        // Three strings: one with a CR LF break, one with a literal '|', and one plain text.
        files.Strings = {string(1, "rsBreak", QStringLiteral("Первая\r\nВторая")), string(2, "rsBar", QStringLiteral("а|б")),
                         string(3, "rsSame", QStringLiteral("Текст"))};
        const QString target = folder + QStringLiteral("target");
        QString error;
        QVERIFY2(BuildTarget(files, target, &error), qPrintable(error));
        // The previous head file writes CR LF as "|".
        WriteLines(folder + QStringLiteral("target.lng"),
                   {LangSignature, QStringLiteral("ZelwinFile=head"), QStringLiteral("Humanize=1"),
                    QStringLiteral("HumanizedCR=\\r"), QStringLiteral("HumanizedCRLF=|"), QStringLiteral("HumanizedLF=\\n"),
                    QStringLiteral("[RESOURCESTRINGS]"), QStringLiteral("1_Main_rsBreak=Первая|Вторая"),
                    QStringLiteral("2_Main_rsBar{3}=а|б"), QStringLiteral("3_Main_rsSame{5}=Текст")});
        // Read with '|' for CR LF, rsBreak decodes to Первая\r\nВторая, equal to the program's
        // text and so unchanged; rsBar decodes to а\r\nб rather than а|б and is the one change;
        // rsSame is unchanged.
        const ToolRun run = scan(ToolDir(), target, folder);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QStringLiteral("0 new, 1 changed")), qPrintable(run.Output));
        const QStringList section = SectionLines(ReadLines(folder + QStringLiteral("target.lng")), ResourceStringsSection);
        // The new file uses the installed sequences, so rsBreak's CR LF is written as \r\n; rsBar
        // goes from {3} to {4}, and rsSame keeps {5}.
        QCOMPARE(section.mid(0, 3), (QStringList{QStringLiteral("1_Main_rsBreak=Первая") + Cr + QStringLiteral("\\nВторая"),
                                                 QStringLiteral("2_Main_rsBar{4}=а|б"),
                                                 QStringLiteral("3_Main_rsSame{5}=Текст")}));
    }

    // A text that holds one of the line-break sequences reads back as another text: the scan
    // warns of it; a line break, a lone backslash or no sequence at all reads back as written.
    void textsThatDoNotReadBack()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QList<QPair<QString, bool>> cases = {
            {QStringLiteral("Путь C:\\new"), true},           {QStringLiteral("Каталог C:\\ready\\"), true},
            {QStringLiteral("Первая\r\nВторая\rТретья"), false}, {QStringLiteral("Косая \\ черта"), false},
            {QStringLiteral("Обычный текст"), false},
        };
        TargetFiles files;
        for (qsizetype i = 0; i < cases.size(); ++i) {
            ResStringEntry e;
            // Identifiers start at 1, so case 0 has the grid name 1_Main_rs0, which the warning
            // text below expects.
            e.Identifier = quint32(i + 1);
            e.Unit = QStringLiteral("Main");
            e.Name = QStringLiteral("rs%1").arg(i);
            e.Text = cases[i].first;
            files.Strings.append(e);
        }
        const QString target = folder + QStringLiteral("target");
        QString error;
        QVERIFY2(BuildTarget(files, target, &error), qPrintable(error));
        const ToolRun run = scan(ToolDir(), target, folder);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        for (qsizetype i = 0; i < cases.size(); ++i) {
            // Every case is checked both ways: the warning must appear for the true cases and must
            // be absent for the others.
            const QString warning = QStringLiteral("[RESOURCESTRINGS] %1_Main_rs%2 holds a line-break sequence").arg(i + 1).arg(i);
            QVERIFY2(run.Output.contains(warning) == cases[i].second, qPrintable(cases[i].first + QLatin1Char('\n') + run.Output));
        }
    }

    // A tr() text is read with CR LF for a sequence that stands for both CR and CR LF, as the
    // runtime reads it: a rescan finds it unchanged.
    void trTextWithALineBreakKeepsItsVersion()
    {
        QTemporaryDir dir;
        QStringList ini = InstalledSettings();
        ini.replaceInStrings(QRegularExpression(QStringLiteral("^MustHaveChars=.*")), QStringLiteral("MustHaveChars="));
        // The HumanizedCR and HumanizedCRLF lines become empty, so one sequence stands for both CR
        // and CR LF; the expected entry below shows the CR LF written as a single backslash.
        ini.replaceInStrings(QRegularExpression(QStringLiteral("^HumanizedCR(LF)?=.*")), QString());
        const QString tools = MakeToolFolder(dir.path(), ini);
        const QString folder = dir.path() + QStringLiteral("/lang/");
        QDir().mkpath(folder);
        TargetFiles files;
        // &#13; followed by a real newline gives the source text One\r\nTwo.
        files.TrTable = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TS version=\"2.1\">\n"
                                   "<context><name>TWindow</name><message><source>One&#13;\nTwo</source></message></context>\n"
                                   "</TS>\n");
        const QString target = dir.path() + QStringLiteral("/target");
        QString error;
        QVERIFY2(BuildTarget(files, target, &error), qPrintable(error));
        // The key is built from the text with CR LF, which is how the runtime reads the shared
        // sequence back.
        const QString key = TrKeyText(TrKey("TWindow", "One\r\nTwo", ""));
        // Two scans in a row: the first must report First scan, the second must find the text
        // unchanged, and both must give the same entry with no read-back warning.
        for (const char *expected : {"First scan", "0 new, 0 changed"}) {
            // The working directory is the temporary folder, not the language folder.
            const ToolRun run = RunTool(tools + QStringLiteral("zelwinscan"), {target, folder}, dir.path());
            QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
            QVERIFY2(run.Output.contains(QLatin1String(expected)), qPrintable(run.Output));
            QVERIFY2(!run.Output.contains(QStringLiteral("does not read back")), qPrintable(run.Output));
            QCOMPARE(SectionLines(ReadLines(folder + QStringLiteral("target.lng")), QStringLiteral("tr TWindow")),
                     QStringList{key + QStringLiteral("=One\\Two")});
        }
    }

    // A tr() table that lupdate updated keeps the texts that left the program, marked
    // "vanished" or "obsolete": they are no texts of the program.
    void vanishedTrTextsAreLeftOut()
    {
        QTemporaryDir dir;
        QStringList ini = InstalledSettings();
        ini.replaceInStrings(QRegularExpression(QStringLiteral("^MustHaveChars=.*")), QStringLiteral("MustHaveChars="));
        const QString tools = MakeToolFolder(dir.path(), ini);
        const QString folder = dir.path() + QStringLiteral("/lang/");
        QDir().mkpath(folder);
        TargetFiles files;
        // Kept has an unfinished translation and is still a text of the program; Gone and Old
        // carry vanished and obsolete translations.
        files.TrTable = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TS version=\"2.1\">\n<context><name>TWindow</name>"
                                   "<message><source>Kept</source><translation type=\"unfinished\"></translation></message>"
                                   "<message><source>Gone</source><translation type=\"vanished\">Weg</translation></message>"
                                   "<message><source>Old</source><translation type=\"obsolete\">Alt</translation></message>"
                                   "</context>\n</TS>\n");
        const QString target = dir.path() + QStringLiteral("/target");
        QString error;
        QVERIFY2(BuildTarget(files, target, &error), qPrintable(error));
        const ToolRun run = RunTool(tools + QStringLiteral("zelwinscan"), {target, folder}, dir.path());
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        // Only Kept's entry is written in the context's section.
        QCOMPARE(SectionLines(ReadLines(folder + QStringLiteral("target.lng")), QStringLiteral("tr TWindow")),
                 QStringList{TrKeyText(TrKey("TWindow", "Kept", "")) + QStringLiteral("=Kept")});
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("reason");

        // Each row names a setup that badInput prepares, the expected exit code (2 for usage, 1
        // for refused input) and a piece of the expected message.
        QTest::newRow("no arguments") << "noargs" << 2 << "Usage: zelwinscan";
        QTest::newRow("missing target") << "missing" << 1 << "Cannot open file";
        QTest::newRow("not an ELF file") << "text" << 1 << "is not an ELF executable";
        QTest::newRow("no Zelwin resources") << "plain" << 1 << "has no Zelwin resources";
        QTest::newRow("truncated ELF") << "truncated" << 1 << "lies beyond the end of the file";
        QTest::newRow("section beyond the file end") << "offset" << 1 << "Zelwin resource section lies beyond the end";
        QTest::newRow("corrupt resource image") << "image" << 1 << "corrupt Zelwin resources";
        QTest::newRow("resource tree out of bounds") << "tree" << 1 << "corrupt Zelwin resources";
        QTest::newRow("resource root is a file") << "rootfile" << 1 << "the root of the resource tree is no folder";
        QTest::newRow("malformed form") << "badui" << 1 << "the form TBroken cannot be read";
        QTest::newRow("malformed tr() table") << "badts" << 1 << "the tr() table cannot be read";
        QTest::newRow("tr() table of another kind") << "notts" << 1 << "the tr() table is no TS file";
        QTest::newRow("missing language folder") << "nofolder" << 1 << "does not exist";
        QTest::newRow("no settings file") << "noini" << 1 << "zelwinscan.ini\" does not exist";
        QTest::newRow("bad SkipEmpty") << "badini" << 1 << "is not a valid boolean value";
        QTest::newRow("bad subst rule") << "badsubst" << 1 << "names no part";
        QTest::newRow("file in the way of the head file") << "inway" << 1 << "no Zelwin language file";
        // A language file, rather than a head file, under the head file's name is refused instead
        // of overwritten.
        QTest::newRow("language file named like the head file") << "langhead" << 1 << "is a language file";
        // Nothing that is no regular file is waited for or read without end.
        QTest::newRow("target is a FIFO") << "fifotarget" << 1 << "It is not a regular file";
        QTest::newRow("target is an endless device") << "devtarget" << 1 << "It is not a regular file";
        QTest::newRow("previous head file is a FIFO") << "fifohead" << 1 << "It is not a regular file";
        QTest::newRow("settings file is a FIFO") << "fifoini" << 1 << "It is not a regular file";
        // An empty language folder argument is refused with its own message.
        QTest::newRow("empty language folder") << "emptyfolder" << 1 << "No language folder given";
    }

    void badInput()
    {
        QFETCH(QString, setup);
        QFETCH(int, exitCode);
        QFETCH(QString, reason);

        QTemporaryDir dir;
        const QString base = dir.path() + QLatin1Char('/');
        // Faults in the settings are made in the ini lines before the tool folder is built; noini
        // clears them, so no zelwinscan.ini is written.
        QStringList ini = InstalledSettings();
        if (setup == QLatin1String("badini"))
            ini.replaceInStrings(QRegularExpression(QStringLiteral("^SkipEmpty=.*")), QStringLiteral("SkipEmpty=maybe"));
        if (setup == QLatin1String("badsubst"))
            ini.replaceInStrings(QRegularExpression(QStringLiteral("^subst=.*")), QStringLiteral("subst=Items.*=%3"));
        if (setup == QLatin1String("noini"))
            ini.clear();
        const QString tools = MakeToolFolder(dir.path(), ini);
        // The settings file is replaced by a FIFO, whose opening for reading would block until
        // some writer appears.
        if (setup == QLatin1String("fifoini")) {
            QVERIFY(QFile::remove(tools + QStringLiteral("zelwinscan.ini")));
            QCOMPARE(::mkfifo(QFile::encodeName(tools + QStringLiteral("zelwinscan.ini")).constData(), 0600), 0);
        }
        const QString folder = base + QStringLiteral("lang/");
        // For nofolder the language folder is never created.
        if (setup != QLatin1String("nofolder"))
            QDir().mkpath(folder);

        QString target = base + QStringLiteral("target");
        // Every setup starts from the demo's bytes; the zelwin_res section must exist so that the
        // corruptions have a place.
        QFile demo(demoTarget());
        QVERIFY(demo.open(QIODevice::ReadOnly));
        QByteArray elf = demo.readAll();
        const qint64 section = sectionHeaderOffset(elf, "zelwin_res");
        QVERIFY(section > 0);
        // The sh_offset of the zelwin_res section header is where the resource image starts in the
        // file.
        const qint64 image = qint64(qFromLittleEndian<quint64>(elf.constData() + section + 24));
        if (setup == QLatin1String("missing")) {
            target = base + QStringLiteral("nothing here");
        } else if (setup == QLatin1String("text")) {
            elf = "just some text, and no program at all\n";
        } else if (setup == QLatin1String("plain")) {
            QFile plain(ToolDir() + QStringLiteral("zelwinmerge"));
            QVERIFY(plain.open(QIODevice::ReadOnly));
            elf = plain.readAll();
        } else if (setup == QLatin1String("truncated")) {
            elf.truncate(elf.size() / 2);
        } else if (setup == QLatin1String("offset")) {
            // The section's offset is moved to 8 bytes before the end of the file, so its contents
            // run past the end.
            qToLittleEndian<quint64>(quint64(elf.size()) - 8, elf.data() + section + 24);
        } else if (setup == QLatin1String("image")) {
            elf[image + 3] = 'X'; // "qres" no longer
        } else if (setup == QLatin1String("tree")) {
            // The image's tree offset, big-endian at byte 8 of the image, is set far beyond the
            // image's end.
            qToBigEndian<quint32>(0x7ffffff0, elf.data() + image + 8);
        } else if (setup == QLatin1String("rootfile")) {
            // A file as the root, whose locale Qt would read as two billion folder entries.
            char *root = elf.data() + image + qFromBigEndian<quint32>(elf.constData() + image + 8);
            // The root node is found through the tree offset at byte 8; the field at its byte 4 is
            // cleared and a huge value is written at byte 6, which gives the case described in the
            // comment above.
            qToBigEndian<quint16>(0, root + 4);
            qToBigEndian<quint32>(0x7fffffff, root + 6);
            qToBigEndian<quint32>(0, root + 10);
        } else if (setup == QLatin1String("badui")) {
            TargetFiles files;
            // An unclosed element makes the form's XML unreadable.
            files.Forms.append({QStringLiteral("TBroken"), QByteArray("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"x\"><unclosed></ui>")});
            QString error;
            QVERIFY2(BuildTarget(files, target, &error), qPrintable(error));
        } else if (setup == QLatin1String("badts") || setup == QLatin1String("notts")) {
            TargetFiles files;
            // badts has a message without a closing tag; notts is well-formed XML whose root is
            // not TS.
            files.TrTable = setup == QLatin1String("badts")
                ? QByteArray("<TS><context><name>C</name><message><source>x</source></context></TS>")
                : QByteArray("<html><body>no table</body></html>");
            QString error;
            QVERIFY2(BuildTarget(files, target, &error), qPrintable(error));
        } else if (setup == QLatin1String("inway")) {
            // A file that is no head file stands where target.lng would be written.
            WriteLines(folder + QStringLiteral("target.lng"), {QStringLiteral("Some other file")});
        } else if (setup == QLatin1String("fifotarget")) {
            target = base + QStringLiteral("fifo");
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        } else if (setup == QLatin1String("devtarget")) {
            // /dev/zero lies outside base, so the write-out below leaves it alone.
            target = QStringLiteral("/dev/zero");
        } else if (setup == QLatin1String("fifohead")) {
            QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("target.lng")).constData(), 0600), 0);
        } else if (setup == QLatin1String("langhead")) {
            WriteLines(folder + QStringLiteral("target.lng"), {QStringLiteral("; Zelwin Language File."),
                                                              QStringLiteral("ZelwinFile=language"), QStringLiteral("[TForm1]"),
                                                              QStringLiteral("Label1.text=Hello")});
        }
        // The demo bytes are written only to a target under base that does not exist yet: missing
        // keeps its absent name, the FIFO stays a FIFO, and a target that BuildTarget already
        // wrote is not overwritten.
        if (setup != QLatin1String("missing") && target.startsWith(base) && !QFileInfo::exists(target)) {
            QFile out(target);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(elf);
        }

        // The snapshot is taken before the run, so a refused run must not create, change or remove
        // anything in the folder.
        const auto before = FolderSnapshot(dir.path());
        const QString folderArg = setup == QLatin1String("emptyfolder") ? QString() : folder;
        // For noargs the scanner gets no arguments at all and must print its usage with exit code
        // 2.
        const QStringList args = setup == QLatin1String("noargs") ? QStringList() : QStringList{target, folderArg};
        // Whether a target.lng already sits at the root is recorded first, so the check after the
        // run fails only if this run created or removed one.
        const bool rootHeadBefore = QFileInfo::exists(QStringLiteral("/target.lng"));
        const ToolRun run = RunTool(tools + QStringLiteral("zelwinscan"), args, dir.path());
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY2(run.Output.contains(reason), qPrintable(run.Output));
        QVERIFY(FolderSnapshot(dir.path()) == before);
        QCOMPARE(QFileInfo::exists(QStringLiteral("/target.lng")), rootHeadBefore);
    }

    // tr() texts: one section per context, keyed by context, source and disambiguation, a
    // plural text as one "#n" entry, a disambiguation as the comment before its entry, the
    // comment for translators before that; the settings skip contexts as classes and texts as
    // any other text.
    void trTexts()
    {
        QTemporaryDir dir;
        QStringList ini = InstalledSettings();
        ini.replaceInStrings(QRegularExpression(QStringLiteral("^MustHaveChars=.*")), QStringLiteral("MustHaveChars="));
        // Contexts are skipped as classes, so TSkipped's Hidden must not appear anywhere in the
        // head file.
        ini.replaceInStrings(QRegularExpression(QStringLiteral("^SkipClasses=.*")), QStringLiteral("SkipClasses=TSkipped"));
        const QString tools = MakeToolFolder(dir.path(), ini);
        const QString folder = dir.path() + QStringLiteral("/lang/");
        QDir().mkpath(folder);
        TargetFiles files;
        // TWindow holds Open with the disambiguation verb and a translator comment, Open without
        // one, a plural and an empty source; a context name with a line break cannot become a
        // section header.
        files.TrTable = QByteArray(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n"
            "<context><name>TWindow</name>\n"
            "<message><location filename=\"w.cpp\" line=\"3\"/><source>Open</source><comment>verb</comment>"
            "<extracomment>not part of the key</extracomment><translation type=\"unfinished\"></translation></message>\n"
            "<message><source>Open</source><translation type=\"unfinished\"></translation></message>\n"
            "<message numerus=\"yes\"><source>%n item(s)</source><translation type=\"unfinished\">"
            "<numerusform></numerusform></translation></message>\n"
            "<message><source></source></message>\n"
            "</context>\n"
            "<context><name>TSkipped</name><message><source>Hidden</source></message></context>\n"
            "<context><name>Line\nbreak</name><message><source>Lost</source></message></context>\n"
            "</TS>\n");
        const QString target = dir.path() + QStringLiteral("/target");
        QString error;
        QVERIFY2(BuildTarget(files, target, &error), qPrintable(error));
        const ToolRun run = RunTool(tools + QStringLiteral("zelwinscan"), {target, folder}, dir.path());
        QCOMPARE(run.ExitCode, 0);
        // Three texts in one context: the empty source, the TSkipped context and the context with
        // a line break are all left out.
        QVERIFY2(run.Output.contains(QStringLiteral("tr() texts: 3 in 1 contexts")), qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QStringLiteral("[tr Line\nbreak] cannot be written as a section")), qPrintable(run.Output));
        const auto key = [](const char *source, const char *disambiguation) {
            return TrKeyText(TrKey("TWindow", source, disambiguation));
        };
        // The translator comment (;:) comes before the disambiguation (; verb), which comes before
        // its entry; the two Open texts get different keys, the plural's key carries #n, and the
        // location is not written.
        QCOMPARE(SectionLines(ReadLines(folder + QStringLiteral("target.lng")), QStringLiteral("tr TWindow")),
                 (QStringList{QStringLiteral(";: not part of the key"), QStringLiteral("; verb"),
                              key("Open", "verb") + QStringLiteral("=Open"),
                              key("Open", "") + QStringLiteral("=Open"),
                              key("%n item(s)", "") + QStringLiteral("#n=%n item(s)")}));
        QVERIFY(!ReadLines(folder + QStringLiteral("target.lng")).join(QLatin1Char('\n')).contains(QStringLiteral("Hidden")));
    }

    // lupdate writes a control character of a text as <byte value="xd"/>, in source texts,
    // disambiguations, notes, translations and plural forms alike: a table the real lupdate
    // wrote is scanned with all its texts, their control characters in place.
    void trTextsWithControlCharacters()
    {
        // A TS file written by lupdate, whose path is given by a macro at build time.
        const QByteArray table = ReadFileBytes(QStringLiteral(ZELWIN_CONTROLCHARS_TS));
        // Each of the five elements must contain at least one byte element in this file, so a
        // table without them cannot let the test pass.
        for (const char *element : {"source", "comment", "extracomment", "translation", "numerusform"}) {
            const QRegularExpression written(QStringLiteral("<%1>[^<]*<byte value=\"x[0-9a-f]+\"/>").arg(QLatin1String(element)));
            QVERIFY2(written.match(QString::fromUtf8(table)).hasMatch(), element);
        }
        QTemporaryDir dir;
        TargetFiles files;
        files.TrTable = table;
        const ToolRun run = scanTargetWith(files, {QStringLiteral("MustHaveChars=")}, dir.path());
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QStringLiteral("tr() texts: 3 in 1 contexts")), qPrintable(run.Output));
        const auto key = [](const char *source, const char *disambiguation) {
            return TrKeyText(TrKey("TControl", source, disambiguation));
        };
        // A CR is written with the humanized sequence, while the \x01 in the disambiguation stays
        // as it is, both in the comment and in the key.
        QCOMPARE(SectionLines(ReadLines(dir.path() + QStringLiteral("/lang/target.lng")), QStringLiteral("tr TControl")),
                 (QStringList{QStringLiteral(";: Note with a control character"),
                              key("Line\rbreak", "") + QStringLiteral("=Line") + Cr + QStringLiteral("break"),
                              key("%n file(s)\r", "") + QStringLiteral("#n=%n file(s)") + Cr,
                              QStringLiteral("; verb\x01noun"), key("Open", "verb\x01noun") + QStringLiteral("=Open")}));
    }

    // A <byte/> element holds its character in hexadecimal after an "x", as lupdate writes it,
    // or in decimal, as Qt's own reader of the format takes it too. Anything else is a broken
    // table, which the scanner refuses as it refuses any other.
    void byteValuesOfATrTable_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("text"); // null: the table cannot be read
        // An x followed by hex digits of either case, or a plain decimal number, gives the
        // character; an empty byte element with a closing tag works like the self-closing form.
        QTest::newRow("hexadecimal") << QByteArray("a<byte value=\"xd\"/>b") << QStringLiteral("a\rb");
        QTest::newRow("upper-case hexadecimal") << QByteArray("a<byte value=\"x1B\"/>b") << QStringLiteral("a\x1b" "b");
        QTest::newRow("decimal") << QByteArray("a<byte value=\"13\"/>b") << QStringLiteral("a\rb");
        QTest::newRow("one after another") << QByteArray("<byte value=\"x7\"/><byte value=\"8\"></byte>")
                                           << QStringLiteral("\a\b");
        // A value that is no number, a missing value, zero or any element other than byte makes
        // the table unreadable.
        QTest::newRow("no number") << QByteArray("a<byte value=\"xq\"/>b") << QString();
        QTest::newRow("no value") << QByteArray("a<byte/>b") << QString();
        QTest::newRow("zero") << QByteArray("a<byte value=\"0\"/>b") << QString();
        QTest::newRow("another element") << QByteArray("a<b>c</b>") << QString();
    }

    void byteValuesOfATrTable()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, text);
        QTemporaryDir dir;
        TargetFiles files;
        files.TrTable = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n"
                        "<context><name>TWindow</name><message><source>" + source + "</source></message></context>\n</TS>\n";
        const ToolRun run = scanTargetWith(files, {QStringLiteral("MustHaveChars=")}, dir.path());
        // A row with a null text expects the run to be refused.
        if (text.isNull()) {
            QCOMPARE(run.ExitCode, 1);
            QVERIFY2(run.Output.contains(QStringLiteral("the tr() table cannot be read")), qPrintable(run.Output));
            return;
        }
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        // The key is built from the expected decoded text, so a wrong decoding gives a different
        // key and the startsWith check fails.
        const QString key = TrKeyText(TrKey("TWindow", text.toUtf8(), ""));
        const QStringList section = SectionLines(ReadLines(dir.path() + QStringLiteral("/lang/target.lng")), QStringLiteral("tr TWindow"));
        QCOMPARE(section.size(), 1);
        QVERIFY2(section.first().startsWith(key + QLatin1Char('=')), qPrintable(section.first()));
    }

    // "--" ends the options, so that a name beginning with "-" is a file name.
    void namesBeginningWithADash()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/-lang/");
        QDir().mkpath(folder);
        QVERIFY(QFile::copy(demoTarget(), dir.path() + QStringLiteral("/-prog")));
        // Without the --, -prog and -lang/ would be taken as options.
        const ToolRun run = RunTool(ToolDir() + QStringLiteral("zelwinscan"),
                                    {QStringLiteral("--"), QStringLiteral("-prog"), QStringLiteral("-lang/")}, dir.path());
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        // The head file takes the target's name plus .lng.
        QVERIFY(QFile::exists(folder + QStringLiteral("-prog.lng")));
    }

    // Names that no reader would read back as the same entry (they come only from a damaged
    // program) are left out with a warning; the rest of the form is scanned.
    void namesThatCannotBeEntriesAreLeftOut()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/lang/");
        QDir().mkpath(folder);
        TargetFiles files;
        // lbl=Odd contains '=', (x)lblMarked begins with a parenthesis, and lbl&#10;Broken decodes
        // to a name with a line break; only lblPlain is a name that an entry can carry.
        files.Forms.append({QStringLiteral("TForm1"), LabelForm(QStringLiteral("TForm1"),
                                                                {{QStringLiteral("lbl=Odd"), QStringLiteral("Равно")},
                                                                 {QStringLiteral("(x)lblMarked"), QStringLiteral("Метка")},
                                                                 {QStringLiteral("lbl&#10;Broken"), QStringLiteral("Разрыв")},
                                                                 {QStringLiteral("lblPlain"), QStringLiteral("Обычная")}})});
        const QString target = dir.path() + QStringLiteral("/target");
        QString error;
        QVERIFY2(BuildTarget(files, target, &error), qPrintable(error));
        const ToolRun run = scan(ToolDir(), target, folder);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QStringLiteral("[TForm1] lbl=Odd.text cannot be written as an entry")), qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QStringLiteral("[TForm1] (x)lblMarked.text cannot be written as an entry")), qPrintable(run.Output));
        // The warning shows the real newline of the decoded name.
        QVERIFY2(run.Output.contains(QStringLiteral("[TForm1] lbl\nBroken.text cannot be written as an entry")), qPrintable(run.Output));
        const QStringList section = SectionLines(ReadLines(folder + QStringLiteral("target.lng")), QStringLiteral("TForm1"));
        QCOMPARE(section, QStringList{QStringLiteral("lblPlain.text=Обычная")});
    }

    void fileNamesWithBlanksAndCyrillic()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/папка переводов/");
        QDir().mkpath(folder);
        // The .bin suffix is dropped: the head file is моя программа.lng, and the output names it.
        const QString target = dir.path() + QStringLiteral("/моя программа.bin");
        QVERIFY(QFile::copy(demoTarget(), target));
        const ToolRun run = scan(ToolDir(), target, folder);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        QVERIFY(QFile::exists(folder + QStringLiteral("моя программа.lng")));
        QVERIFY(run.Output.contains(QStringLiteral("моя программа.lng")));
    }
};

// Runs with a core application object and no GUI, since the tests only start processes and read
// files.
QTEST_GUILESS_MAIN(TestZelwinScan)
#include "tst_zelwinscan.moc"
