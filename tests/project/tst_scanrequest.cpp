// The scan-and-update command without a window: its refusals in their order and the command
// lines of the tools.

#include "project/ScanRequest.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A request whose scanner, program and language folder exist, with three language files.
struct TRequestFolder
{
    // QTemporaryDir removes its folder when it is destroyed, so each test row builds and discards
    // its own set of files.
    QTemporaryDir Dir;
    TScanRequest Request;

    TRequestFolder()
    {
        // The root ends with a slash, so every name below is appended directly, and Folder keeps
        // its trailing slash because the refusals test builds full paths as Folder plus a bare
        // file name.
        const QString root = Dir.path() + QLatin1Char('/');
        QDir().mkpath(root + QStringLiteral("lng"));
        // The scanner and program are real files with placeholder contents, while the updater is
        // only a path that is never written; the ready row still expects no refusal without it.
        Request.Scanner = WriteFileBytes(root + QStringLiteral("zelwinscan"), "tool");
        Request.Updater = root + QStringLiteral("zelwinmerge");
        Request.Target = WriteFileBytes(root + QStringLiteral("program"), "program");
        Request.Folder = root + QStringLiteral("lng/");
        Request.HeadName = QStringLiteral("program.lng");
        // HeadName is one of the three language files, and NativeLanguageFile is left at its
        // default, so no file is native unless a row sets one.
        Request.LanguageFiles = {QStringLiteral("program.lng"), QStringLiteral("program.en.lng"),
                                 QStringLiteral("program.ru.lng")};
    }
};

} // namespace

class TestScanRequest : public QObject
{
    Q_OBJECT

private slots:
    // Each row applies a change to the ready request and names the expected refusal and the path
    // it must report. Rows with two faults pin the order of the checks: the modified table wins
    // over a missing scanner, which wins over a missing program.
    void refusals_data()
    {
        QTest::addColumn<std::function<void(TScanRequest &)>>("change");
        QTest::addColumn<QString>("untranslated"); // the one file with untranslated entries
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("path"); // relative to the folder of the request
        using R = TScanRequest;
        const auto none = [](R &) {};
        QTest::newRow("ready") << std::function<void(R &)>(none) << "" << int(TScanRefusal::None) << "";
        // Scanner is cleared as well, so a NoScanner result here would mean the table check no
        // longer comes first; the table refusal reports no path.
        QTest::newRow("table modified before anything else")
            << std::function<void(R &)>([](R &r) { r.TableModified = true; r.Scanner.clear(); }) << ""
            << int(TScanRefusal::TableModified) << "";
        QTest::newRow("no scanner before no program")
            << std::function<void(R &)>([](R &r) { r.Scanner += QLatin1Char('x'); r.Target += QLatin1Char('x'); })
            << "" << int(TScanRefusal::NoScanner) << "zelwinscanx";
        // A folder where the scanner should be counts as a missing scanner, and the refusal
        // reports that folder.
        QTest::newRow("scanner is a folder")
            << std::function<void(R &)>([](R &r) { r.Scanner = r.Folder; }) << "" << int(TScanRefusal::NoScanner)
            << "lng/";
        QTest::newRow("no program") << std::function<void(R &)>([](R &r) { r.Target += QLatin1Char('x'); }) << ""
                                    << int(TScanRefusal::NoTarget) << "programx";
        QTest::newRow("no language folder")
            << std::function<void(R &)>([](R &r) { r.Folder.replace(QStringLiteral("lng/"), QStringLiteral("gone/")); })
            << "" << int(TScanRefusal::NoLanguageFolder) << "gone/";
        // With the Russian file native, an untranslated English file is refused and its full path
        // in the language folder is reported.
        QTest::newRow("untranslated file beside the native one")
            << std::function<void(R &)>([](R &r) { r.NativeLanguageFile = QStringLiteral("program.ru.lng"); })
            << "program.en.lng" << int(TScanRefusal::UntranslatedLanguage) << "lng/program.en.lng";
        QTest::newRow("the native file may be untranslated")
            << std::function<void(R &)>([](R &r) { r.NativeLanguageFile = QStringLiteral("program.ru.lng"); })
            << "program.ru.lng" << int(TScanRefusal::None) << "";
        // A native name of only blanks counts as no native language, so an untranslated file
        // passes.
        QTest::newRow("no native language: untranslated files allowed")
            << std::function<void(R &)>([](R &r) { r.NativeLanguageFile = QStringLiteral("  "); }) << "program.en.lng"
            << int(TScanRefusal::None) << "";
    }

    void refusals()
    {
        QFETCH(std::function<void(TScanRequest &)>, change);
        QFETCH(QString, untranslated);
        QFETCH(int, refusal);
        QFETCH(QString, path);
        TRequestFolder f;
        QVERIFY(f.Dir.isValid());
        change(f.Request);
        const QString root = f.Dir.path() + QLatin1Char('/');
        // Only the one file named by the row counts as untranslated, matched by its full path
        // Folder plus name; an empty column makes every file read as translated.
        const TScanCheck check = CheckScanRequest(f.Request, [&](const QString &file) {
            return !untranslated.isEmpty() && file == f.Request.Folder + untranslated;
        });
        QCOMPARE(int(check.Refusal), refusal);
        // Paths in the data are relative to the temporary root and made absolute here; an empty
        // column means the check must report a null path.
        QCOMPARE(check.Path, path.isEmpty() ? QString() : root + path);
    }

    void commandLines()
    {
        TRequestFolder f;
        TScanRequest &r = f.Request;
        // Each entry pairs a file name with its checked flag; the list mixes an unchecked file, a
        // name leading out of the folder and a name that begins with a dash.
        r.Names = {{QStringLiteral("program.en.lng"), true},
                   {QStringLiteral("program.de.lng"), false},
                   {QStringLiteral("../outside.lng"), true},
                   {QStringLiteral("-x.lng"), true}};
        // "--" ends the options, so a program or folder path beginning with a dash cannot be read
        // as a switch.
        QCOMPARE(ScannerArguments(r), (QStringList{QStringLiteral("--"), r.Target, r.Folder}));
        // The unchecked German file and the name leading outside the folder are dropped, while
        // "-x.lng" stays, because it is a plain name in the folder.
        QCOMPARE(LanguageFilesToUpdate(r), (QStringList{QStringLiteral("program.en.lng"), QStringLiteral("-x.lng")}));
        QCOMPARE(UpdaterArguments(r, QStringLiteral("-x.lng")),
                 (QStringList{QStringLiteral("-!"), QStringLiteral("--"), QStringLiteral("-x.lng"), QStringLiteral("program.lng")}));
        // KeepDeleted adds "-x" before "--"; the file "-x.lng" passed earlier came after "--", so
        // the two never clash.
        r.KeepDeleted = true;
        QCOMPARE(UpdaterArguments(r, QStringLiteral("program.en.lng")),
                 (QStringList{QStringLiteral("-!"), QStringLiteral("-x"), QStringLiteral("--"), QStringLiteral("program.en.lng"),
                              QStringLiteral("program.lng")}));
        // Head() is the folder joined with HeadName, with no separator added.
        QCOMPARE(r.Head(), r.Folder + QStringLiteral("program.lng"));
    }
};

QTEST_GUILESS_MAIN(TestScanRequest)
#include "tst_scanrequest.moc"
