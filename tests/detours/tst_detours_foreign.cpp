/*
 * Checks that when TFuncReplacement is compiled for a processor other than x86-64, its constructor
 * refuses a synthetic routine. It throws EFuncReplacementError naming the current processor
 * architecture, and the routine keeps its bytes and still returns 1.
 */
#include "codepages.h"

#include "localizer/ZELWIN.Detours.h"

#include <QSysInfo>
#include <QtTest>

// Built with the unit compiled as for a processor other than x86-64.
class TestDetoursForeign : public QObject
{
    Q_OBJECT

private slots:
    void refusesToWriteForeignCode();
};

void TestDetoursForeign::refusesToWriteForeignCode()
{
    TCodePages pages(1);
    pages.PutReturning(0x100, 1);
    pages.PutReturning(0x200, 2);
    pages.MakeCodeOnly();
    const QByteArray original(reinterpret_cast<const char *>(pages.At(0x100)), 16);

    try {
        // Construction alone must throw; no switch-on is attempted.
        TFuncReplacement replaced(pages.At(0x100), pages.At(0x200));
        QFAIL("the routine was prepared for redirection");
    } catch (const EFuncReplacementError &e) {
        QCOMPARE(e.ClassName(), QStringLiteral("EFuncReplacementError"));
        QCOMPARE(e.Message, QStringLiteral("Cannot redirect a routine on this processor (%1): only x86-64 code can be patched")
                                .arg(QSysInfo::currentCpuArchitecture()));
    }
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(pages.At(0x100)), 16), original);
    QCOMPARE(CallRoutine(pages.At(0x100)), 1);
}

QTEST_GUILESS_MAIN(TestDetoursForeign)
#include "tst_detours_foreign.moc"
