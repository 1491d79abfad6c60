// The counts of a language file taken while its lines are read, against the counts of its
// whole table (the file, its backup and its head file merged into rows as the editor loads them).
#include "editor/translationstats.h"
#include "langfile/FileNames.h"
#include "langfile/LangFile.h"
#include "platform/exceptions.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The counts of the table of LanguageFile as the editor loads it.
TTranslationStats TableCounts(const QString &LanguageFile, const QString &HeadFile)
{
    // The reader fills this list with the file's header lines, so the value decoder and the
    // language can be taken from them once the table is loaded.
    QStringList header;
    TTableReading how;
    how.HeaderLines = &header;
    // The table merges the language file, its backup and the head file into rows, as the editor
    // does on load, and serves as the reference the streamed counts must match.
    const TTableTexts table = LanguageFileTable(LanguageFile, HeadFile, how);
    // A table without a single section row is rejected with EConvertError. Outcome renders that
    // failure as text, so a file that is not a language file is compared too: both counting paths
    // must fail with the same type and message.
    if (std::none_of(table.Names.cbegin(), table.Names.cend(),
                     [](const QString &Name) { return RowKind(Name) == TRowKind::Section; }))
        throw EConvertError(QStringLiteral("\"%1\" is not a language file: it holds no section").arg(LanguageFile));
    // The counts run every check kind, with the decoder and language read from the header
    // collected above.
    return TableStats(table, TTranslationChecks(AllCheckKinds, ValueDecoderFromHeader(header),
                                                LangFileLanguage(header, LanguageFile)));
}

// The counts as one line, or the failure.
template<typename Count>
QString Outcome(Count &&count)
{
    // Any Exception becomes its dynamic type name plus its message. A result and a failure
    // therefore never compare equal, and two failures match only when both type and message agree.
    try {
        // The "counts" label only has to be the same on both sides, because just the rendered
        // lines are compared.
        return StatsLine(QStringLiteral("counts"), count());
    } catch (const Exception &E) {
        return QString::fromLatin1(typeid(E).name()) + QStringLiteral(": ") + E.Message;
    }
}

// Every comparison runs the merged-table counts once, then checks both forms of LanguageFileStats
// against them: the one given the head file's path, and the one given an already loaded
// THeadTexts.
void CompareCounts(const QString &LanguageFile, const QString &HeadFile)
{
    const QString table = Outcome([&] { return TableCounts(LanguageFile, HeadFile); });
    QCOMPARE(Outcome([&] { return LanguageFileStats(LanguageFile, HeadFile, AllCheckKinds); }), table);
    // The head file is loaded here, before the second call, so that call reads only the language
    // file and its backup line by line.
    const THeadTexts head(HeadFile);
    QCOMPARE(Outcome([&] { return LanguageFileStats(LanguageFile, head, AllCheckKinds); }), table);
}

void WriteBytes(const QString &Path, const QByteArray &Bytes)
{
    // Written through the project's own writer, so the test files are created the same way the
    // editor creates them.
    WriteLangFileBytes(Path, Bytes);
}

// Joins with the given break and adds none after the last line, so {"a", "b"} becomes "a\r\nb".
QByteArray Lines(const QStringList &Lines, const char *Break = "\r\n")
{
    return Lines.join(QLatin1String(Break)).toUtf8();
}

// Every generated file starts with this header. It has no line beginning with "[", so by the rules
// below all of it is header.
const QStringList Header{"; Zelwin Language File.", "Humanize=1", "HumanizedCR=~", "HumanizedCRLF=^", "HumanizedLF=\\",
                         "Language=ru"};

// A random language file, head file and backup of a few sections, named from a small set of
// names so that duplicates, plural forms, markers and changed translations meet often.
struct TRandomFiles
{
    // Each of the three lists starts with Header, and RandomFiles fills all of them.
    QStringList Language, Head, Backup;
};

// The draws depend only on the generator's state, so a fixed seed always produces the same
// sequence of file sets.
TRandomFiles RandomFiles(QRandomGenerator &Random)
{
    // "[A=B]", a bare "[" and a second "[TForm1]" test section lines that contain "=", are cut
    // short, or repeat.
    const QStringList sections{"[TForm1]", "[TForm2]", "[RESOURCESTRINGS]", "[tr MainWindow]", "[tr Dialog]",
                               "[A=B]", "[", "[TForm1]"};
    // The names include plural forms, "#02" next to "#2", a name ending in "#", an empty name and
    // names that look like a comment or a brace, so look-ups across file, head and backup often
    // collide.
    const QStringList names{"Label1.Caption", "Button1.Caption{1}", "Button1.Caption{2}", "0123456789abcdef#0",
                            "0123456789abcdef#1", "0123456789abcdef#2", "0123456789abcdef#02", "fedcba9876543210#0",
                            "fedcba9876543210#1", "a(!)b", "ab", "65114_ZELWIN_Localizer_rsZelwinMark",
                            "65535_Unit1_rsA", ";comment", "", "}", "x#"};
    const QStringList values{"", "Open file", "Открыть &файл", "Save %1 of %2:", " Trailing ", "Line~two",
                             "\u2021Marked", "a=b", "Ready.", "Готово."};
    // Three of the seven entries are empty, so about 3 in 7 entries get no prefix. "(" is a prefix
    // that is never closed.
    const QStringList markers{"", "", "", "(!)", "(x)", "(q)", "("};
    // Picks an index uniformly over the whole list, so repeated entries are drawn more often.
    const auto pick = [&Random](const QStringList &From) { return From[Random.bounded(int(From.size()))]; };
    // Head lines never get a marker, and they carry the plural texts "#n" that the language file's
    // numbered forms refer to.
    const auto lines = [&](bool Head) {
        QStringList out = Header;
        // Adds 0 to 29 lines after the header, so a file may have no section at all and end up on
        // the failure path.
        const int count = Random.bounded(30);
        for (int i = 0; i < count; ++i) {
            // Kind 0 (1 in 10) writes a section line. Kind 1 writes a value on its own, or a
            // plural text in a head file. Kind 2 writes a second plural text, but only in a head
            // file. All other kinds write an entry, and 1 in 8 of those has no "=".
            const int kind = Random.bounded(10);
            if (kind == 0)
                out << pick(sections);
            else if (kind == 1)
                out << (Head ? QStringLiteral("0123456789abcdef#n=%n files") : pick(values));
            else if (Head && kind == 2)
                out << QStringLiteral("fedcba9876543210#n=") + pick(values);
            else
                out << (Head ? QString() : pick(markers)) + pick(names) + (Random.bounded(8) ? QStringLiteral("=") + pick(values) : QString());
        }
        return out;
    };
    // Braced initializers are evaluated left to right, so the language file, head and backup
    // always take their draws in that order.
    return {lines(false), lines(true), lines(false)};
}

// The rows of a language file's lines by the plain rules: the lines before the first one that
// begins with "[" are the header; every other line splits at its first "=", a "(c)" prefix of
// the name apart ("(" and ")" around one code unit; a NUL inside it is no marker).
TTranslationRows RowsByTheRules(const QStringList &Lines)
{
    // The reference reader keeps none of the table reader's logic; it only splits lines, so both
    // sides cannot share the same mistake.
    TTranslationRows rows;
    qsizetype i = 0;
    for (; i < Lines.size() && !Lines[i].startsWith(u'['); ++i)
        rows.Header << Lines[i];
    // Row 0 is an empty row in each column, ahead of the first section line, matching the layout
    // the reader's rows are compared against.
    rows.Markers << QString();
    rows.Names << QString();
    rows.Translations << QString();
    for (; i < Lines.size(); ++i) {
        const QString &line = Lines[i];
        // The split is at the first "=", so "a=b=c" gives the name "a" and the translation "b=c".
        const qsizetype eq = line.indexOf(u'=');
        QString name = eq < 0 ? line : line.left(eq);
        // A prefix counts only on a line that has "="; "(!)A=x" gives the prefix "(!)" and the
        // name "A", while "(!)" alone stays a whole name.
        const QString prefix = eq >= 0 && name.size() >= 3 && name[0] == u'(' && name[2] == u')' ? name.left(3) : QString();
        // A NUL between the parentheses still removes the three-unit prefix, but the marker stays
        // empty.
        rows.Markers << (prefix.size() > 1 && !prefix[1].isNull() ? QString(prefix[1]) : QString());
        rows.Names << name.mid(prefix.size());
        // A line without "=" gets an empty translation.
        rows.Translations << (eq < 0 ? QString() : line.mid(eq + 1));
    }
    return rows;
}

// Every cell ends with a null, as a string's data must.
bool NullTerminated(const QStringList &Cells)
{
    // Null strings are skipped. For any other cell, the code unit just past its end must be zero,
    // so a cell that is only a slice of a larger buffer fails unless the next unit happens to be
    // zero.
    return std::all_of(Cells.cbegin(), Cells.cend(),
                       [](const QString &Cell) { return Cell.isNull() || Cell.utf16()[Cell.size()] == 0; });
}

} // namespace

class TestFileStats : public QObject
{
    Q_OBJECT

private slots:
    // The project's own files: the demo, the exchange fixtures, the reader's odd files.
    void projectFiles_data()
    {
        // Each row gives a language file and the head file it is counted against.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("head");
        // Fixture paths are built from ZELWIN_SOURCE_DIR.
        const QString source = qEnvironmentVariable("ZELWIN_SOURCE_DIR") + QLatin1Char('/');
        QTest::newRow("demo") << source + "demo/demo.en.lng" << source + "demo/previous/demo.lng";
        QTest::newRow("exchange") << source + "tests/tools/exchange/prog.en.lng" << source + "tests/tools/exchange/prog.lng";
        // Each of the reader's odd encodings and line-break mixes is paired with the demo head
        // file.
        for (const char *odd : {"utf16le.lng", "humanized_utf8_bom.lng", "cp1251.lng", "utf16be_odd.lng",
                                "mixed_breaks_invalid_utf8.lng", "literal_utf8_nobom.lng"})
            QTest::newRow(odd) << source + "tests/langfile/corpus/" + odd << source + "demo/previous/demo.lng";
    }

    void projectFiles()
    {
        QFETCH(QString, language);
        QFETCH(QString, head);
        // Checking that the fixtures exist stops a wrong path from passing, since both sides would
        // then fail the same way.
        QVERIFY(QFileInfo(language).isFile());
        QVERIFY(QFileInfo(head).isFile());
        // In the temporary copy, the head file stands as the language file's backup, because the
        // backup is the language path plus ".bak".
        QTemporaryDir dir;
        // Each as its own head file and backup too.
        QVERIFY(QFile::copy(language, dir.filePath("x.lng")));
        QVERIFY(QFile::copy(head, dir.filePath("x.lng.bak")));
        CompareCounts(language, head);
        // The language file is its own head file.
        CompareCounts(dir.filePath("x.lng"), dir.filePath("x.lng"));
        CompareCounts(dir.filePath("x.lng"), head);
        // The head path names a file that is not in the directory.
        CompareCounts(dir.filePath("x.lng"), dir.filePath("missing.lng"));
    }

    void oddFiles_data()
    {
        QTest::addColumn<QByteArray>("language");
        // An empty array means the file is not written at all.
        QTest::addColumn<QByteArray>("head");   // empty: no head file
        QTest::addColumn<QByteArray>("backup"); // empty: no backup
        // The head holds a plural text "#n" and one of every other kind of row, so the language
        // rows below can be matched or left unmatched against it.
        const QByteArray head = Lines(Header + QStringList{"[TForm1]", "A.Caption=Open", "B.Caption=Close",
                                                           "C.Caption=", "[tr Main]", "0123456789abcdef#n=%n files",
                                                           "[RESOURCESTRINGS]", "65535_Unit1_rsA=Ready"});
        const QStringList language = Header + QStringList{"[TForm1]", "A.Caption=Открыть", "(!)B.Caption=Close",
                                                          "C.Caption=", "[tr Main]", "0123456789abcdef#0=%n файл",
                                                          "0123456789abcdef#1=", "[RESOURCESTRINGS]", "65535_Unit1_rsA=Готово"};
        // Written with a byte-order mark, as the corpus UTF-16 files are.
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QStringEncoder cp1251("windows-1251");
        QTest::newRow("CR LF") << Lines(language) << head << QByteArray();
        // Uses LF breaks, except that one line, the one ending in "Close", ends with a lone CR.
        QTest::newRow("LF, CR alone") << Lines(language, "\n").replace("Close\n", "Close\r") << head << QByteArray();
        QTest::newRow("mark") << "\xEF\xBB\xBF" + Lines(language) << head << QByteArray();
        QTest::newRow("UTF-16") << QByteArray(utf16.encode(language.join("\r\n"))) << head << QByteArray();
        QTest::newRow("code page 1251") << QByteArray(cp1251.encode(language.join("\r\n"))) << head << QByteArray();
        // Tests empty names, a marker with no "=", an empty line and a marker followed by another
        // marker.
        QTest::newRow("blank names") << Lines(Header + QStringList{"[TForm1]", "=x", "(!)=y", "(x)", "", "(!)(!)=z"})
                                     << Lines(Header + QStringList{"[TForm1]", "=Open", "(!)=Close"}) << QByteArray();
        // A name repeats within a section, a section repeats, and the backup holds the same name
        // twice with different values.
        QTest::newRow("duplicated names and sections")
            << Lines(Header + QStringList{"[TForm1]", "A.Caption=", "A.Caption=x", "(!)A.Caption=", "[TForm1]", "A.Caption="})
            << head << Lines(Header + QStringList{"[TForm1]", "A.Caption=y", "A.Caption=x"});
        QTest::newRow("markers") << Lines(Header + QStringList{"[TForm1]", "(x)A.Caption=a", "(q)B.Caption=", "(C.Caption=c",
                                                               "(!)C.Caption=", "(!", "(x)[TForm1]"})
                                 << head << QByteArray();
        QTest::newRow("plural forms out of order")
            << Lines(Header + QStringList{"[tr Main]", "0123456789abcdef#2=", "0123456789abcdef#0=", "0123456789abcdef#1=a",
                                          "[tr Other]", "0123456789abcdef#1="})
            << head << QByteArray();
        // The head has both a plural text and a plain entry under a form's name, "#0", plus "#01".
        QTest::newRow("a plural text and an entry of a form's name")
            << Lines(Header + QStringList{"[tr Main]", "(!)0123456789abcdef#0=", "(!)0123456789abcdef#1=", "(!)0123456789abcdef#01=",
                                          "[tr Other]", "(!)0123456789abcdef#0=", "(!)0123456789abcdef#1="})
            << Lines(Header + QStringList{"[tr Main]", "0123456789abcdef#0=one two three", "0123456789abcdef#n=%n files",
                                          "0123456789abcdef#01=four", "[tr Other]", "0123456789abcdef#n=%n files",
                                          "0123456789abcdef#1=one two three"})
            << QByteArray();
        QTest::newRow("a plural form missing")
            << Lines(Header + QStringList{"[tr Main]", "0123456789abcdef#1=", "0123456789abcdef#2="}) << head << QByteArray();
        // Both no-section rows must fail identically on both paths, whether or not a head file
        // exists.
        QTest::newRow("no section") << Lines(Header) << head << QByteArray();
        QTest::newRow("no section, no head") << Lines(Header) << QByteArray() << QByteArray();
        QTest::newRow("empty file") << QByteArray() << head << QByteArray();
        QTest::newRow("no head file") << Lines(language) << QByteArray() << QByteArray();
        // The backup has rows that are not in the file, rows in another section order, and a value
        // starting with the changed mark.
        QTest::newRow("backup of changes") << Lines(language) << head
                                           << Lines(Header + QStringList{"[TForm1]", "(!)A.Caption{2}=Открыть файл",
                                                                         "C.Caption=", "[RESOURCESTRINGS]",
                                                                         "65535_Unit1_rsA=\u2021Готово", "[tr Main]",
                                                                         "0123456789abcdef#0=%n файлов"});
        QTest::newRow("a translation that begins with the changed mark")
            << Lines(Header + QStringList{"[TForm1]", "A.Caption=\u2021Open", "B.Caption=Close"}) << head
            << Lines(Header + QStringList{"[TForm1]", "A.Caption=\u2021Open", "B.Caption=Close"});
        // An unpaired surrogate, which UTF-16 files may hold, is no U+FFFD.
        const auto utf16Lines = [](const QStringList &Lines) {
            QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
            return QByteArray(encoder.encode(Lines.join("\r\n")));
        };
        // A lone high surrogate can only be written in UTF-16, not in UTF-8.
        const QString lone(QChar(0xD800));
        QTest::newRow("unpaired surrogates")
            << utf16Lines(Header + QStringList{"[TForm1]", "A.Caption=x" + lone, "B.Caption=" + lone}) << head
            << utf16Lines(Header + QStringList{"[TForm1]", "A.Caption=x\uFFFD", "B.Caption=" + lone});
        // The backup's section line carries "=" and a name after it, followed by a line without
        // "=".
        QTest::newRow("backup section with =") << Lines(language) << head
                                               << Lines(Header + QStringList{"[TForm1]A.Caption=Open", "x"});
    }

    void oddFiles()
    {
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, backup);
        // The names follow the pattern language file, head "demo.lng" and backup
        // "demo.ru.lng.bak", which the counters are expected to find.
        QTemporaryDir dir;
        WriteBytes(dir.filePath("demo.ru.lng"), language);
        if (!head.isEmpty())
            WriteBytes(dir.filePath("demo.lng"), head);
        if (!backup.isEmpty())
            WriteBytes(dir.filePath("demo.ru.lng.bak"), backup);
        CompareCounts(dir.filePath("demo.ru.lng"), dir.filePath("demo.lng"));
    }

    void unreadableFiles()
    {
        QTemporaryDir dir;
        const QString language = dir.filePath("demo.ru.lng");
        WriteBytes(language, Lines(Header + QStringList{"[TForm1]", "A=b"}));
        // A folder where a file is expected: the language file, its backup, the head file.
        QVERIFY(QDir(dir.path()).mkdir("folder.lng"));
        QVERIFY(QDir(dir.path()).mkdir("demo.ru.lng.bak"));
        CompareCounts(dir.filePath("folder.lng"), dir.filePath("folder.lng"));
        CompareCounts(language, dir.filePath("folder.lng"));
        // With the backup folder removed, the third comparison differs from the second only in the
        // backup.
        QVERIFY(QDir(dir.path()).rmdir("demo.ru.lng.bak"));
        CompareCounts(language, dir.filePath("folder.lng"));
    }

    // The table's reader against the plain rules, in every encoding and over random bytes.
    void tableRowsFollowTheRules()
    {
        // A fixed seed makes a failing round come back on every run.
        QRandomGenerator random(20261215);
        QTemporaryDir dir;
        const QString path = dir.filePath("demo.ru.lng");
        // The pieces mix section and marker fragments, "=", multi-byte sequences, single bytes, a
        // NUL, each line-break kind, a break followed by "[", and a 300-byte run.
        const QByteArray pieces[] = {"[TForm1]", "[A=B]", "(!)", "(x)", "(", "=", "Name", "\xD0\x98\xD0\xBC\xD1\x8F",
                                     "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xFF", QByteArray("\0", 1),
                                     "\r\n", "\r", "\n", "\n[", "\xEF\xBB\xBF", " ", QByteArray(300, 'w')};
        for (int round = 0; round < 300; ++round) {
            // The start of the file takes one of two prefixes or none, cycling with the round.
            QByteArray bytes = round % 3 == 0 ? QByteArray("\xEF\xBB\xBF") : round % 3 == 1 ? QByteArray("\xFF\xFE") : QByteArray();
            // Every twentieth round draws up to 29999 pieces instead of fewer than 200, producing
            // long files.
            const int count = random.bounded(round % 20 == 0 ? 30000 : 200);
            for (int i = 0; i < count; ++i)
                bytes += random.bounded(10) == 0 ? QByteArray(1, char(random.bounded(256))) : pieces[random.bounded(int(std::size(pieces)))];
            WriteBytes(path, bytes);
            // The reference decodes with code page 1251 passed in directly. The reader gets the
            // same code page through SetAnsiCodePageForTesting, which is set just for these reads
            // and reset to 0 afterwards.
            const TTranslationRows expected = RowsByTheRules(SplitLangLines(DecodeEditorLangBytes(bytes, 1251)));
            SetAnsiCodePageForTesting(1251);
            const TTranslationRows read = TranslationRows(ReadEditorLangLines(path));
            // The first read, used as a loaded table, gives the shared texts for the second read.
            const TTableTexts loaded{read.Markers, read.Names, {}, read.Translations, {}};
            const TSharedColumns shared{TSharedTexts(loaded.Names), TSharedTexts(loaded.Translations), TSharedTexts({})};
            // Reading next to the shared columns must give the same rows as the plain read.
            const TTranslationRows beside = TranslationRows(ReadEditorLangLines(path), &shared);
            SetAnsiCodePageForTesting(0);
            for (const TTranslationRows &rows : {read, beside}) {
                QCOMPARE(rows.Header, expected.Header);
                QCOMPARE(rows.Markers, expected.Markers);
                QCOMPARE(rows.Names, expected.Names);
                QCOMPARE(rows.Translations, expected.Translations);
                // Markers are left out of the terminator check.
                QVERIFY(NullTerminated(rows.Header) && NullTerminated(rows.Names) && NullTerminated(rows.Translations));
            }
        }
    }

    void randomFiles()
    {
        // A seed different from the one above.
        QRandomGenerator random(20261214);
        QTemporaryDir dir;
        const QString language = dir.filePath("demo.ru.lng");
        const QString head = dir.filePath("demo.lng");
        for (int round = 0; round < 300; ++round) {
            const TRandomFiles files = RandomFiles(random);
            WriteLangFile(language, files.Language);
            WriteLangFile(head, files.Head);
            // Every fourth round deletes the backup left by the previous round, so some rounds
            // have no backup.
            if (round % 4 == 0)
                QFile::remove(language + ".bak");
            else
                WriteLangFile(language + ".bak", files.Backup);
            CompareCounts(language, head);
            // The first failing set of files is logged and the test stops there, so later rounds
            // cannot hide it.
            if (QTest::currentTestFailed()) {
                qWarning().noquote() << "language:" << files.Language << "head:" << files.Head << "backup:" << files.Backup;
                return;
            }
        }
    }
};

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TestFileStats)
#include "tst_filestats.moc"
