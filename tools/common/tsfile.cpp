// Qt's TS format for teams that keep their translations in Qt's tools.

#include "tools/common/exchangeformats.h"

#include "platform/exceptions.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>

namespace {

void writeMessage(QXmlStreamWriter &W, const ExchangeUnit &U)
{
    W.writeStartElement(QStringLiteral("message"));
    if (!U.Forms.isEmpty())
        W.writeAttribute(QStringLiteral("numerus"), QStringLiteral("yes"));
    W.writeTextElement(QStringLiteral("source"), U.Source);
    if (!U.Disambiguation.isEmpty())
        W.writeTextElement(QStringLiteral("comment"), U.Disambiguation);
    if (!U.TranslatorComment.isEmpty())
        W.writeTextElement(QStringLiteral("extracomment"), U.TranslatorComment);
    W.writeStartElement(QStringLiteral("translation"));
    if (U.State == ExchangeState::Untranslated)
        W.writeAttribute(QStringLiteral("type"), QStringLiteral("unfinished"));
    else if (U.State == ExchangeState::Deleted)
        W.writeAttribute(QStringLiteral("type"), QStringLiteral("vanished"));
    if (U.Forms.isEmpty()) {
        W.writeCharacters(U.Target);
    } else {
        for (const QString &form : U.Forms)
            W.writeTextElement(QStringLiteral("numerusform"), form);
    }
    W.writeEndElement();
    W.writeEndElement();
}

} // namespace

// Every text was checked to be one XML carries (UnwritableText), so none needs lupdate's
// <byte value="..."/> for a control character.
QByteArray WriteTs(const ExchangeFile &File)
{
    // Entries of a form with one program text but different translations are told apart by
    // their path as the disambiguation; Qt's tools hold one message per context, source text
    // and disambiguation, so entries with one program text and one translation are one message.
    QHash<QString, QSet<QString>> translations; // context and source -> the translations
    const auto textOf = [](const ExchangeUnit &u) { return u.Context + QChar(0) + u.Source; };
    for (const ExchangeUnit &u : File.Units) {
        if (u.Forms.isEmpty() && u.Disambiguation.isEmpty())
            translations[textOf(u)].insert(u.Target);
    }
    QStringList order; // the contexts in the order they first appear
    QHash<QString, QList<ExchangeUnit>> byContext;
    QSet<QString> written;
    for (const ExchangeUnit &unit : File.Units) {
        ExchangeUnit u = unit;
        if (u.Forms.isEmpty() && u.Disambiguation.isEmpty() && translations.value(textOf(u)).size() > 1)
            u.Disambiguation = u.Key.mid(u.Context.size() + 1);
        const QString identity = textOf(u) + QChar(0) + u.Disambiguation;
        if (written.contains(identity))
            continue;
        written.insert(identity);
        if (!byContext.contains(u.Context))
            order.append(u.Context);
        byContext[u.Context].append(std::move(u));
    }
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    w.writeStartElement(QStringLiteral("TS"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    if (!File.Language.isEmpty())
        w.writeAttribute(QStringLiteral("language"), File.Language);
    for (const QString &context : std::as_const(order)) {
        w.writeStartElement(QStringLiteral("context"));
        w.writeTextElement(QStringLiteral("name"), context);
        for (const ExchangeUnit &u : byContext.value(context))
            writeMessage(w, u);
        w.writeEndElement();
    }
    w.writeEndDocument();
    if (w.hasError())
        throw EFCreateError(QStringLiteral("The TS file could not be written"));
    return bytes;
}
