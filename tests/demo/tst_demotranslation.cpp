// The shipped English translation of the demo is complete: started in English, no form and no
// message of the demo shows a Cyrillic letter.

#include <QProcess>
#include <QtTest>

namespace {

bool IsCyrillic(QChar c)
{
    return c.unicode() >= 0x0400 && c.unicode() <= 0x052F;
}

// The demo's texts in Language, as its --dump-texts option prints them.
QStringList DemoTexts(const QString &language)
{
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ZELWIN_LANGUAGE_FILE"));
    demo.setProcessEnvironment(env);
    demo.start(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo"),
               {QStringLiteral("--lang"), language, QStringLiteral("--dump-texts")});
    if (!demo.waitForFinished(30000) || demo.exitStatus() != QProcess::NormalExit || demo.exitCode() != 0)
        return {};
    return QString::fromUtf8(demo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList WithCyrillic(const QStringList &lines)
{
    QStringList found;
    for (const QString &line : lines) {
        if (std::any_of(line.cbegin(), line.cend(), IsCyrillic))
            found.append(line);
    }
    return found;
}

} // namespace

class TestDemoTranslation : public QObject
{
    Q_OBJECT

private slots:
    void englishHasNoCyrillic()
    {
        const QStringList texts = DemoTexts(QStringLiteral("en"));
        // Every form and the messages are in the dump.
        for (const QString &expected : {QStringLiteral("TMainForm.windowTitle=Demo program"),
                                        QStringLiteral("tabsSettings.tab(0)=General"),
                                        QStringLiteral("lblCity.text=City:"), QStringLiteral("btnOk.text=Apply"),
                                        QStringLiteral("MainUnit_rsHello=Hello, %1!")})
            QVERIFY2(texts.contains(expected), qPrintable(expected + QStringLiteral(" is not in\n") + texts.join(QLatin1Char('\n'))));
        const QStringList cyrillic = WithCyrillic(texts);
        QVERIFY2(cyrillic.isEmpty(), qPrintable(cyrillic.join(QLatin1Char('\n'))));
    }

    // The same check finds the program's own Russian texts of forms and messages.
    void russianShowsCyrillic()
    {
        const QStringList cyrillic = WithCyrillic(DemoTexts(QStringLiteral("ru")));
        QVERIFY(cyrillic.contains(QStringLiteral("TMainForm.windowTitle=Демонстрационная программа")));
        QVERIFY(cyrillic.contains(QStringLiteral("tabsSettings.tab(1)=Заметки")));
        QVERIFY(cyrillic.contains(QStringLiteral("MainUnit_rsColorChosen=Выбран цвет: %1")));
    }
};

QTEST_GUILESS_MAIN(TestDemoTranslation)
#include "tst_demotranslation.moc"
