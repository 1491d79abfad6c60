// The string table of the Zelwin resources: every text comes back as it was written, and a
// malformed line makes the whole table invalid, naming the line.
#include "platform/stringtable.h"

#include <QTest>

class TestStringTable : public QObject
{
    Q_OBJECT

private slots:
    void textsComeBack()
    {
        // The texts cover an empty string, lone and doubled backslashes, every kind of line break,
        // tabs and quotes, and a backslash followed by n that must not turn into a line break.
        const QStringList texts = {QString(), QStringLiteral("Обычный текст"), QStringLiteral("\\"), QStringLiteral("\\\\a\\"),
                                   QStringLiteral("Первая\r\nВторая\rТретья\nЧетвёртая"), QStringLiteral("\t\"в кавычках\"\t"),
                                   QStringLiteral("\\n не перенос")};
        QList<ResStringEntry> written;
        for (qsizetype i = 0; i < texts.size(); ++i)
            written.append({quint32(65535 - i), QStringLiteral("Unit.Main"), QStringLiteral("rs%1").arg(i), texts[i]});
        bool ok = false;
        QString error;
        // The table is written and read back in one pass, and ok and error report any line the
        // reader refuses.
        const QList<ResStringEntry> read = ReadStringTable(WriteStringTable(written), &ok, &error);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(read.size(), written.size());
        // Entries come back in the order they were written, field by field.
        for (qsizetype i = 0; i < read.size(); ++i) {
            QCOMPARE(read[i].Identifier, written[i].Identifier);
            QCOMPARE(read[i].Unit, written[i].Unit);
            QCOMPARE(read[i].Name, written[i].Name);
            QCOMPARE(read[i].Text, written[i].Text);
        }
    }

    void malformedLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("dangling backslash") << QByteArray("7\tU\trs\tтекст\\");
        QTest::newRow("unknown escape") << QByteArray("7\tU\trs\ta\\qb");
        // A line needs exactly four tab-separated fields.
        QTest::newRow("three fields") << QByteArray("7\tU\trs");
        QTest::newRow("five fields") << QByteArray("7\tU\trs\ta\tb");
        // Identifiers must lie between 1 and 65535.
        QTest::newRow("identifier 0") << QByteArray("0\tU\trs\ta");
        QTest::newRow("identifier above 16 bits") << QByteArray("65536\tU\trs\ta");
        QTest::newRow("identifier not a number") << QByteArray("x7\tU\trs\ta");
        // The unit and the name may not be empty, though the text may be.
        QTest::newRow("no unit") << QByteArray("7\t\trs\ta");
        QTest::newRow("no name") << QByteArray("7\tU\t\ta");
    }

    void malformedLines()
    {
        QFETCH(QByteArray, line);
        // ok starts true, which shows that the reader sets it to false.
        bool ok = true;
        QString error;
        // A good first line and an empty second one make the bad line the third, and the error
        // names it by that number; the empty line itself is no error.
        const QList<ResStringEntry> read = ReadStringTable("1\tU\trsGood\ta\n\n" + line + "\n", &ok, &error);
        QVERIFY(!ok);
        // One bad line discards the whole table, the good line included.
        QVERIFY(read.isEmpty());
        QCOMPARE(error, QStringLiteral("malformed string table line 3"));
    }
};

QTEST_GUILESS_MAIN(TestStringTable)
#include "tst_stringtable.moc"
