// The runtime built for a processor whose code it cannot patch: the program still runs, the
// redirections are refused with a clear report, and translating forms on request still works.

#include "LangFixture.h"
#include "TestForms.h"

#include "TestUnit.rs.h"
#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZELWIN.Localizer_p.h"
#include "platform/forms.h"
#include "platform/zelwinresources.h"

#include <QTemporaryDir>
#include <QtTest>

// Each test runs against the global ZariRavivivoz object and checks its error list as the visible
// outcome.
class TestForeignProcessor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Resources must be registered and the global ZariRavivivoz must exist before any test can use
    // it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(RegisterZelwinResources());
        QVERIFY(ZariRavivivoz);
    }
    // Resets the runtime before each test so that errors, the loaded file and settings from one
    // test do not reach the next.
    void init() { ResetRuntime(); }

    void resourceStringsStayTheProgramsOwn()
    {
        QVERIFY(!ZariRavivivoz->Stringer().Enabled());
        const QString path = m_dir.filePath(QStringLiteral("strings.lng"));
        WriteLang(path, {QStringLiteral("[RESOURCESTRINGS]"), QStringLiteral("100_TestUnit_rsFirst=First"), MarkEntry()});
        ZariRavivivoz->LoadLanguageFile(path);
        // Loading gives exactly one report, the refusal of the redirection, and no other error.
        QCOMPARE(ZariRavivivoz->ErrorList().size(), 1);
        const QString report = ZariRavivivoz->ErrorList().first();
        QVERIFY2(report.startsWith(QStringLiteral("Cannot redirect a routine on this processor")), qPrintable(report));
        QVERIFY2(report.endsWith(QStringLiteral("\r\nMessages of this application will not be translated.")), qPrintable(report));
        QVERIFY(!ZariRavivivoz->Stringer().Enabled());
        // With the redirection refused, ResStr still returns the program's own text for the
        // resource string and ignores the file's entry.
        QCOMPARE(ResStr(TestUnit::rsFirst), QStringLiteral("Первая строка"));
    }

    void automaticTranslationIsRefused()
    {
        // The routine's first five bytes are kept so the test can prove afterwards that the
        // refused switch wrote nothing into them.
        const QByteArray before = CodeBytes(reinterpret_cast<const void *>(&InitInheritedComponent), 5);
        ZariRavivivoz->SetAutoTranslate(true);
        // The setter is refused, so AutoTranslate still reads false afterwards.
        QVERIFY(!ZariRavivivoz->AutoTranslate());
        QCOMPARE(ZariRavivivoz->ErrorList().size(), 1);
        QVERIFY(ZariRavivivoz->ErrorList().first().startsWith(
            QStringLiteral("Automatic translation cannot be switched on:\r\nCannot redirect a routine on this processor")));
        QCOMPARE(CodeBytes(reinterpret_cast<const void *>(&InitInheritedComponent), 5), before);
    }

    void formsAreTranslatedOnRequest()
    {
        TTestForm form;
        const QString path = m_dir.filePath(QStringLiteral("forms.lng"));
        WriteLang(path, {QStringLiteral("[TTestForm]"), QStringLiteral("Label1.text=translated")});
        ZariRavivivoz->LoadLanguageFile(path);
        // Loading does not change a form that is already open; only the explicit TranslateScreen
        // call applies the file.
        QCOMPARE(form.Label1->text(), QStringLiteral("Метка"));
        ZariRavivivoz->TranslateScreen();
        QCOMPARE(form.Label1->text(), QStringLiteral("translated"));
        QCOMPARE(ZariRavivivoz->ErrorList(), QStringList());
    }
};

QTEST_MAIN(TestForeignProcessor)
#include "tst_foreign.moc"
