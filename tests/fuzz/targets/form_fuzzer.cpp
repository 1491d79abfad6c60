// libFuzzer target for the runtime's translation of forms from a language file: property
// paths and values applied to real forms (a main window with a frame, lists, a memo, a spin
// box, tab pages and a status line, and an inherited dialog).
//
// The input is the body of a language file: sections and entries. The runtime loads it behind
// the signature, an encoding header (humanized or source-literal, chosen by the first byte) and
// the mark entry, then translates both forms and reads a resource string. Invariants checked
// (abort on violation): nothing but the platform's exceptions is raised, and problems are
// reported through the runtime's error list, never by a crash.
#include "fuzzcheck.h"

#include "LangFixture.h"
#include "TestForms.h"
#include "TestUnit.rs.h"

#include "localizer/ZELWIN.Localizer.h"
#include "platform/resstrings.h"
#include "platform/zelwinresources.h"

#include <QApplication>

#include <cstdint>

// Fontconfig keeps what Qt's font database caches, found lazily as new texts are shown;
// LeakSanitizer takes those caches for leaks.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    Check(RegisterZelwinResources(), "the fuzzer carries its Zelwin resources");
    ResetRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bool humanized = size > 0 && (data[0] & 1);
    QByteArray file = "\xEF\xBB\xBF; Zelwin Language File.\r\n";
    file += humanized ? HumanizedHeader().join(QStringLiteral("\r\n")).toUtf8() : QByteArray("Humanize=0");
    file += "\r\n[RESOURCESTRINGS]\r\n" + MarkEntry().toUtf8() + "\r\n";
    file += QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = ScratchFile(QStringLiteral("fuzz.lng"), file);

    ZariRavivivoz->ErrorList().clear();
    try {
        ZariRavivivoz->LoadLanguageFile(path);
        TTestForm form;
        ZariRavivivoz->Translate(&form);
        TTestDerived dialog;
        ZariRavivivoz->Translate(&dialog);
        ResStr(TestUnit::rsFirst);
    } catch (const Exception &) {
    }
    return 0;
}
