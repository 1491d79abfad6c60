/*
 * Implements the TrMessages texts: Greeting and Copied go through tr(), and Saved goes through
 * QCoreApplication::translate under the "Report" context. Texts() pairs a fixed key with each
 * text, including Greeting() and Saved(), so every key resolves through the same lookups as the
 * direct calls.
 */
#include "../TrMessages.h"

#include <QCoreApplication>

// The same texts as TrMessages.cpp, written in another order and in other places.

QString TrMessages::Greeting()
{
    return tr("Hello, world");
}

namespace {

QString Saved()
{
    return QCoreApplication::translate("Report", "Saved");
}

} // namespace

QString TrMessages::Copied(int N)
{
    // The third tr() argument N picks the plural form that replaces %n, for example "1 file
    // copied" against "3 files copied".
    return tr("%n file(s) copied", "", N);
}

QList<TPrintedText> TrMessages::Texts()
{
    // The two "Open" calls share a source text but carry different disambiguation comments, so
    // each is looked up as a separate translatable entry.
    const QString adjective = tr("Open", "adjective");
    const QString verb = tr("Open", "verb");
    return {
        {QStringLiteral("second-only"), tr("Only in the second build")},
        {QStringLiteral("untranslated"), tr("Not translated")},
        {QStringLiteral("two-lines"), tr("First line\nSecond line")},
        {QStringLiteral("saved"), Saved()},
        {QStringLiteral("open-adjective"), adjective},
        {QStringLiteral("open-verb"), verb},
        {QStringLiteral("greeting"), Greeting()},
    };
}
