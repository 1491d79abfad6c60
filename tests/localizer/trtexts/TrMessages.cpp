/*
 * Supplies the fixture's tr() texts as tag and text pairs, and a plural text counted by N.
 */
#include "TrMessages.h"

#include <QCoreApplication>

QList<TPrintedText> TrMessages::Texts()
{
    // The two "Open" entries differ only in disambiguation, so each can get its own translation;
    // "saved" uses the Report context instead of TrMessages.
    return {
        {QStringLiteral("greeting"), Greeting()},
        {QStringLiteral("open-verb"), tr("Open", "verb")},
        {QStringLiteral("open-adjective"), tr("Open", "adjective")},
        {QStringLiteral("saved"), QCoreApplication::translate("Report", "Saved")},
        {QStringLiteral("two-lines"), tr("First line\nSecond line")},
        {QStringLiteral("untranslated"), tr("Not translated")},
        {QStringLiteral("first-only"), tr("Only in the first build")},
    };
}

QString TrMessages::Copied(int N)
{
    // N fills %n and chooses the plural form.
    return tr("%n file(s) copied", "", N);
}

QString TrMessages::Greeting()
{
    return tr("Hello, world");
}
