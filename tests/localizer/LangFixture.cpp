/*
 * Helpers shared by the localizer tests. They give the default humanized header, write a language
 * file behind its signature line, and build the mark entry under this build's identifier. They
 * also put the ZariRavivivoz runtime back into one starting state, and copy raw bytes from a
 * routine's address.
 */
#include "LangFixture.h"

#include "ZELWIN.Localizer.rs.h"
#include "langfile/LangFile.h"
#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZELWIN.Localizer_p.h"

QStringList HumanizedHeader()
{
    return {QStringLiteral("Humanize=1"), QStringLiteral("HumanizeDivider=\\"), QStringLiteral("HumanizedCR=\\r"),
            QStringLiteral("HumanizedCRLF=\\r\\n"), QStringLiteral("HumanizedLF=\\n")};
}

void WriteLang(const QString &Path, const QStringList &Body, const QStringList &Header)
{
    WriteLangFile(Path, QStringList{QStringLiteral("; Zelwin Language File.")} + Header + Body);
}

QString MarkEntry()
{
    // The identifier comes first and is joined to the qualified name by an underscore, the key
    // shape the head file uses for resource strings.
    return QString::number(ZELWIN::Localizer::rsZelwinMark.Identifier)
        + QStringLiteral("_ZELWIN_Localizer_rsZelwinMark=*ZELWIN*Mark*");
}

void ResetRuntime()
{
    ZariRavivivoz->SetAutoTranslate(false);
    ZariRavivivoz->SetErrorMode(TZariRavivivoz::emCollect);
    ZariRavivivoz->ErrorList().clear();
    ZariRavivivoz->ClearResForms();
    ZariRavivivoz->SetLanguageFolder(QString());
    ZariRavivivoz->SetOnBeforeLoad(nullptr);
    ZariRavivivoz->SetOnAfterLoad(nullptr);
    ZariRavivivoz->Stringer().SetEnabled(true);
}

QByteArray CodeBytes(const void *Routine, int Count)
{
    return QByteArray(static_cast<const char *>(Routine), Count);
}
