// zelwingui scanned by the real scanner, every text replaced, loaded into its running windows.

#include "RoundTrip.h"

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "localizer/ZELWIN.Localizer.h"
#include "platform/seam.h"
#include "platform/zelwinresources.h"

#include <QTemporaryDir>
#include <QtTest>

class TestRoundTripZelwingui : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    TRewrittenHead m_head;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the per-user configuration folder into the temporary folder before any window is
        // built, so configuration files found through it stay inside this run.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        QVERIFY(RegisterZelwinResources());
        TestSeam::Activate();
        QString error;
        QVERIFY2(ScanAndRewrite(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/zelwingui"),
                                m_dir.filePath(QStringLiteral("scan")), &m_head, &error),
                 qPrintable(error));
        // The scan must have found texts for both windows this test opens and more than one
        // resource string; otherwise the comparisons below could pass while checking almost
        // nothing.
        QVERIFY(!m_head.Sections.value(QStringLiteral("TForm1")).isEmpty());
        QVERIFY(!m_head.Sections.value(QStringLiteral("TForm2")).isEmpty());
        QVERIFY(m_head.Strings.size() > 1);
    }

    void everyTextAndMessageTranslated()
    {
        ZariRavivivoz->SetErrorMode(TZariRavivivoz::emCollect);
        ZariRavivivoz->SetAutoTranslate(true);
        TForm1 form;
        // Emptied after the first window is built, so the check below sees only what the load and
        // the second window collect.
        ZariRavivivoz->ErrorList().clear();
        ZariRavivivoz->LoadLanguageFile(m_head.LanguageFile);
        // Created after the load: translated as it is built.
        TForm2 message(&form);
        QCOMPARE(ZariRavivivoz->ErrorList(), QStringList());
        // Each window is compared against the section named beside it.
        QCOMPARE(Mismatches({{&form, QStringLiteral("TForm1")}, {&message, QStringLiteral("TForm2")}}, m_head), QStringList());
        QCOMPARE(MessageMismatches(m_head), QStringList());
        // Sections other than the two opened windows are only reported, so a scan that finds
        // further classes does not fail the test.
        for (const QString &section : m_head.Sections.keys()) {
            if (section != QLatin1String("TForm1") && section != QLatin1String("TForm2"))
                qInfo("[%s] belongs to a window this test does not open", qPrintable(section));
        }
    }
};

QTEST_MAIN(TestRoundTripZelwingui)
#include "tst_roundtrip_zelwingui.moc"
