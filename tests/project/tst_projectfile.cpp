/*
 * Tests reading and writing the project file: ReadProjectFile turns an ini-style file with [DIR],
 * [LNG] and [GRID] sections into TProjectSettings, and WriteProjectFile writes settings back in a
 * fixed layout. PathFromProject and PathForProject convert between the paths stored in the file
 * and absolute paths, relative to the project's folder. Most cases write their bytes into one file
 * in a temporary folder through the write helper and then read it back against the fixed program
 * folder m_appDir. Further cases cover WithProjectExtension, ExistingLanguageFiles,
 * TNativeLanguageChoice, and writes that fail under a file-size limit.
 */
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "project/LineFile.h"
#include "project/ProjectFile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using Names = QList<TProjectLanguageName>;
// Registers the element type so that Names, a list of it, can serve as a QTest data column in
// names_data.
Q_DECLARE_METATYPE(TProjectLanguageName)

namespace {

// Runs Write while files may grow to at most Limit bytes (no privileges needed to make a
// write fail) and returns the message it raised; empty when it raised nothing.
QString messageOfLimitedWrite(const std::function<void()> &Write, rlim_t Limit)
{
    // A named local, so the limit covers the whole call to Write below.
    const TFileSizeLimit limit(Limit);
    QString message;
    // Only Exception is caught here; any other exception type leaves this function and fails the
    // test that called it.
    try {
        Write();
    } catch (const Exception &e) {
        message = e.Message;
    }
    // Empty when Write returned normally, so callers can tell a raised message from none.
    return message;
}

} // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The program folder passed to every ReadProjectFile call; folderDefaults shows that a missing
    // Loc or Progect takes this value, and that a Loc equal to it leaves Loc2 empty.
    const QString m_appDir = QStringLiteral("/opt/zelwin/");

    // Every call writes the same file, so each data row replaces the previous row's content; it
    // returns the path that WriteFileBytes reports, which the reader then opens.
    QString write(const QByteArray &content)
    {
        return WriteFileBytes(m_dir.filePath(QStringLiteral("p.zelwinproj")), content);
    }

private slots:
    // Fails the whole run early if the temporary folder could not be created, since every write
    // below needs it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void minimalProject()
    {
        // Only the [DIR] section is given, so every other field must come out at the defaults
        // checked below: DupTrans on, MyLng -1, no names, CurFileInCombo 0 and the grid position
        // at row 1, column 1.
        const TProjectSettings s = ReadProjectFile(write("[DIR]\nLoc=/work/lang/\nProgect=/work/app\n"), m_appDir);
        QCOMPARE(s.Loc, QStringLiteral("/work/lang/"));
        QCOMPARE(s.Progect, QStringLiteral("/work/app"));
        QVERIFY(s.DupTrans);
        QVERIFY(s.lng.isEmpty());
        QCOMPARE(s.MyLng, -1);
        QVERIFY(s.Names.isEmpty());
        QCOMPARE(s.CurFileInCombo, 0);
        QCOMPARE(s.TopRow, 1);
        QCOMPARE(s.CurRow, 1);
        QCOMPARE(s.CurCol, 1);
    }

    void folderDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("loc");
        QTest::addColumn<QString>("loc2");
        QTest::addColumn<QString>("progect");
        // With no Loc stored, both Loc and Progect take the program folder and Loc2 stays empty; a
        // Loc elsewhere with no Loc2 key copies Loc into Loc2, while a Loc2 key stored empty stays
        // empty.
        QTest::newRow("nothing") << QByteArray() << m_appDir << QString() << m_appDir;
        QTest::newRow("Loc is the program folder") << QByteArray("[DIR]\nLoc=/opt/zelwin/\n") << m_appDir << QString() << m_appDir;
        QTest::newRow("Loc elsewhere") << QByteArray("[DIR]\nLoc=/l/\n") << "/l/" << "/l/" << m_appDir;
        QTest::newRow("Loc2 stored") << QByteArray("[DIR]\nLoc=/l/\nLoc2=/d/\n") << "/l/" << "/d/" << m_appDir;
        QTest::newRow("Loc2 stored empty") << QByteArray("[DIR]\nLoc=/l/\nLoc2=\n") << "/l/" << QString() << m_appDir;
    }
    void folderDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, loc);
        QFETCH(QString, loc2);
        QFETCH(QString, progect);
        const TProjectSettings s = ReadProjectFile(write(content), m_appDir);
        QCOMPARE(s.Loc, loc);
        QCOMPARE(s.Loc2, loc2);
        QCOMPARE(s.Progect, progect);
    }

    void names_data()
    {
        QTest::addColumn<QByteArray>("lng");
        QTest::addColumn<Names>("expected");
        // Checked state comes from TranslateChk_N with the same N as the name: 1 is checked, 0
        // unchecked.
        QTest::newRow("two checked and unchecked")
            << QByteArray("Count=2\nTranslate_0=a.en.lng\nTranslateChk_0=1\nTranslate_1=a.de.lng\nTranslateChk_1=0\n")
            << Names{{"a.en.lng", true}, {"a.de.lng", false}};
        // The empty name is dropped together with its own check value; the check of 1 is not
        // carried over to c.lng, which stays unchecked.
        QTest::newRow("empty name skipped, its check not applied")
            << QByteArray("Count=3\nTranslate_0=a.lng\nTranslateChk_0=0\nTranslate_1=\nTranslateChk_1=1\n"
                          "Translate_2=c.lng\nTranslateChk_2=0\n")
            << Names{{"a.lng", false}, {"c.lng", false}};
        // Only indexes below Count are read, so Translate_1 and its check are ignored when Count
        // is 1.
        QTest::newRow("names beyond Count ignored")
            << QByteArray("Count=1\nTranslate_0=a.lng\nTranslate_1=b.lng\nTranslateChk_1=1\n") << Names{{"a.lng", false}};
        // A missing, negative or non-numeric Count gives an empty list even when name keys exist.
        QTest::newRow("Count missing") << QByteArray("Translate_0=a.lng\n") << Names{};
        QTest::newRow("Count negative") << QByteArray("Count=-4\nTranslate_0=a.lng\n") << Names{};
        QTest::newRow("Count no number") << QByteArray("Count=many\nTranslate_0=a.lng\n") << Names{};
        // Relative paths with "..", absolute paths, "." and ".." are all refused; only a plain
        // file name in the language folder is kept.
        QTest::newRow("names that leave the folder")
            << QByteArray("Count=5\nTranslate_0=../../x.lng\nTranslate_1=/etc/x.lng\nTranslate_2=..\n"
                          "Translate_3=.\nTranslate_4=ok.lng\n")
            << Names{{"ok.lng", false}};
        // A name is kept only when it ends in .lng with something before the extension, and the
        // extension is matched without regard to case, so x.LNG stays; .lng alone, x.lng.txt,
        // notes.txt and .bashrc are dropped.
        QTest::newRow("names that are no language files")
            << QByteArray("Count=6\nTranslate_0=.bashrc\nTranslateChk_0=1\nTranslate_1=notes.txt\nTranslate_2=.lng\n"
                          "Translate_3=x.lng.txt\nTranslate_4=x.LNG\nTranslate_5=p.de.lng\n")
            << Names{{"x.LNG", false}, {"p.de.lng", false}};
        // A check value that is not a number reads as unchecked.
        QTest::newRow("check written as no number") << QByteArray("Count=1\nTranslate_0=a.lng\nTranslateChk_0=yes\n")
                                                    << Names{{"a.lng", false}};
    }
    void names()
    {
        QFETCH(QByteArray, lng);
        QFETCH(Names, expected);
        QCOMPARE(ReadProjectFile(write("[LNG]\n" + lng), m_appDir).Names, expected);
    }

    // A Count far beyond the names in the file stops at the last name key there is.
    // Only the keys that are there are read, in the order of their numbers: neither a huge
    // Count nor a key with a huge number makes the reader walk the numbers in between.
    void hugeCountReadsOnlyTheNamesThere()
    {
        // Traced: Count is 2000000000, and the keys with indexes 1999999999, 7 and 0 are below it
        // and kept; the lower-case translate_9 is accepted too, so the key name is matched without
        // regard to case; Translate_x is no number, Translate_010 is not accepted with its leading
        // zero, and Translate_2000000000 is not below Count. The kept names come out in numeric
        // order: a, b, d, z.
        QByteArray lng = "[LNG]\nCount=2000000000\nTranslate_1999999999=z.lng\nTranslate_7=b.lng\nTranslateChk_7=1\n"
                         "Translate_x=c.lng\nTranslate_0=a.lng\ntranslate_9=d.lng\nTranslate_010=e.lng\n"
                         "Translate_2000000000=f.lng\n";
        const TProjectSettings s = ReadProjectFile(write(lng), m_appDir);
        QCOMPARE(s.Names, (Names{{"a.lng", false}, {"b.lng", true}, {"d.lng", false}, {"z.lng", false}}));
    }

    void gridPosition_data()
    {
        QTest::addColumn<QByteArray>("grid");
        QTest::addColumn<QList<int>>("expected"); // CurFileInCombo, TopRow, CurRow, CurCol
        QTest::newRow("stored") << QByteArray("CurFileInCombo=2\nTopRow=10\nCurRow=12\nCurCol=3\n") << QList<int>{2, 10, 12, 3};
        // TopRow, CurRow and CurCol are raised to 1 when stored below it, while CurFileInCombo
        // keeps its stored -1.
        QTest::newRow("below 1 raised") << QByteArray("CurFileInCombo=-1\nTopRow=0\nCurRow=-5\nCurCol=0\n")
                                        << QList<int>{-1, 1, 1, 1};
        // Values that do not parse as whole numbers, including empty and 2.5, give CurFileInCombo
        // 0 and 1 for the three grid values.
        QTest::newRow("unparsable") << QByteArray("CurFileInCombo=x\nTopRow=y\nCurRow=\nCurCol=2.5\n") << QList<int>{0, 1, 1, 1};
    }
    void gridPosition()
    {
        QFETCH(QByteArray, grid);
        QFETCH(QList<int>, expected);
        const TProjectSettings s = ReadProjectFile(write("[GRID]\n" + grid), m_appDir);
        QCOMPARE((QList<int>{s.CurFileInCombo, s.TopRow, s.CurRow, s.CurCol}), expected);
    }

    void writtenInOrderAndReadBack()
    {
        const QString path = m_dir.filePath(QStringLiteral("new.zelwinproj"));
        // Removed first because the writer keeps lines of an existing file (see
        // shorterListKeepsTheOldPairsAndUnknownLines); a stale file here would change the exact
        // bytes compared below.
        QFile::remove(path);
        TProjectSettings s;
        s.Loc = QStringLiteral("/l/");
        s.Loc2 = QStringLiteral("/d/");
        s.DupTrans = false;
        s.Progect = QStringLiteral("/l/prog");
        s.lng = QStringLiteral("de");
        s.MyLng = 1;
        s.MyLngFile = QStringLiteral("prog.ru.lng");
        s.Names = {{"prog.en.lng", true}, {"prog.ru.lng", false}};
        s.CurFileInCombo = 1;
        s.TopRow = 5;
        s.CurRow = 7;
        s.CurCol = 3;
        WriteProjectFile(path, s);
        // The exact layout: sections in the order DIR, LNG, GRID, a blank line between sections,
        // booleans as 0 or 1, and one Translate_N/TranslateChk_N pair per name; the /l/ paths are
        // not below the project's folder, so they are written absolute.
        QCOMPARE(ReadFileBytes(path), QByteArray("[DIR]\nLoc=/l/\nLoc2=/d/\nDupTrans=0\nProgect=/l/prog\n\n"
                                        "[LNG]\nlng=de\nMyLng=1\nMyLngFile=prog.ru.lng\nCount=2\nTranslate_0=prog.en.lng\nTranslateChk_0=1\n"
                                        "Translate_1=prog.ru.lng\nTranslateChk_1=0\n\n"
                                        "[GRID]\nCurFileInCombo=1\nTopRow=5\nCurRow=7\nCurCol=3\n"));
        // Reading back must yield settings equal to those written, field by field as
        // TProjectSettings compares them.
        QCOMPARE(ReadProjectFile(path, m_appDir), s);
    }

    void pathFromProject_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        // Absolute paths and the empty path come back unchanged; a relative path is joined to the
        // project folder and cleaned, keeping a trailing separator, so "a/./b/../app" becomes
        // "/p/x/a/app" and "./" becomes the folder itself.
        QTest::newRow("absolute folder") << "/work/lang/" << "/work/lang/";
        QTest::newRow("absolute file") << "/work/app" << "/work/app";
        QTest::newRow("empty stays empty") << "" << "";
        QTest::newRow("folder below") << "lang/" << "/p/x/lang/";
        QTest::newRow("file below") << "bin/app" << "/p/x/bin/app";
        QTest::newRow("the project folder") << "./" << "/p/x/";
        QTest::newRow("beside the project folder") << "../y/lang/" << "/p/y/lang/";
        QTest::newRow("dots inside") << "a/./b/../app" << "/p/x/a/app";
    }
    void pathFromProject()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QCOMPARE(PathFromProject(stored, QStringLiteral("/p/x/")), expected);
    }

    void pathForProject_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // Only paths below the folder by whole path components become relative, and the folder
        // itself becomes "./"; "/p/xy/app" merely shares a prefix with "/p/x/" and stays absolute,
        // as do the parent, a sibling folder and any path that goes through "..".
        QTest::newRow("folder below") << "/p/x/lang/" << "lang/";
        QTest::newRow("file below") << "/p/x/bin/app" << "bin/app";
        QTest::newRow("the project folder") << "/p/x/" << "./";
        QTest::newRow("name that only begins like the folder") << "/p/xy/app" << "/p/xy/app";
        QTest::newRow("the parent folder") << "/p/" << "/p/";
        QTest::newRow("beside") << "/p/y/lang/" << "/p/y/lang/";
        QTest::newRow("leaves the folder through ..") << "/p/x/../y/app" << "/p/x/../y/app";
        QTest::newRow("empty") << "" << "";
    }
    void pathForProject()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(PathForProject(path, QStringLiteral("/p/x/")), expected);
        // What is written reads back as the same place.
        QCOMPARE(QDir::cleanPath(PathFromProject(expected, QStringLiteral("/p/x/"))), QDir::cleanPath(path));
    }

    // A project with its files below it is written relative to its folder, so that a copy of
    // the whole folder elsewhere works on the copy's files; paths elsewhere stay absolute.
    void copiedProjectUsesTheCopysFiles()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        // A trailing separator so the folder names joined below lie inside it.
        const QString folder = first.path() + QLatin1Char('/');
        TProjectSettings s;
        s.Loc = folder + QStringLiteral("lang/");
        s.Loc2 = QStringLiteral("/elsewhere/dup/");
        s.Progect = folder + QStringLiteral("bin/prog");
        const QString path = folder + QStringLiteral("p.zelwinproj");
        WriteProjectFile(path, s);
        // Loc and Progect are below the project's folder and are stored relative; Loc2 is
        // elsewhere and stays absolute; DupTrans, never set, is written as 1.
        QVERIFY(ReadFileBytes(path).startsWith("[DIR]\nLoc=lang/\nLoc2=/elsewhere/dup/\nDupTrans=1\nProgect=bin/prog\n"));
        QCOMPARE(ReadProjectFile(path, m_appDir), s);

        const QString copy = second.filePath(QStringLiteral("p.zelwinproj"));
        QVERIFY(QFile::copy(path, copy));
        // The copy holds the same bytes, so its relative Loc and Progect now resolve against the
        // second folder, while the absolute Loc2 still names the same place.
        const TProjectSettings read = ReadProjectFile(copy, m_appDir);
        QCOMPARE(read.Loc, second.path() + QStringLiteral("/lang/"));
        QCOMPARE(read.Loc2, QStringLiteral("/elsewhere/dup/"));
        QCOMPARE(read.Progect, second.path() + QStringLiteral("/bin/prog"));
    }

    // The demo's project names its program and language folder relative to itself.
    void demoProjectIsRelative()
    {
        // ZELWIN_BIN_DIR must name the build's binary folder; when it is unset or the demo project
        // is not there, the check fails and shows the path it tried.
        const QString demo = qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo.zelwinproj");
        QVERIFY2(QFileInfo(demo).isFile(), qPrintable(demo));
        const QString copy = m_dir.filePath(QStringLiteral("demo.zelwinproj"));
        QVERIFY(QFile::copy(demo, copy));
        const TProjectSettings s = ReadProjectFile(copy, m_appDir);
        // Copied into m_dir, the demo's entries resolve against m_dir, which holds only when they
        // are stored relative.
        QCOMPARE(s.Loc, m_dir.path() + QStringLiteral("/lang/"));
        QCOMPARE(s.Progect, m_dir.path() + QStringLiteral("/demo"));
    }

    void shorterListKeepsTheOldPairsAndUnknownLines()
    {
        // Besides three names, the file holds a comment line, an unknown key in [LNG] and a whole
        // unknown section, none of which the settings represent.
        const QString path = write("; my project\n[LNG]\nCount=3\nTranslate_0=a.lng\nTranslateChk_0=1\nTranslate_1=b.lng\n"
                                   "TranslateChk_1=1\nTranslate_2=c.lng\nTranslateChk_2=1\nNote=kept\n[EXTRA]\nX=1\n");
        TProjectSettings s = ReadProjectFile(path, m_appDir);
        s.Names = {{"z.lng", false}};
        WriteProjectFile(path, s);
        const QByteArray written = ReadFileBytes(path);
        // The writer replaces Count and the first pair but leaves the old Translate_1 line in
        // place; reading still yields only z.lng because index 1 is not below the new Count of 1.
        QVERIFY(written.startsWith("; my project\n[LNG]\nCount=1\nTranslate_0=z.lng\nTranslateChk_0=0\nTranslate_1=b.lng\n"));
        QVERIFY(written.contains("Note=kept\n"));
        QVERIFY(written.contains("[EXTRA]\nX=1\n"));
        QCOMPARE(ReadProjectFile(path, m_appDir).Names, (Names{{"z.lng", false}}));
    }

    void projectExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Only the extension of the file name is replaced or added, never a dot in a folder name,
        // and a name that already ends in the project extension is left as it is.
        QTest::newRow("other extension") << "/work/My.project" << "/work/My.zelwinproj";
        QTest::newRow("no extension") << "My" << "My.zelwinproj";
        QTest::newRow("dot in folder") << "/a.b/My" << "/a.b/My.zelwinproj";
        QTest::newRow("already") << "NewProjrct.zelwinproj" << "NewProjrct.zelwinproj";
    }
    void projectExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(WithProjectExtension(name), expected);
    }

    void existingLanguageFiles()
    {
        const QString folder = m_dir.path() + QLatin1Char('/');
        // Empty files are enough: only whether each file exists matters; .bashrc exists but is no
        // language file.
        for (const char *name : {"p.en.lng", "p.fr.lng", "p.ru.lng", ".bashrc"}) {
            QFile file(folder + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList missing;
        // A file that is no language file is never one to load or to save over.
        const Names names{{"p.en.lng", true}, {"p.de.lng", true}, {"p.fr.lng", true}, {"p.ru.lng", false},
                          {".bashrc", true}};
        // The result keeps the list's order and holds only checked names whose files exist:
        // p.ru.lng exists but is unchecked, p.de.lng is checked but missing, and .bashrc is
        // refused though checked and present.
        QCOMPARE(ExistingLanguageFiles(names, folder, &missing), (QStringList{"p.en.lng", "p.fr.lng"}));
        // Only the checked, missing language file is reported, with its full path; .bashrc is
        // reported neither as found nor as missing.
        QCOMPARE(missing, QStringList{folder + QStringLiteral("p.de.lng")});
    }

    // The project file and the scanner settings file: a failed write keeps the old file and
    // says why; a FIFO is refused instead of blocking the reader.
    void settingsFilesSurviveFailedWrites()
    {
        QTemporaryDir dir;
        const QByteArray project = "[DIR]\nLoc=/old/\n";
        const QString projectPath = WriteFileBytes(dir.filePath(QStringLiteral("p.zelwinproj")), project);
        TProjectSettings s;
        // A Loc of 2000 characters makes the written file longer than the 512-byte limit set
        // below.
        s.Loc = QString(2000, QLatin1Char('x'));
        const QString projectMessage = messageOfLimitedWrite([&] { WriteProjectFile(projectPath, s); }, 512);
        // The message must end with the system's text for EFBIG, the error a write beyond the size
        // limit raises.
        QVERIFY2(projectMessage.endsWith(SystemErrorText(EFBIG)), qPrintable(projectMessage));
        // The failed write left the old content untouched.
        QCOMPARE(ReadFileBytes(projectPath), project);

        const QByteArray settings = "[Options]\r\nSkipEmpty=1\r\n";
        const QString settingsPath = WriteFileBytes(dir.filePath(QStringLiteral("zelwinscan.ini")), settings);
        TLineFile lines = TLineFile::Read(settingsPath);
        lines.Lines.append(QString(2000, QLatin1Char('y')));
        // The same check for TLineFile::Write, with an added 2000-character line pushing the file
        // past the limit.
        const QString settingsMessage = messageOfLimitedWrite([&] { lines.Write(settingsPath); }, 512);
        QVERIFY2(settingsMessage.endsWith(SystemErrorText(EFBIG)), qPrintable(settingsMessage));
        QCOMPARE(ReadFileBytes(settingsPath), settings);
        // Hidden files are listed too, so any file left beside the two, such as a temporary file
        // of a failed write, would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("p.zelwinproj"), QStringLiteral("zelwinscan.ini")}));

        const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
        // Mode 0600 with mkfifo; a return of 0 means the FIFO exists.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Both readers must throw EFOpenError at once instead of waiting for a writer on the FIFO.
        QVERIFY_THROWS_EXCEPTION(EFOpenError, TLineFile::Read(fifo));
        QVERIFY_THROWS_EXCEPTION(EFOpenError, ReadProjectFile(fifo, m_appDir));
    }

    void nativeChoice()
    {
        TNativeLanguageChoice choice;
        // A fresh choice selects nothing.
        QCOMPARE(choice.Select({"a", "b"}), -1);

        // Opening selects by the stored index.
        choice.Open(1, QString(), {"a", "b"});
        QCOMPARE(choice.Select({"a", "b"}), 1);
        QCOMPARE(choice.Name(), QStringLiteral("b"));
        // A file added in front keeps the choice on the same file.
        QCOMPARE(choice.Select({"new", "a", "b"}), 2);
        // Gone from the list: no selection, and never another file later.
        QCOMPARE(choice.Select({"a"}), -1);
        // After the choice was gone from the list, b is found again at its new place, index 0.
        QCOMPARE(choice.Select({"b", "a"}), 0);

        // Choosing by name moves the choice to a; Select then finds it at index 1.
        choice.Choose(QStringLiteral("a"));
        QCOMPARE(choice.Select({"b", "a"}), 1);

        // An index beyond the list at opening chooses nothing, also after the list grows.
        choice.Open(5, QString(), {"a"});
        QCOMPARE(choice.Select({"a"}), -1);
        QCOMPARE(choice.Select({"a", "b", "c", "d", "e", "f"}), -1);

        choice.Open(0, QString(), {"a"});
        // Clear drops the choice, so a later Select finds nothing.
        choice.Clear();
        QCOMPARE(choice.Select({"a"}), -1);

        // The index counts the checked names, missing files included: a file missing at the
        // opening is neither lost nor replaced by the file after it.
        choice.Open(1, QString(), {"a", "b", "c"});
        QCOMPARE(choice.Select({"a", "c"}), -1);
        QCOMPARE(choice.Name(), QStringLiteral("b"));
        QCOMPARE(choice.Select({"a", "b", "c"}), 1);

        // A stored name chooses its file, whatever the index, also while it is missing.
        choice.Open(0, QStringLiteral("b"), {"a", "b"});
        QCOMPARE(choice.Select({"a"}), -1);
        QCOMPARE(choice.Name(), QStringLiteral("b"));
        QCOMPARE(choice.Select({"a", "b"}), 1);
    }

    // The native-language file's name is read only as a language file name.
    void nativeFileName_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        // The stored native file name is kept only when it is a plain language file name; a path
        // or a name with another extension reads as empty, and an empty value stays empty.
        QTest::newRow("name") << QByteArray("prog.ru.lng") << "prog.ru.lng";
        QTest::newRow("none") << QByteArray() << "";
        QTest::newRow("path") << QByteArray("../prog.ru.lng") << "";
        QTest::newRow("no language file") << QByteArray("prog.ini") << "";
    }
    void nativeFileName()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        // MyLng=2 is stored beside it, so these rows test only MyLngFile.
        QCOMPARE(ReadProjectFile(write("[LNG]\nMyLng=2\nMyLngFile=" + value + "\n"), m_appDir).MyLngFile, expected);
    }
};

// A test main without a GUI application, enough for file reading and writing.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
