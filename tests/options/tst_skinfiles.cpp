// The skin named in the settings file is a file of the skin folder and nothing else: a name
// with a path does not leave the folder, and a FIFO or an endless device in its place is
// neither waited for nor read.

#include "app/options/Skins.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestSkinFiles : public QObject
{
    Q_OBJECT

private slots:
    void onlySkinsOfTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("a skin of the folder") << "Cold" << "QWidget { color: #123456; }";
        QTest::newRow("a name leading out of the folder") << "../Outside" << "";
        QTest::newRow("a path to a FIFO") << "sub/fifo" << "";
        QTest::newRow("a FIFO in the folder") << "fifo" << "";
        QTest::newRow("a link to an endless device") << "zero" << "";
        QTest::newRow("no name") << "" << "";
    }

    void onlySkinsOfTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, sheet);
        QTemporaryDir dir;
        const QString styles = dir.filePath(QStringLiteral("Styles"));
        WriteFileBytes(styles + QStringLiteral("/Cold.qss"), "QWidget { color: #123456; }");
        WriteFileBytes(dir.filePath(QStringLiteral("Outside.qss")), "QWidget { color: red; }");
        QVERIFY(QDir().mkpath(styles + QStringLiteral("/sub")));
        for (const QString &fifo : {styles + QStringLiteral("/fifo.qss"), styles + QStringLiteral("/sub/fifo.qss")})
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), styles + QStringLiteral("/zero.qss")));

        const TSkinManager skins(styles);
        QCOMPARE(skins.StyleSheet(name), sheet);
    }
};

QTEST_MAIN(TestSkinFiles)
#include "tst_skinfiles.moc"
