// qtdemo, an ordinary Qt program, built outside this tree against the installed runtime
// package, scanned and merged with the real tools, every entry translated, then started with
// that language file: every scanned text comes back translated in its widgets, and the scanner
// has found every text of its forms and of its tr() calls.

#include "packagebuild.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString Mark = QStringLiteral("[de]");
// The count qtdemo's dump fills into its plural message.
const QString DumpedCount = QStringLiteral("3");

QString SourceDir()
{
    return qEnvironmentVariable("ZELWIN_SOURCE_DIR") + QStringLiteral("/qtdemo");
}

// Every translatable <string> of a Designer form: all of them but those marked notr and the
// object names.
QStringList UiStrings(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(Path));
    QXmlStreamReader xml(&file);
    QStringList strings;
    QString property;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("property") || xml.name() == QLatin1String("attribute"))
            property = xml.attributes().value(QLatin1String("name")).toString();
        else if (xml.name() == QLatin1String("string")) {
            const bool notr = xml.attributes().value(QLatin1String("notr")) == QLatin1String("true");
            const QString text = xml.readElementText();
            if (!notr && !text.isEmpty() && property != QLatin1String("objectName"))
                strings.append(text);
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(Path), qPrintable(xml.errorString()));
    return strings;
}

// The texts of the program's tr() calls in its sources.
QStringList TrStrings(const QString &Dir)
{
    static const QRegularExpression call(QStringLiteral("\\btr\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList strings;
    for (const QString &name : QDir(Dir).entryList({QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile file(Dir + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file.fileName()));
        const QString code = QString::fromUtf8(file.readAll());
        for (auto m = call.globalMatch(code); m.hasNext();)
            strings.append(m.next().captured(1));
    }
    return strings;
}

} // namespace

class TestQtDemoPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program;
    QString m_langDir;
    QSet<QString> m_scanned;
    QStringList m_translated;
    QString m_dump;

    // The texts that the scan must have found in it, one line of the text at a time.
    QStringList NotScanned(const QStringList &Texts) const
    {
        QStringList missing;
        for (const QString &text : Texts) {
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                if (!m_scanned.contains(line))
                    missing.append(line);
            }
        }
        return missing;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString build = m_dir.filePath(QStringLiteral("build"));
        const TRunResult built = BuildAgainstPackage(SourceDir(), build);
        QVERIFY2(built.Ok, qPrintable(built.Output));
        m_program = build + QStringLiteral("/qtdemo");

        // As the README's tools section has it: scan, a new language from the head file, update.
        const QString tools = EnglishToolFolder(m_dir.filePath(QStringLiteral("zelwin5")));
        m_langDir = m_dir.filePath(QStringLiteral("lang"));
        QVERIFY(QDir().mkpath(m_langDir));
        const TRunResult scanned = RunToEnd(tools + QStringLiteral("zelwinscan"), {m_program, m_langDir + QLatin1Char('/')});
        QVERIFY2(scanned.Ok, qPrintable(scanned.Output));
        QVERIFY(QFile::copy(m_langDir + QStringLiteral("/qtdemo.lng"), m_langDir + QStringLiteral("/qtdemo.de.lng")));
        const TRunResult merged = RunToEnd(tools + QStringLiteral("zelwinmerge"),
                                           {QStringLiteral("-!"), QStringLiteral("--"), QStringLiteral("qtdemo.de.lng"),
                                            QStringLiteral("qtdemo.lng")},
                                           m_langDir);
        QVERIFY2(merged.Ok, qPrintable(merged.Output));

        m_scanned = ScannedPieces(m_langDir + QStringLiteral("/qtdemo.lng"));
        m_translated = TranslateEveryEntry(m_langDir + QStringLiteral("/qtdemo.de.lng"), Mark);
        QVERIFY2(!m_translated.isEmpty(), qPrintable(scanned.Output));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZELWIN_LANGUAGE_FILE"), m_langDir + QStringLiteral("/qtdemo.de.lng"));
        const TRunResult dumped = RunToEnd(m_program, {QStringLiteral("--dump-texts")}, QString(), env);
        QVERIFY2(dumped.Ok, qPrintable(dumped.Output));
        m_dump = dumped.Output;
    }

    void scannerFindsEveryFormText()
    {
        QStringList missing;
        for (const QString &form : {QStringLiteral("mainwindow.ui"), QStringLiteral("optionsdialog.ui")}) {
            const QStringList texts = UiStrings(SourceDir() + QLatin1Char('/') + form);
            QVERIFY(texts.size() > 10);
            missing += NotScanned(texts);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not scanned:\n") + missing.join(QLatin1Char('\n'))));
    }

    void scannerFindsEveryTrText()
    {
        const QStringList texts = TrStrings(SourceDir());
        QVERIFY(texts.contains(QStringLiteral("%n order file(s) opened")));
        const QStringList missing = NotScanned(texts);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not scanned:\n") + missing.join(QLatin1Char('\n'))));
    }

    void everyScannedTextComesBackTranslated()
    {
        const QSet<QString> shown = DumpedPieces(m_dump);
        QStringList missing;
        for (QString text : std::as_const(m_translated)) {
            text.replace(QLatin1String("%n"), DumpedCount);
            if (!shown.contains(text))
                missing.append(text);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not shown translated:\n") + missing.join(QLatin1Char('\n'))
                                               + QStringLiteral("\n\nthe program shows:\n") + m_dump));
    }
};

QTEST_GUILESS_MAIN(TestQtDemoPackage)
#include "tst_qtdemo_package.moc"
