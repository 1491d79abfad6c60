#include "tools/common/exchange.h"

#include "langfile/FileNames.h"
#include "langfile/LangDocument.h"
#include "langfile/TranslatorComments.h"
#include "langfile/TrTexts.h"
#include "langfile/ValueEncoding.h"
#include "platform/exceptions.h"
#include "tools/common/exchangethreads.h"
#include "tools/common/toolfiles.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// An entry of a language or head file with the name it is exchanged under.
struct KeyedEntry
{
    qsizetype Line = 0;
    bool ResourceStrings = false;
    bool TrSection = false;
    QString Section; // the section's name
    QString Disambiguation;    // the text of a comment line "; " right before the entry
    QString TranslatorComment; // of the ";:" lines among the comment lines before it
    LangEntry Entry;
    QString BaseKey; // section and path without version suffix
    QString Key;     // unique in the file
};

ExchangeState stateOf(QChar Marker)
{
    if (Marker == QLatin1Char('!'))
        return ExchangeState::Untranslated;
    if (Marker == QLatin1Char('x'))
        return ExchangeState::Deleted;
    return ExchangeState::Translated;
}

// The section an entry stands in.
struct SectionState
{
    qsizetype Line = -1; // of the section line
    QString Name, Prefix; // the section's name, and it with "."
    bool ResourceStrings = false;
    bool TrSection = false;
};

SectionState sectionOf(const QStringList &Lines, qsizetype Line)
{
    const QStringView name = SectionName(Lines.at(Line));
    SectionState s;
    s.Line = Line;
    s.Name = name.toString();
    s.Prefix = s.Name + QLatin1Char('.');
    s.ResourceStrings = IsResourceStringsSection(name);
    s.TrSection = name.startsWith(TrSectionPrefix);
    return s;
}

// Calls Entry(I, Section) for every entry line below the first section line.
template <typename F>
void forEachEntryLine(const QStringList &Lines, F Entry)
{
    SectionState section;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const TLangLineKind kind = LangLineKind(Lines.at(i));
        if (kind == TLangLineKind::Section) {
            section = sectionOf(Lines, i);
            continue;
        }
        if (section.Line < 0 || kind != TLangLineKind::Entry)
            continue;
        Entry(i, std::as_const(section));
    }
}

// The path an entry is exchanged under: a resource string's qualified name, which stays when a
// rebuild of the program gives it another identifier. Null for the runtime's check of the
// file, which is no text to translate.
QString exchangedPath(const QString &Name, const SectionState &Section)
{
    if (!Section.ResourceStrings)
        return Name;
    QString path = Name;
    quint32 identifier = 0;
    QString qualified;
    if (SplitResourceName(path, &identifier, &qualified))
        path = qualified;
    return path == MarkQualifiedName ? QString() : path;
}

// The entry on line I of Lines, which stands in Section; nothing for the runtime's check.
std::optional<KeyedEntry> keyedEntry(const QStringList &Lines, qsizetype I, const SectionState &Section)
{
    KeyedEntry e;
    e.Entry = ParseLangEntry(Lines.at(I));
    const QString path = exchangedPath(e.Entry.Name, Section);
    if (path.isNull())
        return std::nullopt;
    if (const QString &before = Lines.at(I - 1); before.startsWith(QLatin1String("; ")))
        e.Disambiguation = before.mid(2);
    qsizetype first = I;
    while (first > 0 && LangLineKind(Lines.at(first - 1)) == TLangLineKind::Comment)
        --first;
    if (first < I)
        e.TranslatorComment = TranslatorCommentOf(Lines.mid(first, I - first));
    e.Line = I;
    e.ResourceStrings = Section.ResourceStrings;
    e.TrSection = Section.TrSection;
    e.Section = Section.Name;
    e.BaseKey = Section.Prefix + path;
    return e;
}

// The key of an entry, unique in its file: a key that stands twice gets "#2", "#3", ... in
// file order (Taken holds the keys of the entries before it), so that the same file always
// gives the same keys.
template <typename Set>
QString uniqueKey(const KeyedEntry &E, Set *Taken)
{
    QString key = E.Entry.Version.isEmpty() ? E.BaseKey : E.BaseKey + E.Entry.Version;
    const qsizetype count = Taken->size();
    Taken->insert(key);
    if (Taken->size() == count) { // taken before
        int n = 2;
        while (Taken->contains(key + QLatin1Char('#') + QString::number(n)))
            ++n;
        key += QLatin1Char('#') + QString::number(n);
        Taken->insert(key);
    }
    return key;
}

// The entries below the first section line, with their unique keys.
QList<KeyedEntry> keyedEntries(const QStringList &Lines)
{
    QList<KeyedEntry> entries;
    entries.reserve(Lines.size());
    QSet<QString> taken;
    taken.reserve(Lines.size());
    forEachEntryLine(Lines, [&](qsizetype I, const SectionState &Section) {
        std::optional<KeyedEntry> e = keyedEntry(Lines, I, Section);
        if (!e)
            return;
        e->Key = uniqueKey(*e, &taken);
        entries.append(std::move(*e));
    });
    return entries;
}

// The form of an entry of a plural tr() text ("<key>#<form>"), with the text's key without
// the form in *TextKey; -1 for any other entry.
int pluralForm(const KeyedEntry &E, QString *TextKey)
{
    quint64 key = 0;
    int form = -1;
    if (!E.TrSection || !E.Entry.Version.isEmpty() || !ParseTrEntryName(E.Entry.Name, &key, &form) || form < 0)
        return -1;
    *TextKey = E.BaseKey.left(E.BaseKey.size() - (E.Entry.Name.size() - 16));
    return form;
}

const QString &equalReplacement(bool ResourceStrings)
{
    return ResourceStrings ? ResStringEqualReplacement : FormEqualReplacement;
}

QString breaksToLf(const QString &Text)
{
    if (!Text.contains(QLatin1Char('\r')))
        return Text;
    QString out(Text.size(), Qt::Uninitialized);
    const QChar *from = Text.constData();
    const QChar *const end = from + Text.size();
    QChar *to = out.data();
    while (from != end) {
        if (*from == QLatin1Char('\r')) {
            *to++ = QLatin1Char('\n');
            if (++from != end && *from == QLatin1Char('\n'))
                ++from;
        } else {
            *to++ = *from++;
        }
    }
    out.truncate(to - out.constData());
    return out;
}

// The decoded text of a value with its own line breaks, when this file's encoding wrote it.
bool decodedText(const ValueEncoding &Encoding, const KeyedEntry &E, QString *Text)
{
    return Encoding.DecodeExactly(E.Entry.Value, equalReplacement(E.ResourceStrings), Text);
}

// The text of a value as it is exchanged: decoded with its line breaks as LF. A value that
// this file's encoding did not write is exchanged as it stands.
QString exchangeText(const ValueEncoding &Encoding, const KeyedEntry &E)
{
    QString text;
    return decodedText(Encoding, E, &text) ? breaksToLf(text) : E.Entry.Value;
}

QStringList headerLines(const QStringList &Lines)
{
    QStringList header;
    for (const QString &line : Lines) {
        if (IsSectionLine(line))
            break;
        header.append(line);
    }
    return header;
}

// The entries of a file with their keys, and the file's encoding.
struct EntryIndex
{
    ValueEncoding Encoding;
    QList<KeyedEntry> Entries;

    explicit EntryIndex(const QStringList &Lines)
        : Encoding(ValueEncoding::FromHeader(Lines)), Entries(keyedEntries(Lines))
    {
    }
};

QList<QPair<QString, QString>> headerKeys(const QStringList &Lines)
{
    QList<QPair<QString, QString>> keys;
    const QStringList header = headerLines(Lines);
    for (const QString &line : header) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && LangLineKind(line) != TLangLineKind::Comment)
            keys.append({line.left(eq), line.mid(eq + 1)});
    }
    return keys;
}

// The key without its version suffix "{<digits>}".
QString withoutVersion(const QString &Key)
{
    if (!Key.endsWith(QLatin1Char('}')))
        return Key;
    qsizetype open = Key.size() - 2;
    while (open >= 0 && Key.at(open).isDigit())
        --open;
    return open >= 0 && open < Key.size() - 2 && Key.at(open) == QLatin1Char('{') ? Key.left(open) : Key;
}

// The line break a new text gets: the one the entry's decoded text already uses, else the one
// the runtime makes of an ambiguous sequence in this kind of section.
QString lineBreakFor(const QString *Decoded, const KeyedEntry &E)
{
    const QString &fallback = equalReplacement(E.ResourceStrings);
    if (!Decoded)
        return fallback;
    if (Decoded->contains(QStringLiteral("\r\n")))
        return QStringLiteral("\r\n");
    if (Decoded->contains(QLatin1Char('\r')))
        return QStringLiteral("\r");
    if (Decoded->contains(QLatin1Char('\n')))
        return QStringLiteral("\n");
    return fallback;
}

QString unitName(const ExchangeUnit &U)
{
    return U.Line > 0 ? QStringLiteral("line %1: \"%2\"").arg(U.Line).arg(U.Key) : QStringLiteral("\"%1\"").arg(U.Key);
}

bool validChar(char32_t C, bool Xml)
{
    if (C == 0 || (C >= 0xD800 && C <= 0xDFFF))
        return false;
    if (!Xml)
        return true;
    return C == 0x9 || C == 0xA || (C >= 0x20 && C != 0xFFFE && C != 0xFFFF);
}

// The first character of Text that the format cannot carry, as U+XXXX; empty when there is none.
QString badCharacter(const QString &Text, bool Xml)
{
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char32_t c = Text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(Text.at(i), Text.at(i + 1));
            ++i;
        }
        if (!validChar(c, Xml))
            return QStringLiteral("U+") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return {};
}

} // namespace

QString PluralFormsHeader(const QString &Language, int Forms)
{
    // gettext's expressions for the languages whose forms the language file orders as gettext
    // does (CLDR's order); any other language with as many forms as CLDR gives it.
    static const QList<QPair<QStringList, QString>> expressions{
        {{"ja", "zh", "ko", "vi", "th", "id", "ms", "lo", "my", "km"}, QStringLiteral("0")},
        {{"fr", "pt_BR", "pt-BR", "pt"}, QStringLiteral("(n > 1)")},
        {{"ru", "uk", "be", "hr", "sr", "bs"},
         QStringLiteral("(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)")},
        {{"pl"}, QStringLiteral("(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)")},
        {{"cs", "sk"}, QStringLiteral("(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2")},
        {{"lt"}, QStringLiteral("(n%10==1 && (n%100<11 || n%100>19) ? 0 : n%10>=2 && (n%100<11 || n%100>19) ? 1 : 2)")},
        {{"sl"}, QStringLiteral("(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3)")},
        {{"ro"}, QStringLiteral("(n==1 ? 0 : (n==0 || (n%100>0 && n%100<20)) ? 1 : 2)")},
        {{"lv"}, QStringLiteral("(n%10==1 && n%100!=11 ? 0 : n%10==0 || (n%100>=11 && n%100<=19) ? 2 : 1)")},
        {{"ar"}, QStringLiteral("(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5)")},
        {{"ga"}, QStringLiteral("(n==1 ? 0 : n==2 ? 1 : n>=3 && n<=6 ? 2 : n>=7 && n<=10 ? 3 : 4)")},
    };
    const int count = PluralFormCount(PluralRuleOf(Language));
    const QString base = Language.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    for (const auto &[languages, expression] : expressions) {
        if ((languages.contains(Language) || languages.contains(base)) && count == Forms)
            return QStringLiteral("nplurals=%1; plural=%2;").arg(count).arg(expression);
    }
    // Forms beyond the first two are told apart by the count itself.
    const QString expression = Forms <= 1 ? QStringLiteral("0")
                             : Forms == 2 ? QStringLiteral("(n != 1)")
                                          : QStringLiteral("(n < %1 ? n : %1)").arg(Forms - 1);
    return QStringLiteral("nplurals=%1; plural=%2;").arg(qMax(Forms, 1)).arg(expression);
}

ExchangeFile BuildTemplate(const QString &HeadName, const QStringList &HeadLines)
{
    ExchangeFile file;
    file.HeadFile = HeadName;
    file.HeaderKeys = headerKeys(HeadLines);
    const EntryIndex head(HeadLines);
    file.Units.reserve(head.Entries.size());
    for (const KeyedEntry &e : head.Entries) {
        ExchangeUnit u;
        u.Key = e.Key;
        u.Source = exchangeText(head.Encoding, e);
        if (e.TrSection)
            u.Disambiguation = e.Disambiguation;
        u.TranslatorComment = e.TranslatorComment;
        // A plural text is a plural message, with gettext's two forms of a template.
        if (e.TrSection && e.Key.endsWith(TrPluralHeadSuffix)) {
            u.Key.chop(TrPluralHeadSuffix.size());
            u.Forms = QStringList{QString(), QString()};
        }
        file.Units.append(std::move(u));
    }
    return file;
}

namespace {

// Items (numbered from 0) by a hash of a text of theirs, each hash's items in the order they
// were added. Two texts of one hash are told apart by the caller, who makes an item's text
// again from its line: the table holds no text, and a place only 31 bits of the hash and the
// last item of its chain, so that a million items take 11 MB of places. Most chains hold one
// item, which the place names alone; a longer chain is a ring of the items, its last leading
// to its first.
class HashChains
{
public:
    // Room for Count items without growing.
    void Reserve(qsizetype Count)
    {
        if (size_t(Count) > m_next.size())
            m_next.resize(size_t(Count), -1);
        const size_t size = std::max<size_t>(size_t(Count) * 4 / 3 + 1, 1024);
        if (size > m_slots.size())
            rehash(size);
    }
    void Add(size_t Hash, qint32 Item)
    {
        if ((m_used + 1) * 4 > qsizetype(m_slots.size()) * 3)
            rehash(std::max<size_t>(m_slots.size() * 2, 1024));
        const quint32 tag = tagOf(Hash);
        Slot &s = m_slots[find(tag)];
        if (s.Last < 0) {
            s = {tag | Single, Item};
            ++m_used;
            return;
        }
        if (size_t(std::max(Item, s.Last)) >= m_next.size())
            m_next.resize(std::max(size_t(std::max(Item, s.Last)) + 1, m_next.size() * 2), -1);
        if (s.Tag & Single) {
            m_next[size_t(s.Last)] = s.Last;
            s.Tag &= ~Single;
        }
        m_next[size_t(Item)] = m_next[size_t(s.Last)];
        m_next[size_t(s.Last)] = Item;
        s.Last = Item;
    }
    // Calls Visit(item) for the items of Hash in order while it returns true (and for those of
    // other hashes that share its 31 bits, which the caller tells apart).
    template <typename F>
    void ForEach(size_t Hash, F Visit) const
    {
        if (m_slots.empty())
            return;
        const Slot &s = m_slots[find(tagOf(Hash))];
        if (s.Last < 0 || s.Tag & Single) {
            if (s.Last >= 0)
                Visit(s.Last);
            return;
        }
        qint32 item = s.Last;
        do {
            item = m_next[size_t(item)];
            if (!Visit(item))
                return;
        } while (item != s.Last);
    }

private:
    static constexpr quint32 Single = 0x80000000u; // in a tag: the chain holds one item
    struct Slot
    {
        quint32 Tag = 0;
        qint32 Last = -1;
    };
    static quint32 tagOf(size_t Hash) { return quint32(quint64(Hash) ^ (quint64(Hash) >> 32)) & ~Single; }
    size_t find(quint32 Tag) const
    {
        // The tag's bits mixed and taken to a place by a multiplication, however many there are.
        const quint32 mixed = Tag * 0x9E3779B1u;
        for (size_t at = size_t(quint64(mixed) * m_slots.size() >> 32);; at = at + 1 == m_slots.size() ? 0 : at + 1) {
            if (m_slots[at].Last < 0 || (m_slots[at].Tag & ~Single) == Tag)
                return at;
        }
    }
    void rehash(size_t Size)
    {
        std::vector<Slot> old(Size);
        old.swap(m_slots);
        for (const Slot &s : old) {
            if (s.Last >= 0)
                m_slots[find(s.Tag & ~Single)] = s;
        }
    }

    std::vector<Slot> m_slots;  // open addressing, at most three quarters used
    std::vector<qint32> m_next; // the next item of a chain of more than one
    qsizetype m_used = 0;
};

size_t textHash(QStringView Text)
{
    return qHash(Text, 0x5A17);
}

// The key header lines that could state the encoding of values: ValueEncoding::FromHeader looks
// every key up in every line of a file, and only a line whose text before its first "=" is one
// of the encoding's keys (in any letter case) can answer. The lines stay in their order.
bool mayStateEncoding(QByteArrayView Line)
{
    static const QStringList keys{QStringLiteral("Humanize"), QStringLiteral("HumanizeDivider"), QStringLiteral("HumanizedCR"),
                                  QStringLiteral("HumanizedCRLF"), QStringLiteral("HumanizedLF")};
    // A key of 15 letters is at most 60 bytes in any case of them.
    const qsizetype eq = Line.first(std::min<qsizetype>(Line.size(), 64)).indexOf('=');
    if (eq < 0)
        return false;
    const QString name = QString::fromUtf8(Line.first(eq));
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString &k) { return name.compare(k, Qt::CaseInsensitive) == 0; });
}

// Whether a text holds the three bytes LangLinesUtf8 keeps a lone surrogate as, which UTF-8
// holds nowhere.
bool holdsKeptSurrogate(QByteArrayView Text)
{
    const char *at = Text.data(), *const end = at + Text.size();
    while (at != end && (at = static_cast<const char *>(memchr(at, '\xED', size_t(end - at))))) {
        if (end - at >= 3 && (uchar(at[1]) & 0xE0) == 0xA0)
            return true;
        ++at;
    }
    return false;
}

// How many LF bytes Text holds.
size_t lineFeeds(QByteArrayView Text)
{
    size_t count = 0;
    if (Text.isEmpty())
        return count;
    const char *at = Text.data(), *const end = at + Text.size();
    while ((at = static_cast<const char *>(memchr(at, '\n', size_t(end - at))))) {
        ++count;
        ++at;
    }
    return count;
}

// The entries of a head or language file, indexed over its text in UTF-8 without a copy of its
// lines: an entry is where its line stands and in which section; its key and its texts are made
// from the line when they are asked for. Keys are as keyedEntries makes them.
class EntryTable
{
public:
    explicit EntryTable(QByteArrayView Utf8)
        : m_text(Utf8), m_surrogates(holdsKeptSurrogate(Utf8))
    {
        QStringList encodingLines; // below the header
        bool header = true;
        // Room for an entry per line at once: a table that grows holds its places twice while it
        // moves them.
        m_entries.reserve(lineFeeds(Utf8) + 1);
        LangByteLines lines(Utf8);
        QByteArrayView line;
        SectionState section;
        while (lines.Next(&line)) {
            ++m_lines;
            if (header && !IsSectionLine(line)) {
                m_header.append(decode(line));
                continue;
            }
            header = false;
            if (mayStateEncoding(line))
                encodingLines.append(decode(line));
            const TLangLineKind kind = LangLineKind(line);
            if (kind == TLangLineKind::Section) {
                const QString text = decode(line);
                section = sectionOf({text}, 0);
                m_sections.push_back(section);
                continue;
            }
            if (kind != TLangLineKind::Entry)
                continue;
            // Only a resource string can be the runtime's check, which is no entry here.
            if (section.ResourceStrings) {
                const QString text = decode(line);
                if (exchangedPath(VersionedName(LangEntryOf(text)).Name.toString(), section).isNull())
                    continue;
            }
            m_entries.push_back({quint32(line.data() - Utf8.data()), qint32(m_sections.size() - 1)});
        }
        Encoding = ValueEncoding::FromHeader(m_header + encodingLines);
    }

    // Makes the keys of the entries unique as uniqueKey does, and indexes them (ByKey).
    void IndexKeys()
    {
        m_byKey.Reserve(Count());
        for (qsizetype i = 0; i < Count(); ++i) {
            QString version;
            QString key = baseKeyOf(i, &version);
            key += version;
            if (Find(key) >= 0) {
                int n = 2;
                while (Find(key + QLatin1Char('#') + QString::number(n)) >= 0)
                    ++n;
                m_dups.insert(qint32(i), n);
                key += QLatin1Char('#') + QString::number(n);
            }
            m_byKey.Add(textHash(key), qint32(i));
        }
    }

    qsizetype Count() const { return qsizetype(m_entries.size()); }
    qsizetype Lines() const { return m_lines; }
    // The lines before the first section line.
    const QStringList &Header() const { return m_header; }
    bool InTrSection(qsizetype I) const { return m_sections[size_t(m_entries[size_t(I)].Section)].TrSection; }
    // The state entry I's marker gives, read from its line without decoding it.
    ExchangeState StateOf(qsizetype I) const
    {
        const QByteArrayView line = lineAt(m_entries[size_t(I)].Start);
        const LangEntryParts parts = SplitLangEntry(line);
        // A marker of more than one byte is neither "!" nor "x".
        return parts.MarkerBegin < 0 || parts.NameBegin != 3 ? ExchangeState::Translated : stateOf(QLatin1Char(line[1]));
    }
    QByteArrayView Text() const { return m_text; }
    qint64 LineStart(qsizetype I) const { return m_entries[size_t(I)].Start; }

    // Entry I as keyedEntry makes it, with its key (no comments).
    KeyedEntry Entry(qsizetype I) const
    {
        const Place &p = m_entries[size_t(I)];
        const SectionState &section = m_sections[size_t(p.Section)];
        KeyedEntry e;
        e.Entry = ParseLangEntry(decode(lineAt(p.Start)));
        e.ResourceStrings = section.ResourceStrings;
        e.TrSection = section.TrSection;
        e.Section = section.Name;
        e.BaseKey = section.Prefix + exchangedPath(e.Entry.Name, section);
        e.Key = e.Entry.Version.isEmpty() ? e.BaseKey : e.BaseKey + e.Entry.Version;
        if (const auto dup = m_dups.constFind(qint32(I)); dup != m_dups.cend())
            e.Key += QLatin1Char('#') + QString::number(*dup);
        return e;
    }
    // The entry of a key, into *Found where it is given; -1 when there is none.
    qsizetype Find(const QString &Key, KeyedEntry *Found = nullptr) const
    {
        qsizetype found = -1;
        m_byKey.ForEach(textHash(Key), [&](qint32 I) {
            KeyedEntry e = Entry(I);
            if (e.Key != Key)
                return true;
            found = I;
            if (Found)
                *Found = std::move(e);
            return false;
        });
        return found;
    }
    // Lets the index of the keys go, once no key is looked up (Find) any more.
    void DropKeyIndex() { m_byKey = HashChains(); }
    // Indexes the keys without version (FindBase, LastOfBase).
    void IndexBaseKeys() const
    {
        if (m_byBaseKey)
            return;
        m_byBaseKey.emplace();
        m_byBaseKey->Reserve(Count());
        for (qsizetype i = 0; i < Count(); ++i)
            m_byBaseKey->Add(textHash(baseKeyOf(i)), qint32(i));
    }
    // The last entry of a key without version; -1 when there is none. Only a unit that names no
    // entry asks, so the keys without version are indexed when it first does.
    qsizetype FindBase(const QString &BaseKey) const
    {
        IndexBaseKeys();
        qsizetype found = -1;
        m_byBaseKey->ForEach(textHash(BaseKey), [&](qint32 I) {
            if (Entry(I).BaseKey == BaseKey)
                found = I;
            return true;
        });
        return found;
    }
    // The last entry of a key without version as keyedEntry makes it, with the comment lines
    // before it; nothing when there is none. The keys without version must be indexed.
    std::optional<KeyedEntry> LastOfBase(const QString &BaseKey) const
    {
        std::optional<KeyedEntry> found;
        qint32 at = -1;
        m_byBaseKey->ForEach(textHash(BaseKey), [&](qint32 I) {
            if (KeyedEntry e = Entry(I); e.BaseKey == BaseKey) {
                found = std::move(e);
                at = I;
            }
            return true;
        });
        if (found)
            addComments(at, &*found);
        return found;
    }

    ValueEncoding Encoding;

private:
    // The text of a file the readers take is below 4 GiB, converted to UTF-8 too (at most three
    // bytes for each of its at most MaxLangFileSize).
    struct Place
    {
        quint32 Start = 0; // of the line in the text
        qint32 Section = 0;
    };

    // The key without version of entry I, as Entry makes it, and its version suffix into
    // *Version: only the name is decoded.
    QString baseKeyOf(qsizetype I, QString *Version = nullptr) const
    {
        const Place &p = m_entries[size_t(I)];
        const SectionState &section = m_sections[size_t(p.Section)];
        const QByteArrayView line = lineAt(p.Start);
        const LangEntryParts parts = SplitLangEntry(line);
        if (Version)
            *Version = decode(line.sliced(parts.VersionBegin, parts.NameEnd - parts.VersionBegin));
        const QString name = decode(line.sliced(parts.NameBegin, parts.VersionBegin - parts.NameBegin));
        return section.Prefix + exchangedPath(name, section);
    }

    QString decode(QByteArrayView Utf8) const { return m_surrogates ? DecodeLangUtf8(Utf8) : QString::fromUtf8(Utf8); }

    // The line that starts at Start, without its break.
    QByteArrayView lineAt(qsizetype Start) const
    {
        const char *const begin = m_text.data() + Start, *const end = m_text.data() + m_text.size();
        const char *at = begin;
        while (at != end && *at != '\n' && *at != '\r')
            ++at;
        return QByteArrayView(begin, at - begin);
    }

    // The line before the one that starts at Start, into *Line; false at the text's start.
    bool lineBefore(qsizetype Start, QByteArrayView *Line) const
    {
        if (Start <= 0)
            return false;
        qsizetype end = Start - 1; // the line break
        if (m_text[end] == '\n' && end > 0 && m_text[end - 1] == '\r')
            --end;
        qsizetype begin = end;
        while (begin > 0 && m_text[begin - 1] != '\n' && m_text[begin - 1] != '\r')
            --begin;
        *Line = m_text.sliced(begin, end - begin);
        return true;
    }
    // The disambiguation and the translator's comment of entry I, as keyedEntry takes them
    // from the lines before it.
    void addComments(qsizetype I, KeyedEntry *E) const
    {
        QByteArrayView line;
        qsizetype start = m_entries[size_t(I)].Start;
        if (!lineBefore(start, &line))
            return;
        if (line.startsWith("; "))
            E->Disambiguation = decode(line.sliced(2));
        QStringList comments;
        while (LangLineKind(line) == TLangLineKind::Comment) {
            comments.prepend(decode(line));
            start = line.data() - m_text.data();
            if (!lineBefore(start, &line))
                break;
        }
        if (!comments.isEmpty())
            E->TranslatorComment = TranslatorCommentOf(comments);
    }

    QByteArrayView m_text;
    qsizetype m_lines = 0;
    std::vector<SectionState> m_sections;
    std::vector<Place> m_entries;
    bool m_surrogates; // whether the text keeps lone surrogates (LangLinesUtf8)
    QStringList m_header;
    QHash<qint32, int> m_dups; // n of the "#n" that makes the key of an entry unique, where it needs one
    HashChains m_byKey;
    mutable std::optional<HashChains> m_byBaseKey;
};

// The head file's keys by their program text (a plural text's without its form), in the
// file's order, for units that name no key.
class KeysBySource
{
public:
    explicit KeysBySource(QByteArrayView HeadUtf8)
        : m_head(HeadUtf8)
    {
        m_head.IndexKeys();
        for (qsizetype i = 0; i < m_head.Count(); ++i)
            m_bySource.Add(textHash(exchangeText(m_head.Encoding, m_head.Entry(i))), qint32(i));
    }
    QStringList Keys(const QString &Source) const
    {
        QStringList keys;
        m_bySource.ForEach(textHash(Source), [&](qint32 I) {
            const KeyedEntry e = m_head.Entry(I);
            if (exchangeText(m_head.Encoding, e) == Source) {
                QString key = e.Key;
                if (e.TrSection && key.endsWith(TrPluralHeadSuffix))
                    key.chop(TrPluralHeadSuffix.size());
                keys.append(std::move(key));
            }
            return true;
        });
        return keys;
    }

private:
    EntryTable m_head;
    HashChains m_bySource;
};

} // namespace

// The units of a language file's export: where each begins among the entries of the language
// file, whether it joins the forms of a plural text and its state; the three files are looked
// up by their keys.
struct LanguageExchange::Tables
{
    // A unit in 32 bits: its first entry; whether it joins the forms of a plural text, which
    // are the entries up to the next unit's first; its state. A file the readers take has
    // fewer entries than the 29 bits count: each takes two bytes at least, a character and a
    // line break, of at most MaxLangFileSize.
    static constexpr int PluralBit = 29, StateShift = 30;
    static quint32 place(qsizetype Entry, bool Plural, ExchangeState State)
    {
        return quint32(Entry) | quint32(Plural) << PluralBit | quint32(State) << StateShift;
    }

    ExchangeFile File;
    EntryTable Language, Head, Backup;
    std::vector<quint32> Units;
    int MostForms = 0;

    qsizetype firstEntry(qsizetype I) const { return Units[size_t(I)] & ((1u << PluralBit) - 1); }
    bool plural(qsizetype I) const { return Units[size_t(I)] >> PluralBit & 1; }
    ExchangeState state(qsizetype I) const { return ExchangeState(Units[size_t(I)] >> StateShift); }

    Tables(EntryTable LanguageTable, EntryTable HeadTable, EntryTable BackupTable)
        : Language(std::move(LanguageTable)), Head(std::move(HeadTable)), Backup(std::move(BackupTable))
    {
    }

    // The unit of one entry, as the language file, the head file and the backup give it.
    ExchangeUnit entryUnit(qsizetype I, bool WithPrevious) const
    {
        const KeyedEntry e = Language.Entry(I);
        ExchangeUnit u;
        u.Key = e.Key;
        u.Target = exchangeText(Language.Encoding, e);
        u.State = stateOf(e.Entry.Marker);
        // The head file names a plural text once, for all of its forms.
        QString textKey;
        const std::optional<KeyedEntry> program =
            pluralForm(e, &textKey) >= 0 ? Head.LastOfBase(textKey + TrPluralHeadSuffix) : Head.LastOfBase(e.BaseKey);
        u.Source = program ? exchangeText(Head.Encoding, *program) : u.Target;
        // lupdate's disambiguation stands on the comment line before the head's tr() text.
        u.Context = e.TrSection ? e.Section.mid(TrSectionPrefix.size()) : e.Section;
        if (program && e.TrSection)
            u.Disambiguation = program->Disambiguation;
        if (program)
            u.TranslatorComment = program->TranslatorComment;
        if (!WithPrevious)
            return u;
        if (const std::optional<KeyedEntry> previous = Backup.LastOfBase(e.BaseKey); previous && previous->Entry.Value != e.Entry.Value) {
            // What the updater marked "(!)" and nobody translated since is the program's text
            // of that time, no translation.
            const QString text = exchangeText(Backup.Encoding, *previous);
            if (previous->Entry.Marker != QLatin1Char('!')) {
                u.HasPrevious = true;
                u.Previous = text;
            } else if (text != u.Source) {
                u.PreviousSource = text;
            }
        }
        return u;
    }

    // Unit I: the forms of a plural text, which stand together in their order and share one
    // state (the exchange formats give a message one state), are one unit.
    ExchangeUnit unit(qsizetype I, bool WithPrevious) const
    {
        const qsizetype first = firstEntry(I);
        if (!plural(I))
            return entryUnit(first, WithPrevious);
        const qsizetype end = I + 1 < qsizetype(Units.size()) ? firstEntry(I + 1) : Language.Count();
        std::vector<ExchangeUnit> forms;
        forms.reserve(size_t(end - first));
        for (qsizetype f = first; f < end; ++f)
            forms.push_back(entryUnit(f, WithPrevious));
        ExchangeUnit joined = forms.front();
        pluralForm(Language.Entry(first), &joined.Key);
        joined.HasPrevious = false;
        joined.Previous.clear();
        for (const ExchangeUnit &form : forms) {
            joined.Forms.append(form.Target);
            joined.HasPrevious = joined.HasPrevious || form.HasPrevious;
        }
        if (joined.HasPrevious) {
            for (const ExchangeUnit &form : forms)
                joined.PreviousForms.append(form.HasPrevious ? form.Previous : form.Target);
            joined.Previous = joined.PreviousForms.constFirst();
        }
        return joined;
    }

    // Finds the units: one per entry, but the forms of a plural text whose key names no entry
    // of its own join in one.
    void findUnits()
    {
        const qsizetype count = Language.Count();
        Units.reserve(size_t(count));
        const auto formOf = [this](qsizetype I, QString *TextKey, KeyedEntry *E) {
            *E = Language.Entry(I);
            return pluralForm(*E, TextKey);
        };
        for (qsizetype i = 0; i < count;) {
            QString textKey, next;
            KeyedEntry e, other;
            // Only the entries of tr() sections can be forms.
            const int form = Language.InTrSection(i) ? formOf(i, &textKey, &e) : -1;
            const ExchangeState state = form < 0 ? Language.StateOf(i) : stateOf(e.Entry.Marker);
            if (form != 0 || Language.Find(textKey) >= 0) {
                Units.push_back(place(i, false, state));
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            while (end < count && Language.InTrSection(end) && formOf(end, &next, &other) == end - i && next == textKey
                   && stateOf(other.Entry.Marker) == state)
                ++end;
            Units.push_back(place(i, true, state));
            MostForms = std::max(MostForms, int(end - i));
            i = end;
        }
    }
};

QByteArray LangLinesUtf8(const QStringList &Lines)
{
    QByteArray text("\xEF\xBB\xBF");
    for (const QString &line : Lines) {
        qsizetype from = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char16_t c = line.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
                ++i;
            } else if (QChar::isSurrogate(c)) {
                text += QStringView(line).sliced(from, i - from).toUtf8();
                text += char(0xE0 | c >> 12);
                text += char(0x80 | (c >> 6 & 0x3F));
                text += char(0x80 | (c & 0x3F));
                from = i + 1;
            }
        }
        text += QStringView(line).sliced(from).toUtf8();
        text += "\r\n";
    }
    return text;
}

QString DecodeLangUtf8(QByteArrayView Utf8)
{
    QString text;
    qsizetype from = 0;
    for (qsizetype i = 0; i + 2 < Utf8.size(); ++i) {
        if (uchar(Utf8[i]) == 0xED && (uchar(Utf8[i + 1]) & 0xE0) == 0xA0) {
            text += QString::fromUtf8(Utf8.sliced(from, i - from));
            text += QChar(char16_t(0xD000 | (uchar(Utf8[i + 1]) & 0x3F) << 6 | (uchar(Utf8[i + 2]) & 0x3F)));
            i += 2;
            from = i + 1;
        }
    }
    return text + QString::fromUtf8(Utf8.sliced(from));
}

LanguageExchange::LanguageExchange(const QString &LanguageName, QByteArrayView LanguageUtf8, const QString &HeadName,
                                   QByteArrayView HeadUtf8, QByteArrayView BackupUtf8)
{
    // The head file and the backup are indexed on other threads while the language file's
    // entries are keyed here.
    const auto lookup = [](QByteArrayView Utf8) {
        EntryTable table(Utf8);
        table.IndexBaseKeys();
        return table;
    };
    auto head = RunAside([&] { return lookup(HeadUtf8); });
    auto backup = RunAside([&] { return lookup(BackupUtf8); });
    EntryTable language(LanguageUtf8);
    language.IndexKeys();
    d = std::make_unique<Tables>(std::move(language), head.get(), backup.get());
    d->File.LanguageFile = LanguageName;
    d->File.HeadFile = HeadName;
    d->File.Language = LanguageOfFileName(LanguageName);
    d->File.HeaderKeys = headerKeys(d->Language.Header());
    d->findUnits();
    d->Language.DropKeyIndex();
}

LanguageExchange::~LanguageExchange() = default;

const ExchangeFile &LanguageExchange::File() const
{
    return d->File;
}

qsizetype LanguageExchange::Count() const
{
    return qsizetype(d->Units.size());
}

ExchangeState LanguageExchange::StateOf(qsizetype I) const
{
    return d->state(I);
}

int LanguageExchange::MostForms() const
{
    return d->MostForms;
}

ExchangeUnit LanguageExchange::Unit(qsizetype I) const
{
    return d->unit(I, true);
}

ExchangeUnit LanguageExchange::Texts(qsizetype I) const
{
    return d->unit(I, false);
}

int ExchangeUnitList::MostForms() const
{
    qsizetype forms = 0;
    for (const ExchangeUnit &u : m_units)
        forms = std::max(forms, u.Forms.size());
    return int(forms);
}

namespace {

// Why unit Number (from 0) cannot be written: its first text with a character the format
// cannot carry; empty when there is none.
QString unwritableUnit(const ExchangeUnit &U, qsizetype Number, bool Xml)
{
    QList<const QString *> texts{&U.Key, &U.Source, &U.Target, &U.Previous, &U.PreviousSource, &U.Context, &U.Disambiguation};
    for (const QStringList *forms : {&U.Forms, &U.PreviousForms}) {
        for (const QString &form : *forms)
            texts.append(&form);
    }
    for (const QString *text : std::as_const(texts)) {
        if (const QString bad = badCharacter(*text, Xml); !bad.isEmpty()) {
            const QString name = badCharacter(U.Key, Xml).isEmpty() ? QStringLiteral("\"%1\"").arg(U.Key)
                                                                    : QStringLiteral("number %1").arg(Number + 1);
            return QStringLiteral("the entry %1 holds the character %2, which this format cannot carry").arg(name, bad);
        }
    }
    return {};
}

} // namespace

struct CheckedUnits::Checks
{
    std::mutex Lock;
    std::vector<bool> Made;
    qsizetype FirstBad = -1; // the first unit, in their order, with a text that cannot be written
    QString Reason;          // of FirstBad
    qsizetype WithPrevious = 0;

    void Check(qsizetype I, const ExchangeUnit &U, bool Xml)
    {
        const QString reason = unwritableUnit(U, I, Xml);
        const std::lock_guard<std::mutex> hold(Lock);
        if (Made[size_t(I)])
            return;
        Made[size_t(I)] = true;
        WithPrevious += U.HasPrevious;
        if (!reason.isEmpty() && (FirstBad < 0 || I < FirstBad)) {
            FirstBad = I;
            Reason = reason;
        }
    }
};

CheckedUnits::CheckedUnits(const ExchangeUnits &Units, bool Xml)
    : m_units(Units), m_xml(Xml), d(std::make_unique<Checks>())
{
    d->Made.resize(size_t(Units.Count()));
}

CheckedUnits::~CheckedUnits() = default;

ExchangeUnit CheckedUnits::Unit(qsizetype I) const
{
    ExchangeUnit u = m_units.Unit(I);
    d->Check(I, u, m_xml);
    return u;
}

QString CheckedUnits::Unwritable(const ExchangeFile &File) const
{
    std::vector<qint32> rest;
    for (qsizetype i = 0; i < Count(); ++i) {
        if (!d->Made[size_t(i)])
            rest.push_back(qint32(i));
    }
    ForEachUnit(*this, qsizetype(rest.size()), [&rest](qsizetype K) { return rest[size_t(K)]; }, [](qsizetype, ExchangeUnit) {});
    if (d->FirstBad >= 0)
        return d->Reason;
    for (const auto &[key, value] : File.HeaderKeys) {
        if (const QString bad = badCharacter(key + value, m_xml); !bad.isEmpty())
            return QStringLiteral("the header line \"%1\" holds the character %2, which this format cannot carry").arg(key, bad);
    }
    return {};
}

qsizetype CheckedUnits::WithPrevious() const
{
    return d->WithPrevious;
}

struct QtTranslationUnits::Index
{
    EntryTable Head;
    // The head file's tr() keys (a plural text's without its "#n"), and the other entries by
    // their section and program text.
    HashChains TrKeys, ByText;

    explicit Index(QByteArrayView HeadUtf8)
        : Head(HeadUtf8)
    {
        Head.IndexKeys();
        for (qsizetype i = 0; i < Head.Count(); ++i) {
            const KeyedEntry e = Head.Entry(i);
            if (e.TrSection)
                TrKeys.Add(textHash(trKeyOf(e)), qint32(i));
            else
                ByText.Add(textHash(e.Section + QChar(0) + exchangeText(Head.Encoding, e)), qint32(i));
        }
    }
    static QString trKeyOf(const KeyedEntry &E)
    {
        return E.Key.endsWith(TrPluralHeadSuffix) ? E.Key.chopped(TrPluralHeadSuffix.size()) : E.Key;
    }
    // Whether Key is a tr() key of the head file, and in *Plural whether the last entry of it
    // is a plural text.
    bool FindTr(const QString &Key, bool *Plural) const
    {
        bool found = false;
        TrKeys.ForEach(textHash(Key), [&](qint32 I) {
            const KeyedEntry e = Head.Entry(I);
            if (trKeyOf(e) == Key) {
                found = true;
                *Plural = e.Key.endsWith(TrPluralHeadSuffix);
            }
            return true;
        });
        return found;
    }
    QStringList KeysOfText(const QString &Section, const QString &Text) const
    {
        QStringList keys;
        ByText.ForEach(textHash(Section + QChar(0) + Text), [&](qint32 I) {
            const KeyedEntry e = Head.Entry(I);
            if (e.Section == Section && exchangeText(Head.Encoding, e) == Text)
                keys.append(e.Key);
            return true;
        });
        return keys;
    }
};

QtTranslationUnits::QtTranslationUnits(QByteArrayView HeadUtf8)
    : d(std::make_unique<Index>(HeadUtf8))
{
}
QtTranslationUnits::~QtTranslationUnits() = default;

void QtTranslationUnits::Take(const QString &Context, const TrMessage &M, ExchangeUnitSink *Units, QStringList *Unkeyed) const
{
    ExchangeUnit u;
    u.Source = M.Source;
    u.Target = M.Translations.value(0);
    u.State = M.Obsolete ? ExchangeState::Deleted : M.Unfinished ? ExchangeState::Untranslated : ExchangeState::Translated;
    u.HoldsTranslation = std::any_of(M.Translations.cbegin(), M.Translations.cend(), [](const QString &t) { return !t.isEmpty(); });
    u.StateKnown = u.State == ExchangeState::Deleted || u.HoldsTranslation;
    const QString trKey = TrSectionPrefix + Context + QLatin1Char('.')
                        + TrKeyText(TrKey(Context.toUtf8(), M.Source.toUtf8(), M.Disambiguation.toUtf8()));
    bool plural = false;
    if (d->FindTr(trKey, &plural)) {
        u.Key = trKey;
        if (plural)
            u.Forms = M.Translations;
        Units->Take(std::move(u));
        return;
    }
    if (QStringList keys = d->KeysOfText(Context, M.Source); !keys.isEmpty() && M.Translations.size() <= 1) {
        // An export tells entries with one text and different translations apart by their
        // path; any other disambiguation names no entry of a form.
        if (!M.Disambiguation.isEmpty())
            keys = keys.contains(Context + QLatin1Char('.') + M.Disambiguation)
                     ? QStringList{Context + QLatin1Char('.') + M.Disambiguation} : QStringList();
        for (const QString &key : std::as_const(keys)) {
            u.Key = key;
            Units->Take(u);
        }
        if (keys.isEmpty())
            Unkeyed->append(QStringLiteral("context \"%1\", source \"%2\" (\"%3\"): no entry of the head file has it")
                                .arg(Context, M.Source.left(80), M.Disambiguation));
    } else {
        Unkeyed->append(QStringLiteral("context \"%1\", source \"%2\"%3: no entry of the head file has it")
                            .arg(Context, M.Source.left(80),
                                 M.Disambiguation.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(M.Disambiguation)));
    }
}

struct ImportTarget::Index
{
    QByteArray Bytes;
    QByteArray Converted; // the file in UTF-8 where it was in another encoding
    EntryTable Language;
    std::optional<KeysBySource> BySource;

    Index(QByteArray FileBytes, const QString &Path)
        : Bytes(std::move(FileBytes)), Language(LangFileUtf8(Path, Bytes, &Converted))
    {
        Language.IndexKeys();
    }
};

ImportTarget::ImportTarget(const QString &Path)
    : d(std::make_unique<Index>(ReadLangFileBytes(Path), Path))
{
}
ImportTarget::~ImportTarget() = default;
ImportTarget::ImportTarget(ImportTarget &&) noexcept = default;
ImportTarget &ImportTarget::operator=(ImportTarget &&) noexcept = default;

void ImportTarget::SetHead(QByteArrayView HeadUtf8)
{
    d->BySource.emplace(HeadUtf8);
}

const QByteArray &ImportTarget::Bytes() const
{
    return d->Bytes;
}

namespace {

// What an import does with one unit: leaves its entry, gives the entry's line a new text, or
// reports why the unit was not placed.
struct Placement
{
    enum Kind { Unchanged, Changed, NotPlaced } What = Unchanged;
    qsizetype Entry = 0;
    QString Text; // the new line, or the reason
};

// The units that go into entries of the language file for one unit of an exchange file, under
// the key Key: a plural text gives one unit per form.
QList<ExchangeUnit> entryUnits(ExchangeUnit U, const QString &Key)
{
    U.Key = Key;
    if (U.Forms.isEmpty())
        return {std::move(U)};
    QList<ExchangeUnit> forms;
    const QStringList texts = std::exchange(U.Forms, {});
    U.PreviousForms.clear();
    for (qsizetype f = 0; f < texts.size(); ++f) {
        ExchangeUnit form = U;
        form.Key = Key + QLatin1Char('#') + QString::number(f);
        form.Target = texts.at(f);
        form.HoldsTranslation = U.HoldsTranslation && !form.Target.isEmpty();
        forms.append(std::move(form));
    }
    return forms;
}

Placement placementOf(const EntryTable &Language, const ExchangeUnit &U)
{
    KeyedEntry e;
    const qsizetype found = Language.Find(U.Key, &e);
    if (found < 0) {
        const qsizetype other = Language.FindBase(withoutVersion(U.Key));
        const QString otherKey = other < 0 ? QString() : Language.Entry(other).Key;
        return {Placement::NotPlaced, 0,
                other >= 0 && otherKey != U.Key
                    ? QStringLiteral("%1: the program's text changed since the export (now \"%2\")").arg(unitName(U), otherKey)
                    : QStringLiteral("%1: no such entry in the language file").arg(unitName(U))};
    }
    const ExchangeState current = stateOf(e.Entry.Marker);
    const bool deleted = U.StateKnown && U.State == ExchangeState::Deleted;
    if (!U.HoldsTranslation && !deleted)
        return {};
    const ExchangeState state = U.StateKnown ? U.State : current;
    QString decoded;
    const bool decodes = decodedText(Language.Encoding, e, &decoded);
    const bool sameText = !U.HoldsTranslation || (decodes ? breaksToLf(decoded) : e.Entry.Value) == U.Target;
    if (sameText && current == state)
        return {};
    LangEntry changed = e.Entry;
    if (!sameText) {
        QString text = U.Target;
        text.replace(QLatin1Char('\n'), lineBreakFor(decodes ? &decoded : nullptr, e));
        changed.Value = Language.Encoding.Encode(text);
        if (changed.Value.contains(QLatin1Char('\r')) || changed.Value.contains(QLatin1Char('\n'))
            || !Language.Encoding.RoundTrips(text, equalReplacement(e.ResourceStrings))) {
            return {Placement::NotPlaced, 0,
                    QStringLiteral("%1: the text cannot be written in the language file's value encoding").arg(unitName(U))};
        }
    }
    if (state != current)
        changed.Marker = state == ExchangeState::Untranslated ? QLatin1Char('!')
                       : state == ExchangeState::Deleted    ? QLatin1Char('x')
                                                               : QChar();
    return {Placement::Changed, found, changed.Line()};
}

// The new lines of changed entries in UTF-8, in blocks, so that a million of them cost no
// allocation each; for each entry the line of the last unit that changed it.
class ChangedLines
{
public:
    void Reset(qsizetype Entries)
    {
        m_blocks.clear();
        m_changes.assign(size_t(Entries), {});
    }
    void Set(qsizetype Entry, qsizetype Unit, const QString &Line)
    {
        Change &c = m_changes[size_t(Entry)];
        if (c.Length >= 0 && c.Unit > Unit)
            return;
        const QByteArray utf8 = Line.toUtf8();
        if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < utf8.size()) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(std::max<qsizetype>(BlockSize, utf8.size()));
        }
        c = {qint32(Unit), qint32(m_blocks.size() - 1), qint32(m_blocks.back().size()), qint32(utf8.size())};
        m_blocks.back().append(utf8);
    }
    // The new line of an entry; false when it is not changed.
    bool Get(qsizetype Entry, QByteArrayView *Line) const
    {
        const Change &c = m_changes[size_t(Entry)];
        if (c.Length < 0)
            return false;
        *Line = QByteArrayView(m_blocks[size_t(c.Block)]).sliced(c.Offset, c.Length);
        return true;
    }

private:
    static constexpr qsizetype BlockSize = qsizetype(4) << 20;
    struct Change
    {
        qint32 Unit = -1; // of the exchange file
        qint32 Block = 0, Offset = 0, Length = -1;
    };
    std::vector<QByteArray> m_blocks;
    std::vector<Change> m_changes;
};

} // namespace

struct ExchangeImport::State
{
    std::future<ImportTarget> Pending;
    std::optional<ImportTarget> Target;
    std::exception_ptr TargetFailure;
    std::vector<std::pair<qsizetype, ExchangeUnit>> Waiting; // units taken before the target was there
    std::vector<std::pair<qsizetype, ExchangeUnit>> ById;    // units that may name no key
    qsizetype Units = 0;
    int Changed = 0, Unchanged = 0;
    QStringList ByIdNotPlaced;
    std::vector<std::pair<qsizetype, QString>> NotPlaced; // by the unit they are of
    ChangedLines Lines;

    const EntryTable &Language() const { return Target->d->Language; }

    // Whether the target is there; false while it is being made or when it failed.
    bool HasTarget()
    {
        if (Target)
            return true;
        if (TargetFailure || Pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        try {
            Target.emplace(Pending.get());
            Lines.Reset(Language().Count());
        } catch (...) {
            TargetFailure = std::current_exception();
            return false;
        }
        for (auto &[number, unit] : std::exchange(Waiting, {}))
            Place(number, std::move(unit));
        return true;
    }
    ImportTarget &RequireTarget()
    {
        if (!Target && !TargetFailure)
            Pending.wait();
        if (!HasTarget())
            std::rethrow_exception(TargetFailure);
        return *Target;
    }

    // Places unit Number of the exchange file under Key: changed when any of its forms
    // changed, unchanged when all were weighed and none changed.
    void PlaceAs(qsizetype Number, ExchangeUnit Unit, const QString &Key)
    {
        Placement::Kind kind = Placement::Unchanged;
        for (const ExchangeUnit &form : entryUnits(std::move(Unit), Key)) {
            Placement p = placementOf(Language(), form);
            switch (p.What) {
            case Placement::Unchanged:
                break;
            case Placement::Changed:
                Lines.Set(p.Entry, Number, p.Text);
                if (kind == Placement::Unchanged)
                    kind = Placement::Changed;
                break;
            case Placement::NotPlaced:
                NotPlaced.emplace_back(Number, std::move(p.Text));
                kind = Placement::NotPlaced;
                break;
            }
        }
        Changed += kind == Placement::Changed;
        Unchanged += kind == Placement::Unchanged;
    }
    void Place(qsizetype Number, ExchangeUnit Unit)
    {
        // Whether a unit names an entry or goes by its program text is known only when every
        // unit is read.
        if (Unit.KeyIsId) {
            ById.emplace_back(Number, std::move(Unit));
            return;
        }
        const QString key = Unit.Key;
        PlaceAs(Number, std::move(Unit), key);
    }
};

ExchangeImport::ExchangeImport(std::future<ImportTarget> Target)
    : d(std::make_unique<State>())
{
    d->Pending = std::move(Target);
}
ExchangeImport::~ExchangeImport() = default;

void ExchangeImport::Take(ExchangeUnit Unit)
{
    const qsizetype number = d->Units++;
    // A few units wait for the target beside the reading; then the reading waits for it, so
    // that the units of a large file are never held.
    constexpr size_t MostWaiting = 4096;
    if (d->Waiting.size() >= MostWaiting && !d->Target && !d->TargetFailure)
        d->Pending.wait();
    if (d->HasTarget())
        d->Place(number, std::move(Unit));
    else if (!d->TargetFailure)
        d->Waiting.emplace_back(number, std::move(Unit));
}

void ExchangeImport::StartOver()
{
    d->Units = 0;
    d->Changed = d->Unchanged = 0;
    d->Waiting.clear();
    d->ById.clear();
    d->NotPlaced.clear();
    if (d->Target)
        d->Lines.Reset(d->Language().Count());
}

bool ExchangeImport::HasUnitsById() const
{
    return !d->ById.empty() || std::any_of(d->Waiting.cbegin(), d->Waiting.cend(), [](const auto &w) { return w.second.KeyIsId; });
}

ImportTarget &ExchangeImport::Target()
{
    return d->RequireTarget();
}

ImportReport ExchangeImport::Finish(const QStringList &Unkeyed)
{
    d->RequireTarget();
    const EntryTable &language = d->Language();
    const std::optional<KeysBySource> &bySource = d->Target->d->BySource;
    // Units named by an id that is no key go by their program text: the n-th of them with a
    // text to the n-th entry of the head file with that text, where there are as many of each
    // (a converter that drops the keys keeps the order).
    const auto namesNoKey = [&](const ExchangeUnit &u) {
        return language.Find(u.Forms.isEmpty() ? u.Key : u.Key + QStringLiteral("#0")) < 0;
    };
    QHash<QString, qsizetype> unnamed, taken;
    std::vector<bool> noKey(d->ById.size());
    for (size_t i = 0; i < d->ById.size(); ++i) {
        noKey[i] = namesNoKey(d->ById[i].second);
        if (noKey[i])
            ++unnamed[d->ById[i].second.Source];
    }
    for (size_t i = 0; i < d->ById.size(); ++i) {
        auto &[number, u] = d->ById[i];
        QString key = u.Key;
        if (noKey[i]) {
            const QStringList sameText = bySource ? bySource->Keys(u.Source) : QStringList();
            const qsizetype n = taken[u.Source]++;
            if (sameText.size() != unnamed.value(u.Source)) {
                d->ByIdNotPlaced.append(QStringLiteral("%1: no entry has this key, and the head file has %2 entries with its "
                                                       "program text for %3 such units")
                                            .arg(unitName(u)).arg(sameText.size()).arg(unnamed.value(u.Source)));
                continue;
            }
            key = sameText.at(n);
        }
        d->PlaceAs(number, std::move(u), key);
    }
    d->ById.clear();
    ImportReport report;
    report.Units = int(d->Units);
    report.Changed = d->Changed;
    report.Unchanged = d->Unchanged;
    report.NotPlaced = std::move(d->ByIdNotPlaced);
    std::stable_sort(d->NotPlaced.begin(), d->NotPlaced.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[number, reason] : d->NotPlaced)
        report.NotPlaced.append(std::move(reason));
    report.NotPlaced += Unkeyed;
    return report;
}

void ExchangeImport::Write(const ByteSink &Sink) const
{
    const EntryTable &language = d->Language();
    const QByteArrayView text = language.Text();
    // Handed over in pieces of a megabyte; once the sink takes no piece, the write has failed
    // with the system's reason and nothing more is made.
    constexpr qsizetype PieceSize = qsizetype(1) << 20;
    QByteArray piece;
    piece.reserve(PieceSize + 4096);
    piece.append("\xEF\xBB\xBF");
    bool taken = true;
    LangByteLines lines(text);
    QByteArrayView line, changed;
    qsizetype entry = 0;
    while (taken && lines.Next(&line)) {
        const qint64 start = line.data() - text.data();
        const bool isEntry = entry < language.Count() && language.LineStart(entry) == start;
        piece.append(isEntry && d->Lines.Get(entry, &changed) ? changed : line);
        piece.append("\r\n", 2);
        entry += isEntry;
        if (piece.size() >= PieceSize) {
            taken = Sink(piece);
            piece.clear();
        }
    }
    if (taken && !piece.isEmpty())
        Sink(piece);
}

qsizetype ExchangeImport::LineCount() const
{
    return d->Language().Lines();
}
