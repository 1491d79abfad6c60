// The runtime's answers to tr() texts from the "[tr <context>]" sections of a language file,
// inside the running program: keys, plural forms by count, what falls through to the
// program's own text, and the LanguageChange that a switch of the file sends.

#include "LangFixture.h"

#include "langfile/FileNames.h"
#include "langfile/TrTexts.h"
#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZELWIN.TrTranslator.h"
#include "platform/zelwinresources.h"

#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// Key gives the entry name a language file uses for a tr() text: TrKey turns context, source and
// disambiguation into a 64-bit key, and TrKeyText writes it out as text. The default "" matches
// the nullptr that Tr passes, since "Two\nlines" below is found without a disambiguation.
QString Key(const char *context, const char *source, const char *disambiguation = "")
{
    return TrKeyText(TrKey(context, source, disambiguation));
}

// Tr asks QCoreApplication::translate, so the answer comes from whatever translator the runtime
// has installed; n = -1 means no count, and a count n >= 0 chooses a plural form and replaces %n.
QString Tr(const char *context, const char *source, const char *disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate(context, source, disambiguation, n);
}

// Plural is the entry name of the plural text; its forms are this name followed by #0, #1 and #2.
const QString Plural = Key("TWindow", "%n file(s)");

// In "Две\\nстроки" the file spells a line break as backslash-n, and the runtime must hand it back
// as a real newline. The "(!)" entry, the empty value and the "#n" entry must each fall through to
// the program's text. "not-a-key=x" has no valid entry name.
const QStringList RussianBody{
    QStringLiteral("[tr TWindow]"),
    Key("TWindow", "Open", "verb") + QStringLiteral("=Открыть"),
    Key("TWindow", "Open", "adjective") + QStringLiteral("=Открытый"),
    Key("TWindow", "Two\nlines") + QStringLiteral("=Две\\nстроки"),
    QStringLiteral("(!)") + Key("TWindow", "Marked") + QStringLiteral("=Marked"),
    Key("TWindow", "Empty") + QStringLiteral("="),
    Plural + QStringLiteral("#0=%n файл"),
    Plural + QStringLiteral("#1=%n файла"),
    Plural + QStringLiteral("#2=%n файлов"),
    QStringLiteral("[tr Other]"),
    Key("Other", "Open", "verb") + QStringLiteral("=Раскрыть"),
    QStringLiteral("not-a-key=x"),
    Key("Other", "Head plural") + QStringLiteral("#n=Head plural"),
};

// Counts the LanguageChange events it receives.
class TListeningWidget : public QWidget
{
public:
    // Changes holds how many LanguageChange events have arrived since the widget was built; it
    // starts at 0.
    int Changes = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        // Only LanguageChange is counted, and every event still goes on to QWidget so the widget
        // keeps its normal handling.
        if (event->type() == QEvent::LanguageChange)
            ++Changes;
        QWidget::changeEvent(event);
    }
};

} // namespace

class TestTrTranslator : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // load writes the file, loads it, and checks that the runtime now names it as the language
    // file. A failing QCOMPARE here returns only from load: the calling test keeps running, but it
    // is already marked failed.
    void load(const QString &name, const QStringList &body)
    {
        const QString path = m_dir.filePath(name);
        WriteLang(path, body);
        ZariRavivivoz->LoadLanguageFile(path);
        QCOMPARE(ZariRavivivoz->LanguageFile(), path);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // ResetRuntime is called before every test, so translators and reports from an earlier
        // test's file do not carry over.
        ResetRuntime();
    }

    void answersFromTheLoadedFile()
    {
        load(QStringLiteral("program.ru.lng"), RussianBody);
        // The two "Open" entries differ only by disambiguation, and "Other" holds its own "verb"
        // text, so a key needs context, source and disambiguation together.
        QCOMPARE(Tr("TWindow", "Open", "verb"), QStringLiteral("Открыть"));
        QCOMPARE(Tr("TWindow", "Open", "adjective"), QStringLiteral("Открытый"));
        QCOMPARE(Tr("Other", "Open", "verb"), QStringLiteral("Раскрыть"));
        QCOMPARE(Tr("TWindow", "Two\nlines"), QStringLiteral("Две\nстроки"));
        // Not in the file, marked, empty, or only the head file's entry: the program's own text.
        QCOMPARE(Tr("TWindow", "Open"), QStringLiteral("Open"));
        QCOMPARE(Tr("TWindow", "Absent"), QStringLiteral("Absent"));
        QCOMPARE(Tr("TWindow", "Marked"), QStringLiteral("Marked"));
        QCOMPARE(Tr("TWindow", "Empty"), QStringLiteral("Empty"));
        QCOMPARE(Tr("Other", "Head plural", nullptr, 2), QStringLiteral("Head plural"));
        // The file brings exactly two reports, in file order: first an untranslated line, then the
        // line whose name is not a key.
        const QStringList reports = ZariRavivivoz->ErrorList();
        QCOMPARE(reports.size(), 2);
        QVERIFY(reports[0].startsWith(QStringLiteral("Untranslated line in language file:")));
        QCOMPARE(reports[1], QStringLiteral("Bad tr() text key in language file: \"not-a-key=x\""));
    }

    // The same Russian forms are loaded under file names of different languages; the language in
    // the name picks the plural rule. Under Russian, 1, 21 and 101 take form 0, 2, 4 and 22 take
    // form 1, and 0, 5, 11, 12 and 111 take form 2. Under English, 1 takes form 0 and every other
    // count takes form 1. Under French, 0 and 1 both take form 0. Japanese has a single form for
    // every count.
    void pluralFormByCount_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Russian") << QStringLiteral("program.ru.lng") << QList<int>{0, 1, 2, 4, 5, 11, 12, 21, 22, 101, 111}
                                 << QStringList{"0 файлов", "1 файл", "2 файла", "4 файла", "5 файлов", "11 файлов", "12 файлов",
                                                "21 файл", "22 файла", "101 файл", "111 файлов"};
        // English has two forms: the third one of the file is never asked for.
        QTest::newRow("English") << QStringLiteral("program.en.lng") << QList<int>{0, 1, 2, 21}
                                 << QStringList{"0 файла", "1 файл", "2 файла", "21 файла"};
        QTest::newRow("French") << QStringLiteral("program.fr.lng") << QList<int>{0, 1, 2}
                                << QStringList{"0 файл", "1 файл", "2 файла"};
        QTest::newRow("Japanese") << QStringLiteral("program.ja.lng") << QList<int>{1, 7} << QStringList{"1 файл", "7 файл"};
    }

    void pluralFormByCount()
    {
        QFETCH(QString, file);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, texts);
        // Every row loads the one RussianBody; only the file name changes, and with it the rule
        // that turns a count into a form index.
        load(file, RussianBody);
        QStringList shown;
        for (const int n : counts)
            shown.append(Tr("TWindow", "%n file(s)", nullptr, n));
        QCOMPARE(shown, texts);
    }

    // The language the file's header names goes before the one of its name: "russian.lng"
    // names none, and "program.de.lng" is Lithuanian here.
    void languageOfTheHeader_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts"); // for 1, 2, 5, 10, 21
        QTest::newRow("Russian named russian.lng") << QStringLiteral("russian.lng") << QStringLiteral("ru")
                                                   << QStringList{"1 файл", "2 файла", "5 файлов", "10 файлов", "21 файл"};
        // Under Lithuanian, 1 and 21 take form 0, 2 and 5 take form 1 (hence "5 файла"), and 10
        // takes form 2, where Russian would give "5 файлов".
        QTest::newRow("Lithuanian named as German") << QStringLiteral("program.de.lng") << QStringLiteral("lt")
                                                    << QStringList{"1 файл", "2 файла", "5 файла", "10 файлов", "21 файл"};
    }

    void languageOfTheHeader()
    {
        QFETCH(QString, file);
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        const QString path = m_dir.filePath(file);
        // The header comes from HumanizedHeader with a language line added, so the language comes
        // from the header and not from the file name.
        WriteLang(path, RussianBody, HumanizedHeader() << LanguageKey + QLatin1Char('=') + language);
        ZariRavivivoz->LoadLanguageFile(path);
        QStringList shown;
        for (const int n : {1, 2, 5, 10, 21})
            shown.append(Tr("TWindow", "%n file(s)", nullptr, n));
        QCOMPARE(shown, texts);
    }

    void aFormTheFileLacksFallsThrough()
    {
        QStringList body = RussianBody;
        // With #2 gone, count 5 needs the missing form. The runtime does not borrow another form;
        // it shows the whole program text with %n filled in, giving "5 file(s)".
        body.removeAll(Plural + QStringLiteral("#2=%n файлов"));
        load(QStringLiteral("program.ru.lng"), body);
        QCOMPARE(Tr("TWindow", "%n file(s)", nullptr, 1), QStringLiteral("1 файл"));
        QCOMPARE(Tr("TWindow", "%n file(s)", nullptr, 5), QStringLiteral("5 file(s)"));
        // Only the first form: every other count shows the program's text too.
        body.removeAll(Plural + QStringLiteral("#1=%n файла"));
        load(QStringLiteral("program.ru.lng"), body);
        QCOMPARE(Tr("TWindow", "%n file(s)", nullptr, 1), QStringLiteral("1 файл"));
        QCOMPARE(Tr("TWindow", "%n file(s)", nullptr, 2), QStringLiteral("2 file(s)"));
        QCOMPARE(Tr("TWindow", "%n file(s)", nullptr, 5), QStringLiteral("5 file(s)"));
    }

    // A text or form given twice: the first counts, the second is reported.
    void duplicateEntries()
    {
        // The second "[tr TWindow]" header reopens the section, so these lines repeat keys that
        // the first section already has.
        const QString again = Key("TWindow", "Open", "verb") + QStringLiteral("=Снова");
        const QString formAgain = Plural + QStringLiteral("#1=%n штуки");
        load(QStringLiteral("program.ru.lng"), RussianBody + QStringList{QStringLiteral("[tr TWindow]"), again, formAgain});
        QCOMPARE(Tr("TWindow", "Open", "verb"), QStringLiteral("Открыть"));
        QCOMPARE(Tr("TWindow", "%n file(s)", nullptr, 2), QStringLiteral("2 файла"));
        // mid(2) skips the two reports that RussianBody brings on its own, as
        // answersFromTheLoadedFile shows, leaving only the duplicate reports.
        const QStringList reports = ZariRavivivoz->ErrorList().mid(2);
        QCOMPARE(reports, (QStringList{DuplicateLineReport(again), DuplicateLineReport(formAgain)}));
    }

    void pluralRulesOfLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("forms");
        QTest::newRow("ru") << QStringLiteral("ru") << 3;
        QTest::newRow("uk") << QStringLiteral("uk") << 3;
        QTest::newRow("pl") << QStringLiteral("pl") << 3;
        QTest::newRow("cs") << QStringLiteral("cs") << 3;
        QTest::newRow("en") << QStringLiteral("en") << 2;
        // The rows de_AT, pt_BR, upper-case JA and zh-TW with a hyphen check that a region part,
        // case and the separator do not change the rule. An unknown or empty language falls back
        // to two forms.
        QTest::newRow("de_AT") << QStringLiteral("de_AT") << 2;
        QTest::newRow("pt_BR") << QStringLiteral("pt_BR") << 2;
        QTest::newRow("JA") << QStringLiteral("JA") << 1;
        QTest::newRow("zh-TW") << QStringLiteral("zh-TW") << 1;
        QTest::newRow("unknown") << QStringLiteral("xx") << 2;
        QTest::newRow("none") << QString() << 2;
    }

    void pluralRulesOfLanguages()
    {
        QFETCH(QString, language);
        QFETCH(int, forms);
        const TPluralRule rule = PluralRuleOf(language);
        QCOMPARE(PluralFormCount(rule), forms);
        // Every count has a form, and every form is used by some count.
        QSet<int> used;
        // Counts 0 to 199 must each give an index below the form count, and together they must
        // reach every form, so no form of a rule is unreachable.
        for (int n = 0; n < 200; ++n) {
            const int form = PluralFormIndex(rule, n);
            QVERIFY(form >= 0 && form < forms);
            used.insert(form);
        }
        QCOMPARE(used.size(), forms);
    }

    void entryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("form");
        // A valid name is exactly 16 lowercase hex digits, optionally followed by "#" and up to
        // two digits, which set the form. "#n" is valid too and gives form -1, as a plain name
        // does.
        QTest::newRow("plain") << QStringLiteral("0123456789abcdef") << true << -1;
        QTest::newRow("form") << QStringLiteral("0123456789abcdef#2") << true << 2;
        QTest::newRow("head plural") << QStringLiteral("0123456789abcdef#n") << true << -1;
        QTest::newRow("upper case") << QStringLiteral("0123456789ABCDEF") << false << 0;
        QTest::newRow("short") << QStringLiteral("0123456789abcde") << false << 0;
        QTest::newRow("long") << QStringLiteral("0123456789abcdef0") << false << 0;
        QTest::newRow("sign") << QStringLiteral("0123456789abcdef#-1") << false << 0;
        QTest::newRow("three digits") << QStringLiteral("0123456789abcdef#100") << false << 0;
    }

    void entryNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QFETCH(int, form);
        quint64 key = 0;
        int parsedForm = 0;
        QCOMPARE(ParseTrEntryName(name, &key, &parsedForm), valid);
        // The key and form are checked only for valid names; for invalid ones the outputs are not
        // looked at.
        if (valid) {
            QCOMPARE(key, 0x0123456789abcdefULL);
            QCOMPARE(parsedForm, form);
        }
    }

    void switchingTheFileSendsLanguageChange()
    {
        // The widget is built before the first load, so it is alive to receive the LanguageChange
        // that the load sends.
        TListeningWidget window;
        load(QStringLiteral("program.ru.lng"), RussianBody);
        QCOMPARE(window.Changes, 1);
        QCOMPARE(Tr("TWindow", "Open", "verb"), QStringLiteral("Открыть"));
        // A file without tr() texts: the windows go back to the program's own texts.
        load(QStringLiteral("other.ru.lng"), {QStringLiteral("[TForm]"), QStringLiteral("Label.text=x")});
        QCOMPARE(window.Changes, 2);
        QCOMPARE(Tr("TWindow", "Open", "verb"), QStringLiteral("Open"));
        // Neither before nor now: nothing to tell.
        load(QStringLiteral("third.ru.lng"), {QStringLiteral("[TForm]"), QStringLiteral("Label.text=y")});
        QCOMPARE(window.Changes, 2);
    }

    void aFileThatFailsKeepsTheTextsInForce()
    {
        load(QStringLiteral("program.ru.lng"), RussianBody);
        const QString broken = m_dir.filePath(QStringLiteral("broken.ru.lng"));
        // The "[(x)TOld]" section makes this load fail; the tr() text it carried must not replace
        // the one already in force.
        WriteLang(broken, {QStringLiteral("[tr TWindow]"), Key("TWindow", "Open", "verb") + QStringLiteral("=Другое"),
                           QStringLiteral("[(x)TOld]")});
        ZariRavivivoz->LoadLanguageFile(broken);
        QCOMPARE(Tr("TWindow", "Open", "verb"), QStringLiteral("Открыть"));
    }
};

QTEST_MAIN(TestTrTranslator)
#include "tst_trtranslator.moc"
