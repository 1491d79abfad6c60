// Qt's TS format for teams that keep their translations in Qt's tools.

#include "tools/common/exchangeformats.h"

#include "platform/exceptions.h"
#include "tools/common/sinkdevice.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>

namespace {

void writeMessage(QXmlStreamWriter &W, const ExchangeUnit &U, const QString &Disambiguation)
{
    W.writeStartElement(QStringLiteral("message"));
    if (!U.Forms.isEmpty())
        W.writeAttribute(QStringLiteral("numerus"), QStringLiteral("yes"));
    W.writeTextElement(QStringLiteral("source"), U.Source);
    if (!Disambiguation.isEmpty())
        W.writeTextElement(QStringLiteral("comment"), Disambiguation);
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
void WriteTs(const ExchangeFile &File, const ByteSink &Write)
{
    // Entries of a form with one program text but different translations are told apart by
    // their path as the disambiguation; Qt's tools hold one message per context, source text
    // and disambiguation, so entries with one program text and one translation are one message.
    // The tables hold views of the units' texts, which outlive them.
    using Text = QPair<QStringView, QStringView>; // context and source
    QHash<Text, QStringView> firstTranslation;
    QSet<Text> translatedTwice; // texts with different translations
    const auto textOf = [](const ExchangeUnit &u) { return Text(u.Context, u.Source); };
    for (const ExchangeUnit &u : File.Units) {
        if (!u.Forms.isEmpty() || !u.Disambiguation.isEmpty())
            continue;
        const auto first = firstTranslation.constFind(textOf(u));
        if (first == firstTranslation.cend())
            firstTranslation.insert(textOf(u), u.Target);
        else if (*first != u.Target)
            translatedTwice.insert(textOf(u));
    }
    QList<QStringView> order; // the contexts in the order they first appear
    QHash<QStringView, QList<qsizetype>> byContext; // the units written in each
    QHash<qsizetype, QString> pathDisambiguations;
    QSet<QPair<Text, QStringView>> written;
    for (qsizetype i = 0; i < File.Units.size(); ++i) {
        const ExchangeUnit &u = File.Units.at(i);
        QStringView disambiguation = u.Disambiguation;
        if (u.Forms.isEmpty() && u.Disambiguation.isEmpty() && translatedTwice.contains(textOf(u)))
            disambiguation = pathDisambiguations[i] = u.Key.mid(u.Context.size() + 1);
        const qsizetype before = written.size();
        written.insert({textOf(u), disambiguation});
        if (written.size() == before)
            continue;
        auto context = byContext.find(u.Context);
        if (context == byContext.end()) {
            order.append(u.Context);
            context = byContext.insert(u.Context, {});
        }
        context->append(i);
    }
    const auto failed = [] { return EFCreateError(QStringLiteral("The TS file could not be written")); };
    SinkXmlWriter sink(Write);
    QXmlStreamWriter &w = sink.Writer();
    w.setAutoFormatting(true);
    sink.WriteStartDocument();
    w.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    w.writeStartElement(QStringLiteral("TS"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    if (!File.Language.isEmpty())
        w.writeAttribute(QStringLiteral("language"), File.Language);
    for (const QStringView context : std::as_const(order)) {
        w.writeStartElement(QStringLiteral("context"));
        w.writeTextElement(QStringLiteral("name"), context.toString());
        for (const qsizetype i : std::as_const(byContext[context])) {
            if (!sink.HandOver())
                throw failed();
            const ExchangeUnit &u = File.Units.at(i);
            writeMessage(w, u, pathDisambiguations.contains(i) ? pathDisambiguations.value(i) : u.Disambiguation);
        }
        w.writeEndElement();
    }
    w.writeEndDocument();
    if (!sink.Finish())
        throw failed();
}
