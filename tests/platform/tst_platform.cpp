#include "Unit1.rs.h"
#include "ZELWIN.Localizer.rs.h"
#include "platform/paths.h"
#include "platform/resstrings.h"
#include "platform/system.h"
#include "platform/zelwinresources.h"

#include <QFile>
#include <QLocale>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(RegisterZelwinResources()); }

    void resourceStrings()
    {
        QCOMPARE(ResStr(Unit1::rs64792), QStringLiteral("Подтверждение"));
        QCOMPARE(ResStr(Unit1::rs64796), QStringLiteral("Перевод и проект не сохранены. Сохранить всё?"));
        QCOMPARE(ResStr(ZELWIN::Localizer::rsZelwinMark), QStringLiteral("*ZELWIN*Mark*"));
        QCOMPARE(ZELWIN::Localizer::rsZelwinMark.Identifier, uintptr_t(65114));
    }

    void literalRecord()
    {
        static const char text[] = "Прямой текст";
        const TResStringRec rec{nullptr, reinterpret_cast<uintptr_t>(text)};
        QVERIFY(rec.Identifier >= 65536);
        QCOMPARE(LoadResString(&rec), QStringLiteral("Прямой текст"));
        const TResStringRec unknown{nullptr, 12};
        QCOMPARE(LoadResString(&unknown), QString());
    }

    void version()
    {
        int major = -1, minor = -1, release = -1, build = -1;
        QVERIFY(ZelwinVersion(&major, &minor, &release, &build));
        QVERIFY(major >= 1);
        QVERIFY(build >= 0);
    }

    void formsInResources()
    {
        const QStringList forms = ZelwinFormClasses();
        QVERIFY(forms.contains(QStringLiteral("TForm1")));
        QVERIFY(forms.contains(QStringLiteral("TForm2")));
    }

    void secondInstance_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QStringList>("processes");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("alone") << "zelwingui" << QStringList{"bash", "zelwingui", "Xorg"} << false;
        QTest::newRow("two copies") << "zelwingui" << QStringList{"zelwingui", "bash", "zelwingui"} << true;
        QTest::newRow("other letter case") << "zelwingui" << QStringList{"zelwingui", "ZelWinGUI"} << true;
        QTest::newRow("full path") << "zelwingui" << QStringList{"zelwingui", "/opt/x/zelwingui"} << true;
        QTest::newRow("copy under another name") << "zelwingui" << QStringList{"zelwingui", "zelwingui2"} << false;
        QTest::newRow("non-ASCII case is not folded") << "прога" << QStringList{"прога", "ПРОГА"} << false;
        QTest::newRow("not running at all") << "zelwingui" << QStringList{"bash"} << false;
    }

    void secondInstance()
    {
        QFETCH(QString, own);
        QFETCH(QStringList, processes);
        QFETCH(bool, blocked);
        QCOMPARE(IsSecondInstance(own, processes), blocked);
    }

    void runningProcessesIncludeThisOne()
    {
        const QString own = ExtractFileName(QCoreApplication::applicationFilePath());
        QVERIFY(RunningProcessNames().contains(own));
    }

    // A copy of this program that has ended but is not collected yet runs nothing: it must
    // not block the start as a second instance.
    void endedProcessIsNotRunning()
    {
        const QString own = ExtractFileName(QCoreApplication::applicationFilePath());
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        QVERIFY(child > 0);
        const QString stat = QStringLiteral("/proc/%1/stat").arg(child);
        const auto ended = [&stat] {
            QFile file(stat);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(") Z ");
        };
        QTRY_VERIFY(ended());
        const QStringList names = RunningProcessNames();
        waitpid(child, nullptr, 0);
        QCOMPARE(names.count(own), 1);
        QVERIFY(!IsSecondInstance(own, names));
    }

    void paths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::newRow("file") << "/a/b/prog.en.lng" << "/a/b/" << "prog.en.lng" << ".lng";
        QTest::newRow("dot in folder") << "/a.b/prog" << "/a.b/" << "prog" << "";
        QTest::newRow("bare name") << "prog.exe" << "" << "prog.exe" << ".exe";
        QTest::newRow("folder") << "/a/b/" << "/a/b/" << "" << "";
    }

    void paths()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QCOMPARE(ExtractFilePath(path), folder);
        QCOMPARE(ExtractFileName(path), name);
        QCOMPARE(ExtractFileExt(path), ext);
        QCOMPARE(ChangeFileExt(path, QStringLiteral(".x")), path.left(path.size() - ext.size()) + ".x");
        QCOMPARE(IncludeTrailingPathDelimiter(QStringLiteral("/a")), QStringLiteral("/a/"));
        QCOMPARE(IncludeTrailingPathDelimiter(QStringLiteral("/a/")), QStringLiteral("/a/"));
    }

    void localeCodes_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("territory");
        QTest::addColumn<int>("code");
        QTest::newRow("ru") << int(QLocale::Russian) << int(QLocale::Russia) << 1049;
        QTest::newRow("uk") << int(QLocale::Ukrainian) << int(QLocale::Ukraine) << 1058;
        QTest::newRow("be") << int(QLocale::Belarusian) << int(QLocale::Belarus) << 1059;
        QTest::newRow("en-US") << int(QLocale::English) << int(QLocale::UnitedStates) << 1033;
        QTest::newRow("en-GB") << int(QLocale::English) << int(QLocale::UnitedKingdom) << 2057;
        QTest::newRow("de") << int(QLocale::German) << int(QLocale::Germany) << 1031;
    }

    void localeCodes()
    {
        QFETCH(int, language);
        QFETCH(int, territory);
        QFETCH(int, code);
        QCOMPARE(LocaleCodeFor(language, territory), code);
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
