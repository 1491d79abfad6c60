// zelwinmerge run as a real process: the whole cycle of scanning, translating, changing the
// program and updating, on generated targets.

#include "generatedlang.h"
#include "testfiles.h"
#include "toolfixture.h"

#include "langfile/LangFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fills only the four fields the targets here use; any other member of ResStringEntry keeps its
// default value.
ResStringEntry resString(quint32 id, const QString &unit, const QString &name, const QString &text)
{
    ResStringEntry e;
    e.Identifier = id;
    e.Unit = unit;
    e.Name = name;
    e.Text = text;
    return e;
}

// The same entry in both releases, with the same identifier, unit, name and text. After a merge it
// must appear unmarked, as the language-file checks below require.
const ResStringEntry Mark = resString(65114, QStringLiteral("ZELWIN.Localizer"), QStringLiteral("rsZelwinMark"),
                                      QStringLiteral("*ZELWIN*Mark*"));

// The first release: two forms and three messages.
TargetFiles firstRelease()
{
    // TMain keeps lblA, changes lblB and loses lblC in the next release. TOld holds a single
    // label, so when it leaves, the whole class goes with it.
    TargetFiles t;
    t.Forms = {{QStringLiteral("TMain"), LabelForm(QStringLiteral("TMain"), {{QStringLiteral("lblA"), QStringLiteral("Первый")},
                                                                            {QStringLiteral("lblB"), QStringLiteral("Второй")},
                                                                            {QStringLiteral("lblC"), QStringLiteral("Третий")}})},
               {QStringLiteral("TOld"), LabelForm(QStringLiteral("TOld"), {{QStringLiteral("lblOld"), QStringLiteral("Старая форма")}})}};
    // Identifiers 65533 to 65535 all belong to Unit1. In the second release rsMoved takes 65535,
    // the identifier rsGone holds here. The merge must therefore carry the translation by unit and
    // name, not by identifier alone.
    t.Strings = {Mark,
                 resString(65533, QStringLiteral("Unit1"), QStringLiteral("rsKept"), QStringLiteral("Сообщение")),
                 resString(65534, QStringLiteral("Unit1"), QStringLiteral("rsMoved"), QStringLiteral("Перемещённое")),
                 resString(65535, QStringLiteral("Unit1"), QStringLiteral("rsGone"), QStringLiteral("Исчезнет"))};
    return t;
}

// The next release: lblB's text changed, lblC and rsGone left, TOld left, rsMoved renumbered.
TargetFiles secondRelease()
{
    // Built over the same target path as firstRelease, so a rescan sees the second release in
    // place of the first.
    TargetFiles t;
    t.Forms = {{QStringLiteral("TMain"), LabelForm(QStringLiteral("TMain"), {{QStringLiteral("lblA"), QStringLiteral("Первый")},
                                                                            {QStringLiteral("lblB"), QStringLiteral("Второй, новый")}})}};
    // rsGone is absent here. With -x it survives as (x)65535_Unit1_rsGone, so the updated file may
    // hold two entries with identifier 65535: the new rsMoved and the deleted rsGone.
    t.Strings = {Mark,
                 resString(65533, QStringLiteral("Unit1"), QStringLiteral("rsKept"), QStringLiteral("Сообщение")),
                 resString(65535, QStringLiteral("Unit1"), QStringLiteral("rsMoved"), QStringLiteral("Перемещённое"))};
    return t;
}

QStringList entriesWithMarker(const QStringList &lines, const QString &marker)
{
    // The marker is escaped so that "(" and "!" match literally. For example, "(!)" becomes the
    // pattern ^\(!\). A section line such as "[(x)TOld]" starts with "[" and so never counts as a
    // marked entry.
    return lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(marker)));
}

// A head file and a language file with comments, empty lines, a marker that is no ASCII
// character, a duplicate name, a renumbered resource string and a class that left.
QStringList mixedHead()
{
    // Against mixedLanguage, this gives lblB a new version {2}, a lblBack the language file holds
    // as deleted, and a new lblNew. The resource section name is in upper case, and rsMoved sits
    // at 65500 rather than the language file's 65000. The comment lines here are head-file notes
    // that the expected language file does not carry.
    return {QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"), QStringLiteral("HumanizedCR=\\r"),
            QStringLiteral("HumanizedCRLF=\\r\\n"), QStringLiteral("HumanizedLF=\\n"), QStringLiteral("ZelwinFile=head"),
            QStringLiteral("[TMain]"), QStringLiteral("lblA.Caption=Première"), QStringLiteral("; head note"),
            QStringLiteral("lblB.Caption{2}=Second"), QStringLiteral("lblBack.Caption=Back"),
            QStringLiteral("lblNew.Caption=Nouveau"), QStringLiteral("; head trailing note"),
            QStringLiteral("[RESOURCESTRINGS]"), QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*"),
            QStringLiteral("65500_Unit1_rsMoved=Déplacé")};
}

QStringList mixedLanguage()
{
    // Holds a non-ASCII marker (é) on lblA, lblB twice, a deleted (x)lblBack that is back in the
    // head, a lblGone the head lacks, and empty lines. It also has a mixed-case [ResourceStrings]
    // section and a class, TOld, that the head no longer has.
    return {QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"), QStringLiteral("HumanizedCR=\\r"),
            QStringLiteral("HumanizedCRLF=\\r\\n"), QStringLiteral("HumanizedLF=\\n"),
            QStringLiteral("ZelwinFile=language"), QStringLiteral("[TMain]"), QStringLiteral("; translator's note"),
            QString(), QStringLiteral("(é)lblA.Caption=Erste"), QStringLiteral("lblB.Caption=Zweite"),
            QStringLiteral("lblB.Caption=Doppelt"), QStringLiteral("(x)lblBack.Caption=Zurück"),
            QStringLiteral("lblGone.Caption=Weg"), QStringLiteral("; trailing note of TMain"), QString(),
            QStringLiteral("[ResourceStrings]"), QStringLiteral("65000_Unit1_rsMoved=Verschoben"),
            QStringLiteral("[TOld]"), QStringLiteral("lblOld.Caption=Alt"), QStringLiteral("; note of TOld")};
}

// The lines of a generated language file as the updater writes them: its header has no file
// kind, so the language line ends the header.
QStringList withLanguageLine(QStringList lines, const QString &language)
{
    // QStringList::indexOf with a regular expression needs an exact match, so "\[.*" finds the
    // first line that begins with "[". Without such a line, the result is -1 and the language line
    // is appended at the end.
    const qsizetype firstSection = lines.indexOf(QRegularExpression(QStringLiteral("\\[.*")));
    // With a six-line header followed by "[TMain]" at index 6, "Language=ru" lands at index 6 and
    // pushes the section down one line.
    lines.insert(firstSection < 0 ? lines.size() : firstSection, QStringLiteral("Language=") + language);
    return lines;
}

// Lines as the bytes of a file in one of the forms a reader takes.
QByteArray inForm(const QStringList &lines, const QString &form)
{
    // The join separator is LF for "LF", CR for "CR" and CR LF for every other form. The
    // mixed-breaks and UTF-16 branches below build their own text.
    const QString text = lines.join(form == QLatin1String("LF") ? QStringLiteral("\n")
                                    : form == QLatin1String("CR") ? QStringLiteral("\r")
                                                                  : QStringLiteral("\r\n"));
    if (form == QLatin1String("mixed breaks")) {
        QString mixed;
        const char *const breaks[] = {"\n", "\r", "\r\n"};
        for (qsizetype i = 0; i < lines.size(); ++i)
            mixed += lines[i] + QLatin1String(breaks[i % 3]);
        return "\xEF\xBB\xBF" + mixed.toUtf8();
    }
    if (form == QLatin1String("no mark"))
        return text.toUtf8();
    // toLatin1 would turn characters outside Latin-1 into "?". The accented letters in mixedHead
    // and mixedLanguage (é, è, ü) all fit, so no text is lost in this form.
    if (form == QLatin1String("ANSI code page"))
        return text.toLatin1();
    if (form == QLatin1String("UTF-16")) {
        // UTF-16 little-endian behind the FF FE byte-order mark. Each QChar goes out low byte
        // first, so 'é' (U+00E9) becomes E9 00. Only one QChar is written per character, which
        // holds for the Latin text used here.
        QByteArray bytes("\xFF\xFE");
        for (const QChar c : text)
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return bytes;
    }
    // The default, plain CR LF form is UTF-8 behind a byte-order mark. The invalid-UTF-8 form
    // starts from the same bytes.
    QByteArray bytes = "\xEF\xBB\xBF" + text.toUtf8();
    if (form == QLatin1String("invalid UTF-8 after a mark"))
        bytes.replace("Zweite", "Zw\xC3" "ite");
    return bytes;
}

} // namespace

// Each test runs the built zelwinscan and zelwinmerge programs in a temporary folder. It then
// checks their exit codes, their printed output and the files they leave behind.
class TestZelwinMerge : public QObject
{
    Q_OBJECT

private:
    ToolRun scan(const QString &target, const QString &folder)
    {
        // zelwinscan writes the head file for the target into folder, which later steps read as
        // "<target name>.lng"; for example, prog gives prog.lng.
        return RunTool(ToolDir() + QStringLiteral("zelwinscan"), {target, folder}, folder);
    }
    ToolRun merge(const QString &folder, const QStringList &args)
    {
        // The working folder is the files' folder, so plain names such as "prog.lng" in args
        // resolve there.
        return RunTool(ToolDir() + QStringLiteral("zelwinmerge"), args, folder);
    }

private slots:
    void updateCycle_data()
    {
        // keepDeleted decides whether the second merge gets -x, which keeps entries that left the
        // program as (x) lines.
        QTest::addColumn<bool>("keepDeleted");
        QTest::newRow("deleted strings dropped") << false;
        QTest::newRow("deleted strings kept with -x") << true;
    }

    void updateCycle()
    {
        QFETCH(bool, keepDeleted);
        QTemporaryDir dir;
        // A folder name with Cyrillic letters and spaces means the tool must handle non-ASCII
        // paths.
        const QString folder = dir.path() + QStringLiteral("/языки и переводы/");
        QDir().mkpath(folder);
        const QString target = dir.path() + QStringLiteral("/prog");
        const QString head = folder + QStringLiteral("prog.lng");
        const QString lang = folder + QStringLiteral("prog.en.lng");
        QString error;
        QVERIFY2(BuildTarget(firstRelease(), target, &error), qPrintable(error));
        // The scan writes prog.lng, the head file, into folder.
        QCOMPARE(scan(target, folder).ExitCode, 0);

        // A fresh language file, a copy of the head file: every entry untranslated, but the mark.
        QVERIFY(QFile::copy(head, lang));
        // Merging a copy of the head file turns it into a language file. With -!, every entry
        // needing a translation gets a (!) marker.
        ToolRun run = merge(folder, {QStringLiteral("prog.en.lng"), QStringLiteral("prog.lng"), QStringLiteral("-!")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        QStringList lines = ReadLines(lang);
        QVERIFY(lines.contains(QStringLiteral("ZelwinFile=language")));
        int entries = 0;
        // Counts every line from [TMain] to the end that does not start with "[". This relies on
        // the fresh file having no comments or empty lines in its sections.
        for (qsizetype i = lines.indexOf(QStringLiteral("[TMain]")); i >= 0 && i < lines.size(); ++i)
            entries += lines[i].startsWith(QLatin1Char('[')) ? 0 : 1;
        QVERIFY(entries >= 6);
        // All counted lines but one carry (!). The exception is the mark line checked next, which
        // is never marked.
        QCOMPARE(entriesWithMarker(lines, QStringLiteral("(!)")).size(), entries - 1);
        QVERIFY(lines.contains(QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*")));
        // The first merge already writes a backup next to the language file.
        QVERIFY(QFile::exists(lang + QStringLiteral(".bak")));

        // The translator translates everything.
        for (QString &l : lines) {
            // Stands in for a translator. A line such as "(!)lblA.text=Первый" loses its marker
            // and becomes "lblA.text=EN Первый". section(…, 1) with no end takes everything after
            // the first "=".
            if (l.startsWith(QStringLiteral("(!)")))
                l = l.mid(3).section(QLatin1Char('='), 0, 0) + QStringLiteral("=EN ") + l.section(QLatin1Char('='), 1);
        }
        WriteLines(lang, lines);
        // Kept to compare with the backup, which must hold exactly these lines after the second
        // merge.
        const QStringList translated = lines;

        // The next release: rescan and update.
        QVERIFY2(BuildTarget(secondRelease(), target, &error), qPrintable(error));
        QCOMPARE(scan(target, folder).ExitCode, 0);
        QStringList args{QStringLiteral("prog.en.lng"), QStringLiteral("prog.lng"), QStringLiteral("-!")};
        if (keepDeleted)
            args.append(QStringLiteral("-x"));
        // The same language file is merged against the rescanned head file of the second release.
        run = merge(folder, args);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        lines = ReadLines(lang);

        // Only the changed entry is marked; it carries the new program text.
        QCOMPARE(entriesWithMarker(lines, QStringLiteral("(!)")), QStringList{QStringLiteral("(!)lblB.text{2}=Второй, новый")});
        QVERIFY(lines.contains(QStringLiteral("lblA.text=EN Первый")));
        // The backup holds the translation as it was before the update.
        QCOMPARE(ReadLines(lang + QStringLiteral(".bak")), translated);
        // Confirms that the backup compared above holds the old lblB translation, not the new
        // program text.
        QVERIFY(translated.contains(QStringLiteral("lblB.text=EN Второй")));
        // A renumbered resource string keeps its translation under the new identifier.
        QVERIFY(lines.contains(QStringLiteral("65535_Unit1_rsMoved=EN Перемещённое")));
        QVERIFY(lines.contains(QStringLiteral("65533_Unit1_rsKept=EN Сообщение")));

        // The deleted control, the deleted resource string, the deleted class's section line and
        // its one entry.
        const QStringList gone = {QStringLiteral("(x)lblC.text=EN Третий"), QStringLiteral("(x)65535_Unit1_rsGone=EN Исчезнет"),
                                  QStringLiteral("[(x)TOld]"), QStringLiteral("(x)lblOld.text=EN Старая форма")};
        for (const QString &g : gone) {
            // Each must appear only when -x was given. Without the (x) prefix it must never
            // appear, since a deleted entry is not kept as if it were live.
            QCOMPARE(lines.contains(g), keepDeleted);
            // "[(x)TOld]" starts with "[", not "(x)", so its plain form "[TOld]" is checked
            // separately below.
            if (g.startsWith(QStringLiteral("(x)")))
                QVERIFY(!lines.contains(g.mid(3)));
        }
        if (keepDeleted) // a deleted class goes last, where the runtime stops reading
            QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("[(x)TOld]"));
        QVERIFY(!lines.contains(QStringLiteral("[TOld]")));

        // Updating again changes nothing but the backup.
        const QStringList updated = lines;
        // A third merge with the same arguments. It rewrites the backup but must leave the
        // language file line for line as the second merge left it.
        QCOMPARE(merge(folder, args).ExitCode, 0);
        QCOMPARE(ReadLines(lang), updated);
    }

    void deletedEntryComesBack()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString target = folder + QStringLiteral("prog");
        QString error;
        // Only the second release is built here, so lblA is in the program while the hand-written
        // file below holds it as deleted.
        QVERIFY2(BuildTarget(secondRelease(), target, &error), qPrintable(error));
        QCOMPARE(scan(target, folder).ExitCode, 0);
        // A hand-written file with no humanize settings and no file kind. It has a deleted lblA, a
        // comment just before lblB, and a marked mark.
        WriteLines(folder + QStringLiteral("prog.de.lng"),
                   {QStringLiteral("; Zelwin Language File."), QStringLiteral("[TMain]"), QStringLiteral("(x)lblA.text=DE Erster"),
                    QStringLiteral("; a note of the translator"), QStringLiteral("lblB.text=DE Zweiter"), QStringLiteral("[RESOURCESTRINGS]"),
                    QStringLiteral("(!)65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*")});
        const ToolRun run = merge(folder, {QStringLiteral("prog.de.lng"), QStringLiteral("prog.lng"), QStringLiteral("-!")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        const QStringList lines = ReadLines(folder + QStringLiteral("prog.de.lng"));
        // An (x) entry that is in the program again keeps its translation and changes its marker
        // from (x) to (!).
        QVERIFY(lines.contains(QStringLiteral("(!)lblA.text=DE Erster")));
        // The file states no encoding, so its values read as source literals, which they are
        // not: they are kept as they stand, with a warning, instead of decoding to nothing.
        QVERIFY(run.Output.contains(QStringLiteral("Warning: [TMain] lblB.text: the translation does not fit")));
        // The translator's comment must still sit directly before lblB.
        const qsizetype note = lines.indexOf(QStringLiteral("; a note of the translator"));
        QVERIFY(note > 0);
        QCOMPARE(lines.at(note + 1), QStringLiteral("lblB.text=DE Zweiter"));
        // The runtime ignores a marked mark, so the mark is never marked.
        QVERIFY(lines.contains(QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*")));
    }

    // A generated set, changed so that every rule shows, merged with -! -x: the whole file is
    // compared line by line, entry comments and their places included.
    void wholeFileOfAGeneratedSet()
    {
        TGeneratedLangFiles files = GenerateLangFiles(3, 8);
        // Returns the line's index, or the list size when the line is absent, so an erase or
        // insert at an absent line refers to the end of the list.
        const auto at = [](const QStringList &lines, const QString &line) {
            const qsizetype i = lines.indexOf(line);
            return i >= 0 ? i : lines.size();
        };
        // The head file: [TForm1] left the program, Control1 of [TForm0] has a new version,
        // Control7 of [TForm0] left, a new control came.
        QStringList head = files.Head;
        // Erasing from [TForm1] up to [TForm2] removes the whole TForm1 section, its section line
        // included.
        head.erase(head.begin() + at(head, QStringLiteral("[TForm1]")), head.begin() + at(head, QStringLiteral("[TForm2]")));
        // The new version {2} and the new text stand where the old Control1 entry was.
        head[at(head, QStringLiteral("Control1.Caption=Text of string 1 on form 0\\r\\nsecond line"))] =
            QStringLiteral("Control1.Caption{2}=Text of string 1 on form 0, changed");
        head.removeAt(at(head, QStringLiteral("Control7.Caption=Text of string 7 on form 0\\r\\nsecond line")));
        // The new control is placed last in TForm0, just before [TForm2].
        head.insert(at(head, QStringLiteral("[TForm2]")), QStringLiteral("NewControl.Caption=New text"));
        // The language file: a translator's note before an entry.
        QStringList language = files.Language;
        // The comment goes directly before Control2's translation, and the merge must keep it
        // there.
        language.insert(at(language, QStringLiteral("Control2.Caption=Перевод строки 2 в форме 0")),
                        QStringLiteral("; note on Control2"));

        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        WriteLines(folder + QStringLiteral("gen.lng"), head);
        WriteLines(folder + QStringLiteral("gen.ru.lng"), language);
        const ToolRun run = merge(folder, {QStringLiteral("-!"), QStringLiteral("-x"), QStringLiteral("gen.ru.lng"),
                                           QStringLiteral("gen.lng")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));

        // The expected file starts as the language lines before [TForm1], with "Language=ru" (from
        // the file name gen.ru.lng) inserted before the first section.
        QStringList expected = withLanguageLine(files.Language.mid(0, at(files.Language, QStringLiteral("[TForm1]"))),
                                                QStringLiteral("ru"));
        // A changed entry takes the head's new text and version, marked (!), in place of its
        // translation.
        expected[at(expected, QStringLiteral("Control1.Caption=Перевод строки 1 в форме 0"))] =
            QStringLiteral("(!)Control1.Caption{2}=Text of string 1 on form 0, changed");
        const QString gone = QStringLiteral("Control7.Caption=Перевод строки 7 в форме 0");
        // The deleted Control7 is removed from its place and, below, appended with (x) at the end
        // of TForm0.
        expected.removeAt(at(expected, gone));
        expected.insert(at(expected, QStringLiteral("Control2.Caption=Перевод строки 2 в форме 0")),
                        QStringLiteral("; note on Control2"));
        // At the end of TForm0, the new entry comes first, then the deleted one.
        expected << QStringLiteral("(!)NewControl.Caption=New text") << QStringLiteral("(x)") + gone;
        // TForm2 and everything after it follow unchanged.
        expected += files.Language.mid(at(files.Language, QStringLiteral("[TForm2]")));
        // The deleted class goes last. Each of its lines gets (x), and a (!) it carried is dropped
        // first, so no line holds both markers.
        expected << QStringLiteral("[(x)TForm1]");
        for (const QString &line : SectionLines(files.Language, QStringLiteral("TForm1")))
            expected << QStringLiteral("(x)") + (line.startsWith(QStringLiteral("(!)")) ? line.mid(3) : line);
        QCOMPARE(ReadLines(folder + QStringLiteral("gen.ru.lng")), expected);
        // The summary printed by the tool must give exactly these counts for this set of changes.
        QVERIFY(run.Output.contains(QStringLiteral("Kept: 14; new: 1; changed: 1; back in the program: 0")));
        QVERIFY(run.Output.contains(QStringLiteral("Left the program: 9, kept as (x)")));
        // The printed line count must equal the number of lines in the expected file.
        QVERIFY(run.Output.contains(QStringLiteral("(%1 lines)").arg(expected.size())));
    }

    // Comments, empty lines, markers of any character, duplicate names, renumbered resource
    // strings and a class that left, merged with -! -x: the whole file, line by line.
    void everyKindOfLine()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        WriteLines(folder + QStringLiteral("t.lng"), mixedHead());
        WriteLines(folder + QStringLiteral("t.ru.lng"), mixedLanguage());
        // -! and -x come before the file names here, so options may lead the arguments.
        const ToolRun run = merge(folder, {QStringLiteral("-!"), QStringLiteral("-x"), QStringLiteral("t.ru.lng"),
                                           QStringLiteral("t.lng")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        // Only the language file's comments are kept; the head's notes are gone. The file's empty
        // lines are dropped, and the (é) marker stays. The head's file kind line becomes
        // "ZelwinFile=language", and "Language=ru" comes from the name t.ru.lng.
        const QStringList expected{QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"),
                                   QStringLiteral("HumanizedCR=\\r"), QStringLiteral("HumanizedCRLF=\\r\\n"),
                                   QStringLiteral("HumanizedLF=\\n"), QStringLiteral("ZelwinFile=language"),
                                   QStringLiteral("Language=ru"), QStringLiteral("[TMain]"),
                                   QStringLiteral("; translator's note"),
                                   QStringLiteral("(é)lblA.Caption=Erste"),
                                   QStringLiteral("(!)lblB.Caption{2}=Second"),
                                   QStringLiteral("(!)lblBack.Caption=Zurück"),
                                   QStringLiteral("(!)lblNew.Caption=Nouveau"),
                                   QStringLiteral("(x)lblGone.Caption=Weg"),
                                   QStringLiteral("; trailing note of TMain"),
                                   QStringLiteral("[RESOURCESTRINGS]"),
                                   QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*"),
                                   QStringLiteral("65500_Unit1_rsMoved=Verschoben"),
                                   QStringLiteral("[(x)TOld]"),
                                   QStringLiteral("(x)lblOld.Caption=Alt"),
                                   QStringLiteral("; note of TOld")};
        QCOMPARE(ReadLines(folder + QStringLiteral("t.ru.lng")), expected);
        // lblB is the one changed entry, lblNew the one new, lblBack the one back in the program,
        // and rsMoved the one renumbered.
        QVERIFY2(run.Output.contains(QStringLiteral("Kept: 3; new: 1; changed: 1; back in the program: 1; resource "
                                                    "strings renumbered: 1")), qPrintable(run.Output));
        // lblGone and lblOld are the two entries that left; both appear as (x) lines.
        QVERIFY2(run.Output.contains(QStringLiteral("Left the program: 2, kept as (x)")), qPrintable(run.Output));
    }

    // The updater writes the file's language into its header, after the file kind: the one the
    // header names, else the one of the file's name. The language gives the plural forms of a
    // tr() text; the rest of the file is what it would be without the line.
    void languageInTheHeader_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("languageHeader");
        // An empty language means the updated file must hold no "Language=" line.
        QTest::addColumn<QString>("language"); // empty: no line
        // The number of "#" lines the plural entry must expand to for that language.
        QTest::addColumn<int>("forms");
        const QString signature = QStringLiteral("; Zelwin Language File.");
        const QString languageKind = QStringLiteral("ZelwinFile=language");
        // The language comes from the second-to-last dot-separated part of the name, so t.ru.lng
        // gives ru.
        QTest::newRow("the name's") << QStringLiteral("t.ru.lng") << QStringList{signature, languageKind}
                                    << QStringLiteral("ru") << 3;
        QTest::newRow("the header's") << QStringLiteral("russian.lng")
                                      << QStringList{signature, languageKind, QStringLiteral("Language=ru")}
                                      << QStringLiteral("ru") << 3;
        // The header names ar while the file name says de. The header wins, and ar gives six
        // forms.
        QTest::newRow("the header's before the name's")
            << QStringLiteral("t.de.lng") << QStringList{signature, QStringLiteral("Language=ar"), languageKind}
            << QStringLiteral("ar") << 6;
        QTest::newRow("Lithuanian") << QStringLiteral("t.lt.lng") << QStringList{signature, languageKind}
                                    << QStringLiteral("lt") << 3;
        QTest::newRow("Irish") << QStringLiteral("t.ga.lng") << QStringList{signature, languageKind}
                               << QStringLiteral("ga") << 5;
        // The header says head, not language. The file is treated as a fresh copy of the head
        // file, so its entries are taken as untranslated.
        QTest::newRow("a copy of the head file") << QStringLiteral("t.sl.lng")
                                                 << QStringList{signature, QStringLiteral("ZelwinFile=head")}
                                                 << QStringLiteral("sl") << 4;
        // russian.lng has no language part in its name and no Language line in its header, so no
        // line is written. The plural entry gets two forms.
        QTest::newRow("none") << QStringLiteral("russian.lng") << QStringList{signature, languageKind} << QString() << 2;
    }

    void languageInTheHeader()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, languageHeader);
        QFETCH(QString, language);
        QFETCH(int, forms);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        // The key of the plural tr() entry. In the head file it carries a "#n" suffix, and in the
        // result it carries "#0", "#1" and so on, one per form.
        const QString plural = QStringLiteral("0123456789abcdef");
        const QString mark = QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*");
        const QStringList headerStart{QStringLiteral("; Zelwin Language File."), QStringLiteral("; t 1.0, scanned."),
                                      QStringLiteral("Humanize=1")};
        // The head file holds one plural tr() text, one plain tr() text and the mark.
        WriteLines(folder + QStringLiteral("t.lng"),
                   headerStart + QStringList{QStringLiteral("ZelwinFile=head"), QStringLiteral("HumanizedLF=\\n"),
                                             QStringLiteral("[tr TWindow]"), plural + QStringLiteral("#n=%n file(s)"),
                                             QStringLiteral("fedcba9876543210=Open"), QStringLiteral("[RESOURCESTRINGS]"), mark});
        // The language file translates only the plain tr() text. It has no plural entry and no
        // resource section.
        WriteLines(folder + file, languageHeader + QStringList{QStringLiteral("[tr TWindow]"),
                                                               QStringLiteral("fedcba9876543210=Offen")});
        // There is no -! here, so the plural lines added below carry no (!) marker.
        const ToolRun run = merge(folder, {file, QStringLiteral("t.lng")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));

        // The header lines come from the head file, including its comment line, with the file kind
        // switched to language. The Language line follows directly after the file kind.
        QStringList expected = headerStart + QStringList{QStringLiteral("ZelwinFile=language")};
        if (!language.isEmpty())
            expected.append(QStringLiteral("Language=") + language);
        expected += QStringList{QStringLiteral("HumanizedLF=\\n"), QStringLiteral("[tr TWindow]")};
        // Each plural form starts out with the head's text. For ru, this gives "#0", "#1" and
        // "#2".
        for (int form = 0; form < forms; ++form)
            expected.append(plural + QStringLiteral("#%1=%n file(s)").arg(form));
        // A copy of the head file holds no translation yet.
        const bool copy = languageHeader.contains(QStringLiteral("ZelwinFile=head"));
        expected += QStringList{QStringLiteral("fedcba9876543210=") + (copy ? QStringLiteral("Open") : QStringLiteral("Offen")),
                                QStringLiteral("[RESOURCESTRINGS]"), mark};
        QCOMPARE(ReadLines(folder + file), expected);

        // Merged again, the file keeps its language and its forms.
        QCOMPARE(merge(folder, {file, QStringLiteral("t.lng")}).ExitCode, 0);
        QCOMPARE(ReadLines(folder + file), expected);
    }

    // Files come with any line break and in any encoding the readers know: the merge reads
    // the lines the editor reads, and gives what the same lines in the writer's form give.
    void everyFormOfTheFilesMergesAlike_data()
    {
        QTest::addColumn<QString>("form");
        // Each row writes the same lines to bytes in one form; see inForm.
        for (const char *form : {"LF", "CR", "mixed breaks", "no mark", "ANSI code page", "UTF-16",
                                 "invalid UTF-8 after a mark"})
            QTest::newRow(form) << QString::fromLatin1(form);
    }

    void everyFormOfTheFilesMergesAlike()
    {
        QFETCH(QString, form);
        QTemporaryDir dir;
        // The "given" folder gets the bytes in the row's form. The "written" folder gets the same
        // lines as the editor reads them, written back in the writer's own form.
        const QString given = dir.path() + QStringLiteral("/given/");
        const QString written = dir.path() + QStringLiteral("/written/");
        for (const auto &[name, lines] : {std::pair{QStringLiteral("t.lng"), mixedHead()},
                                          std::pair{QStringLiteral("t.ru.lng"), mixedLanguage()}}) {
            const QByteArray bytes = inForm(lines, form);
            WriteFileBytes(given + name, bytes);
            // The editor's reading of the given bytes, with the ANSI code page for files without a
            // mark, is encoded again by the writer. Both merges therefore start from the same
            // lines.
            WriteFileBytes(written + name, EncodeLangFile(DecodeEditorLangLines(bytes, AnsiCodePage())));
        }
        const QStringList args{QStringLiteral("-!"), QStringLiteral("-x"), QStringLiteral("t.ru.lng"), QStringLiteral("t.lng")};
        const ToolRun fromGiven = merge(given, args);
        const ToolRun fromWritten = merge(written, args);
        QVERIFY2(fromGiven.ExitCode == 0, qPrintable(fromGiven.Output));
        // Both the printed report and the bytes of the updated language file must match, so the
        // input form leaves no trace in the result.
        QCOMPARE(fromGiven.Output, fromWritten.Output);
        QCOMPARE(ReadFileBytes(given + QStringLiteral("t.ru.lng")), ReadFileBytes(written + QStringLiteral("t.ru.lng")));
    }

    // A translator's note after the last entry of a section belongs to the section: it stays at
    // the section's end, after the entries that left the program when they are kept.
    void noteAtTheEndOfASectionStays_data()
    {
        QTest::addColumn<bool>("keepDeleted");
        QTest::newRow("deleted entries dropped") << false;
        QTest::newRow("deleted entries kept with -x") << true;
    }

    void noteAtTheEndOfASectionStays()
    {
        QFETCH(bool, keepDeleted);
        const TGeneratedLangFiles files = GenerateLangFiles(2, 3);
        const QString note = QStringLiteral("; note at the end of TForm0");
        // Control2's translation in TForm0, the last section before [TForm1]. Removing Control2
        // from the head makes it an entry that left the program.
        const QString gone = QStringLiteral("Control2.Caption=Перевод строки 2 в форме 0");
        QStringList head = files.Head;
        head.removeAt(head.indexOf(QStringLiteral("Control2.Caption=Text of string 2 on form 0\\r\\nsecond line")));
        QStringList language = files.Language;
        // Inserted just before [TForm1], the note becomes the last line of TForm0.
        language.insert(language.indexOf(QStringLiteral("[TForm1]")), note);

        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        WriteLines(folder + QStringLiteral("gen.lng"), head);
        WriteLines(folder + QStringLiteral("gen.ru.lng"), language);
        QStringList args{QStringLiteral("gen.ru.lng"), QStringLiteral("gen.lng")};
        if (keepDeleted)
            args.append(QStringLiteral("-x"));
        const ToolRun run = merge(folder, args);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));

        // The expected file is the generated language file with "Language=ru" added and Control2
        // taken out of its place.
        QStringList expected = withLanguageLine(files.Language, QStringLiteral("ru"));
        expected.removeAt(expected.indexOf(gone));
        QStringList sectionEnd;
        if (keepDeleted)
            sectionEnd << QStringLiteral("(x)") + gone;
        sectionEnd << note;
        // Each line is inserted before [TForm1] in turn, so the kept (x) entry comes first and the
        // note follows it as the last line of TForm0.
        for (qsizetype i = 0; i < sectionEnd.size(); ++i)
            expected.insert(expected.indexOf(QStringLiteral("[TForm1]")), sectionEnd.at(i));
        QCOMPARE(ReadLines(folder + QStringLiteral("gen.ru.lng")), expected);

        // The next update keeps it where it is.
        QCOMPARE(merge(folder, args).ExitCode, 0);
        QCOMPARE(ReadLines(folder + QStringLiteral("gen.ru.lng")), expected);
    }

    // Translations follow the head file when the line-break sequences of the settings change.
    void reencodesTranslations()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QString error;
        QVERIFY2(BuildTarget(secondRelease(), folder + QStringLiteral("prog"), &error), qPrintable(error));
        QCOMPARE(scan(folder + QStringLiteral("prog"), folder).ExitCode, 0);
        // The language file writes CR as "~", CR LF as "^" and LF as "|". The head file from the
        // scan uses its own sequences.
        WriteLines(folder + QStringLiteral("prog.de.lng"),
                   {QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"), QStringLiteral("HumanizedCR=~"),
                    QStringLiteral("HumanizedCRLF=^"), QStringLiteral("HumanizedLF=|"), QStringLiteral("[TMain]"),
                    QStringLiteral("lblA.text=Eins^zwei|drei~vier"), QStringLiteral("[RESOURCESTRINGS]"),
                    QStringLiteral("65533_Unit1_rsKept=Zeile^Zeile")});
        const ToolRun run = merge(folder, {QStringLiteral("prog.de.lng"), QStringLiteral("prog.lng"), QStringLiteral("-!")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        const QStringList lines = ReadLines(folder + QStringLiteral("prog.de.lng"));
        // The header's settings are now the head file's.
        QVERIFY(lines.contains(QStringLiteral("HumanizedCRLF=\\r\\n")));
        // The text "Eins^zwei|drei~vier" becomes \r\n, \n and \r in the head's spelling, one for
        // each of the language file's three sequences.
        QVERIFY(lines.contains(QStringLiteral("lblA.text=Eins\\r\\nzwei\\ndrei\\rvier")));
        QVERIFY(lines.contains(QStringLiteral("65533_Unit1_rsKept=Zeile\\r\\nZeile")));
        // Two translations were re-encoded: lblA and rsKept.
        QVERIFY(run.Output.contains(QStringLiteral("line-break encoding: 2")));
    }

    // The runtime reads tr() texts like resource strings: where one sequence stands for both
    // CR and CR LF, a tr() text's line break is CR LF when it is written out again.
    void reencodesTrTextsLikeResourceStrings()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QStringList header{QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"),
                                 QStringLiteral("HumanizedCR=\\r"), QStringLiteral("HumanizedCRLF=\\r\\n"),
                                 QStringLiteral("HumanizedLF=\\n")};
        // The head's form entry holds CR, while its tr() text and resource string hold CR LF.
        WriteLines(folder + QStringLiteral("t.lng"),
                   header + QStringList{QStringLiteral("ZelwinFile=head"), QStringLiteral("[TMain]"),
                                        QStringLiteral("lblA.text=a\\rb"), QStringLiteral("[tr Main]"),
                                        QStringLiteral("0123456789abcdef=a\\r\\nb"), QStringLiteral("[RESOURCESTRINGS]"),
                                        QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*"),
                                        QStringLiteral("65500_Unit1_rsText=a\\r\\nb")});
        // The language file uses a single divider, "~", for every line break and sets no separate
        // sequences for CR, CR LF and LF.
        WriteLines(folder + QStringLiteral("t.de.lng"),
                   {QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"),
                    QStringLiteral("HumanizeDivider=~"), QStringLiteral("ZelwinFile=language"), QStringLiteral("[TMain]"),
                    QStringLiteral("lblA.text=Eins~zwei"), QStringLiteral("[tr Main]"),
                    QStringLiteral("0123456789abcdef=Zeile~Zeile"), QStringLiteral("[RESOURCESTRINGS]"),
                    QStringLiteral("65500_Unit1_rsText=Satz~Satz")});
        const ToolRun run = merge(folder, {QStringLiteral("t.de.lng"), QStringLiteral("t.lng"), QStringLiteral("-!")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        const QStringList lines = ReadLines(folder + QStringLiteral("t.de.lng"));
        // A form property's "~" becomes the head's CR, matching the head's own text for lblA.
        QVERIFY2(lines.contains(QStringLiteral("lblA.text=Eins\\rzwei")), qPrintable(lines.join(QLatin1Char('\n'))));
        // The tr() text and the resource string both get CR LF for "~".
        QVERIFY2(lines.contains(QStringLiteral("0123456789abcdef=Zeile\\r\\nZeile")), qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY2(lines.contains(QStringLiteral("65500_Unit1_rsText=Satz\\r\\nSatz")), qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // The demo's language folder as the build leaves it: a real table for the front end.
    void demoLanguageFolder()
    {
        // BinDir is the build output; this test reads what the build left in the demo folder and
        // runs no tool itself.
        const QString demo = BinDir() + QStringLiteral("/demo/");
        const QStringList en = ReadLines(demo + QStringLiteral("lang/demo.en.lng"));
        const QStringList main = SectionLines(en, QStringLiteral("TMainForm"));
        // The English translation is complete and stays so through the update.
        QVERIFY(main.contains(QStringLiteral("btnHello.text=Say hello")));
        QVERIFY(main.contains(QStringLiteral("lblGreeting.text{2}=Welcome to the demo program!")));
        // No line of the English file starts with "(", so no entry carries any marker.
        for (const QString &line : en)
            QVERIFY2(!line.startsWith(QLatin1Char('(')), qPrintable(line));
        // The update during the build left a backup that still holds btnSettings's translation.
        QVERIFY(ReadLines(demo + QStringLiteral("lang/demo.en.lng.bak")).contains(QStringLiteral("btnSettings.text=Settings...")));
        const QStringList ru = ReadLines(demo + QStringLiteral("lang/demo.ru.lng"));
        // The Russian file still holds a translation marked (!), so the update marks it for review
        // while keeping it.
        QVERIFY(ru.contains(QStringLiteral("(!)btnHello.text=Поздороваться")));
        QVERIFY(QFile::exists(demo + QStringLiteral("lang/demo.lng")));

        const QStringList project = ReadLines(demo + QStringLiteral("demo.zelwinproj"));
        // Named relative to the project, so that the demo works wherever it is copied or installed.
        QVERIFY(project.contains(QStringLiteral("Loc=lang/")));
        // The key is spelled "Progect", exactly as the project file must hold it.
        QVERIFY(project.contains(QStringLiteral("Progect=demo")));
        // Two translation files are listed, both checked.
        for (const char *line : {"Count=2", "Translate_0=demo.en.lng", "TranslateChk_0=1", "Translate_1=demo.ru.lng",
                                 "TranslateChk_1=1", "MyLng=1"})
            QVERIFY2(project.contains(QString::fromLatin1(line)), line);
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        // Exit code 2 stands for a usage error and 1 for a file that cannot be used. The reason is
        // a part of the printed output that must appear.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("reason");

        const QString lang = QStringLiteral("prog.en.lng");
        const QString head = QStringLiteral("prog.lng");
        QTest::newRow("no arguments") << QStringList() << 2 << "Usage: zelwinmerge";
        QTest::newRow("unknown option") << QStringList{lang, head, QStringLiteral("-z")} << 2 << "Usage: zelwinmerge";
        QTest::newRow("missing language file") << QStringList{QStringLiteral("prog.fr.lng"), head, QStringLiteral("-!")} << 1
                                               << "Cannot open file \"prog.fr.lng\"";
        QTest::newRow("missing head file") << QStringList{lang, QStringLiteral("other.lng"), QStringLiteral("-!")} << 1
                                           << "Cannot open file \"other.lng\"";
        QTest::newRow("language file not in the format") << QStringList{QStringLiteral("junk.lng"), head, QStringLiteral("-!")} << 1
                                                         << "is not a Zelwin language file";
        QTest::newRow("head file not in the format") << QStringList{lang, QStringLiteral("junk.lng"), QStringLiteral("-!")} << 1
                                                     << "is not a Zelwin language file";
        // prog.en.lng is a language file after its first merge in badInput, so giving it as the
        // head file is refused.
        QTest::newRow("a language file as the head file") << QStringList{QStringLiteral("prog.de.lng"), lang} << 1
                                                          << "is a language file, not a head file";
        // "./prog.lng" differs from "prog.lng" as text, but both name the same file.
        QTest::newRow("the same file twice") << QStringList{head, QStringLiteral("./prog.lng")} << 1 << "are the same file";
        // alias.lng is a symbolic link to prog.lng, created in badInput.
        QTest::newRow("a link to the head file as the language file") << QStringList{QStringLiteral("alias.lng"), head} << 1
                                                                     << "are the same file";
        // Nothing that is no regular file is waited for or read without end.
        QTest::newRow("language file is a FIFO") << QStringList{QStringLiteral("fifo.lng"), head, QStringLiteral("-!")} << 1
                                                 << "Cannot open file \"fifo.lng\". It is not a regular file";
        QTest::newRow("head file is a FIFO") << QStringList{lang, QStringLiteral("fifo.lng"), QStringLiteral("-!")} << 1
                                             << "Cannot open file \"fifo.lng\". It is not a regular file";
        // /dev/zero would give bytes forever if read; it must be refused before any read.
        QTest::newRow("head file is an endless device") << QStringList{lang, QStringLiteral("/dev/zero"), QStringLiteral("-!")}
                                                        << 1 << "Cannot open file \"/dev/zero\". It is not a regular file";
        // After "--", "-!" counts as a third file name, and three names are a usage error.
        QTest::newRow("an option after \"--\" is a file name") << QStringList{QStringLiteral("--"), lang, head, QStringLiteral("-!")}
                                                              << 2 << "Usage: zelwinmerge";
    }

    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, reason);

        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString target = folder + QStringLiteral("prog");
        QString error;
        QVERIFY2(BuildTarget(firstRelease(), target, &error), qPrintable(error));
        // The scan writes prog.lng. A copy merged once becomes the language file prog.en.lng, and
        // a copy of that becomes prog.de.lng.
        QCOMPARE(scan(target, folder).ExitCode, 0);
        QVERIFY(QFile::copy(folder + QStringLiteral("prog.lng"), folder + QStringLiteral("prog.en.lng")));
        QCOMPARE(merge(folder, {QStringLiteral("prog.en.lng"), QStringLiteral("prog.lng")}).ExitCode, 0);
        QVERIFY(QFile::copy(folder + QStringLiteral("prog.en.lng"), folder + QStringLiteral("prog.de.lng")));
        QFile junk(folder + QStringLiteral("junk.lng"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The length is given explicitly because the literal holds a NUL byte, at which a plain
        // const char* constructor would stop. The 16 bytes are the whole literal.
        junk.write(QByteArray("\x7f" "ELF\x00\x01\x02 not text", 16));
        junk.close();
        // A named pipe. Opening it for reading would wait for a writer, so the tool must refuse it
        // by its type.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("fifo.lng")).constData(), 0600), 0);
        // The link target is relative and resolves inside folder.
        QVERIFY(QFile::link(QStringLiteral("prog.lng"), folder + QStringLiteral("alias.lng")));

        const auto before = FolderSnapshot(folder);
        const ToolRun run = merge(folder, args);
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY2(run.Output.contains(reason), qPrintable(run.Output));
        // A refused run must leave the folder as it was, without even a backup.
        QVERIFY(FolderSnapshot(folder) == before);
    }

    // "--" ends the options: names beginning with "-" are file names after it.
    void namesBeginningWithADash()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        // A target whose name begins with a dash, so its head file is "-prog.lng".
        const QString target = folder + QStringLiteral("-prog");
        QString error;
        QVERIFY2(BuildTarget(firstRelease(), target, &error), qPrintable(error));
        // zelwinscan also needs "--" before a name beginning with a dash.
        QCOMPARE(RunTool(ToolDir() + QStringLiteral("zelwinscan"), {QStringLiteral("--"), target, folder}, folder).ExitCode, 0);
        QVERIFY(QFile::copy(folder + QStringLiteral("-prog.lng"), folder + QStringLiteral("-prog.en.lng")));

        const QStringList names{QStringLiteral("-prog.en.lng"), QStringLiteral("-prog.lng")};
        // Without "--", the two names are read as options and the run ends in a usage error.
        QCOMPARE(merge(folder, names).ExitCode, 2);
        const ToolRun run = merge(folder, QStringList{QStringLiteral("-!"), QStringLiteral("-x"), QStringLiteral("--")} + names);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        // The backup and the (!) markers show the merge really ran on the dashed names.
        QVERIFY(QFile::exists(folder + QStringLiteral("-prog.en.lng.bak")));
        QVERIFY(!entriesWithMarker(ReadLines(folder + QStringLiteral("-prog.en.lng")), QStringLiteral("(!)")).isEmpty());
    }

    // A name that is no valid UTF-8 cannot reach the file system unchanged: that is the
    // reason given, not a missing file.
    void nameInAnotherEncoding()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        // A file name holding the byte 0xFF, which cannot appear in valid UTF-8.
        const QByteArray name = QFile::encodeName(folder) + "prog\xff.en.lng";
        // POSIX open takes the raw bytes; a QString path would have to decode them first.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        // Only a shell can hand such bytes to a program: QProcess takes names as text.
        const ToolRun run = RunTool(QStringLiteral("/bin/sh"),
                                    {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'prog\\377.en.lng')\" prog.lng -!"),
                                     ToolDir() + QStringLiteral("zelwinmerge")},
                                    folder);
        QCOMPARE(run.ExitCode, 1);
        // The tool shows the byte that is not valid UTF-8 as \xFF in the quoted name.
        QVERIFY2(run.Output.contains(QStringLiteral("\"prog\\xFF.en.lng\". The name is not valid UTF-8")), qPrintable(run.Output));
        QVERIFY2(!run.Output.contains(QStringLiteral("No such file")), qPrintable(run.Output));
        // The folder cannot remove a file it cannot name.
        QCOMPARE(::unlink(name.constData()), 0);
    }

    // A write that fails on the disk leaves the language file and its backup as they were,
    // with the system's reason and a failing exit code. Files may grow to 512 bytes only, so
    // the backup, the first file written, fails.
    void failedWriteChangesNothing()
    {
        QTemporaryDir dir;
        // A copy of the demo's language file and head file, with no backup yet.
        const QString folder = demoCopy(dir.path());
        const auto before = FolderSnapshot(folder);
        const ToolRun run = RunTool(QStringLiteral("/bin/sh"),
                                    {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$0\" demo.en.lng demo.lng -!"),
                                     ToolDir() + QStringLiteral("zelwinmerge")},
                                    folder);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(QStringLiteral("File too large")), qPrintable(run.Output));
        // The tool must not report success after the failed write.
        QVERIFY2(!run.Output.contains(QStringLiteral("Language file written")), qPrintable(run.Output));
        QVERIFY(FolderSnapshot(folder) == before);
    }

    // The same on a real full disk, where the test may mount one.
    void fullDiskChangesNothing()
    {
        QTemporaryDir dir;
        const QString disk = dir.path() + QStringLiteral("/disk");
        QDir().mkpath(disk);
        // Mounting needs root, and a 2 MB tmpfs can be filled quickly.
        if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=2m") != 0)
            QSKIP("no tmpfs can be mounted here (needs root)");
        const QString folder = demoCopy(disk);
        QFile filler(folder + QStringLiteral("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Writes 4096-byte blocks until a write or flush falls short, at which point the disk is
        // full.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        const auto before = FolderSnapshot(folder);
        const ToolRun run = merge(folder, {QStringLiteral("demo.en.lng"), QStringLiteral("demo.lng"), QStringLiteral("-!")});
        // The snapshot is taken before unmounting, since the tmpfs and its files are gone
        // afterwards.
        const auto after = FolderSnapshot(folder);
        ::umount(QFile::encodeName(disk).constData());
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(QStringLiteral("No space left on device")), qPrintable(run.Output));
        QVERIFY(after == before);
        // The language file is present with content in the snapshot, so the comparison above
        // checks real contents.
        QVERIFY(!before.value(folder + QStringLiteral("demo.en.lng")).isEmpty());
    }

    // A project folder shipped with a link where the backup goes: the backup replaces the
    // link, the file it led to is left alone, and the backup is as private as the language
    // file it keeps.
    void plantedBackupLinkIsReplaced()
    {
        QTemporaryDir dir;
        // WriteFileBytes returns the path it wrote, used below to read the file back.
        const QString outside = WriteFileBytes(dir.path() + QStringLiteral("/outside.txt"), "precious");
        const QString folder = demoCopy(dir.path() + QStringLiteral("/work"));
        const QByteArray language = ReadFileBytes(folder + QStringLiteral("demo.en.lng"));
        // The backup must copy the language file's 0600 mode, checked at the end.
        QCOMPARE(::chmod(QFile::encodeName(folder + QStringLiteral("demo.en.lng")).constData(), 0600), 0);
        // The relative link in the backup's place leads out of the work folder to outside.txt.
        QVERIFY(QFile::link(QStringLiteral("../outside.txt"), folder + QStringLiteral("demo.en.lng.bak")));
        const ToolRun run = merge(folder, {QStringLiteral("-!"), QStringLiteral("--"), QStringLiteral("demo.en.lng"), QStringLiteral("demo.lng")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        // The file behind the planted link still holds its own bytes.
        QCOMPARE(ReadFileBytes(outside), QByteArray("precious"));
        const QFileInfo backup(folder + QStringLiteral("demo.en.lng.bak"));
        QVERIFY(!backup.isSymLink());
        // The backup is a regular file holding the language file's contents from before the
        // update.
        QCOMPARE(ReadFileBytes(backup.filePath()), language);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(backup.filePath()).constData(), &st), 0);
        // Only permission and special bits are compared, not the file type bits.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }

    // A language file the user keeps elsewhere and links into the folder: the update goes to
    // that file and the link stays; the backup is made beside the link.
    void usersLinkToTheirLanguageFileIsFollowed()
    {
        QTemporaryDir dir;
        const QString folder = demoCopy(dir.path() + QStringLiteral("/work"));
        const QString kept = dir.path() + QStringLiteral("/kept/demo.en.lng");
        // A fresh copy of the head file: the update marks every entry.
        const QByteArray language = ReadFileBytes(folder + QStringLiteral("demo.lng"));
        // The real language file lives in "kept", outside the work folder.
        WriteFileBytes(kept, language);
        QVERIFY(QFile::remove(folder + QStringLiteral("demo.en.lng")));
        // The link is relative to the work folder and leads to the kept file.
        QVERIFY(QFile::link(QStringLiteral("../kept/demo.en.lng"), folder + QStringLiteral("demo.en.lng")));
        const ToolRun run = merge(folder, {QStringLiteral("demo.en.lng"), QStringLiteral("demo.lng"), QStringLiteral("-!")});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        // The update went through the link: the link stays a link, and the kept file changed.
        QVERIFY(QFileInfo(folder + QStringLiteral("demo.en.lng")).isSymLink());
        QVERIFY(ReadFileBytes(kept) != language);
        // The backup sits beside the link in the work folder and holds the contents from before
        // the update.
        QCOMPARE(ReadFileBytes(folder + QStringLiteral("demo.en.lng.bak")), language);
        // No backup appears beside the target of the link.
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/kept/demo.en.lng.bak")));
    }

private:
    // The demo's language file and head file, without a backup, in Dir; the folder with "/".
    static QString demoCopy(const QString &Dir)
    {
        // Reads the files the build left in the demo's lang folder.
        const QString demo = BinDir() + QStringLiteral("/demo/lang/");
        const QString folder = Dir + QLatin1Char('/');
        for (const char *name : {"demo.en.lng", "demo.lng"})
            WriteFileBytes(folder + QLatin1String(name), ReadFileBytes(demo + QLatin1String(name)));
        return folder;
    }
};

// The test runs without a GUI application object; the tools under test are separate processes.
QTEST_GUILESS_MAIN(TestZelwinMerge)
#include "tst_zelwinmerge.moc"
