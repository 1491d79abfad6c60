/*
 * Tests how the application's ini settings are read, clamped and written, and how the
 * recent-project list behaves. Reading cases write a file into a temporary directory and pass it
 * to TAppSettings::Read, which takes the application directory and the designed window size for
 * its defaults. Writing cases call Write and then UpdateFile before the file is read again, either
 * as raw bytes or as settings. Window placement, the first window size, the column order and menu
 * captions are checked as pure functions, and TRecentProjects is checked on its own.
 */
#include "app/settings/AppSettings.h"
#include "app/settings/RecentProjects.h"
#include "platform/inifile.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Entries = QList<TRecentProjects::Entry>;
// Registering the type lets storedFileStaysCompatible pass whole settings through a data column.
Q_DECLARE_METATYPE(TAppSettings)

class TestAppSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Read builds the default tool directory from this, which gives /opt/zelwin/zelwin5/ on a
    // first start.
    const QString m_appDir = QStringLiteral("/opt/zelwin/");
    // Read uses the designed window size for the default placement, 0,0,1000,750.
    const QSize m_window{1000, 750};

    // Every call writes to the same file name, so each case replaces the content of the one
    // before. The helper returns the file's path.
    QString write(const QByteArray &content)
    {
        return WriteFileBytes(m_dir.filePath(QStringLiteral("zelwingdi.ini")), content);
    }
    TAppSettings readFrom(const QByteArray &content)
    {
        // The file is opened fresh from the new content, with this fixture's application directory
        // and window size.
        return TAppSettings::Read(TIniFile(write(content)), m_appDir, m_window);
    }

private slots:
    // A window that meets any screen, even by a corner, stays where it is. Otherwise it is moved
    // onto the nearest screen, and shrunk to that screen if it is larger. Right of every screen:
    // the second screen ends at 1920+1280=3200, so x becomes 3200-800=2400.
    void placedOnScreens_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QTest::newRow("on the first") << QRect(100, 100, 800, 600) << two << QRect(100, 100, 800, 600);
        QTest::newRow("across both") << QRect(1800, 100, 800, 600) << two << QRect(1800, 100, 800, 600);
        // The window covers -790 to 9 across and -590 to 9 down, so a 10 by 10 corner lies on the
        // first screen.
        QTest::newRow("a corner shows") << QRect(-790, -590, 800, 600) << two << QRect(-790, -590, 800, 600);
        QTest::newRow("right of every screen") << QRect(4000, 200, 800, 600) << two << QRect(2400, 200, 800, 600);
        QTest::newRow("left of every screen") << QRect(-3000, 300, 800, 600) << two << QRect(0, 300, 800, 600);
        // The window is moved onto the second screen: y becomes 1024-600=424, and x becomes
        // 3200-800=2400, since 2500+800 would pass the screen's edge at 3200.
        QTest::newRow("below, nearer the second") << QRect(2500, 3000, 800, 600) << two << QRect(2400, 424, 800, 600);
        // A window larger than the nearest screen is given that screen's whole rectangle.
        QTest::newRow("larger than the screen") << QRect(5000, 0, 1600, 1200) << two << QRect(1920, 0, 1280, 1024);
        // With no screens there is nowhere to move the window, so the rectangle comes back
        // unchanged.
        QTest::newRow("no screens") << QRect(5000, 0, 10, 10) << QList<QRect>{} << QRect(5000, 0, 10, 10);
    }
    void placedOnScreens()
    {
        QFETCH(QRect, window);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(PlacedOnScreens(window, screens), expected);
    }

    // The designed size is 1000 by 750 and the minimum is 920 by 630. In these rows each side is
    // cut to nine tenths of the available space and then raised to the minimum: a height of 740
    // gives 666, 690 gives 621 and is raised to 630, and a width of 800 gives 720 and is raised to
    // 920. An empty available size keeps the designed size.
    void firstNormalSize_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("large screen keeps the designed size") << QSize(1920, 1050) << QSize(1000, 750);
        QTest::newRow("1280x720 with a panel") << QSize(1280, 690) << QSize(1000, 630);
        QTest::newRow("1366x768") << QSize(1366, 740) << QSize(1000, 666);
        QTest::newRow("narrow and short: the minimum") << QSize(800, 500) << QSize(920, 630);
        QTest::newRow("no screen area") << QSize() << QSize(1000, 750);
    }
    void firstNormalSize()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, expected);
        QCOMPARE(FirstNormalSize(QSize(1000, 750), QSize(920, 630), available), expected);
    }

    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A file that does not exist gives every default: the window starts maximized, and its
    // placement uses the designed size.
    void firstStartDefaults()
    {
        const TAppSettings s = TAppSettings::Read(TIniFile(m_dir.filePath(QStringLiteral("none.ini"))), m_appDir, m_window);
        QCOMPARE(s.Locale, 0);
        QVERIFY(s.Stylization);
        QCOMPARE(s.SkinName, QStringLiteral("Cold"));
        QVERIFY(s.ShowHints);
        QCOMPARE(s.durationShowHints, -1);
        QVERIFY(s.WinPos);
        QCOMPARE(s.WinState, int(swMaximized));
        QCOMPARE(s.Placement, QRect(0, 0, 1000, 750));
        QCOMPARE(s.ZELWIN, QStringLiteral("/opt/zelwin/zelwin5/"));
        QCOMPARE(s.ColumnSequence, 1234);
        QCOMPARE(s.Columns, TColumnPercents());
        QCOMPARE(s.HeightOpenMemo, 96);
        QCOMPARE(s.HeightString, 48);
        QCOMPARE(s.AutoScrollAfterLines, 2);
        QVERIFY(!s.MarkColorStyleLight);
        QCOMPARE(s.Colors, TAppSettings::DefaultColors);
        QCOMPARE(s.FindColumns, (std::array<bool, 4>{true, true, true, true}));
        QCOMPARE(s.memProj, 20);
        QVERIFY(s.OpenLastProj);
        // The last project reads as a present, empty name, not as unset.
        QCOMPARE(s.LastProjectName, std::optional<QString>(QString()));
        QVERIFY(s.ProjPaths.isEmpty());
        QVERIFY(!s.StdOutZelwinscan && !s.StdOutZelwinMerge && !s.LeaveNotUsed);
        QVERIFY(s.RealLineWrapping && s.AutoMarkTranslated && s.SelectAfterOpen && s.ShiftGridUp);
        QCOMPARE(s.TranslationChecks, AllCheckKinds);
    }

    // TranslationChecks holds one bit for each check kind; going by the first row's expected
    // value, 10 stands for placeholders and line breaks. TranslationChecksKnown lists the kinds
    // the file knew about, and kinds outside that list are switched on.
    void translationChecksKeepTheirBits_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<uint>("expected");
        const QByteArray known = "TranslationChecksKnown=" + QByteArray::number(AllCheckKinds) + "\n";
        QTest::newRow("some kinds") << QByteArray("[GRID]\nTranslationChecks=10\n" + known)
                                    << uint(CheckPlaceholders | CheckLineBreaks);
        QTest::newRow("none") << QByteArray("[GRID]\nTranslationChecks=0\n" + known) << 0u;
        // A file of the first five kinds: its switches hold, the kinds added since are on.
        const uint added = AllCheckKinds & ~uint(CheckAccelerators | CheckPlaceholders | CheckSpaces | CheckLineBreaks
                                                 | CheckPunctuation);
        // Without the Known key only the first five kinds take their stored bits; the kinds added
        // since are switched on.
        QTest::newRow("some kinds of an older file") << QByteArray("[GRID]\nTranslationChecks=10\n")
                                                     << uint(CheckPlaceholders | CheckLineBreaks | added);
        QTest::newRow("none of an older file") << QByteArray("[GRID]\nTranslationChecks=0\n") << added;
        // Known=64 marks only that kind as stored, so the stored 0 turns it off while every other
        // kind is on.
        QTest::newRow("known kinds off") << QByteArray("[GRID]\nTranslationChecks=0\nTranslationChecksKnown=64\n")
                                         << uint(AllCheckKinds & ~64u);
        QTest::newRow("above") << QByteArray("[GRID]\nTranslationChecks=99999\n") << AllCheckKinds;
        // With every kind known, a negative value reads as no kinds at all.
        QTest::newRow("negative") << QByteArray("[GRID]\nTranslationChecks=-3\n" + known) << 0u;
        // A value that is not a number reads as all kinds.
        QTest::newRow("not a number") << QByteArray("[GRID]\nTranslationChecks=x\n") << AllCheckKinds;
    }
    void translationChecksKeepTheirBits()
    {
        QFETCH(QByteArray, content);
        QFETCH(uint, expected);
        QCOMPARE(readFrom(content).TranslationChecks, expected);
    }

    // Values out of range are clamped: memProj to 5 through 50, AutoScrollAfterLines to 0 through
    // 10 and WinState to 0 through 3. A durationShowHints of 0 reads as -1, and a large one is
    // capped at INT_MAX / 1000. Keys missing from the content take their defaults, which is why
    // the last row expects 20, 2, 3 and -1.
    void boundedValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("expected"); // memProj, HeightOpenMemo, HeightString, AutoScroll, WinState, hints
        QTest::newRow("in range") << QByteArray("[PROJ]\nmemProj=7\n[GRID]\nHeightOpenMemo=200\nHeightString=30\n"
                                                "AutoScrollAfterLines=10\n[APP]\nWinState=1\ndurationShowHints=15\n")
                                  << QList<int>{7, 200, 30, 10, 1, 15};
        // The row height is raised to 24, and the open cell's 1 comes out as 48.
        QTest::newRow("below") << QByteArray("[PROJ]\nmemProj=3\n[GRID]\nHeightOpenMemo=1\nHeightString=-9\n"
                                             "AutoScrollAfterLines=-1\n[APP]\nWinState=-2\ndurationShowHints=0\n")
                               << QList<int>{5, 48, 24, 0, 0, -1};
        // $FFFF is read as a large number and capped at the row-height maximum of 184, and the
        // open cell's 9999 is capped at 368.
        QTest::newRow("above") << QByteArray("[PROJ]\nmemProj=500\n[GRID]\nHeightOpenMemo=9999\nHeightString=$FFFF\n"
                                             "AutoScrollAfterLines=11\n[APP]\nWinState=9\ndurationShowHints=99999999\n")
                               << QList<int>{50, 368, 184, 10, 3, INT_MAX / 1000};
        // The open cell is never lower than a row, so its 60 is raised to the row height of 120.
        QTest::newRow("open cell not below row height")
            << QByteArray("[GRID]\nHeightOpenMemo=60\nHeightString=120\n") << QList<int>{20, 120, 120, 2, 3, -1};
    }
    void boundedValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, expected);
        const TAppSettings s = readFrom(content);
        QCOMPARE((QList<int>{s.memProj, s.HeightOpenMemo, s.HeightString, s.AutoScrollAfterLines, s.WinState,
                             s.durationShowHints}),
                 expected);
    }

    // The four decimal digits of the sequence give the column order, and each column from 1 to 4
    // must appear once; any other value reads as the default order 1234.
    void columnSequence_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("default order") << 1234 << QList<int>{1, 2, 3, 4};
        QTest::newRow("moved") << 3142 << QList<int>{3, 1, 4, 2};
        QTest::newRow("zero") << 0 << QList<int>{1, 2, 3, 4};
        QTest::newRow("repeated digit") << 1123 << QList<int>{1, 2, 3, 4};
        QTest::newRow("column beyond 4") << 1259 << QList<int>{1, 2, 3, 4};
        QTest::newRow("five digits") << 12345 << QList<int>{1, 2, 3, 4};
        QTest::newRow("negative") << -1234 << QList<int>{1, 2, 3, 4};
    }
    void columnSequence()
    {
        QFETCH(int, stored);
        QFETCH(QList<int>, columns);
        const std::array<int, 4> got = ColumnsFromSequence(stored);
        QCOMPARE((QList<int>{got[0], got[1], got[2], got[3]}), columns);
        // Reading the key must give the sequence rebuilt from the decoded columns, so an invalid
        // stored value reads back as 1234.
        QCOMPARE(readFrom("[GRID]\nColumnSequence=" + QByteArray::number(stored) + "\n").ColumnSequence,
                 SequenceFromColumns(got));
    }

    // ProjPath keys are read past gaps and in any letter case, up to memProj. A memProj below 5 is
    // raised to 5, so six stored paths give five.
    void recentListReading_data()
    {
        QTest::addColumn<QByteArray>("proj");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("gap") << QByteArray("memProj=5\nProjPath_1=/a\nProjPath_3=/c\n") << QStringList{"/a", "/c"};
        QTest::newRow("limit raised to 5")
            << QByteArray("memProj=3\nProjPath_1=/1\nProjPath_2=/2\nProjPath_3=/3\nProjPath_4=/4\nProjPath_5=/5\nProjPath_6=/6\n")
            << QStringList{"/1", "/2", "/3", "/4", "/5"};
        QTest::newRow("letter case of the key") << QByteArray("projpath_1=/a\n") << QStringList{"/a"};
    }
    void recentListReading()
    {
        QFETCH(QByteArray, proj);
        QFETCH(QStringList, expected);
        QCOMPARE(readFrom("[PROJ]\n" + proj).ProjPaths, expected);
    }

    // Many fields are set away from their defaults, so a field lost by Write or Read breaks the
    // final comparison.
    void everyValueRoundTrips()
    {
        TAppSettings s;
        s.ShowHints = false;
        s.ShiftGridUp = false;
        s.durationShowHints = 3;
        s.WinPos = false;
        s.WinState = swNormal;
        s.Placement = QRect(10, 20, 1100, 800);
        s.SkinName = QStringLiteral("Warm");
        s.Stylization = false;
        s.StdOutZelwinscan = true;
        s.StdOutZelwinMerge = true;
        s.Locale = 1033;
        s.ZELWIN = QStringLiteral("/tools/");
        s.LeaveNotUsed = true;
        s.RealLineWrapping = false;
        s.ColumnSequence = 4321;
        s.HeightOpenMemo = 150;
        s.AutoScrollAfterLines = 7;
        s.HeightString = 100;
        s.AutoMarkTranslated = false;
        s.TranslationChecks = CheckSpaces | CheckPunctuation;
        s.SelectAfterOpen = false;
        s.MarkColorStyleLight = true;
        s.Colors = {0x010203, 0x102030, 0xABCDEF, 0xFEDCBA, 0x000001, 0x7F7F7F, 0x800080, 0x00FF00};
        s.Columns = {12.5, 30, 40.25, 17.25};
        s.FindColumns = {false, true, false, true};
        s.LastProjectName = QStringLiteral("/p/x.zelwinproj");
        s.OpenLastProj = false;
        s.memProj = 6;
        s.ProjPaths = {"/p/x.zelwinproj", "/p/y.zelwinproj"};
        const QString path = m_dir.filePath(QStringLiteral("roundtrip.ini"));
        // The file is removed first, so keys left by an earlier run cannot stand in for keys that
        // Write leaves out.
        QFile::remove(path);
        TIniFile out(path);
        s.Write(out);
        // UpdateFile puts the written values into the file before it is read again.
        out.UpdateFile();
        QCOMPARE(TAppSettings::Read(TIniFile(path), m_appDir, m_window), s);
        // Colors are stored in decimal: the first color, 0x010203, is written as 66051 under
        // MarkColorTr.
        QVERIFY(ReadFileBytes(path).contains("\nMarkColorTr=66051\n"));
    }

    // The files this version writes, for its defaults and for values set: the same keys in
    // the same order with the same values, and read back as they were written.
    void storedFileStaysCompatible_data()
    {
        QTest::addColumn<TAppSettings>("settings");
        QTest::addColumn<QByteArray>("file");
        const QByteArray checks = QByteArray::number(AllCheckKinds);
        TAppSettings defaults;
        // Resetting the last project keeps LastProjectName out of the defaults file.
        defaults.LastProjectName.reset();
        QTest::newRow("defaults")
            << defaults
            << QByteArray("[APP]\nShowHints=1\nShiftGridUp=1\ndurationShowHints=-1\nWinPos=1\nWinState=3\n"
                          "Placement_TL_X=0\nPlacement_TL_Y=0\nPlacement_BR_X=0\nPlacement_BR_Y=0\nSkinName=Cold\n"
                          "Stylization=1\nStdOutZelwinscan=0\nStdOutZelwinMerge=0\nLocale=0\n\n[DIR]\nZELWIN=\n\n"
                          "[UTIL]\nLeaveNotUsed=0\nRealLineWrapping=1\n\n[GRID]\nColumnSequence=1234\n"
                          "HeightOpenMemo=96\nAutoScrollAfterLines=2\nHeightString=48\nAutoMarkTranslated=1\n"
                          "TranslationChecks=" + checks + "\nTranslationChecksKnown=" + checks + "\n"
                          "SelectAfterOpen=1\nMarkColorStyleLight=0\nMarkColorTr=13172680\nMarkColorNo=13158655\n"
                          "MarkColorDel=16755370\nTextColorNo=0\nMarkColorTrDark=32768\nMarkColorNoDark=128\n"
                          "MarkColorDelDark=8388608\nTextColorNoDark=16777215\nComp=0\nSour=0\nDest=0\nOld=0\n\n"
                          "[FIND]\nCol1=1\nCol2=1\nCol3=1\nCol4=1\n\n[PROJ]\nOpenLastProj=1\nmemProj=20\n");
        TAppSettings set;
        set.ShowHints = false;
        set.durationShowHints = 3;
        set.WinState = swNormal;
        // The placement is stored as its top-left corner plus left+width and top+height, here
        // 10+1100=1110 and 20+800=820.
        set.Placement = QRect(10, 20, 1100, 800);
        set.SkinName = QStringLiteral("Warm");
        set.Locale = 1033;
        set.ZELWIN = QStringLiteral("/tools/");
        set.ColumnSequence = 4321;
        set.HeightOpenMemo = 150;
        set.TranslationChecks = CheckSpaces | CheckPunctuation;
        // 0xABCDEF shows up in the file as MarkColorDel=11259375.
        set.Colors[2] = 0xABCDEF;
        set.Columns = {12.5, 30, 40.25, 17.25};
        set.FindColumns = {false, true, false, true};
        set.LastProjectName = QStringLiteral("/p/x.zelwinproj");
        set.memProj = 6;
        set.ProjPaths = {"/p/x.zelwinproj", "/p/y.zelwinproj"};
        QTest::newRow("values set")
            << set
            << QByteArray("[APP]\nShowHints=0\nShiftGridUp=1\ndurationShowHints=3\nWinPos=1\nWinState=1\n"
                          "Placement_TL_X=10\nPlacement_TL_Y=20\nPlacement_BR_X=1110\nPlacement_BR_Y=820\n"
                          "SkinName=Warm\nStylization=1\nStdOutZelwinscan=0\nStdOutZelwinMerge=0\nLocale=1033\n\n"
                          "[DIR]\nZELWIN=/tools/\n\n[UTIL]\nLeaveNotUsed=0\nRealLineWrapping=1\n\n[GRID]\n"
                          "ColumnSequence=4321\nHeightOpenMemo=150\nAutoScrollAfterLines=2\nHeightString=48\n"
                          "AutoMarkTranslated=1\nTranslationChecks=20\nTranslationChecksKnown=" + checks + "\n"
                          "SelectAfterOpen=1\nMarkColorStyleLight=0\nMarkColorTr=13172680\nMarkColorNo=13158655\n"
                          "MarkColorDel=11259375\nTextColorNo=0\nMarkColorTrDark=32768\nMarkColorNoDark=128\n"
                          "MarkColorDelDark=8388608\nTextColorNoDark=16777215\nComp=12.5\nSour=30\nDest=40.25\n"
                          "Old=17.25\n\n[FIND]\nCol1=0\nCol2=1\nCol3=0\nCol4=1\n\n[PROJ]\n"
                          "LastProjectName=/p/x.zelwinproj\nOpenLastProj=1\nmemProj=6\nProjPath_1=/p/x.zelwinproj\n"
                          "ProjPath_2=/p/y.zelwinproj\n");
    }
    void storedFileStaysCompatible()
    {
        QFETCH(TAppSettings, settings);
        QFETCH(QByteArray, file);
        const QString path = m_dir.filePath(QStringLiteral("written.ini"));
        QFile::remove(path);
        TIniFile out(path);
        settings.Write(out);
        out.UpdateFile();
        // Line endings are normalized, so the comparison holds whichever ending the ini writer
        // uses.
        QCOMPARE(ReadFileBytes(path).replace("\r\n", "\n"), file);
        TAppSettings expected = settings;
        // An unset last project reads back as the empty name.
        expected.LastProjectName = settings.LastProjectName.value_or(QString());
        // Reading the written file must give the settings back; the empty ZELWIN= key, for
        // example, reads as empty and not as the default tool directory.
        QCOMPARE(readFrom(file), expected);
    }

    // Writing into an existing file keeps its comment line, its unknown keys and sections, and its
    // existing keys in place, and adds new keys after the ones already in a section.
    void commentsAndUnknownKeysStay()
    {
        const QString path = write("; written by hand\n[APP]\nShowHints=0\nFuture=keep me\n\n[MINE]\nA=1\n");
        TIniFile ini(path);
        TAppSettings().Write(ini);
        ini.UpdateFile();
        const QByteArray written = ReadFileBytes(path);
        QVERIFY(written.startsWith("; written by hand\n[APP]\nShowHints=1\nFuture=keep me\nShiftGridUp=1\n"));
        QVERIFY(written.contains("\n[MINE]\nA=1\n"));
    }

    // While LastProjectName is unset, Write leaves the stored key alone, so the earlier name still
    // reads back.
    void unsetLastProjectNameKeepsTheStoredOne()
    {
        const QString path = write("[PROJ]\nLastProjectName=/p/old.zelwinproj\n");
        TIniFile ini(path);
        TAppSettings s;
        s.LastProjectName.reset();
        s.Write(ini);
        ini.UpdateFile();
        QCOMPARE(TAppSettings::Read(TIniFile(path), m_appDir, m_window).LastProjectName,
                 std::optional<QString>(QStringLiteral("/p/old.zelwinproj")));
    }

    // Write removes ProjPath keys beyond the list it writes, even past a gap, and writes at most
    // memProj entries.
    void recentListWriting_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("shrinks from 8 to 6")
            << 20 << 6 << QByteArray("ProjPath_1=a\nProjPath_2=b\nProjPath_3=c\nProjPath_4=d\nProjPath_5=e\n"
                                     "ProjPath_6=f\nProjPath_7=g\nProjPath_8=h\n")
            << QStringList{"ProjPath_1", "ProjPath_2", "ProjPath_3", "ProjPath_4", "ProjPath_5", "ProjPath_6"};
        QTest::newRow("beyond the limit") << 5 << 7 << QByteArray("ProjPath_6=old\nProjPath_7=old\n")
                                          << QStringList{"ProjPath_1", "ProjPath_2", "ProjPath_3", "ProjPath_4", "ProjPath_5"};
        QTest::newRow("stale entry after a gap") << 20 << 2 << QByteArray("ProjPath_4=old\nProjPath_9=old\n")
                                                 << QStringList{"ProjPath_1", "ProjPath_2"};
    }
    void recentListWriting()
    {
        QFETCH(int, limit);
        QFETCH(int, entries);
        QFETCH(QByteArray, before);
        QFETCH(QStringList, keys);
        const QString path = write("[PROJ]\n" + before);
        TIniFile ini(path);
        TAppSettings s;
        s.memProj = limit;
        for (int i = 0; i < entries; ++i)
            s.ProjPaths.append(QStringLiteral("/p/%1.zelwinproj").arg(i + 1));
        s.Write(ini);
        ini.UpdateFile();
        const TIniFile written(path);
        QStringList stored;
        // Only ProjPath keys are collected; the section's other keys are ignored.
        for (const QString &key : written.ReadSection(QStringLiteral("PROJ"))) {
            if (key.startsWith(QLatin1String("ProjPath_")))
                stored.append(key);
        }
        // The sort compares text, which is enough here because no key number has two digits.
        stored.sort();
        QCOMPARE(stored, keys);
        const TAppSettings next = TAppSettings::Read(written, m_appDir, m_window);
        // Reading back yields the first memProj paths, in their order.
        QCOMPARE(next.ProjPaths, s.ProjPaths.mid(0, limit));
    }

    void recentItemTexts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        // An ampersand before a digit marks the mnemonic: the tenth entry uses the 0 of 10, the
        // eleventh has none, and an ampersand in the path is doubled so it shows as written.
        QTest::newRow("top") << 0 << "/home/u/a.zelwinproj" << "&1 /home/u/a.zelwinproj";
        QTest::newRow("ninth") << 8 << "/p.zelwinproj" << "&9 /p.zelwinproj";
        QTest::newRow("tenth") << 9 << "/p.zelwinproj" << "1&0 /p.zelwinproj";
        QTest::newRow("eleventh, without a mnemonic") << 10 << "/p.zelwinproj" << "11 /p.zelwinproj";
        QTest::newRow("ampersand in the path") << 1 << "/R&D/p.zelwinproj" << "&2 /R&&D/p.zelwinproj";
    }
    // An entry's caption: its number with a mnemonic for the first ten, then the path as it is.
    void recentItemTexts()
    {
        QFETCH(int, index);
        QFETCH(QString, path);
        QFETCH(QString, text);
        QCOMPARE(RecentItemText(index, path), text);
    }

    // Add with true appends the path at the end, and with false it puts the path at the top. Paths
    // are compared with letter case, so /B becomes a new entry beside /b.
    void recentOrder()
    {
        TRecentProjects recent;
        for (const char *path : {"/a", "/b", "/a", "/c"})
            recent.Add(QLatin1String(path), true);
        // The same path stored twice: one entry, at the later place.
        QCOMPARE(recent.Paths(), (QStringList{"/b", "/a", "/c"}));
        recent.Add(QStringLiteral("/c"), false);
        QCOMPARE(recent.Paths(), (QStringList{"/c", "/b", "/a"}));
        recent.Add(QStringLiteral("/B"), false);
        QCOMPARE(recent.Paths(), (QStringList{"/B", "/c", "/b", "/a"}));
    }

    // DisableOnly disables the named entry and enables every other entry; EnableAll enables them
    // all again.
    void recentEnabledStates()
    {
        TRecentProjects recent;
        for (const char *path : {"/a", "/b", "/c"})
            recent.Add(QLatin1String(path), true);
        recent.DisableOnly(QStringLiteral("/b"));
        // Entries pairs each path with its enabled state, in list order.
        QCOMPARE(recent.Entries(), (Entries{{"/a", true}, {"/b", false}, {"/c", true}}));
        // A new entry is enabled; the others keep their state until the next call.
        recent.Add(QStringLiteral("/d"), false);
        QCOMPARE(recent.Entries(), (Entries{{"/d", true}, {"/a", true}, {"/b", false}, {"/c", true}}));
        recent.DisableOnly(QStringLiteral("/d"));
        QCOMPARE(recent.Entries(), (Entries{{"/d", false}, {"/a", true}, {"/b", true}, {"/c", true}}));
        recent.EnableAll();
        QCOMPARE(recent.Entries(), (Entries{{"/d", true}, {"/a", true}, {"/b", true}, {"/c", true}}));
    }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
