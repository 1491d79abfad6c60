// The project's glossary: term lists that spreadsheets and terminology tools wrote, hostile
// TBX refused with its line, terms found in a program's text, the check of their translation,
// and the list kept beside the project.

#include "editor/glossary.h"
#include "editor/translationchecks.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// Reads a fixture from the folder named by ZELWIN_GLOSSARY_FIXTURES; a file that cannot be opened
// gives an empty array. csvFiles refuses that array outright, and the TBX reader rejects empty
// input, so a missing fixture fails instead of passing quietly.
QByteArray fixture(const char *Name)
{
    QFile file(QStringLiteral(ZELWIN_GLOSSARY_FIXTURES "/") + QLatin1String(Name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "source=translation|note" per term.
QStringList described(const QList<TGlossaryTerm> &Terms)
{
    QStringList out;
    // The note comes last, so a term without one ends in a bare "|", as in "Save As=Сохранить
    // как|".
    for (const TGlossaryTerm &t : Terms)
        out.append(t.Source + QLatin1Char('=') + t.Translation + QLatin1Char('|') + t.Note);
    return out;
}

// Goes through Add, so the tests' lists get what Add does to any input. keptBesideTheProject shows
// three of its effects: spaces in a source are collapsed, an empty source is dropped, and a later
// term replaces one whose source differs only in letter case.
TGlossary glossaryOf(const QList<TGlossaryTerm> &Terms)
{
    TGlossary g;
    g.Add(Terms);
    return g;
}

// The word characters of the reference search: letters, digits, the underscore and non-spacing
// marks. A combining mark right after a match therefore keeps it from being a whole word, and
// findsWhatEveryTermAloneFinds holds Find to this same rule.
bool isWord(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.category() == QChar::Mark_NonSpacing;
}

} // namespace

class TestGlossary : public QObject
{
    Q_OBJECT

private slots:
    // Each row turns a CSV into the list described() writes. A quoted note keeps its line break
    // exactly, as "\r\n".
    void csvFiles_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("spreadsheet's CSV UTF-8: mark, header, quotes, commas, a line break in a note")
            << fixture("excel.csv")
            << QStringList{"file=файл|A named collection of data, on a disk", "Save As=Сохранить как|",
                           "the \"main\" window=главное окно|two\r\nlines", "toolbar=панель инструментов|"};
        // The one term comes out source first, though by the row's name the fixture's header puts
        // its columns in another order.
        QTest::newRow("semicolons, Russian header in another order")
            << fixture("semicolons.csv") << QStringList{"window=окно|"};
        // With no header, the first line is already a term. A third field becomes the note, and a
        // comma inside quotes stays in the source.
        QTest::newRow("no header, LF, a quoted field with a comma")
            << QByteArray("Open,Открыть\n\"Close, all\",Закрыть все,note\n") << QStringList{"Open=Открыть|", "Close, all=Закрыть все|note"};
    }

    void csvFiles()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, expected);
        QVERIFY(!csv.isEmpty());
        QList<TGlossaryTerm> terms;
        QString error;
        QVERIFY2(ReadGlossaryCsv(csv, &terms, &error), qPrintable(error));
        QCOMPARE(described(terms), expected);
    }

    void badCsv_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error");
        QTest::newRow("quote never closed") << QByteArray("a,b\nc,\"d\ne,f\n") << "line 2: a quote that is never closed";
        QTest::newRow("term without translation") << QByteArray("a,b\n\nc\n") << "line 3: a term without its translation";
        QTest::newRow("text after a quote") << QByteArray("a,\"b\"c\n") << "line 1: text after the closing quote";
        // Bytes that are not valid UTF-8 reject the whole file, and the message names the line
        // that holds them.
        QTest::newRow("not UTF-8") << QByteArray("a,b\nc,\xff\xfe\n") << "line 2: the file is not UTF-8 text";
    }

    void badCsv()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, error);
        QList<TGlossaryTerm> terms;
        QString reason;
        QVERIFY(!ReadGlossaryCsv(csv, &terms, &reason));
        // Only the start of the message is compared, so it may go on with detail. The list was
        // empty before the call and must stay empty, so no term read before the bad line is handed
        // back.
        QVERIFY2(reason.startsWith(error), qPrintable(reason));
        QVERIFY(terms.isEmpty());
    }

    // A TBX-Basic file as terminology tools export it: the first term of each language, the
    // definition or note as the note, regional variants matched by their language.
    void tbxBasic()
    {
        QList<TGlossaryTerm> terms;
        QString error;
        QVERIFY2(ReadGlossaryTbx(fixture("terms.tbx"), QStringLiteral("en"), QStringLiteral("ru"), &terms, &error), qPrintable(error));
        QCOMPARE(described(terms), (QStringList{"file=файл|A named collection of data on a disk.",
                                                "save as=сохранить как|The command of the File menu."}));
        // The same list is passed again, and the result has none of the Russian terms left, so
        // ReadGlossaryTbx replaces the list's contents rather than appending to them.
        QVERIFY2(ReadGlossaryTbx(fixture("terms.tbx"), QString(), QStringLiteral("de_DE"), &terms, &error), qPrintable(error));
        QCOMPARE(described(terms), (QStringList{"file=Datei|A named collection of data on a disk.", "toolbar=Symbolleiste|"}));
    }

    // The Translate Toolkit's csv2tbx writes its own kind of TBX, read the same way.
    void tbxOfTheTranslateToolkit()
    {
        // csv2tbx is looked up on PATH; without it the test is skipped, not failed.
        const QString csv2tbx = QStandardPaths::findExecutable(QStringLiteral("csv2tbx"));
        if (csv2tbx.isEmpty())
            QSKIP("the Translate Toolkit is not installed");
        QTemporaryDir dir;
        QFile csv(dir.filePath(QStringLiteral("terms.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // A CSV with the location, source and target columns headed here, and an empty location
        // for each term.
        csv.write("\"location\",\"source\",\"target\"\n\"\",\"file\",\"файл\"\n\"\",\"Save As\",\"Сохранить как\"\n");
        csv.close();
        QProcess p;
        p.start(csv2tbx, {csv.fileName(), dir.filePath(QStringLiteral("terms.tbx"))});
        // waitForFinished gives false when the process cannot start or runs past 60 seconds.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QFile tbx(dir.filePath(QStringLiteral("terms.tbx")));
        QVERIFY(tbx.open(QIODevice::ReadOnly));
        QList<TGlossaryTerm> terms;
        QString error;
        // Asked for "xx" as the target, the reader still returns the Russian translations csv2tbx
        // wrote.
        QVERIFY2(ReadGlossaryTbx(tbx.readAll(), QStringLiteral("en"), QStringLiteral("xx"), &terms, &error), qPrintable(error));
        QCOMPARE(described(terms), (QStringList{"file=файл|", "Save As=Сохранить как|"}));
    }

    void badTbx_data()
    {
        QTest::addColumn<QByteArray>("tbx");
        QTest::addColumn<QString>("error");
        // Any entity declaration is refused, internal or external, with the same message. The
        // message names the line on which the declarations end.
        QTest::newRow("entities that grow without bound")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE martif [\n<!ENTITY a \"aaaaaaaaaa\">\n<!ENTITY b \"&a;&a;&a;&a;&a;&a;\">\n]>\n"
                          "<martif><text><body><termEntry><langSet xml:lang=\"en\"><tig><term>&b;</term></tig></langSet>"
                          "</termEntry></body></text></martif>\n")
            << "line 5: the file declares entities";
        QTest::newRow("an external entity")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE martif [\n<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>\n<martif>&x;</martif>\n")
            << "line 4: the file declares entities";
        // An undeclared entity, a cut-off file and an empty one are left to the XML reader, so
        // only the line is fixed and any message may follow it.
        QTest::newRow("an entity never declared")
            << QByteArray("<?xml version=\"1.0\"?>\n<martif>\n<text>&x;</text></martif>\n") << "line 3: ";
        QTest::newRow("cut short") << QByteArray("<martif><text>\n<body>\n<termEntry>") << "line 3: ";
        // Well-formed XML whose root is not TBX is refused at the line of that root.
        QTest::newRow("another kind of XML") << QByteArray("<?xml version=\"1.0\"?>\n<html/>") << "line 2: not a TBX file";
        QTest::newRow("empty") << QByteArray() << "line 1: ";
        // This message has no line prefix, so the size is checked before any parsing. One byte
        // over MaxFileSize is enough to trigger it.
        QTest::newRow("beyond the size limit") << QByteArray(TGlossary::MaxFileSize + 1, ' ') << "It is larger than";
    }

    void badTbx()
    {
        QFETCH(QByteArray, tbx);
        QFETCH(QString, error);
        QList<TGlossaryTerm> terms;
        QString reason;
        QVERIFY(!ReadGlossaryTbx(tbx, QStringLiteral("en"), QStringLiteral("ru"), &terms, &reason));
        QVERIFY2(reason.startsWith(error), qPrintable(reason));
        QVERIFY(terms.isEmpty());
    }

    // Terms are found as whole words in any letter case; where terms overlap the longest wins.
    void findsTermsInAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // the text found, "=", the term's translation
        // "Save As" and "save" start at the same place, and the longer one wins. "FILE" matches
        // "file", and the found text keeps the text's own case.
        QTest::newRow("longest and case") << "Save As the FILE" << QStringList{"Save As=Сохранить как", "FILE=файл"};
        // "file" inside "Profile" has a letter before it, and "save" inside "saved" has a letter
        // after it, so neither is a whole word.
        QTest::newRow("inside words is no term") << "Profile saved" << QStringList();
        QTest::newRow("twice, with punctuation") << "file: file." << QStringList{"file=файл", "file=файл"};
        QTest::newRow("Cyrillic source") << "Открыть окно" << QStringList{"окно=window"};
    }

    void findsTermsInAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const TGlossary g = glossaryOf({{"save", "сохранить", {}}, {"Save As", "Сохранить как", {}}, {"file", "файл", {}},
                                        {"окно", "window", {}}});
        QStringList found;
        // Each match gives a start and a length in the text, and an index into Terms() through
        // which the translation is looked up.
        for (const TTermMatch &m : g.Find(text))
            found.append(text.mid(m.Begin, m.Length) + QLatin1Char('=') + g.Terms().at(m.Term).Translation);
        QCOMPARE(found, expected);
    }

    // Found where each term stands as a whole word, whatever the other terms: the same as
    // looking for every term over the whole text, over texts mixing words, terms that begin or
    // end with punctuation, underscores, digits, combining marks and letters of two scripts.
    void findsWhatEveryTermAloneFinds()
    {
        const QStringList pieces{"file", "File", "files", "C++", ".NET", "save as", "Save", "as", "_x", "x_",
                                 "окно", "ОКНО", "e\u0301", "9", " ", " ", ", ", ".", "-", "(", ")", "\t"};
        // "files, file" spans punctuation and overlaps "file". "C++", ".NET" and "(" begin or end
        // with a non-word character, yet the boundary test still looks only at the neighbours of
        // the match.
        const QList<TGlossaryTerm> terms{{"file", "файл", {}},  {"Save As", "Сохранить как", {}}, {"save", "сохранить", {}},
                                         {"C++", "Си++", {}},    {".NET", ".NET", {}},               {"_x", "икс", {}},
                                         {"окно", "window", {}}, {"e\u0301", "é", {}},              {"as", "как", {}},
                                         {"(", "скобка", {}},    {"files, file", "файлы", {}}};
        const TGlossary g = glossaryOf(terms);
        // A fixed seed gives the same texts on every run, and each failure prints its text.
        QRandomGenerator random(20261214);
        for (int round = 0; round < 2000; ++round) {
            QString text;
            // bounded(12) gives 0 to 11, and the loop runs n + 1 times, so a text has 1 to 12
            // pieces.
            for (int n = random.bounded(12); n >= 0; --n)
                text += pieces.at(random.bounded(int(pieces.size())));
            QList<TTermMatch> alone;
            for (int t = 0; t < g.Terms().size(); ++t) {
                const QString &source = g.Terms().at(t).Source;
                // Starting the next search one character on, not past the match, also finds
                // overlapping occurrences of the same source.
                for (qsizetype at = text.indexOf(source, 0, Qt::CaseInsensitive); at >= 0;
                     at = text.indexOf(source, at + 1, Qt::CaseInsensitive)) {
                    const bool left = at == 0 || !isWord(text.at(at - 1));
                    const bool right = at + source.size() == text.size() || !isWord(text.at(at + source.size()));
                    if (left && right)
                        alone.append({at, source.size(), t});
                }
            }
            // Matches are sorted by earlier start, and at the same start the longer one comes
            // first, so the greedy pass below keeps the longest.
            std::sort(alone.begin(), alone.end(), [](const TTermMatch &a, const TTermMatch &b) {
                return a.Begin != b.Begin ? a.Begin < b.Begin : a.Length > b.Length;
            });
            QList<TTermMatch> expected;
            // A match is kept only if it starts at or after the end of the last one kept. For the
            // text "Save As", the candidates (0,7) "Save As", (0,4) "save" and (5,2) "as" leave
            // only (0,7).
            for (const TTermMatch &m : alone) {
                if (expected.isEmpty() || m.Begin >= expected.constLast().Begin + expected.constLast().Length)
                    expected.append(m);
            }
            const QList<TTermMatch> found = g.Find(text);
            QVERIFY2(found.size() == expected.size(), qPrintable(text));
            for (qsizetype i = 0; i < found.size(); ++i) {
                QVERIFY2(found.at(i).Begin == expected.at(i).Begin && found.at(i).Length == expected.at(i).Length
                             && found.at(i).Term == expected.at(i).Term,
                         qPrintable(text));
            }
        }
    }

    // One row of the checks table: a term of the program's text whose translation the
    // translation does not hold; nothing without a glossary.
    void checkOfTermsTranslatedOtherwise_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("fails");
        // The translation holds "Файл" with a capital letter and still passes, so the glossary's
        // "файл" is matched whatever the letter case.
        QTest::newRow("the glossary's translation") << "Open the file" << "Открыть Файл" << false;
        QTest::newRow("another word") << "Open the file" << "Открыть документ" << true;
        QTest::newRow("no term") << "Open" << "Открыть" << false;
    }

    void checkOfTermsTranslatedOtherwise()
    {
        QFETCH(QString, program);
        QFETCH(QString, translation);
        QFETCH(bool, fails);
        const TGlossary g = glossaryOf({{"file", "файл", {}}});
        // With only CheckGlossary asked, the answer is that kind or 0.
        QCOMPARE(CheckTexts(program, translation, CheckGlossary, QChar::Script_Cyrillic, &g), fails ? uint(CheckGlossary) : 0u);
        // Without a glossary, even every check kind gives 0 for these pairs.
        QCOMPARE(CheckTexts(program, translation, AllCheckKinds, QChar::Script_Cyrillic), 0u);
        // The row checks share the glossary and are given a function that returns its value
        // unchanged. RowProblems must agree with CheckTexts for the same pair.
        const TTranslationChecks checks(CheckGlossary, [](const QString &v) { return v; }, QStringLiteral("ru"),
                                        std::make_shared<const TGlossary>(g));
        QCOMPARE(checks.RowProblems(QString(), QStringLiteral("Label1.text"), program, translation), fails ? uint(CheckGlossary) : 0u);
    }

    // Kept beside the project, one file per language; adding a term again replaces it; a
    // missing file is an empty list; what is saved reads back, and a file that cannot be
    // written leaves the one there as it was.
    void keptBesideTheProject()
    {
        QTemporaryDir dir;
        // The project's suffix gives way to the language and ".glossary.csv": "demo.zelwinproj"
        // with "ru" gives "demo.ru.glossary.csv".
        const QString path = GlossaryPath(dir.filePath(QStringLiteral("demo.zelwinproj")), QStringLiteral("ru"));
        QCOMPARE(path, dir.filePath(QStringLiteral("demo.ru.glossary.csv")));
        TGlossary g;
        QString error;
        // Loading a file that is not there succeeds and leaves the glossary empty.
        QVERIFY2(g.Load(path, &error), qPrintable(error));
        QVERIFY(g.IsEmpty());
        // Three terms are given and two are added: the empty source is dropped, and "  Save   As "
        // becomes "Save As".
        QCOMPARE(g.Add({{"file", "файл", "a, \"note\""}, {"  Save   As ", "Сохранить как", {}}, {"", "пусто", {}}}), 2);
        // "FILE" replaces "file" whole, and the count is 1. The new letter case and translation
        // win, and the old note is gone.
        QCOMPARE(g.Add({{"FILE", "документ", {}}}), 1);
        QCOMPARE(described(g.Terms()), (QStringList{"FILE=документ|", "Save As=Сохранить как|"}));
        g.Add({{"line", "строка", "one\ntwo"}});
        QVERIFY2(g.Save(path, &error), qPrintable(error));
        TGlossary read;
        QVERIFY2(read.Load(path, &error), qPrintable(error));
        QCOMPARE(described(read.Terms()), described(g.Terms()));

        // At the end the file on disk must still equal these bytes, so Save writes exactly what
        // ToCsv gives.
        const QByteArray before = g.ToCsv();
        // Only the folder loses its write permission; the file itself is left as it was.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        // If this user can still create a file here, the failure cannot be forced. Permissions are
        // given back first so that QTemporaryDir can remove the folder.
        if (QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly)) {
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QSKIP("the folder stays writable for this user (root)");
        }
        g.Add({{"new", "новый", {}}});
        QVERIFY(!g.Save(path, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file left is, byte for byte, the one saved before, without the term "new".
        QCOMPARE(saved.readAll(), before);
    }
};

QTEST_GUILESS_MAIN(TestGlossary)
#include "tst_glossary.moc"
