// The runtime inside a program with many threads. Eight threads call tr() (with and without
// plural, and a text no file has), fetch a resource string and connect and disconnect signals
// by name, without pause, while the main thread builds forms with setupUi and switches between a
// Russian and a German language file. Every text a thread gets must belong wholly to one of the
// two files (a plural form chosen by that file's own rule) or, for the miss, be the program's
// own. The program exits 1 on any other text; built with ThreadSanitizer, it fails on any race.
//
//     localizer_threads [switches]      (default 1000)
#include "LangFixture.h"
#include "TestForms.h"
#include "TestUnit.rs.h"

#include "langfile/TrTexts.h"
#include "localizer/ZELWIN.Localizer.h"
#include "platform/resstrings.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr char Context[] = "TThreads";
constexpr char PluralSource[] = "Processed %n item(s)";
constexpr char MissSource[] = "A text no file has";
constexpr int Counts = 30;

struct TLanguage
{
    QString Code;
    QString Hello;
    QStringList Forms;
    QString First;
    QString Label;
};

const TLanguage Russian{QStringLiteral("ru"), QStringLiteral("Привет"),
                        {QStringLiteral("Обработан %n элемент"), QStringLiteral("Обработано %n элемента"),
                         QStringLiteral("Обработано %n элементов")},
                        QStringLiteral("Первая строка (ru)"), QStringLiteral("Метка")};
const TLanguage German{QStringLiteral("de"), QStringLiteral("Hallo"),
                       {QStringLiteral("%n Element verarbeitet"), QStringLiteral("%n Elemente verarbeitet")},
                       QStringLiteral("Erste Zeile (de)"), QStringLiteral("Beschriftung")};

QString Key(const char *Source)
{
    return TrKeyText(TrKey(Context, Source, ""));
}

QStringList Body(const TLanguage &L)
{
    QStringList body{QStringLiteral("[TTestForm]"), QStringLiteral("Label1.text=") + L.Label,
                     QStringLiteral("[RESOURCESTRINGS]"), MarkEntry(),
                     QString::number(TestUnit::rsFirst.Identifier) + QStringLiteral("_TestUnit_rsFirst=") + L.First,
                     QStringLiteral("[tr ") + QLatin1String(Context) + QLatin1Char(']'),
                     Key("Hello") + QLatin1Char('=') + L.Hello};
    for (int form = 0; form < L.Forms.size(); ++form)
        body.append(Key(PluralSource) + QLatin1Char('#') + QString::number(form) + QLatin1Char('=') + L.Forms[form]);
    // Texts enough for the runtime to keep an index of the file and map it at each switch.
    body.append(QStringLiteral("[tr Filler]"));
    for (int i = 0; i < 40000; ++i)
        body.append(TrKeyText(TrKey("Filler", QByteArray::number(i), "")) + QLatin1Char('=') + L.Hello + QString::number(i));
    return body;
}

// The plural text of each count in one language, with %n in place.
QStringList PluralTexts(const TLanguage &L)
{
    const TPluralRule rule = PluralRuleOf(L.Code);
    QStringList texts;
    for (int n = 0; n < Counts; ++n)
        texts.append(QString(L.Forms[PluralFormIndex(rule, n)]).replace(QLatin1String("%n"), QString::number(n)));
    return texts;
}

struct TWrong
{
    std::atomic<long> Count{0};
    std::atomic<bool> Said{false};

    void Seen(const QString &What, const QString &Text)
    {
        ++Count;
        if (!Said.exchange(true))
            std::fprintf(stderr, "wrong %s: \"%s\"\n", qPrintable(What), qPrintable(Text));
    }
};

void UseTheRuntime(const std::atomic<bool> &Stop, TWrong &Wrong, std::atomic<long> &Calls)
{
    const QStringList russian = PluralTexts(Russian), german = PluralTexts(German);
    QObject a, b;
    long calls = 0;
    for (int i = 0; !Stop.load(std::memory_order_relaxed); ++i) {
        const int n = i % Counts;
        if (const QString hello = QCoreApplication::translate(Context, "Hello");
            hello != Russian.Hello && hello != German.Hello)
            Wrong.Seen(QStringLiteral("tr()"), hello);
        if (const QString plural = QCoreApplication::translate(Context, PluralSource, nullptr, n);
            plural != russian[n] && plural != german[n])
            Wrong.Seen(QStringLiteral("plural tr()"), plural);
        if (const QString miss = QCoreApplication::translate(Context, MissSource); miss != QLatin1String(MissSource))
            Wrong.Seen(QStringLiteral("miss"), miss);
        if (const QString first = ResStr(TestUnit::rsFirst); first != Russian.First && first != German.First)
            Wrong.Seen(QStringLiteral("resource string"), first);
        QObject::connect(&a, SIGNAL(destroyed()), &b, SLOT(deleteLater()));
        QObject::disconnect(&a, SIGNAL(destroyed()), &b, SLOT(deleteLater()));
        calls += 4;
    }
    Calls += calls;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ZelwinStart(argc, argv);
    QApplication app(argc, argv);
    const int switches = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;

    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("cache"))));
    for (const TLanguage *l : {&Russian, &German})
        WriteLang(folder.filePath(QStringLiteral("threads.") + l->Code + QStringLiteral(".lng")), Body(*l));
    ZariRavivivoz->SetErrorMode(TZariRavivivoz::emCollect);
    ZariRavivivoz->SetLanguageFolder(folder.path());
    ZariRavivivoz->LoadLanguageFile(QStringLiteral("threads.ru"));
    if (ZariRavivivoz->LanguageFile() != QLatin1String("threads.ru")) {
        std::fprintf(stderr, "the Russian file does not load: %s\n", qPrintable(ZariRavivivoz->ErrorList().join(u'\n')));
        return 2;
    }

    std::atomic<bool> stop{false};
    std::atomic<long> calls{0};
    TWrong wrong;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(UseTheRuntime, std::cref(stop), std::ref(wrong), std::ref(calls));

    long forms = 0;
    for (int i = 0; i < switches; ++i) {
        const TLanguage &l = i % 2 ? Russian : German;
        ZariRavivivoz->LoadLanguageFile(QStringLiteral("threads.") + l.Code);
        ZariRavivivoz->ErrorList().clear();
        TTestForm form;
        ++forms;
        if (form.Label1->text() != l.Label)
            wrong.Seen(QStringLiteral("form label"), form.Label1->text());
        app.processEvents();
    }
    stop = true;
    for (std::thread &t : threads)
        t.join();

    std::printf("%d switches, %ld forms, %ld calls from 8 threads, %ld wrong texts\n", switches, forms, calls.load(),
                wrong.Count.load());
    return wrong.Count.load() == 0 ? 0 : 1;
}
