// Spell checking with Hunspell and the system's dictionaries: which words of a translation are
// looked at, the dictionary a language code finds, misspellings and their suggestions in
// Debian's Russian and English dictionaries, a dictionary in another encoding, the project's
// accepted words, and the check kind of the checks table.

#include "editor/spelling.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSpelling : public QObject
{
    Q_OBJECT

private slots:
    void checkedWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("place markers, accelerator, markup")
            << "&Открыть %1 файлов, %Ln строк и %s <b>жир&но</b>" << QStringList{"Открыть", "файлов", "строк", "жир&но"};
        QTest::newRow("apostrophes and hyphens inside words")
            << "don't re-open 'quoted' - x" << QStringList{"don't", "re-open", "quoted"};
        QTest::newRow("digits, one letter, entities, capitals") << "v2 x 100&#160;MB *ZELWIN*Mark*" << QStringList{"Mark"};
    }

    void checkedWords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        for (const TWordSpan &w : CheckedWords(text))
            found.append(text.mid(w.Begin, w.Length));
        QCOMPARE(found, words);
    }

    void dictionaryOfALanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("dictionary"); // empty: none
        QTest::newRow("language alone") << "ru" << "ru_RU";
        QTest::newRow("locale name") << "ru_RU.UTF-8" << "ru_RU";
        QTest::newRow("BCP 47 with region") << "en-US" << "en_US";
        QTest::newRow("another region of the language") << "en_GB" << "en_US";
        QTest::newRow("no dictionary") << "xx" << "";
        QTest::newRow("no language") << "" << "";
    }

    void dictionaryOfALanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, dictionary);
        const std::unique_ptr<TSpeller> speller = TSpeller::ForLanguage(language);
        QCOMPARE(speller ? speller->Dictionary() : QString(), dictionary);
    }

    // With no dictionary in the folders there is no speller, and no error either.
    void noDictionaryInstalled()
    {
        QTemporaryDir empty;
        QVERIFY(!TSpeller::ForLanguage(QStringLiteral("ru"), {empty.path()}));
    }

    void misspellingsAndSuggestions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("wrong");
        QTest::addColumn<QString>("suggested"); // for the first wrong word
        QTest::newRow("Russian") << "ru" << "Сохранитъ &файл %1 в папке" << QStringList{"Сохранитъ"} << "Сохранить";
        QTest::newRow("English") << "en_US" << "Open the recnet &file" << QStringList{"recnet"} << "recent";
        QTest::newRow("nothing wrong") << "ru" << "Открыть файл" << QStringList() << "";
        QTest::newRow("Latin words are not the Russian dictionary's to judge")
            << "ru" << "Открыть Zelwin" << QStringList() << "";
    }

    void misspellingsAndSuggestions()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QStringList, wrong);
        QFETCH(QString, suggested);
        const std::unique_ptr<TSpeller> speller = TSpeller::ForLanguage(language);
        QVERIFY2(speller, "the dictionaries of scripts/packages.txt are installed");
        QStringList found;
        for (const TWordSpan &w : speller->Misspelled(text))
            found.append(text.mid(w.Begin, w.Length));
        QCOMPARE(found, wrong);
        QCOMPARE(speller->HasMisspelling(text), !wrong.isEmpty());
        if (!wrong.isEmpty())
            QVERIFY2(speller->Suggestions(wrong.first()).contains(suggested),
                     qPrintable(speller->Suggestions(wrong.first()).join(QLatin1Char(','))));
    }

    // A dictionary in a single-byte encoding (as older dictionaries are): the words go to it in
    // its encoding, and its suggestions come back as text.
    void dictionaryInAnotherEncoding()
    {
        QTemporaryDir dir;
        QFile aff(dir.filePath(QStringLiteral("ru_XX.aff")));
        QVERIFY(aff.open(QIODevice::WriteOnly));
        aff.write("SET KOI8-R\nTRY \xcf\xcb\xce\n");
        aff.close();
        QFile dic(dir.filePath(QStringLiteral("ru_XX.dic")));
        QVERIFY(dic.open(QIODevice::WriteOnly));
        dic.write("2\n\xc6\xc1\xca\xcc\n\xcf\xcb\xce\xcf\n"); // файл, окно
        dic.close();
        const std::unique_ptr<TSpeller> speller = TSpeller::ForLanguage(QStringLiteral("ru_XX"), {dir.path()});
        QVERIFY(speller);
        QVERIFY(speller->IsCorrect(QStringLiteral("файл")));
        QVERIFY(!speller->IsCorrect(QStringLiteral("фаил")));
        QVERIFY2(speller->Suggestions(QStringLiteral("окн")).contains(QStringLiteral("окно")),
                 qPrintable(speller->Suggestions(QStringLiteral("окн")).join(QLatin1Char(','))));
    }

    // "Add to dictionary": the word is correct from then on, and the project keeps its list
    // beside the project file, read back by the next start.
    void acceptedWords()
    {
        const std::unique_ptr<TSpeller> speller = TSpeller::ForLanguage(QStringLiteral("ru"));
        QVERIFY(speller);
        QVERIFY(!speller->IsCorrect(QStringLiteral("Зелвин")));
        speller->Accept(QStringLiteral("&Зелвин"));
        QVERIFY(speller->IsCorrect(QStringLiteral("Зелвин")));
        QVERIFY(!speller->HasMisspelling(QStringLiteral("Открыть Зелвин")));

        QTemporaryDir dir;
        const QString path = AcceptedWordsPath(dir.filePath(QStringLiteral("demo.zelwinproj")), QStringLiteral("ru"));
        QCOMPARE(path, dir.filePath(QStringLiteral("demo.ru.words.txt")));
        TAcceptedWords words;
        QString error;
        QVERIFY2(words.Load(path, &error), qPrintable(error));
        QVERIFY(words.Words().isEmpty());
        QVERIFY2(words.AddAndSave(QStringLiteral("Зелвин"), path, &error), qPrintable(error));
        QVERIFY2(words.AddAndSave(QStringLiteral("Зелвин"), path, &error), qPrintable(error));
        QVERIFY2(words.AddAndSave(QStringLiteral("локализатор"), path, &error), qPrintable(error));
        TAcceptedWords read;
        QVERIFY2(read.Load(path, &error), qPrintable(error));
        QCOMPARE(read.Words(), (QStringList{"Зелвин", "локализатор"}));
        QVERIFY(!read.AddAndSave(QStringLiteral("слово"), dir.filePath(QStringLiteral("missing/demo.ru.words.txt")), &error));
        QVERIFY2(error.contains(QStringLiteral("missing")), qPrintable(error));
        QCOMPARE(read.Words(), (QStringList{"Зелвин", "локализатор"}));
    }

    // One row of the checks table: a translation with a word the dictionary does not know.
    void checkKind()
    {
        const std::shared_ptr<TSpeller> speller = TSpeller::ForLanguage(QStringLiteral("ru"));
        QVERIFY(speller);
        QCOMPARE(CheckTexts(QStringLiteral("Open"), QStringLiteral("Аткрыть"), CheckSpelling, QChar::Script_Cyrillic, nullptr,
                            speller.get()),
                 uint(CheckSpelling));
        QCOMPARE(CheckTexts(QStringLiteral("Open"), QStringLiteral("Открыть"), AllCheckKinds, QChar::Script_Cyrillic, nullptr,
                            speller.get()),
                 0u);
        const TTranslationChecks checks(CheckSpelling, [](const QString &v) { return v; }, QStringLiteral("ru"), {}, speller);
        QCOMPARE(checks.RowProblems(QString(), QStringLiteral("Label1.text"), QStringLiteral("Open"), QStringLiteral("Аткрыть")),
                 uint(CheckSpelling));
    }
};

QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
