// The localizer runtime's costs: a translated LoadResString hit (target: below 50 ns), an
// untranslated one answered with the program's own text (target: below 100 ns), and
// translating TForm1 with every property the scanner finds in it (target: below 50 ms), and a
// tr() text answered from a language file of 1000 texts: translated, plural, untranslated.
// A plain timer harness; it scans the built zelwingui with the built scanner.

#include "RoundTrip.h"

#include "app/Unit1.h"
#include "langfile/LangFile.h"
#include "langfile/TrTexts.h"
#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZELWIN.TrTranslator.h"
#include "platform/resstrings.h"
#include "platform/seam.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Nanoseconds per fetch of Rec, over Count fetches.
double FetchCost(const TResStringRec &rec, int count)
{
    qsizetype sink = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        sink += LoadResString(&rec).size();
    const double ns = double(timer.nsecsElapsed()) / count;
    if (sink < 0)
        std::puts("");
    return ns;
}

// Nanoseconds per translation of one text, over Count calls: through QCoreApplication::translate
// as a program's tr() does (every installed translator, then %n), or asking only the runtime's.
double TranslateCost(const char *source, int n, int count, bool runtimeOnly = false)
{
    const QTranslator &runtime = ZariRavivivoz->TrTranslator();
    qsizetype sink = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        sink += (runtimeOnly ? runtime.translate("TBenchTexts", source, nullptr, n)
                             : QCoreApplication::translate("TBenchTexts", source, nullptr, n)).size();
    const double ns = double(timer.nsecsElapsed()) / count;
    if (sink < 0)
        std::puts("");
    return ns;
}

// A Russian language file with one context of Count tr() texts "Text <i>" and the plural
// text "%n texts".
QStringList TrLanguageFile(int count)
{
    QStringList lines{QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"), QStringLiteral("[tr TBenchTexts]")};
    for (int i = 0; i < count; ++i) {
        const QByteArray source = "Text " + QByteArray::number(i);
        lines.append(TrKeyText(TrKey("TBenchTexts", source, "")) + QStringLiteral("=Текст %1").arg(i));
    }
    const QString plural = TrKeyText(TrKey("TBenchTexts", "%n texts", ""));
    lines.append(plural + QStringLiteral("#0=%n текст"));
    lines.append(plural + QStringLiteral("#1=%n текста"));
    lines.append(plural + QStringLiteral("#2=%n текстов"));
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("ZELWIN_BIN_DIR"))
        qputenv("ZELWIN_BIN_DIR", ZELWIN_BENCH_BIN_DIR);
    if (qEnvironmentVariableIsEmpty("ZELWIN_SOURCE_DIR"))
        qputenv("ZELWIN_SOURCE_DIR", ZELWIN_BENCH_SOURCE_DIR);
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    QApplication app(argc, argv);
    RegisterZelwinResources();
    TestSeam::Activate();

    TRewrittenHead head;
    QString error;
    if (!ScanAndRewrite(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/zelwingui"), dir.filePath(QStringLiteral("scan")),
                        &head, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qsizetype properties = head.Sections.value(QStringLiteral("TForm1")).size();

    ZariRavivivoz->SetErrorMode(TZariRavivivoz::emCollect);
    TForm1 form;
    // Two files with different texts, so that every translation really changes every property.
    const QStringList files{head.HeadFile, head.LanguageFile};
    std::vector<double> translate;
    for (int run = 0; run < 20; ++run) {
        ZariRavivivoz->LoadLanguageFile(files[run % 2]);
        QElapsedTimer timer;
        timer.start();
        ZariRavivivoz->Translate(&form);
        translate.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::vector<double> load;
    ZariRavivivoz->SetAutoTranslate(true);
    for (int run = 0; run < 10; ++run) {
        QElapsedTimer timer;
        timer.start();
        ZariRavivivoz->LoadLanguageFile(files[run % 2]);
        load.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (!ZariRavivivoz->ErrorList().isEmpty()) {
        std::fprintf(stderr, "the runtime reported: %s\n", qPrintable(ZariRavivivoz->ErrorList().first()));
        return 1;
    }

    // A hit: a string the loaded file translates; a miss: a string of the program that the
    // file leaves out, so that the program's own text answers.
    const quint32 hitId = head.Strings.firstKey();
    quint32 missId = 0;
    for (auto it = head.Strings.cbegin(); it != head.Strings.cend() && !missId; ++it) {
        if (it.key() != hitId && it->Path != QLatin1String("ZELWIN_Localizer_rsZelwinMark"))
            missId = it.key();
    }
    const QString withoutMiss = dir.filePath(QStringLiteral("without_one.lng"));
    {
        bool read = false;
        QStringList lines = ReadRuntimeLangFile(head.LanguageFile, &read);
        lines.removeIf([missId](const QString &line) { return line.startsWith(QString::number(missId) + QLatin1Char('_')); });
        WriteLangFile(withoutMiss, lines);
    }
    ZariRavivivoz->LoadLanguageFile(withoutMiss);
    QString text;
    if (!ZariRavivivoz->Stringer().GetString(int(hitId), text) || ZariRavivivoz->Stringer().GetString(int(missId), text)
        || ProgramResString(missId).isEmpty()) {
        std::fprintf(stderr, "no hit and miss to measure\n");
        return 1;
    }
    const TResStringRec hit{nullptr, hitId};
    const TResStringRec miss{nullptr, missId};
    std::vector<double> hits;
    std::vector<double> misses;
    for (int run = 0; run < 5; ++run) {
        hits.push_back(FetchCost(hit, 1000000));
        misses.push_back(FetchCost(miss, 1000000));
    }

    const QString trFile = dir.filePath(QStringLiteral("bench.ru.lng"));
    WriteLangFile(trFile, TrLanguageFile(1000));
    ZariRavivivoz->LoadLanguageFile(trFile);
    if (QCoreApplication::translate("TBenchTexts", "Text 500") != QStringLiteral("Текст 500")
        || QCoreApplication::translate("TBenchTexts", "%n texts", nullptr, 5) != QStringLiteral("5 текстов")) {
        std::fprintf(stderr, "the tr() texts are not translated\n");
        return 1;
    }
    std::vector<double> trHits, trPlurals, trMisses, ownHits, ownMisses;
    for (int run = 0; run < 5; ++run) {
        trHits.push_back(TranslateCost("Text 500", -1, 1000000));
        trPlurals.push_back(TranslateCost("%n texts", 5, 1000000));
        trMisses.push_back(TranslateCost("Not in the file", -1, 1000000));
        ownHits.push_back(TranslateCost("Text 500", -1, 1000000, true));
        ownMisses.push_back(TranslateCost("Not in the file", -1, 1000000, true));
    }

    std::printf("TForm1: %lld scanned properties in %d classes' sections, %lld resource strings in the table\n",
                (long long)properties, int(head.Sections.size()), (long long)ZariRavivivoz->Stringer().TableCount());
    std::printf("Translate(TForm1):                  median %7.3f ms, best %7.3f ms (target below 50 ms)\n",
                Median(translate), *std::min_element(translate.begin(), translate.end()));
    std::printf("LoadLanguageFile + TranslateScreen: median %7.3f ms\n", Median(load));
    std::printf("LoadResString, translated hit:      median %7.1f ns (target below 50 ns)\n", Median(hits));
    std::printf("LoadResString, miss (program text): median %7.1f ns (target below 100 ns)\n", Median(misses));
    std::printf("tr(), translated (1000 texts):      median %7.1f ns\n", Median(trHits));
    std::printf("tr(), plural form for n = 5:        median %7.1f ns\n", Median(trPlurals));
    std::printf("tr(), untranslated (program text):  median %7.1f ns\n", Median(trMisses));
    std::printf("runtime's translator alone, hit:    median %7.1f ns\n", Median(ownHits));
    std::printf("runtime's translator alone, miss:   median %7.1f ns\n", Median(ownMisses));
    const bool ok = Median(translate) < 50 && Median(hits) < 50 && Median(misses) < 100;
    if (!ok)
        std::printf("FAIL: a target is missed\n");
    return ok ? 0 : 1;
}
