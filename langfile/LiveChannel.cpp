/*
 * Builds and parses the framed messages of the live channel, and merges live entries into a
 * language file's lines. Each encoder starts a payload with Head (version byte, kind byte), adds
 * the kind's fields with PutU32 and PutText, and wraps it with Framed. TLiveReader collects bytes
 * through Append. Next reads a length, waits until the whole payload has arrived, then hands it to
 * ReadPayload, which walks it with TFields and fails on any short read, unknown kind, stray flag
 * bit or leftover byte. After one failure the reader stays broken. LinesWithLiveEntries works on
 * text lines alone, using the line grammar of LangReader to find sections and entry names.
 */
#include "langfile/LiveChannel.h"

#include "langfile/LangFile.h"
#include "langfile/LangReader.h"

#include <QHash>
#include <QSet>

#include <QStringDecoder>
#include <QtEndian>

namespace {

// Size of the length field in front of every payload; Next needs this many bytes before it can
// read a length.
constexpr qsizetype LengthSize = 4;
// The bit of an entry's flags that says it left the program; every other bit is 0.
constexpr quint8 DeletedFlag = 1;

void PutU32(QByteArray &Out, quint32 Value)
{
    char bytes[4];
    qToBigEndian(Value, bytes);
    Out.append(bytes, 4);
}

// The length written is the UTF-8 byte count, not the QString's size: "é" is one QChar but is
// written as 00 00 00 02 followed by two bytes.
void PutText(QByteArray &Out, const QString &Text)
{
    const QByteArray utf8 = Text.toUtf8();
    PutU32(Out, quint32(utf8.size()));
    Out.append(utf8);
}

// Next rejects a frame whose size is below 2 or above MaxLiveMessageSize, so the payloads passed
// in must stay within those bounds.
QByteArray Framed(const QByteArray &Payload)
{
    QByteArray out;
    out.reserve(LengthSize + Payload.size());
    PutU32(out, quint32(Payload.size()));
    out.append(Payload);
    return out;
}

// Every payload begins with these two bytes, which is why Next counts any size under 2 as
// malformed.
QByteArray Head(TLiveKind Kind)
{
    QByteArray payload;
    payload.append(char(LiveProtocolVersion));
    payload.append(char(Kind));
    return payload;
}

// The smallest encoding is three empty texts (4 bytes each) plus the flag byte, 13 bytes in all;
// ReadPayload uses that figure to bound the count.
QByteArray EncodedEntry(const TLiveEntry &Entry)
{
    QByteArray out;
    PutText(out, Entry.Section);
    PutText(out, Entry.Name);
    PutText(out, Entry.Value);
    out.append(char(Entry.Deleted ? DeletedFlag : 0));
    return out;
}

// Reads the fields of one message; any read past its end fails the message.
class TFields
{
public:
    // Holds only a view, so Bytes must outlive this object; reading starts at offset 0.
    explicit TFields(QByteArrayView Bytes) : m_bytes(Bytes) {}

    // U8 and U32 check the bytes left before moving m_at, so a failed read leaves the position
    // unchanged.
    bool U8(quint8 *Value)
    {
        if (m_bytes.size() - m_at < 1)
            return false;
        *Value = quint8(m_bytes[m_at++]);
        return true;
    }
    bool U32(quint32 *Value)
    {
        if (m_bytes.size() - m_at < 4)
            return false;
        *Value = qFromBigEndian<quint32>(m_bytes.data() + m_at);
        m_at += 4;
        return true;
    }
    bool Text(QString *Value)
    {
        quint32 size = 0;
        // The size is checked against the bytes left before slicing, so a length that runs past
        // the message fails; widening to quint64 keeps the comparison exact for any 32-bit size.
        if (!U32(&size) || quint64(size) > quint64(m_bytes.size() - m_at))
            return false;
        // A byte-order mark is a character of the text like any other.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        *Value = decoder.decode(m_bytes.sliced(m_at, size));
        // The position moves on even after a decoding error, but the false return fails the whole
        // message anyway.
        m_at += size;
        return !decoder.hasError();
    }
    // ReadPayload requires this after the last field, so any trailing byte makes the message
    // malformed.
    bool AtEnd() const { return m_at == m_bytes.size(); }
    qsizetype Left() const { return m_bytes.size() - m_at; }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// Returns false for anything that does not parse exactly. Message may then be partly filled, and
// Next answers Malformed for it.
bool ReadPayload(QByteArrayView Payload, TLiveMessage *Message)
{
    TFields f(Payload);
    quint8 version = 0;
    quint8 kind = 0;
    if (!f.U8(&version) || version != LiveProtocolVersion || !f.U8(&kind))
        return false;
    *Message = TLiveMessage();
    // A kind byte that names no TLiveKind lands in default and fails the message.
    switch (TLiveKind(kind)) {
    case TLiveKind::Show: {
        Message->Kind = TLiveKind::Show;
        quint32 count = 0;
        if (!f.Text(&Message->File) || !f.U32(&count))
            return false;
        // Each entry takes at least 13 bytes: a count past that is a lie, not a reason to allocate.
        if (quint64(count) * 13 > quint64(f.Left()))
            return false;
        // The count is reserved only after the bound check. With 100 bytes left, a count of 7
        // passes (91 bytes) but 8 fails (104).
        Message->Entries.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            TLiveEntry e;
            quint8 flags = 0;
            // Any flag bit other than DeletedFlag fails the message, so an unknown flag is never
            // silently dropped.
            if (!f.Text(&e.Section) || !f.Text(&e.Name) || !f.Text(&e.Value) || !f.U8(&flags) || (flags & ~DeletedFlag))
                return false;
            e.Deleted = flags & DeletedFlag;
            Message->Entries.append(std::move(e));
        }
        break;
    }
    // Raise has no fields; the AtEnd check below rejects any byte after the kind.
    case TLiveKind::Raise:
        Message->Kind = TLiveKind::Raise;
        break;
    case TLiveKind::Pick: {
        Message->Kind = TLiveKind::Pick;
        quint32 count = 0;
        if (!f.Text(&Message->Pick.Text) || !f.U32(&count))
            return false;
        // Each entry takes at least 8 bytes.
        if (quint64(count) * 8 > quint64(f.Left()))
            return false;
        // The count was checked above against two empty texts of 4 bytes each.
        for (quint32 i = 0; i < count; ++i) {
            TPickedEntry e;
            if (!f.Text(&e.Section) || !f.Text(&e.Name))
                return false;
            Message->Pick.Entries.append(std::move(e));
        }
        break;
    }
    default:
        return false;
    }
    return f.AtEnd();
}

} // namespace

// Keys each entry by section and name, and for a key used twice keeps only the later entry. Lines
// before the first section are copied unchanged. In a section, the first entry line whose name
// matches a kept entry is replaced by it. A later line of the same name is dropped. Kept entries
// that no line matched are appended when their section ends. Sections missing from the file are
// then added at the end.
QStringList LinesWithLiveEntries(const QStringList &Lines, const QList<TLiveEntry> &Entries)
{
    // The newline separator keeps ("ab","c") and ("a","bc") apart.
    const auto key = [](const QString &Section, const QString &Name) { return Section + QLatin1Char('\n') + Name; };
    const auto lineOf = [](const TLiveEntry &e) { return (e.Deleted ? DeletedPrefix : QString()) + e.Name + QLatin1Char('=') + e.Value; };
    // The later of two entries of one name counts.
    QHash<QString, qsizetype> wanted;
    // For entries [A/x=1, A/x=2], x maps to index 1, so index 0 is never written.
    for (qsizetype i = 0; i < Entries.size(); ++i)
        wanted.insert(key(Entries[i].Section, Entries[i].Name), i);

    QStringList out;
    out.reserve(Lines.size() + Entries.size());
    QSet<qsizetype> placed;
    QString section;
    bool inSection = false;
    // Entries of the section just left that its lines did not hold.
    const auto closeSection = [&] {
        if (!inSection)
            return;
        for (qsizetype i = 0; i < Entries.size(); ++i) {
            // Only the winning index of each key is written, and only once.
            if (Entries[i].Section == section && !placed.contains(i) && wanted.value(key(section, Entries[i].Name)) == i) {
                out.append(lineOf(Entries[i]));
                placed.insert(i);
            }
        }
    };
    for (const QString &line : Lines) {
        const TLangLineKind kind = LangLineKind(line);
        if (kind == TLangLineKind::Section) {
            closeSection();
            section = SectionName(line).toString();
            inSection = true;
            out.append(line);
            continue;
        }
        if (inSection && kind == TLangLineKind::Entry) {
            // Name excludes the marker prefix, so a line "(!)Caption=x" is replaced by an entry
            // named Caption.
            const QString name = LangEntryOf(line).Name.toString();
            if (const auto it = wanted.constFind(key(section, name)); it != wanted.cend()) {
                if (!placed.contains(*it)) {
                    out.append(lineOf(Entries[*it]));
                    placed.insert(*it);
                }
                // This continue also runs when the entry is already placed, which drops a repeated
                // line of the same name.
                continue;
            }
        }
        out.append(line);
    }
    closeSection();
    // Sections the file lacks, in the order their first entries came.
    for (qsizetype i = 0; i < Entries.size(); ++i) {
        // Skips entries that are already written and entries superseded by a later one of the same
        // key.
        if (placed.contains(i) || wanted.value(key(Entries[i].Section, Entries[i].Name)) != i)
            continue;
        section = Entries[i].Section;
        out.append(QLatin1Char('[') + section + QLatin1Char(']'));
        inSection = true;
        // closeSection writes every remaining entry of this section, so later entries of the same
        // section are already placed when the loop reaches them.
        closeSection();
    }
    return out;
}

// Every message repeats the file name, then holds a count and as many whole entries as fit. For
// example, with 100 bytes of room and entries of 60 and 50 bytes, the second entry starts a new
// message.
QList<QByteArray> EncodeLiveShow(const QString &File, const QList<TLiveEntry> &Entries)
{
    QByteArray start = Head(TLiveKind::Show);
    PutText(start, File);
    QList<QByteArray> messages;
    QByteArray body;
    quint32 count = 0;
    const auto flush = [&] {
        QByteArray payload = start;
        PutU32(payload, count);
        payload.append(body);
        messages.append(Framed(payload));
        body.clear();
        count = 0;
    };
    // The 4 is the entry count written by flush.
    const qsizetype room = MaxLiveMessageSize - start.size() - 4;
    for (const TLiveEntry &entry : Entries) {
        const QByteArray encoded = EncodedEntry(entry);
        if (encoded.size() > room)
            continue;
        if (body.size() + encoded.size() > room)
            flush();
        body.append(encoded);
        ++count;
    }
    // When every entry was left out, this still sends one message with a count of 0.
    if (count > 0 || messages.isEmpty())
        flush();
    return messages;
}

QByteArray EncodeLiveRaise()
{
    return Framed(Head(TLiveKind::Raise));
}

QByteArray EncodeLivePick(const TLivePick &Pick)
{
    QByteArray payload = Head(TLiveKind::Pick);
    // The text is cut to an eighth of the limit in UTF-16 code units; at up to 3 UTF-8 bytes per
    // unit, it fills at most three eighths of a message.
    PutText(payload, Pick.Text.left(MaxLiveMessageSize / 8));
    QByteArray entries;
    quint32 count = 0;
    for (const TPickedEntry &e : Pick.Entries) {
        QByteArray entry;
        PutText(entry, e.Section);
        PutText(entry, e.Name);
        // The 4 is the count field, not yet written. The first entry that would pass the limit
        // ends the list, so the entries listed first are the ones kept.
        if (payload.size() + 4 + entries.size() + entry.size() > MaxLiveMessageSize)
            break;
        entries.append(entry);
        ++count;
    }
    PutU32(payload, count);
    payload.append(entries);
    return Framed(payload);
}

void TLiveReader::Append(const QByteArray &Bytes)
{
    if (m_broken)
        return;
    // What was read is dropped before the buffer grows, so it holds at most one message and a part.
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    m_buffer.append(Bytes);
}

TLiveReader::TResult TLiveReader::Next(TLiveMessage *Message)
{
    if (m_broken)
        return TResult::Malformed;
    const qsizetype available = m_buffer.size() - m_start;
    if (available < LengthSize)
        return TResult::NeedMore;
    // For example, the bytes 00 00 00 02 01 02 give a size of 2, and a 6-byte frame is consumed
    // once all of it has arrived.
    const quint32 size = qFromBigEndian<quint32>(m_buffer.constData() + m_start);
    if (size < 2 || size > quint32(MaxLiveMessageSize)) {
        m_broken = true;
        return TResult::Malformed;
    }
    if (available - LengthSize < qsizetype(size))
        return TResult::NeedMore;
    const QByteArrayView payload(m_buffer.constData() + m_start + LengthSize, size);
    // The position moves past the frame before parsing. Append later drops these bytes from the
    // buffer.
    m_start += LengthSize + size;
    if (!ReadPayload(payload, Message)) {
        m_broken = true;
        // The buffer is cleared because m_broken makes Append and Next ignore it from now on.
        m_buffer.clear();
        m_start = 0;
        return TResult::Malformed;
    }
    return TResult::Message;
}
