// Resource strings served from a language file through the redirected LoadResString.

#include "LangFixture.h"

#include "TestUnit.rs.h"
#include "ZELWIN.Localizer.rs.h"
#include "langfile/LangFile.h"
#include "langfile/LangReader.h"
#include "langfile/ValueEncoding.h"
#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZELWIN.Localizer_p.h"
#include "platform/resstrings.h"
#include "platform/zelwinresources.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The program's own texts of TestUnit's four strings, in the order Messages returns them. This is
// what every fetch gives when nothing is translated.
const QStringList NativeTexts{QStringLiteral("Первая строка"), QStringLiteral("Вторая строка"),
                              QStringLiteral("Третья строка"), QStringLiteral("Четвёртая строка")};

// Each ResStr goes through LoadResString, which the runtime redirects. These four fetches
// therefore show whatever the loaded table and the on/off switch allow.
QStringList Messages()
{
    return {ResStr(TestUnit::rsFirst), ResStr(TestUnit::rsSecond), ResStr(TestUnit::rsThird), ResStr(TestUnit::rsFourth)};
}

// Builds an entry line of the form "<id>_TestUnit_<name>=<value>". For example, Entry(100,
// "rsFirst", "First") gives "100_TestUnit_rsFirst=First".
QString Entry(int id, const QString &name, const QString &value)
{
    return QStringLiteral("%1_TestUnit_%2=%3").arg(id).arg(name, value);
}

// Identifiers 100, 200, 300 and 400 are the ones these tests use for the four strings. Several
// rows later move a name onto another identifier.
const QString First = Entry(100, QStringLiteral("rsFirst"), QStringLiteral("First"));
const QString Second = Entry(200, QStringLiteral("rsSecond"), QStringLiteral("Second"));
const QString Third = Entry(300, QStringLiteral("rsThird"), QStringLiteral("Third"));
const QString Fourth = Entry(400, QStringLiteral("rsFourth"), QStringLiteral("Fourth"));

// The expected report for entries the program does not have: one quoted line per entry, joined
// with CR LF. Two entries give "...file:\r\n\"a\"\r\n\"b\"\r\nThey are ignored; update the
// language file."
QString Unknown(const QStringList &lines)
{
    return QStringLiteral("Resource strings this application does not have, in language file:\r\n\"")
        + lines.join(QStringLiteral("\"\r\n\"")) + QStringLiteral("\"\r\nThey are ignored; update the language file.");
}
// Whenever the load makes this report, the redirection ends up switched off (see the corrupted
// rows).
const QString Corrupted = QStringLiteral("Can't find the special string ZELWIN_Localizer_rsZelwinMark in the loaded "
                                         "language file. This language file is corrupted.");

// The first byte that the tests expect at the start of LoadResString once the redirection has been
// written.
constexpr std::uint8_t NearJump = 0xE9;

} // namespace

class TestResStrings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call writes the same file, strings.lng, and loads it. The path is returned so that
    // reports quoting it can be built.
    QString load(const QStringList &body, const QStringList &header = HumanizedHeader())
    {
        const QString path = m_dir.filePath(QStringLiteral("strings.lng"));
        WriteLang(path, body, header);
        ZariRavivivoz->LoadLanguageFile(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(RegisterZelwinResources());
        // The unit switched the redirection on when the program started.
        QVERIFY(ZariRavivivoz);
        QVERIFY(ZariRavivivoz->Stringer().Enabled());
        // Reads one byte of LoadResString's code to show that the redirection was written there at
        // start.
        QCOMPARE(std::uint8_t(CodeBytes(reinterpret_cast<const void *>(&LoadResString), 1)[0]), NearJump);
    }
    // Runs before each test function, so the table, the switch and the error mode start fresh each
    // time.
    void init() { ResetRuntime(); }

    void waitingServesTheProgramsTexts()
    {
        QVERIFY(ZariRavivivoz->Stringer().Enabled());
        // With no file loaded, each string misses and the program's own text answers.
        QCOMPARE(Messages(), NativeTexts);
        // A miss is answered from the program's table: the jump stays as it was written.
        const QByteArray jump = CodeBytes(reinterpret_cast<const void *>(&LoadResString), 5);
        QCOMPARE(std::uint8_t(jump[0]), NearJump);
        // Calling the replacement directly for a string with no translation still returns the
        // native text.
        QCOMPARE(TResStringer::MyLoadResString(&TestUnit::rsThird), NativeTexts[2]);
        // The five bytes are the same before and after the miss, so a miss is answered without
        // touching the code.
        QCOMPARE(CodeBytes(reinterpret_cast<const void *>(&LoadResString), 5), jump);
    }

    // Four threads fetch translated and untranslated strings while the user-interface thread
    // switches nothing: every fetch gives its right text.
    void concurrentFetchesOfHitsAndMisses()
    {
        // Only rsFirst and rsThird are translated, so each fetch of the four mixes hits and
        // misses.
        load({QStringLiteral("[RESOURCESTRINGS]"), First, Third, MarkEntry()});
        QVERIFY(ZariRavivivoz->Stringer().Enabled());
        const QStringList expected{QStringLiteral("First"), NativeTexts[1], QStringLiteral("Third"), NativeTexts[3]};
        std::atomic<bool> stop{false};
        std::atomic<qint64> fetches{0};
        std::atomic<qint64> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // Each thread keeps its own counters and adds them to the shared atomics once, after
            // its loop ends. Relaxed ordering is enough for stop, because it only ends the loop,
            // and join orders the final totals.
            threads.emplace_back([&] {
                qint64 n = 0;
                qint64 bad = 0;
                while (!stop.load(std::memory_order_relaxed)) {
                    if (Messages() != expected)
                        ++bad;
                    ++n;
                }
                fetches += n;
                wrong += bad;
            });
        }
        QTest::qSleep(1000);
        stop = true;
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(wrong.load(), qint64(0));
        // This check proves the threads actually fetched something before stop was set.
        QVERIFY(fetches.load() > 0);
        QCOMPARE(Messages(), expected);
    }

    // Switching is a flag the redirection reads: the code written at the start never changes,
    // since other threads may be running it.
    void switchingNeverRewritesTheCode()
    {
        load({QStringLiteral("[RESOURCESTRINGS]"), First, MarkEntry()});
        const QByteArray jump = CodeBytes(reinterpret_cast<const void *>(&LoadResString), 5);
        QCOMPARE(std::uint8_t(jump[0]), NearJump);
        QCOMPARE(ResStr(TestUnit::rsFirst), QStringLiteral("First"));
        // Switching off must take effect without rewriting the five bytes: the same jump stays,
        // and only the answer changes to the native text.
        ZariRavivivoz->Stringer().SetEnabled(false);
        QCOMPARE(CodeBytes(reinterpret_cast<const void *>(&LoadResString), 5), jump);
        QCOMPARE(ResStr(TestUnit::rsFirst), NativeTexts[0]);
        ZariRavivivoz->Stringer().SetEnabled(true);
        QCOMPARE(CodeBytes(reinterpret_cast<const void *>(&LoadResString), 5), jump);
        QCOMPARE(ResStr(TestUnit::rsFirst), QStringLiteral("First"));
    }

    void sections_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("section");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("reports");
        // "enabled" is the state the switch must be in after the load. A rejected section leaves
        // it off.
        QTest::addColumn<bool>("enabled");

        const QStringList h = HumanizedHeader();
        const QStringList all{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"), QStringLiteral("Fourth")};
        QTest::newRow("sorted") << h << QStringList{First, Second, Third, Fourth, MarkEntry()} << all << QStringList{} << true;
        QTest::newRow("unsorted") << h << QStringList{Third, First, Fourth, Second, MarkEntry()} << all << QStringList{}
                                  << true;
        // sections() picks this row by the start of its tag and writes the section header in lower
        // case for it.
        QTest::newRow("lower-case section line, comments and empty lines")
            << h << QStringList{QStringLiteral("; a comment=with equals"), First, QString(), MarkEntry()}
            << QStringList{QStringLiteral("First"), NativeTexts[1], NativeTexts[2], NativeTexts[3]} << QStringList{} << true;
        // A file of an older build: its identifiers are those of that build, one of them is
        // now another string's, and one string is gone.
        const QString gone = QStringLiteral("300_TestUnit_rsGone=Gone");
        // The entries are matched by name, not by identifier. rsFirst under 99 and rsThird under
        // 400, which is now rsFourth's identifier, both translate their own strings, and rsFourth
        // stays native. "Gone" under rsThird's identifier is reported, and the mark under 65113 is
        // still accepted.
        QTest::newRow("older build: entries found by name")
            << h
            << QStringList{Entry(99, QStringLiteral("rsFirst"), QStringLiteral("First")),
                           Entry(400, QStringLiteral("rsThird"), QStringLiteral("Third")), gone,
                           QStringLiteral("65113_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*")}
            << QStringList{QStringLiteral("First"), NativeTexts[1], QStringLiteral("Third"), NativeTexts[3]}
            << QStringList{Unknown({gone})} << true;
        // The scanner gives a string whose text changed a version suffix; it is the same string.
        QTest::newRow("version suffix")
            << h
            << QStringList{Entry(100, QStringLiteral("rsFirst{2}"), QStringLiteral("First")),
                           Entry(200, QStringLiteral("rsSecond{12}"), QStringLiteral("Second")), MarkEntry()}
            << QStringList{QStringLiteral("First"), QStringLiteral("Second"), NativeTexts[2], NativeTexts[3]}
            << QStringList{} << true;
        // All unknown entries are gathered into a single report. The section stays switched on,
        // but every string stays native.
        QTest::newRow("older build: only strings this build lacks")
            << h << QStringList{gone, QStringLiteral("500_TestUnit_rsAlsoGone=Also gone"), MarkEntry()} << NativeTexts
            << QStringList{Unknown({gone, QStringLiteral("500_TestUnit_rsAlsoGone=Also gone")})} << true;
        // A wrong mark text, no mark at all, or the mark under a longer name each reject the whole
        // section. Even the valid First entry is then not served.
        QTest::newRow("corrupted: the mark with another text")
            << h << QStringList{First, QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Marx*")} << NativeTexts
            << QStringList{Corrupted} << false;
        QTest::newRow("corrupted: no mark") << h << QStringList{First, Second} << NativeTexts << QStringList{Corrupted} << false;
        QTest::newRow("corrupted: the mark under another name")
            << h << QStringList{First, QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMarks=*ZELWIN*Mark*")} << NativeTexts
            << QStringList{Corrupted} << false;
        // A "(!)" entry is reported and its value is not used, so rsSecond shows the program's
        // text.
        QTest::newRow("untranslated entry shows the program's text")
            << h << QStringList{First, QStringLiteral("(!)") + Second, MarkEntry()}
            << QStringList{QStringLiteral("First"), NativeTexts[1], NativeTexts[2], NativeTexts[3]}
            << QStringList{QStringLiteral("Untranslated line in language file:\r\n\"(!)200_TestUnit_rsSecond=Second\"\r\n"
                                          "You have to translate it!")}
            << true;
        // An obsolete "(x)" entry is reported and skipped. The entries after it still load.
        QTest::newRow("obsolete entry")
            << h << QStringList{QStringLiteral("(x)150_TestUnit_rsGone=Gone"), First, MarkEntry()}
            << QStringList{QStringLiteral("First"), NativeTexts[1], NativeTexts[2], NativeTexts[3]}
            << QStringList{QStringLiteral("Obsolete line in language file:\r\n\"(x)150_TestUnit_rsGone=Gone\"\r\n"
                                          "You have to delete it!")}
            << true;
        // Kept, "2x00" would stand as 2 before 100 or "zz" as 0: both out of order.
        QTest::newRow("bad identifiers are skipped")
            << h
            << QStringList{First, QStringLiteral("2x00_TestUnit_rsOdd=Odd"), Second, QStringLiteral("zz_TestUnit_rsOdd=Odd"),
                           Third, Fourth, MarkEntry()}
            << all
            << QStringList{QStringLiteral("Bad resource ID in language file: \"2x00\""),
                           QStringLiteral("Bad resource ID in language file: \"zz\"")}
            << true;
        // With Humanize=1, the divider "<br>" in a value decodes to CR LF, so "one<br>two" becomes
        // "one\r\ntwo".
        QTest::newRow("humanized CR and CRLF alike decode to CR LF")
            << QStringList{QStringLiteral("Humanize=1"), QStringLiteral("HumanizeDivider=<br>")}
            << QStringList{Entry(100, QStringLiteral("rsFirst"), QStringLiteral("one<br>two")), MarkEntry()}
            << QStringList{QStringLiteral("one\r\ntwo"), NativeTexts[1], NativeTexts[2], NativeTexts[3]} << QStringList{}
            << true;
        // With Humanize=0, values are written as source literals: quoted parts, #13#10 for CR LF,
        // and '' for a quote. So 'one'#13#10'it''s' becomes "one\r\nit's", and the mark must be
        // quoted too.
        QTest::newRow("source-literal values")
            << QStringList{QStringLiteral("Humanize=0")}
            << QStringList{Entry(100, QStringLiteral("rsFirst"), QStringLiteral("'one'#13#10'it''s'")),
                           QStringLiteral("65114_ZELWIN_Localizer_rsZelwinMark='*ZELWIN*Mark*'")}
            << QStringList{QStringLiteral("one\r\nit's"), NativeTexts[1], NativeTexts[2], NativeTexts[3]} << QStringList{}
            << true;
        // Only the first "=" separates the key from the value, so "a=b" stays whole.
        QTest::newRow("value holding =") << h << QStringList{Entry(100, QStringLiteral("rsFirst"), QStringLiteral("a=b")), MarkEntry()}
                                         << QStringList{QStringLiteral("a=b"), NativeTexts[1], NativeTexts[2], NativeTexts[3]}
                                         << QStringList{} << true;
        // A second entry with identifier 100 is reported as a duplicate, and the first entry keeps
        // answering.
        QTest::newRow("duplicate identifiers: the first answers")
            << h << QStringList{First, Entry(100, QStringLiteral("rsFirst"), QStringLiteral("Again")), MarkEntry()}
            << QStringList{QStringLiteral("First"), NativeTexts[1], NativeTexts[2], NativeTexts[3]}
            << QStringList{QStringLiteral("Duplicate line in language file:\r\n\"%1\"\r\nOnly the first one is used.")
                               .arg(Entry(100, QStringLiteral("rsFirst"), QStringLiteral("Again")))}
            << true;
    }

    void sections()
    {
        QFETCH(QStringList, header);
        QFETCH(QStringList, section);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, reports);
        QFETCH(bool, enabled);

        // For the lower-case row, the header line is written as "[resourcestrings]", and it must
        // be accepted just the same.
        const bool lowerCase = QByteArray(QTest::currentDataTag()).startsWith("lower-case");
        load(QStringList{lowerCase ? QStringLiteral("[resourcestrings]") : QStringLiteral("[RESOURCESTRINGS]")} + section,
             header);
        // The report list must match exactly, in both order and count.
        QCOMPARE(ZariRavivivoz->ErrorList(), reports);
        QCOMPARE(ZariRavivivoz->Stringer().Enabled(), enabled);
        QCOMPARE(Messages(), expected);
        // Whatever the section, the jump written at the start stays.
        QCOMPARE(std::uint8_t(CodeBytes(reinterpret_cast<const void *>(&LoadResString), 1)[0]), NearJump);
    }

    void literalAddressesAreTheirOwnText()
    {
        // A static array, so its address stays valid for the whole test and is the same at every
        // call.
        static const char literal[] = "Текст по адресу";
        const TResStringRec rec{nullptr, reinterpret_cast<uintptr_t>(literal)};
        // Precondition: the address must be at or above 65536. The test relies on an Identifier
        // that large being taken as the address of the text itself, not as a string number.
        QVERIFY(rec.Identifier >= 65536);
        load({QStringLiteral("[RESOURCESTRINGS]"), First, MarkEntry()});
        QVERIFY(ZariRavivivoz->Stringer().Enabled());
        QCOMPARE(ResStr(rec), QStringLiteral("Текст по адресу"));
        QCOMPARE(TResStringer::MyLoadResString(&rec), QStringLiteral("Текст по адресу"));
        // A null record gives an empty string rather than a lookup.
        QCOMPARE(TResStringer::MyLoadResString(nullptr), QString());
    }

    void loadStopsAtTheNextSection_data()
    {
        QTest::addColumn<QStringList>("lines");
        // "start" is the 1-based number of the section line. "stop" is the 0-based index of the
        // line where the load stopped, or the line count when it reached the end. "count" is the
        // number of entries in the table.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("count");

        // The section is at index 0 and its entries at indexes 1 and 2. The load stops at index 3,
        // "[TTestForm]", with 2 entries in the table.
        QTest::newRow("next section") << QStringList{QStringLiteral("[RESOURCESTRINGS]"), First, MarkEntry(),
                                                     QStringLiteral("[TTestForm]"), QStringLiteral("Label1.text=x")}
                                      << 1 << 3 << 2;
        QTest::newRow("end of file") << QStringList{QStringLiteral("[RESOURCESTRINGS]"), First, Second, MarkEntry()} << 1 << 4 << 3;
        // The next section follows at once, so the load stops at index 1 with an empty table.
        QTest::newRow("empty section") << QStringList{QStringLiteral("[RESOURCESTRINGS]"), QStringLiteral("[TTestForm]")} << 1
                                       << 1 << 0;
    }

    void loadStopsAtTheNextSection()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, start);
        QFETCH(int, stop);
        QFETCH(int, count);
        TLangReader reader{LangLines(lines)};
        TLangLine line;
        // Reads lines until the section line, so LoadResStrings starts right after it, just as a
        // full load does.
        do
            QVERIFY(reader.Next(&line));
        while (line.Number < start);
        QCOMPARE(line.Number, qsizetype(start));
        QCOMPARE(line.Kind, TLangLineKind::Section);
        ZariRavivivoz->Stringer().LoadResStrings(reader, ValueEncoding{true, QStringLiteral("\\"), QStringLiteral("\\r"),
                                                                       QStringLiteral("\\r\\n"), QStringLiteral("\\n")});
        // The line the section stopped at is the next one read; the index of a line is its
        // number less one.
        if (reader.Next(&line))
            QCOMPARE(line.Number - 1, qsizetype(stop));
        else
            QCOMPARE(lines.size(), qsizetype(stop));
        QCOMPARE(ZariRavivivoz->Stringer().TableCount(), qsizetype(count));
    }

    void getString_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("text");

        QTest::newRow("first") << 100 << true << QStringLiteral("one hundred");
        QTest::newRow("middle, first of two for the string") << 200 << true << QStringLiteral("two hundred");
        QTest::newRow("last") << 65114 << true << QStringLiteral("*ZELWIN*Mark*");
        QTest::newRow("between") << 150 << false << QString();
        QTest::newRow("a string of the program the file lacks") << 300 << false << QString();
        QTest::newRow("the identifier of a string the program lacks") << -5 << false << QString();
        QTest::newRow("above all") << 65115 << false << QString();
    }

    void getString()
    {
        QFETCH(int, id);
        QFETCH(bool, found);
        QFETCH(QString, text);
        // Identifiers 200 and 250 both carry rsSecond, so only the first stays in the table. The
        // -5 entry names a string the program lacks.
        load({QStringLiteral("[RESOURCESTRINGS]"), QStringLiteral("-5_TestUnit_rsNegative=minus five"),
              Entry(100, QStringLiteral("rsFirst"), QStringLiteral("one hundred")),
              Entry(200, QStringLiteral("rsSecond"), QStringLiteral("two hundred")),
              Entry(250, QStringLiteral("rsSecond"), QStringLiteral("again")), MarkEntry()});
        QString s;
        // s starts empty and must stay empty on a miss. A hit must fill it with the entry's value.
        QCOMPARE(ZariRavivivoz->Stringer().GetString(id, s), found);
        QCOMPARE(s, text);
    }

    void sectionAfterARejectedOneSwitchesOnAgain()
    {
        // Without the mark the section is rejected and the switch turns off.
        load({QStringLiteral("[RESOURCESTRINGS]"), First});
        QVERIFY(!ZariRavivivoz->Stringer().Enabled());
        // A later valid section turns the switch back on by itself.
        load({QStringLiteral("[RESOURCESTRINGS]"), First, MarkEntry()});
        QVERIFY(ZariRavivivoz->Stringer().Enabled());
        QCOMPARE(ResStr(TestUnit::rsFirst), QStringLiteral("First"));
    }

    void switchedOffStaysOff()
    {
        // A switch-off made by the caller is not undone by a valid load.
        ZariRavivivoz->Stringer().SetEnabled(false);
        load({QStringLiteral("[RESOURCESTRINGS]"), First, MarkEntry()});
        QVERIFY(!ZariRavivivoz->Stringer().Enabled());
        QCOMPARE(ResStr(TestUnit::rsFirst), NativeTexts[0]);
    }

    void fileWithoutSectionKeepsTheTable_data()
    {
        QTest::addColumn<QStringList>("body");
        QTest::newRow("form sections only") << QStringList{QStringLiteral("[TTestForm]"), QStringLiteral("Label1.text=x")};
        QTest::newRow("no sections") << QStringList{};
    }

    void fileWithoutSectionKeepsTheTable()
    {
        QFETCH(QStringList, body);
        load({QStringLiteral("[RESOURCESTRINGS]"), First, MarkEntry()});
        // A file without a resource-string section leaves the previous table in place, so rsFirst
        // stays translated.
        load(body);
        QCOMPARE(ResStr(TestUnit::rsFirst), QStringLiteral("First"));
    }

    void badSignatureKeepsTheTable()
    {
        load({QStringLiteral("[RESOURCESTRINGS]"), First, MarkEntry()});
        const QString path = m_dir.filePath(QStringLiteral("unsigned.lng"));
        // The first line is not the signature that a language file must start with, so the whole
        // file is rejected with one report.
        WriteLangFile(path, {QStringLiteral("; Zelwin Language File. "), QStringLiteral("[RESOURCESTRINGS]"), Second, MarkEntry()});
        ZariRavivivoz->LoadLanguageFile(path);
        QCOMPARE(ZariRavivivoz->ErrorList(), QStringList{QStringLiteral("Bad signature in language file \"%1\"").arg(path)});
        // The earlier table still answers: rsFirst is translated, and rsSecond, which only the
        // rejected file had, stays native.
        QCOMPARE(Messages()[0], QStringLiteral("First"));
        QCOMPARE(Messages()[1], NativeTexts[1]);
    }

    void undecodableValueStopsTheLoad()
    {
        // With Humanize=0, "'open" has no closing quote and cannot be decoded. That stops the load
        // and wraps the decoder's message in one report.
        const QString path = load({QStringLiteral("[RESOURCESTRINGS]"), Entry(100, QStringLiteral("rsFirst"), QStringLiteral("'open")),
                                   MarkEntry()},
                                  {QStringLiteral("Humanize=0")});
        QCOMPARE(ZariRavivivoz->ErrorList(),
                 QStringList{QStringLiteral("Error while loading language file \"%1\"\r\nBad decoded string: \"'open\"").arg(path)});
        QVERIFY(!ZariRavivivoz->Stringer().Enabled());
        QCOMPARE(Messages(), NativeTexts);
        // Still wanted: the next sound section brings the translation back.
        load({QStringLiteral("[RESOURCESTRINGS]"), Second, MarkEntry()});
        QCOMPARE(Messages()[1], QStringLiteral("Second"));
    }

    void raisingModeEndsTheLoadSwitchedOff()
    {
        // In raising mode, the first problem found ends the load with an EZelwinError instead of a
        // report in the list.
        ZariRavivivoz->SetErrorMode(TZariRavivivoz::emRaise);
        const QString path = m_dir.filePath(QStringLiteral("raising.lng"));
        WriteLang(path, {QStringLiteral("[RESOURCESTRINGS]"), First, QStringLiteral("(!)") + Second, Third, MarkEntry()});
        try {
            ZariRavivivoz->LoadLanguageFile(path);
            QFAIL("no EZelwinError");
        } catch (const EZelwinError &e) {
            QCOMPARE(e.Message, QStringLiteral("Error while loading language file \"%1\"\r\nUntranslated line in language "
                                               "file:\r\n\"(!)200_TestUnit_rsSecond=Second\"\r\nYou have to translate it!")
                                    .arg(path));
        }
        // The load ends switched off, even though First came before the "(!)" entry. The code at
        // the start of LoadResString is left unchanged.
        QVERIFY(!ZariRavivivoz->Stringer().Enabled());
        QCOMPARE(std::uint8_t(CodeBytes(reinterpret_cast<const void *>(&LoadResString), 1)[0]), NearJump);
        QCOMPARE(Messages(), NativeTexts);
    }
};

QTEST_MAIN(TestResStrings)
#include "tst_resstrings.moc"
