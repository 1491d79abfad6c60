// Two builds of a small program whose resource strings differ: a language file made for the
// older build, run in the newer one, must give every string both builds have its translation
// and every other string the program's own text, whatever identifiers the builds gave them.

#include "RoundTrip.h"

#include "platform/stringtable.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct TPrinted
{
    quint32 Identifier;
    QString Text;
};

QString Program(const char *name)
{
    return qEnvironmentVariable("ZELWIN_TEST_BIN_DIR") + QStringLiteral("/resstrings_builds/") + QLatin1String(name);
}

// Runs a build with LanguageFile (none when empty); its strings by qualified name, and what it
// reported on standard error.
bool Run(const QString &program, const QString &languageFile, QMap<QString, TPrinted> *strings, QString *reports)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ZELWIN_LANGUAGE_FILE"));
    if (!languageFile.isEmpty())
        env.insert(QStringLiteral("ZELWIN_LANGUAGE_FILE"), languageFile);
    process.setProcessEnvironment(env);
    process.start(program, {});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    *reports = QString::fromUtf8(process.readAllStandardError());
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        QString text;
        if (fields.size() != 3 || !UnescapeText(fields[2], &text))
            return false;
        strings->insert(fields[1], {fields[0].toUInt(), text});
    }
    return true;
}

} // namespace

class TestResStringsBuilds : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void olderFileGivesEachStringItsOwnText()
    {
        QVERIFY(m_dir.isValid());
        TRewrittenHead older;
        QString error;
        QVERIFY2(ScanAndRewrite(Program("strings_old"), m_dir.filePath(QStringLiteral("old")), &older, &error),
                 qPrintable(error));

        QMap<QString, TPrinted> native;
        QString reports;
        QVERIFY(Run(Program("strings_new"), QString(), &native, &reports));
        QMap<QString, TPrinted> translated;
        QVERIFY(Run(Program("strings_new"), older.LanguageFile, &translated, &reports));
        QCOMPARE(translated.keys(), native.keys());

        QMap<QString, quint32> olderIds;
        for (auto it = older.Strings.cbegin(); it != older.Strings.cend(); ++it)
            olderIds.insert(it->Path, it.key());
        // The fixture really moves the strings: the identifier the older build gave a shared
        // string belongs to another string of the newer one.
        QVERIFY(olderIds.contains(QStringLiteral("VersionUnit_rsGreeting")));
        QVERIFY(native.value(QStringLiteral("VersionUnit_rsGreeting")).Identifier != olderIds.value(QStringLiteral("VersionUnit_rsGreeting")));
        QVERIFY(native.contains(QStringLiteral("VersionUnit_rsAdded")));
        QVERIFY(!native.contains(QStringLiteral("VersionUnit_rsRemoved")));

        QStringList wrong;
        for (auto it = native.cbegin(); it != native.cend(); ++it) {
            const auto old = olderIds.constFind(it.key());
            const QString expected = old != olderIds.cend() ? older.Strings.value(*old).Text : it->Text;
            if (translated.value(it.key()).Text != expected)
                wrong.append(QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(it.key(), translated.value(it.key()).Text, expected));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QCOMPARE(translated.value(QStringLiteral("VersionUnit_rsAdded")).Text, QStringLiteral("Новая строка этой сборки"));
        QVERIFY(translated.value(QStringLiteral("VersionUnit_rsGreeting")).Text.startsWith(QStringLiteral("⟦VersionUnit_rsGreeting⟧")));
        // The string the newer build dropped is reported, and nothing else is.
        QVERIFY2(reports.contains(QStringLiteral("_VersionUnit_rsRemoved=")), qPrintable(reports));
        QVERIFY2(!reports.contains(QStringLiteral("rsGreeting")), qPrintable(reports));
    }
};

QTEST_GUILESS_MAIN(TestResStringsBuilds)
#include "tst_resstrings_builds.moc"
