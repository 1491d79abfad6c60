// The sequence of the scan-and-update command without a window: the real scanner and updater
// of the build on a copy of the demo, and scripts in their place where a tool must misbehave.

#include "project/ScanCommand.h"
#include "scanfixture.h"
#include "testfiles.h"

#include <QtTest>

#include <functional>

namespace {

using F = TScanFixture;

// A request for the copy of the demo with both language files checked.
TScanRequest demoRequest(const TScanFixture &Fixture)
{
    // Both tools are taken from the fixture's tool folder, so a row that replaces a tool there
    // changes what the command runs.
    TScanRequest request;
    request.Scanner = Fixture.ToolDir() + ScannerName;
    request.Updater = Fixture.ToolDir() + UpdaterName;
    request.Target = Fixture.Target();
    request.Folder = Fixture.LangDir();
    request.HeadName = QStringLiteral("demo.lng");
    request.Names = {{QStringLiteral("demo.en.lng"), true}, {QStringLiteral("demo.ru.lng"), true}};
    return request;
}

// What the events said, one line each, in their order.
struct TEventLog
{
    // One entry per event in the order the command raised them; the stops test compares the whole
    // list.
    QStringList Lines;

    TScanEvents Events()
    {
        TScanEvents events;
        // The scanner's words are left out of the log; only the fact that it spoke is recorded.
        events.ScannerSaid = [this](const QString &) { Lines.append(QStringLiteral("scanner")); };
        events.HeadCopied = [this](const QString &File, QFileDevice::FileError Error) {
            // The error is logged as its number, so "copied demo.de.lng 0" in the data means the
            // copy ended with QFileDevice::NoError.
            Lines.append(QStringLiteral("copied %1 %2").arg(QFileInfo(File).fileName()).arg(int(Error)));
        };
        events.UpdaterSaid = [this](const QString &File, const QString &) {
            Lines.append(QStringLiteral("updater ") + QFileInfo(File).fileName());
        };
        return events;
    }
};

using TPrepare = std::function<void(const TScanFixture &, TScanRequest &)>;

} // namespace

// Declaring the metatype lets TPrepare be used as a QTest data column.
Q_DECLARE_METATYPE(TPrepare)

class TestScanSequence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TScanFixture::InitTestCase(); }

    void stops_data()
    {
        // Each row alters the fixture or the request, then names the expected stop, the path it
        // reports, the count of updated files and the exact event log.
        QTest::addColumn<TPrepare>("prepare");
        QTest::addColumn<int>("stop");
        QTest::addColumn<QString>("path"); // in the language folder
        QTest::addColumn<int>("updated");
        QTest::addColumn<QStringList>("events");

        const QString en = QStringLiteral("updater demo.en.lng");
        const QString ru = QStringLiteral("updater demo.ru.lng");
        QTest::newRow("both files updated") << TPrepare([](const F &, TScanRequest &) {}) << int(TScanStop::Done) << ""
                                            << 2 << QStringList{QStringLiteral("scanner"), en, ru};
        QTest::newRow("unchecked file left alone")
            << TPrepare([](const F &, TScanRequest &r) { r.Names[0].Checked = false; }) << int(TScanStop::Done) << ""
            << 1 << QStringList{QStringLiteral("scanner"), ru};
        // demo.de.lng does not exist yet, so the command copies the head file to it before running
        // the updater, giving three updated files and a copy event between the runs.
        QTest::newRow("new language file starts as the head file")
            << TPrepare([](const F &, TScanRequest &r) { r.Names.append({QStringLiteral("demo.de.lng"), true}); })
            << int(TScanStop::Done) << "" << 3
            << QStringList{QStringLiteral("scanner"), en, ru, QStringLiteral("copied demo.de.lng 0"),
                           QStringLiteral("updater demo.de.lng")};
        // The scanner prints "broken" and exits with 1; no scanner event is logged, and the stops
        // test checks that its words still reach outcome.Output.
        QTest::newRow("scanner fails")
            << TPrepare([](const F &f, TScanRequest &) { f.ReplaceTool(ScannerName, "#!/bin/sh\necho broken\nexit 1\n", true); })
            << int(TScanStop::ScannerFailed) << "" << 0 << QStringList{};
        QTest::newRow("scanner does not start")
            << TPrepare([](const F &f, TScanRequest &) { f.ReplaceTool(ScannerName, "#!/bin/sh\n", false); })
            << int(TScanStop::ScannerSilent) << "" << 0 << QStringList{};
        // Output of only a blank and a line break counts as saying nothing, the same stop as a
        // scanner that never starts.
        QTest::newRow("scanner says nothing")
            << TPrepare([](const F &f, TScanRequest &) { f.ReplaceTool(ScannerName, "#!/bin/sh\nprintf ' \\n'\n", true); })
            << int(TScanStop::ScannerSilent) << "" << 0 << QStringList{};
        QTest::newRow("every text left out")
            << TPrepare([](const F &f, TScanRequest &) {
                   // Exit code 3 stops the run as EveryTextLeftOut even though the script claims a
                   // head file was written; the scanner event is still logged.
                   f.ReplaceTool(ScannerName, "#!/bin/sh\necho 'Head file written'\nexit 3\n", true);
               })
            << int(TScanStop::EveryTextLeftOut) << "" << 0 << QStringList{QStringLiteral("scanner")};
        QTest::newRow("no head file made")
            << TPrepare([](const F &f, TScanRequest &r) {
                   // The scanner ends well, but nothing makes none.lng, so the command stops with
                   // NoHeadFile and reports the missing head file's path.
                   f.ReplaceTool(ScannerName, "#!/bin/sh\necho scanned\n", true);
                   r.HeadName = QStringLiteral("none.lng");
               })
            << int(TScanStop::NoHeadFile) << "none.lng" << 0 << QStringList{QStringLiteral("scanner")};
        QTest::newRow("updater fails on the second file")
            << TPrepare([](const F &f, TScanRequest &r) {
                   // The real updater is moved aside, and the wrapper script fails only when
                   // demo.ru.lng is among its arguments, otherwise running the real tool with all
                   // arguments unchanged; the English file is updated first, so one file counts.
                   QVERIFY(QFile::rename(r.Updater, f.Root() + QStringLiteral("real")));
                   f.ReplaceTool(UpdaterName,
                                 "#!/bin/sh\ncase \"$*\" in *demo.ru.lng*) echo bad; exit 4;; esac\n"
                                 "exec '" + f.Root().toUtf8() + "real' \"$@\"\n",
                                 true);
               })
            << int(TScanStop::UpdaterFailed) << "demo.ru.lng" << 1 << QStringList{QStringLiteral("scanner"), en};
        QTest::newRow("updater fails on a new file: its copy goes")
            << TPrepare([](const F &f, TScanRequest &r) {
                   // The updater kills itself with SIGSEGV, so a crash counts as UpdaterFailed;
                   // the copy of the head file made for demo.de.lng must then be gone, which the
                   // stops test checks.
                   f.ReplaceTool(UpdaterName, "#!/bin/sh\nkill -SEGV $$\n", true);
                   r.Names = {{QStringLiteral("demo.de.lng"), true}};
               })
            << int(TScanStop::UpdaterFailed) << "demo.de.lng" << 0
            << QStringList{QStringLiteral("scanner"), QStringLiteral("copied demo.de.lng 0")};
        // Exit code 0 without any output stops at the first file as UpdaterSilent, before any
        // updater event is logged.
        QTest::newRow("updater says nothing")
            << TPrepare([](const F &f, TScanRequest &) { f.ReplaceTool(UpdaterName, "#!/bin/sh\nexit 0\n", true); })
            << int(TScanStop::UpdaterSilent) << "demo.en.lng" << 0 << QStringList{QStringLiteral("scanner")};
    }

    void stops()
    {
        QFETCH(TPrepare, prepare);
        QFETCH(int, stop);
        QFETCH(QString, path);
        QFETCH(int, updated);
        QFETCH(QStringList, events);

        TScanFixture f;
        TScanRequest request = demoRequest(f);
        prepare(f, request);
        // The Russian file's bytes are taken before the run, so the test can show they are
        // untouched unless the updater ended well on that file.
        const QByteArray russian = F::ReadBytes(f.LangDir() + QStringLiteral("demo.ru.lng"));

        QObject window;
        // The runner is parented to a plain QObject, which owns it for the length of the test.
        TToolRunner runner(&window);
        TEventLog log;
        // The callback adapts TToolRunner to the command: it runs each tool in the language
        // folder, hands its output back through Output and passes the runner's exit code out
        // through ExitCode.
        const TScanOutcome outcome = RunScanAndUpdate(
            request,
            [&](const QString &Tool, const QStringList &Arguments, QString &Output, int &ExitCode) {
                const TToolRunner::TResult result = runner.Run(Tool, Arguments, request.Folder, Output);
                ExitCode = runner.ExitCode();
                return result;
            },
            log.Events());

        QCOMPARE(int(outcome.Stop), stop);
        QCOMPARE(outcome.Path, path.isEmpty() ? QString() : f.LangDir() + path);
        QCOMPARE(outcome.Updated, updated);
        QCOMPARE(log.Lines, events);
        // A file is changed only by an updater that ended well on it; a copy made for a failed
        // run is gone.
        const bool russianUpdated = events.contains(QStringLiteral("updater demo.ru.lng"));
        if (!russianUpdated)
            QCOMPARE(F::ReadBytes(f.LangDir() + QStringLiteral("demo.ru.lng")), russian);
        // demo.de.lng must exist exactly when its updater run ended well, which covers both the
        // new-file row and the row where the copy must be removed.
        QCOMPARE(QFileInfo::exists(f.LangDir() + QStringLiteral("demo.de.lng")),
                 events.contains(QStringLiteral("updater demo.de.lng")));
        if (stop == int(TScanStop::ScannerFailed))
            QCOMPARE(outcome.Output.trimmed(), QStringLiteral("broken"));
    }

    // The scanner's exit code says which settings left every text out; its words do not count.
    void everyTextLeftOut_data()
    {
        // Only codes 3 and 4 name a reason, while 0, 1 and an unknown 5 all map to Nothing, so a
        // plain failure is not read as every text left out.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("how");
        QTest::newRow("texts left") << 0 << int(TLeftOut::Nothing);
        QTest::newRow("failed") << 1 << int(TLeftOut::Nothing);
        QTest::newRow("by the skip lists") << 3 << int(TLeftOut::BySkipLists);
        QTest::newRow("by the required characters") << 4 << int(TLeftOut::ByRequiredChars);
        QTest::newRow("unknown code") << 5 << int(TLeftOut::Nothing);
    }

    void everyTextLeftOut()
    {
        QFETCH(int, exitCode);
        QFETCH(int, how);
        QCOMPARE(int(EveryTextLeftOut(exitCode)), how);
    }

    void emptyOutput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing") << "" << true;
        // Spaces, tabs, CR and LF together still count as empty output.
        QTest::newRow("blanks and line breaks") << " \r\n\t " << true;
        QTest::newRow("a word") << "\n ok \n" << false;
        // U+00A0 is not treated as a blank, so output holding only that character counts as text.
        QTest::newRow("a non-breaking space is text") << QStringLiteral("\u00a0") << false;
    }

    void emptyOutput()
    {
        QFETCH(QString, output);
        QFETCH(bool, empty);
        QCOMPARE(IsEmptyToolOutput(output), empty);
    }

    // A stored tool folder without the scanner gives way to the tools beside the program.
    void usableToolFolder_data()
    {
        QTest::addColumn<bool>("storedHasScanner");
        QTest::addColumn<bool>("besideHasScanner");
        QTest::addColumn<bool>("stored");
        QTest::newRow("both have it") << true << true << true;
        QTest::newRow("only the stored one") << true << false << true;
        QTest::newRow("only the one beside the program") << false << true << false;
        QTest::newRow("neither: the user's choice stays") << false << false << true;
    }

    void usableToolFolder()
    {
        QFETCH(bool, storedHasScanner);
        QFETCH(bool, besideHasScanner);
        QFETCH(bool, stored);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The two folders differ only in their parent, and both end with a slash so ScannerName
        // can be appended directly.
        const QString storedFolder = dir.filePath(QStringLiteral("gone/zelwin5/"));
        const QString besideFolder = dir.filePath(QStringLiteral("bin/zelwin5/"));
        for (const auto &[folder, has] : {std::pair{storedFolder, storedHasScanner}, std::pair{besideFolder, besideHasScanner}}) {
            QVERIFY(QDir().mkpath(folder));
            if (has)
                WriteFileBytes(folder + ScannerName, "#!/bin/sh\n");
        }
        // The stored folder is kept unless it lacks the scanner while the folder beside the
        // program has it.
        QCOMPARE(UsableToolFolder(storedFolder, besideFolder), stored ? storedFolder : besideFolder);
    }
};

QTEST_MAIN(TestScanSequence)
#include "tst_scansequence.moc"
