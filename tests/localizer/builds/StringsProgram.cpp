// A small program built twice with different resource strings: it loads the language file
// that ZELWIN_LANGUAGE_FILE names and prints every resource string of its own build, as
// LoadResString gives it, one per line: identifier TAB qualified name TAB escaped text. The
// runtime's reports go to standard error.

#include "localizer/ZELWIN.Localizer.h"
#include "platform/paths.h"
#include "platform/resstrings.h"
#include "platform/zelwinresources.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    RegisterZelwinResources();
    ZariRavivivoz->SetErrorMode(TZariRavivivoz::emDebugOutput);
    ZelwinStartLocalizer(AppDir(), QString());
    QTextStream out(stdout);
    for (const ResStringEntry &e : ProgramStringTable()) {
        const TResStringRec rec{nullptr, e.Identifier};
        out << e.Identifier << '\t' << e.QualifiedName() << '\t' << EscapeText(ResStr(rec)) << '\n';
    }
    return 0;
}
