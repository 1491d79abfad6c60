// Qt's TS format for teams that keep their translations in Qt's tools.

#include "tools/common/exchangeformats.h"

#include "platform/exceptions.h"
#include "tools/common/seenhashes.h"
#include "tools/common/sinkdevice.h"

#include <QHash>
#include <QXmlStreamWriter>

#include <vector>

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

// The first translation of each text (context and source) of messages without forms and
// disambiguation, by the texts' hashes, and whether a later one differs from it.
class FirstTranslations
{
public:
    // Room for Count texts, at most three quarters of the slots used.
    explicit FirstTranslations(qsizetype Count)
        : m_slots(size_t(Count) * 4 / 3 + 1)
    {
    }
    void Add(quint64 Text, quint64 Translation)
    {
        Slot &s = m_slots[find(Text)];
        if (s.Text == 0)
            s = {Text | 1, Translation | 1};
        else if (s.Translation != (Translation | 1))
            s.Translation = Twice;
    }
    bool TranslatedTwice(quint64 Text) const { return m_slots[find(Text)].Translation == Twice; }

private:
    static constexpr quint64 Twice = 0; // no translation's hash, which is odd
    struct Slot
    {
        quint64 Text = 0; // odd; 0 for a free slot
        quint64 Translation = 0;
    };
    size_t find(quint64 Text) const
    {
        Text |= 1;
        // The hash's bits mixed and taken to a slot by a multiplication, as many as there are.
        const quint64 mixed = Text * 0x9E3779B97F4A7C15ull;
        size_t at = size_t((unsigned __int128)mixed * m_slots.size() >> 64);
        while (m_slots[at].Text != 0 && m_slots[at].Text != Text)
            at = at + 1 == m_slots.size() ? 0 : at + 1;
        return at;
    }

    std::vector<Slot> m_slots; // open addressing
};

} // namespace

// Every text was checked to be one XML carries (CheckedUnits), so none needs lupdate's
// <byte value="..."/> for a control character.
void WriteTs(const ExchangeFile &File, const ExchangeUnits &Units, const ByteSink &Write)
{
    // Entries of a form with one program text but different translations are told apart by
    // their path as the disambiguation; Qt's tools hold one message per context, source text
    // and disambiguation, so entries with one program text and one translation are one message.
    // The messages are found from the units' texts before the first is written, and only what
    // tells them apart is held: the hashes of their texts (64 bits: two texts of a file of a
    // million units meet in one hash about once in ten million such files), their contexts as
    // numbers, and then the units written, by context in the order each first appears.
    const qsizetype count = Units.Count();
    constexpr size_t Seed = 0x75C7;
    const auto textOf = [](const ExchangeUnit &U) { return quint64(qHash(QStringView(U.Source), qHash(QStringView(U.Context), Seed))); };
    QHash<QString, qint32> contextNumbers;
    QStringList contexts;
    std::vector<qint32> contextOf(static_cast<size_t>(count));
    // A message's name: its disambiguation, or its path.
    std::vector<quint64> texts(static_cast<size_t>(count)), names(static_cast<size_t>(count));
    std::vector<bool> plain(static_cast<size_t>(count));
    {
        FirstTranslations translations(count);
        ForEachUnit(Units, count, [](qsizetype K) { return K; }, [&](qsizetype I, const ExchangeUnit &U) {
            auto number = contextNumbers.constFind(U.Context);
            if (number == contextNumbers.cend()) {
                number = contextNumbers.insert(U.Context, qint32(contexts.size()));
                contexts.append(U.Context);
            }
            contextOf[size_t(I)] = *number;
            texts[size_t(I)] = textOf(U);
            plain[size_t(I)] = U.Forms.isEmpty() && U.Disambiguation.isEmpty();
            if (plain[size_t(I)]) {
                names[size_t(I)] = qHash(QStringView(U.Key).mid(U.Context.size() + 1), Seed);
                translations.Add(texts[size_t(I)], qHash(QStringView(U.Target), Seed));
            } else {
                names[size_t(I)] = qHash(QStringView(U.Disambiguation), Seed);
            }
        }, true);
        for (qsizetype i = 0; i < count; ++i) {
            if (plain[size_t(i)] && !translations.TranslatedTwice(texts[size_t(i)])) {
                names[size_t(i)] = qHash(QStringView(), Seed);
                plain[size_t(i)] = false; // written without a disambiguation
            }
        }
    }
    // plain now marks the messages that take their path as the disambiguation.
    const std::vector<bool> &byPath = plain;
    std::vector<qint32> order; // the units written, by context
    std::vector<qsizetype> contextStart(size_t(contexts.size()) + 1);
    {
        SeenHashes written;
        std::vector<bool> writes(static_cast<size_t>(count));
        for (qsizetype i = 0; i < count; ++i) {
            writes[size_t(i)] = written.Insert(qHashMulti(Seed, texts[size_t(i)], names[size_t(i)]));
            contextStart[size_t(contextOf[size_t(i)]) + 1] += writes[size_t(i)];
        }
        std::vector<quint64>().swap(texts);
        std::vector<quint64>().swap(names);
        for (size_t c = 1; c < contextStart.size(); ++c)
            contextStart[c] += contextStart[c - 1];
        order.resize(size_t(contextStart.back()));
        std::vector<qsizetype> next(contextStart.cbegin(), contextStart.cend() - 1);
        for (qsizetype i = 0; i < count; ++i) {
            if (writes[size_t(i)])
                order[size_t(next[size_t(contextOf[size_t(i)])]++)] = qint32(i);
        }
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
    qsizetype context = -1;
    ForEachUnit(Units, qsizetype(order.size()), [&order](qsizetype K) { return order[size_t(K)]; },
                [&](qsizetype K, const ExchangeUnit &U) {
                    if (context < 0 || K == contextStart[size_t(context) + 1]) {
                        if (context >= 0)
                            w.writeEndElement();
                        ++context;
                        w.writeStartElement(QStringLiteral("context"));
                        w.writeTextElement(QStringLiteral("name"), contexts.at(context));
                    }
                    if (!sink.HandOver())
                        throw failed();
                    const qint32 i = order[size_t(K)];
                    writeMessage(w, U, byPath[size_t(i)] ? U.Key.mid(U.Context.size() + 1) : U.Disambiguation);
                });
    if (context >= 0)
        w.writeEndElement();
    w.writeEndDocument();
    if (!sink.Finish())
        throw failed();
}
