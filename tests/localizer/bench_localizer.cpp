// The localizer runtime's costs: a translated LoadResString hit (target: below 50 ns), an
// untranslated one answered with the program's own text (target: below 100 ns), and
// translating TForm1 with every property the scanner finds in it (target: below 50 ms), and a
// tr() text answered from a language file of 1000 texts: translated, plural, untranslated,
// each beside Qt's own QTranslator answering the same texts from a .qm that Qt's lrelease made
// (target: at or below Qt's time). A plain timer harness; it scans the built zelwingui with the
// built scanner.

#include "RoundTrip.h"

#include "app/Unit1.h"
#include "langfile/LangFile.h"
#include "langfile/TrTexts.h"
#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZELWIN.Localizer_p.h"
#include "localizer/ZELWIN.TrTranslator.h"
#include "platform/resstrings.h"
#include "platform/seam.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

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

// The same texts as Qt's translation source, made into Path (a .qm) by Qt's lrelease.
bool ReleaseQtCatalogue(int count, const QString &Path)
{
    QString ts = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                "<TS version=\"2.1\" language=\"ru_RU\">\n<context>\n<name>TBenchTexts</name>\n");
    for (int i = 0; i < count; ++i)
        ts += QStringLiteral("<message><source>Text %1</source><translation>Текст %1</translation></message>\n").arg(i);
    ts += QStringLiteral("<message numerus=\"yes\"><source>%n texts</source><translation>"
                         "<numerusform>%n текст</numerusform><numerusform>%n текста</numerusform>"
                         "<numerusform>%n текстов</numerusform></translation></message>\n</context>\n</TS>\n");
    const QString source = Path + QStringLiteral(".ts");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(ts.toUtf8()) < 0)
        return false;
    file.close();
    QProcess lrelease;
    lrelease.start(QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease"),
                   {QStringLiteral("-silent"), source, QStringLiteral("-qm"), Path});
    return lrelease.waitForFinished(60000) && lrelease.exitCode() == 0 && QFileInfo(Path).isFile();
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
    // A stale file: 100 000 entries for components TForm1 does not have, each looked for as
    // fast as a known one (target: no more per path than a known path costs).
    const int unknownCount = 100000;
    const QString stale = dir.filePath(QStringLiteral("stale.lng"));
    {
        bool read = false;
        QStringList lines = ReadRuntimeLangFile(head.LanguageFile, &read);
        lines.append(QStringLiteral("[TForm1]"));
        for (int i = 0; i < unknownCount; ++i)
            lines.append(QStringLiteral("NoSuchComponent%1.text=x").arg(i));
        WriteLangFile(stale, lines);
    }
    ZariRavivivoz->LoadLanguageFile(stale);
    ZariRavivivoz->ErrorList().clear();
    ZariRavivivoz->SetErrorMode(TZariRavivivoz::emIgnore);
    std::vector<double> staleTranslate;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        ZariRavivivoz->Translate(&form);
        staleTranslate.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    ZariRavivivoz->SetErrorMode(TZariRavivivoz::emCollect);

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
    // Each translator measured alone: Qt's catalogue of its own dialogs is taken away.
    ZelwinLoadQtTranslations(QString());
    std::vector<double> trHits, trPlurals, trMisses, ownHits, ownMisses;
    for (int run = 0; run < 5; ++run) {
        trHits.push_back(TranslateCost("Text 500", -1, 1000000));
        trPlurals.push_back(TranslateCost("%n texts", 5, 1000000));
        trMisses.push_back(TranslateCost("Not in the file", -1, 1000000));
        ownHits.push_back(TranslateCost("Text 500", -1, 1000000, true));
        ownMisses.push_back(TranslateCost("Not in the file", -1, 1000000, true));
    }

    const QString qm = dir.filePath(QStringLiteral("bench_ru.qm"));
    QTranslator qt;
    if (!ReleaseQtCatalogue(1000, qm) || !qt.load(qm)) {
        std::fprintf(stderr, "Qt's lrelease made no catalogue\n");
        return 1;
    }
    QCoreApplication::removeTranslator(&ZariRavivivoz->TrTranslator());
    QCoreApplication::installTranslator(&qt);
    if (QCoreApplication::translate("TBenchTexts", "%n texts", nullptr, 5) != QStringLiteral("5 текстов")) {
        std::fprintf(stderr, "Qt's catalogue does not translate\n");
        return 1;
    }
    std::vector<double> qtHits, qtPlurals, qtMisses;
    for (int run = 0; run < 5; ++run) {
        qtHits.push_back(TranslateCost("Text 500", -1, 1000000));
        qtPlurals.push_back(TranslateCost("%n texts", 5, 1000000));
        qtMisses.push_back(TranslateCost("Not in the file", -1, 1000000));
    }
    QCoreApplication::removeTranslator(&qt);

    std::printf("TForm1: %lld scanned properties in %d classes' sections, %lld resource strings in the table\n",
                (long long)properties, int(head.Sections.size()), (long long)ZariRavivivoz->Stringer().TableCount());
    std::printf("Translate(TForm1):                  median %7.3f ms, best %7.3f ms (target below 50 ms)\n",
                Median(translate), *std::min_element(translate.begin(), translate.end()));
    std::printf("LoadLanguageFile + TranslateScreen: median %7.3f ms\n", Median(load));
    const double knownPath = Median(translate) * 1e6 / double(properties);
    const double unknownPath = (Median(staleTranslate) - Median(translate)) * 1e6 / unknownCount;
    std::printf("per path: known %7.1f ns, unknown %7.1f ns (target: unknown no more than known)\n", knownPath,
                unknownPath);
    std::printf("LoadResString, translated hit:      median %7.1f ns (target below 50 ns)\n", Median(hits));
    std::printf("LoadResString, miss (program text): median %7.1f ns (target below 100 ns)\n", Median(misses));
    std::printf("tr(), translated (1000 texts):      median %7.1f ns, Qt's QTranslator %7.1f ns\n", Median(trHits),
                Median(qtHits));
    std::printf("tr(), plural form for n = 5:        median %7.1f ns, Qt's QTranslator %7.1f ns\n", Median(trPlurals),
                Median(qtPlurals));
    std::printf("tr(), untranslated (program text):  median %7.1f ns, Qt's QTranslator %7.1f ns\n", Median(trMisses),
                Median(qtMisses));
    std::printf("runtime's translator alone, hit:    median %7.1f ns\n", Median(ownHits));
    std::printf("runtime's translator alone, miss:   median %7.1f ns\n", Median(ownMisses));
    const bool ok = Median(translate) < 50 && Median(hits) < 50 && Median(misses) < 100 && unknownPath <= knownPath
        && Median(trHits) <= Median(qtHits) && Median(trPlurals) <= Median(qtPlurals) && Median(trMisses) <= Median(qtMisses);
    if (!ok)
        std::printf("FAIL: a target is missed\n");
    return ok ? 0 : 1;
}
