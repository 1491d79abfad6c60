// The demo scanned by the real scanner, every text replaced, loaded into its forms: the main
// form with its frame, and the settings dialog that inherits the base dialog.

#include "RoundTrip.h"

#include "AddressFrame.h"
#include "BaseDialog.h"
#include "MainForm.h"
#include "SettingsDialog.h"

#include "localizer/ZELWIN.Localizer.h"
#include "platform/zelwinresources.h"

#include <QTemporaryDir>
#include <QtTest>

class TestRoundTripDemo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    TRewrittenHead m_head;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(RegisterZelwinResources());
        QString error;
        QVERIFY2(ScanAndRewrite(qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/demo/demo"),
                                m_dir.path(), &m_head, &error),
                 qPrintable(error));
    }

    void everyTextAndMessageTranslated()
    {
        ZariRavivivoz->SetErrorMode(TZariRavivivoz::emCollect);
        ZariRavivivoz->SetAutoTranslate(true);
        TMainForm form;
        ZariRavivivoz->ErrorList().clear();
        ZariRavivivoz->LoadLanguageFile(m_head.LanguageFile);
        // Created after the load: translated as they are built, the inherited one class by class.
        TSettingsDialog settings(&form);
        TBaseDialog base(&form);
        QCOMPARE(ZariRavivivoz->ErrorList(), QStringList());

        auto *frame = form.findChild<TAddressFrame *>();
        QVERIFY(frame);
        const QList<TTranslatedObject> objects{{frame, QStringLiteral("TAddressFrame")},
                                               {&form, QStringLiteral("TMainForm")},
                                               {&settings, QStringLiteral("TBaseDialog")},
                                               {&settings, QStringLiteral("TSettingsDialog")},
                                               {&base, QStringLiteral("TBaseDialog")}};
        QCOMPARE(Mismatches(objects, m_head), QStringList());
        QCOMPARE(MessageMismatches(m_head), QStringList());
        // Every class of the demo took part.
        QSet<QString> covered;
        for (const TTranslatedObject &o : objects)
            covered.insert(o.Section);
        const QStringList sections = m_head.Sections.keys();
        QCOMPARE(QSet<QString>(sections.cbegin(), sections.cend()), covered);
    }
};

QTEST_MAIN(TestRoundTripDemo)
#include "tst_roundtrip_demo.moc"
