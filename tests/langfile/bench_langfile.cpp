// Benchmark of the language-file readers and writer (not a test).
//
//   bench_langfile [size in MB, default 20] [--check]
//
// Generates a language file of the given size (mixed ASCII and Cyrillic entries in the
// writer's form: UTF-8 with mark, CR LF), writes it with WriteLangFile, reads and splits it
// with ReadEditorLangFile and ReadRuntimeLangFile, and prints MB/s (1 MB = 10^6 bytes of the
// file):
//   - "warm": best of 5 reads in this process (heap and caches warm): the throughput of the
//     readers themselves, the benchmark's figure;
//   - "fresh process": one read in a new process (the program opening a file), best of 3.
//     Here the first touch of the ~45 MB the lines occupy costs a page fault per 4 KiB page,
//     which is expensive in a virtual machine; the diagnostic line repeats it with glibc's
//     malloc on transparent huge pages (GLIBC_TUNABLES=glibc.malloc.hugetlb=1) to show that;
//   - write: best of 5 WriteLangFile calls (temporary file + rename);
//   - DelphiToStringEx on 100 000 and 400 000 quoted groups: the second should take about
//     four times the first (a decoder that copies the tail per group takes sixteen times).
// With --check it exits 1 when warm reading+splitting (editor reader) is below 100 MB/s.
#include "langfile/LangFile.h"
#include "langfile/StringUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QStringList GenerateLines(qint64 targetBytes)
{
    QStringList lines{QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"),
                      QStringLiteral("HumanizedCR=~"), QStringLiteral("HumanizedCRLF=^"),
                      QStringLiteral("HumanizedLF=\\"), QString()};
    const QString cyr = QString::fromUtf8("Сохранить перевод в файл^Проверить");
    qint64 bytes = 3;
    int form = 0;
    for (int i = 0; bytes < targetBytes; ++i) {
        QString line;
        if (i % 200 == 0)
            line = QStringLiteral("[TForm%1]").arg(++form);
        else if (i % 3 == 0)
            line = QStringLiteral("sButton%1.Caption{%2}=").arg(i).arg(i % 7) + cyr;
        else if (i % 3 == 1)
            line = QStringLiteral("(!)sLabel%1.Hint=Translate this label, please; a=b").arg(i);
        else
            line = QStringLiteral("%1_ZELWIN_Unit_rsMessage%1=").arg(i) + cyr.left(12);
        bytes += line.toUtf8().size() + 2;
        lines << line;
    }
    return lines;
}

double BestSeconds(int times, const std::function<void()> &run)
{
    double best = 1e9;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, double(t.nsecsElapsed()) / 1e9);
    }
    return best;
}

// Child mode: one read, prints the seconds it took.
int ReadOnce(const QString &reader, const QString &path)
{
    QElapsedTimer t;
    t.start();
    const QStringList lines = reader == QLatin1String("editor") ? ReadEditorLangFile(path)
                                                                : ReadRuntimeLangFile(path);
    const double s = double(t.nsecsElapsed()) / 1e9;
    printf("%.9f %lld\n", s, (long long)lines.size());
    return 0;
}

double FreshProcessSeconds(const QString &reader, const QString &path, bool hugePages = false)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        if (hugePages) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.hugetlb=1"));
            p.setProcessEnvironment(env);
        }
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read-once"), reader, path});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return -1;
        best = std::min(best, QString::fromLatin1(p.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0).toDouble());
    }
    return best;
}

double DelphiGroupsSeconds(int groups)
{
    QString value;
    for (int i = 0; i < groups; ++i)
        value += QStringLiteral("'x' ");
    return BestSeconds(3, [&] { DelphiToStringEx(value); });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("--read-once"))
        return ReadOnce(args[1], args[2]);

    double megabytes = 20;
    bool check = false;
    for (const QString &a : args) {
        if (a == QLatin1String("--check"))
            check = true;
        else
            megabytes = a.toDouble();
    }
    if (megabytes <= 0)
        megabytes = 20;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ru.lng"));
    const QStringList lines = GenerateLines(qint64(megabytes * 1e6));
    WriteLangFile(path, lines);
    const double mb = double(QFileInfo(path).size()) / 1e6;
    printf("language file: %.1f MB, %lld lines (UTF-8 with mark, CR LF)\n", mb, (long long)lines.size());

    if (ReadEditorLangFile(path) != lines || ReadRuntimeLangFile(path) != lines) {
        fprintf(stderr, "a reader read something else than was written\n");
        return 2;
    }

    const double freshEditor = FreshProcessSeconds(QStringLiteral("editor"), path);
    const double freshRuntime = FreshProcessSeconds(QStringLiteral("runtime"), path);
    const double freshHuge = FreshProcessSeconds(QStringLiteral("editor"), path, true);
    QStringList readBack;
    const double warmEditor = BestSeconds(5, [&] { readBack = ReadEditorLangFile(path); });
    const double warmRuntime = BestSeconds(5, [&] { readBack = ReadRuntimeLangFile(path); });
    const double write = BestSeconds(5, [&] { WriteLangFile(path, lines); });

    printf("read+split, editor reader,  fresh process: %8.1f MB/s\n", mb / freshEditor);
    printf("read+split, runtime reader, fresh process: %8.1f MB/s\n", mb / freshRuntime);
    printf("  the same, malloc on huge pages (diagnostic): %6.1f MB/s\n", mb / freshHuge);
    printf("read+split, editor reader,  warm:          %8.1f MB/s\n", mb / warmEditor);
    printf("read+split, runtime reader, warm:          %8.1f MB/s\n", mb / warmRuntime);
    printf("write (temporary file + rename):           %8.1f MB/s\n", mb / write);
    const double groups100k = DelphiGroupsSeconds(100000);
    const double groups400k = DelphiGroupsSeconds(400000);
    printf("DelphiToStringEx, 100 000 / 400 000 groups: %.3f s / %.3f s (x%.1f)\n", groups100k,
           groups400k, groups400k / groups100k);
    if (check && mb / warmEditor < 100) {
        printf("FAIL: reading+splitting below 100 MB/s\n");
        return 1;
    }
    return 0;
}
