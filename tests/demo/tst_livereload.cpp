// Live preview: the demo, started as the run command starts it (ZELWIN_LANGUAGE_FILE and
// ZELWIN_LIVE_RELOAD), shows each save of its language file in its open window; a file that
// fails to load leaves the translation it shows.

#include "langfile/LangFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The demo's English file with the main window's title replaced.
QStringList withTitle(const QStringList &Lines, const QString &Title)
{
    QStringList lines = Lines;
    bool inMain = false;
    for (QString &line : lines) {
        if (line.startsWith(QLatin1Char('[')))
            inMain = line == QStringLiteral("[TMainForm]");
        else if (inMain && line.startsWith(QStringLiteral("windowTitle=")))
            line = QStringLiteral("windowTitle=") + Title;
    }
    return lines;
}

// Whether the process watches files: Qt's file watcher holds an inotify descriptor.
bool WatchesFiles(qint64 Pid)
{
    const QString fds = QStringLiteral("/proc/%1/fd/").arg(Pid);
    const QStringList names = QDir(fds).entryList(QDir::Files | QDir::System);
    return std::any_of(names.cbegin(), names.cend(), [&fds](const QString &Name) {
        return QFile::symLinkTarget(fds + Name).contains(QStringLiteral("inotify"));
    });
}

} // namespace

class TestLiveReload : public QObject
{
    Q_OBJECT

    QProcess m_demo;
    QStringList m_titles;
    QString m_reports; // the runtime's reports on standard error

    // Waits until the runtime reported a line holding Text; false when it did not in time.
    bool waitForReport(const QString &Text)
    {
        QDeadlineTimer deadline(20000);
        while (!m_reports.contains(Text) && !deadline.hasExpired() && m_demo.state() == QProcess::Running) {
            m_demo.waitForReadyRead(100);
            m_reports += QString::fromUtf8(m_demo.readAllStandardError());
        }
        return m_reports.contains(Text);
    }

    // Waits until the demo printed Count titles in all; false when it did not in time.
    bool waitForTitles(int Count)
    {
        QDeadlineTimer deadline(20000);
        while (m_titles.size() < Count && !deadline.hasExpired() && m_demo.state() == QProcess::Running) {
            m_demo.waitForReadyRead(100);
            while (m_demo.canReadLine())
                m_titles.append(QString::fromUtf8(m_demo.readLine()).trimmed());
        }
        return m_titles.size() >= Count;
    }

    // Starts the demo as the run command starts it, on a copy of its English file in Dir, live
    // reload switched on or not, and waits for its first title; the copy's path and lines.
    bool startDemo(const QTemporaryDir &Dir, bool LiveReload, QString *File, QStringList *English)
    {
        const QString bin = qEnvironmentVariable("ZELWIN_BIN_DIR");
        *English = ReadEditorLangFile(bin + QStringLiteral("/demo/lang/demo.en.lng"));
        *File = Dir.path() + QStringLiteral("/demo.en.lng");
        WriteLangFile(*File, *English);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZELWIN_LANGUAGE_FILE"), *File);
        if (LiveReload)
            env.insert(QStringLiteral("ZELWIN_LIVE_RELOAD"), QStringLiteral("1"));
        else
            env.remove(QStringLiteral("ZELWIN_LIVE_RELOAD"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZELWIN_REPORTS"), QStringLiteral("1"));
        m_titles.clear();
        m_reports.clear();
        m_demo.setProcessEnvironment(env);
        m_demo.start(bin + QStringLiteral("/demo/demo"), {QStringLiteral("--watch-title")});
        return m_demo.waitForStarted() && waitForTitles(1);
    }

private slots:
    void cleanup()
    {
        m_demo.kill();
        m_demo.waitForFinished();
    }

    void savesReachTheOpenWindow()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString file;
        QStringList english;
        QVERIFY(startDemo(dir, true, &file, &english));
        QCOMPARE(m_titles.last(), QStringLiteral("Demo program"));
        QVERIFY(WatchesFiles(m_demo.processId()));

        // Saved as the editor saves: a new file renamed over the old one.
        WriteLangFile(file, withTitle(english, QStringLiteral("Demo, first save")));
        QVERIFY2(waitForTitles(2), qPrintable(m_titles.join('|')));
        QCOMPARE(m_titles.last(), QStringLiteral("Demo, first save"));

        // A file that does not load changes nothing; the next good save is shown again.
        WriteLangFile(file, {QStringLiteral("not a language file"), QStringLiteral("[TMainForm]"),
                             QStringLiteral("windowTitle=Broken")});
        QVERIFY2(waitForReport(QStringLiteral("Bad signature in language file")), qPrintable(m_reports));
        WriteLangFile(file, withTitle(english, QStringLiteral("Demo, second save")));
        QVERIFY2(waitForTitles(3), qPrintable(m_titles.join('|')));
        QCOMPARE(m_titles, QStringList({"Demo program", "Demo, first save", "Demo, second save"}));
    }

    void offUnlessSwitchedOn()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString file;
        QStringList english;
        QVERIFY(startDemo(dir, false, &file, &english));
        // Nothing watches the file, so no save can reach the window.
        QVERIFY(!WatchesFiles(m_demo.processId()));
        QCOMPARE(m_titles, QStringList({"Demo program"}));
    }
};

QTEST_GUILESS_MAIN(TestLiveReload)
#include "tst_livereload.moc"
