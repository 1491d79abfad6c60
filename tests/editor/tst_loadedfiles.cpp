// What the editor remembers of the files it loaded: the stamp of a file and the change
// detection that guards saves and offers reloads.
#include "editor/loadedfiles.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestLoadedFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Gives Path a modification time of its own, so that only the bytes can tell a change.
    static void setTime(const QString &Path, const QDateTime &Time)
    {
        QFile file(Path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(Time, QFileDevice::FileModificationTime));
    }

private slots:
    void stamps_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after"); // "-": the file is removed, "=": left alone
        QTest::addColumn<bool>("sameTime");
        QTest::addColumn<bool>("equal");
        QTest::newRow("untouched") << QByteArray("abc") << QByteArray("=") << true << true;
        QTest::newRow("rewritten with the same bytes and time") << QByteArray("abc") << QByteArray("abc") << true << true;
        QTest::newRow("same size and time, other bytes") << QByteArray("abc") << QByteArray("abd") << true << false;
        QTest::newRow("same bytes, other time") << QByteArray("abc") << QByteArray("abc") << false << false;
        QTest::newRow("longer") << QByteArray("abc") << QByteArray("abcd") << true << false;
        QTest::newRow("emptied") << QByteArray("abc") << QByteArray() << true << false;
        QTest::newRow("removed") << QByteArray("abc") << QByteArray("-") << true << false;
    }
    void stamps()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, sameTime);
        QFETCH(bool, equal);
        const QString file = WriteFileBytes(path(QStringLiteral("stamp.lng")), before);
        const QDateTime time = QDateTime(QDate(2020, 5, 1), QTime(12, 0), Qt::UTC);
        setTime(file, time);
        const TFileStamp first = TFileStamp::Of(file);
        QVERIFY(first.Exists());
        if (after == "-") {
            QVERIFY(QFile::remove(file));
        } else if (after != "=") {
            WriteFileBytes(file, after);
            setTime(file, sameTime ? time : time.addSecs(1));
        }
        QCOMPARE(TFileStamp::Of(file) == first, equal);
    }

    void missingFilesAreEqual()
    {
        QVERIFY(!TFileStamp::Of(path(QStringLiteral("none"))).Exists());
        QVERIFY(TFileStamp::Of(path(QStringLiteral("none"))) == TFileStamp::Of(path(QStringLiteral("other"))));
        // A folder is not a file.
        QVERIFY(!TFileStamp::Of(m_dir.path()).Exists());
    }

    void changesOnDisk()
    {
        const QString language = WriteFileBytes(path(QStringLiteral("a.en.lng")), "one");
        const QString backup = WriteFileBytes(path(QStringLiteral("a.en.lng.bak")), "old");
        const QDateTime loadedTime = QDateTime(QDate(2020, 5, 1), QTime(12, 0), Qt::UTC);
        const QDateTime laterTime = loadedTime.addSecs(60);
        setTime(backup, loadedTime);
        const QString head = path(QStringLiteral("a.lng")); // missing when loaded
        TLoadedTranslation loaded;
        QVERIFY(!loaded.IsLoaded());
        loaded.Loaded(language, {backup, head});
        QVERIFY(loaded.IsLoaded());
        QCOMPARE(loaded.Language(), language);
        QCOMPARE(loaded.Paths(), (QStringList{language, backup, head}));
        QVERIFY(!loaded.ChangedOnDisk(language));
        QVERIFY(loaded.TakeNewChanges().isEmpty());

        // Another program writes the language file and creates the head file.
        WriteFileBytes(language, "two");
        WriteFileBytes(head, "head");
        QVERIFY(loaded.ChangedOnDisk(language));
        QVERIFY(!loaded.ChangedOnDisk(backup));
        QVERIFY(!loaded.ChangedOnDisk(path(QStringLiteral("unknown.lng"))));
        QCOMPARE(loaded.TakeNewChanges(), (QStringList{language, head}));
        // Offered once: the same state is not offered again, but a save still sees it.
        QVERIFY(loaded.TakeNewChanges().isEmpty());
        QVERIFY(loaded.ChangedOnDisk(language));
        // A further change is new.
        WriteFileBytes(language, "three");
        QCOMPARE(loaded.TakeNewChanges(), QStringList{language});

        // This program's own save is no change.
        WriteFileBytes(language, "mine");
        loaded.Saved(language);
        QVERIFY(!loaded.ChangedOnDisk(language));
        QCOMPARE(loaded.TakeNewChanges(), QStringList{});
        // Saved() of a file that was not loaded remembers nothing.
        loaded.Saved(path(QStringLiteral("unknown.lng")));
        QCOMPARE(loaded.Paths().size(), 3);

        // A file that goes back to its loaded state and then changes as before is offered again.
        WriteFileBytes(backup, "new");
        setTime(backup, laterTime);
        QCOMPARE(loaded.TakeNewChanges(), QStringList{backup});
        WriteFileBytes(backup, "old");
        setTime(backup, loadedTime);
        QVERIFY(loaded.TakeNewChanges().isEmpty());
        WriteFileBytes(backup, "new");
        setTime(backup, laterTime);
        QCOMPARE(loaded.TakeNewChanges(), QStringList{backup});

        loaded.Clear();
        QVERIFY(!loaded.IsLoaded());
        QVERIFY(loaded.Paths().isEmpty());
        QVERIFY(!loaded.ChangedOnDisk(language));
    }

    void languageFileTwice()
    {
        // The head file may be the language file itself; it is remembered once.
        const QString language = WriteFileBytes(path(QStringLiteral("b.lng")), "x");
        TLoadedTranslation loaded;
        loaded.Loaded(language, {language + QStringLiteral(".bak"), language});
        QCOMPARE(loaded.Paths(), (QStringList{language, language + QStringLiteral(".bak")}));
    }
};

QTEST_GUILESS_MAIN(TestLoadedFiles)
#include "tst_loadedfiles.moc"
