#include "tools/common/exchange.h"

#include "langfile/FileNames.h"
#include "langfile/LangDocument.h"
#include "langfile/TranslatorComments.h"
#include "langfile/TrTexts.h"
#include "langfile/ValueEncoding.h"
#include "tools/common/exchangethreads.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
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

// The path of an entry as exchangedPath makes it, without a copy where it is the name itself.
class EntryPath
{
public:
    EntryPath(QStringView Name, const SectionState &Section)
    {
        if (!Section.ResourceStrings) {
            m_view = Name;
            return;
        }
        m_own = exchangedPath(Name.toString(), Section);
        m_view = m_own;
    }
    EntryPath(const EntryPath &) = delete;
    EntryPath &operator=(const EntryPath &) = delete;

    // Whether the entry is the runtime's check, which has no path.
    bool IsCheck() const { return m_view.isNull(); }
    QStringView View() const { return m_view; }

private:
    QString m_own;
    QStringView m_view;
};

// FNV-1a over the UTF-16 units of a key, taken a part at a time: a key made of parts hashes as
// the whole key does.
class KeyHash
{
public:
    KeyHash &Add(QStringView Part)
    {
        for (const QChar c : Part)
            m_value = (m_value ^ c.unicode()) * 0x100000001b3ULL;
        return *this;
    }
    quint64 Value() const { return m_value; }

private:
    quint64 m_value = 0xcbf29ce484222325ULL;
};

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

// The places of a hash table for Count keys: a power of two, at most half of them taken, so
// that a look-up probes few places.
size_t placesFor(qsizetype Count)
{
    size_t size = 16;
    while (size < size_t(Count) * 2)
        size *= 2;
    return size;
}

// Where a hash table of Size places (a power of two) first looks for Hash: the hash's bits
// mixed, so that the low ones that choose the place depend on all.
size_t firstPlace(quint64 Hash, size_t Size)
{
    Hash ^= Hash >> 33;
    Hash *= 0xff51afd7ed558ccdULL;
    Hash ^= Hash >> 33;
    return size_t(Hash) & (Size - 1);
}

// A set of keys that compares their hashes before their texts, so that a look-up reads no
// other key's text; the keys are shared with their holders, not copied.
class KeySet
{
public:
    void reserve(qsizetype Count) { rehash(Count); }
    qsizetype size() const { return m_size; }
    bool contains(const QString &Key) const { return m_places[placeOf(Key, KeyHash().Add(Key).Value())].Used; }
    void insert(const QString &Key)
    {
        if ((m_size + 1) * 2 > qsizetype(m_places.size()))
            rehash(m_size + 1);
        const quint64 hash = KeyHash().Add(Key).Value();
        Place &place = m_places[placeOf(Key, hash)];
        if (place.Used)
            return;
        place = {hash, Key, true};
        ++m_size;
    }

private:
    struct Place
    {
        quint64 Hash = 0;
        QString Key;
        bool Used = false;
    };

    // The place of Key, or the empty place where it would go.
    size_t placeOf(const QString &Key, quint64 Hash) const
    {
        const size_t mask = m_places.size() - 1;
        size_t at = firstPlace(Hash, m_places.size());
        while (m_places[at].Used && !(m_places[at].Hash == Hash && m_places[at].Key == Key))
            at = (at + 1) & mask;
        return at;
    }
    void rehash(qsizetype Count)
    {
        const size_t size = placesFor(Count);
        if (size <= m_places.size())
            return;
        std::vector<Place> old(size);
        old.swap(m_places);
        for (Place &p : old) {
            if (p.Used)
                m_places[placeOf(p.Key, p.Hash)] = std::move(p);
        }
    }

    std::vector<Place> m_places = std::vector<Place>(16);
    qsizetype m_size = 0;
};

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

// The entries below the first section line, with their unique keys. Without WithKeys only the
// base keys are made (Key stays empty), which is all a file needs that is only looked up by
// them.
QList<KeyedEntry> keyedEntries(const QStringList &Lines, bool WithKeys)
{
    QList<KeyedEntry> entries;
    entries.reserve(Lines.size());
    QSet<QString> taken;
    if (WithKeys)
        taken.reserve(Lines.size());
    forEachEntryLine(Lines, [&](qsizetype I, const SectionState &Section) {
        std::optional<KeyedEntry> e = keyedEntry(Lines, I, Section);
        if (!e)
            return;
        if (WithKeys)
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

// The entries of a file by their key without version (the last one deciding, as the previous
// translation column does), with the file's encoding.
struct EntryIndex
{
    ValueEncoding Encoding;
    QList<KeyedEntry> Entries;
    QHash<QString, qsizetype> ByBaseKey;

    EntryIndex(const QStringList &Lines, bool WithKeys)
        : Encoding(ValueEncoding::FromHeader(Lines)), Entries(keyedEntries(Lines, WithKeys))
    {
        ByBaseKey.reserve(Entries.size());
        for (qsizetype i = 0; i < Entries.size(); ++i)
            ByBaseKey.insert(Entries.at(i).BaseKey, i);
    }
    const KeyedEntry *Find(const QString &BaseKey) const
    {
        const auto it = ByBaseKey.constFind(BaseKey);
        return it == ByBaseKey.cend() ? nullptr : &Entries.at(*it);
    }
};

// The entries of a file by their key without version, the last one deciding, as EntryIndex
// finds them; the index holds the file's lines and where each key stands, and an entry is
// made when it is looked up, so that a file only looked up costs little more than its lines.
class EntryLookup
{
public:
    explicit EntryLookup(QStringList Lines)
        : Encoding(ValueEncoding::FromHeader(Lines)), m_lines(std::move(Lines))
    {
        m_places.resize(placesFor(m_lines.size()));
        forEachEntryLine(m_lines, [this](qsizetype I, const SectionState &Section) {
            if (m_sections.isEmpty() || m_sections.constLast().Line != Section.Line)
                m_sections.append(Section);
            const EntryPath path(VersionedName(LangEntryOf(m_lines.at(I))).Name, Section);
            if (path.IsCheck())
                return;
            const quint64 hash = KeyHash().Add(Section.Prefix).Add(path.View()).Value();
            // The last entry of a key decides, as the previous translation column does.
            size_t slot = slotOf(hash);
            while (m_places[slot].Line >= 0 && !(m_places[slot].Hash == hash && sameKey(m_places[slot], Section.Prefix, path.View())))
                slot = next(slot);
            m_places[slot] = {hash, qint32(I), qint32(m_sections.size() - 1)};
        });
    }
    std::optional<KeyedEntry> Find(const QString &BaseKey) const
    {
        const quint64 hash = KeyHash().Add(BaseKey).Value();
        for (size_t slot = slotOf(hash); m_places[slot].Line >= 0; slot = next(slot)) {
            const Place &place = m_places[slot];
            if (place.Hash == hash && sameKey(place, BaseKey, {}))
                return keyedEntry(m_lines, place.Line, m_sections.at(place.Section));
        }
        return std::nullopt;
    }

    const ValueEncoding Encoding;

private:
    // Where an entry's key stands: its line and its section; an empty place has no line.
    struct Place
    {
        quint64 Hash = 0;
        qint32 Line = -1;
        qint32 Section = 0;
    };

    // The first place to look for a key, and the one after a place.
    size_t slotOf(quint64 Hash) const { return firstPlace(Hash, m_places.size()); }
    size_t next(size_t Slot) const { return (Slot + 1) & (m_places.size() - 1); }
    // Whether the key of the entry at Place is Head followed by Tail.
    bool sameKey(const Place &At, QStringView Head, QStringView Tail) const
    {
        const SectionState &section = m_sections.at(At.Section);
        const EntryPath path(VersionedName(LangEntryOf(m_lines.at(At.Line))).Name, section);
        const QStringView prefix = section.Prefix, own = path.View();
        if (prefix.size() + own.size() != Head.size() + Tail.size())
            return false;
        const auto at = [&](qsizetype I, QStringView A, QStringView B) { return I < A.size() ? A[I] : B[I - A.size()]; };
        for (qsizetype i = 0; i < Head.size() + Tail.size(); ++i) {
            if (at(i, prefix, own) != at(i, Head, Tail))
                return false;
        }
        return true;
    }

    QStringList m_lines;
    QList<SectionState> m_sections;
    std::vector<Place> m_places;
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

// The units with the forms of each plural tr() text made one unit, where the forms stand
// together in their order and share one state (the exchange formats give a message one state).
// FormOf(i, &textKey) is pluralForm of the entry of Units[i]. The units are merged in place: a
// second list of them would double the largest part of an export's memory.
template <typename F>
QList<ExchangeUnit> pluralUnits(F FormOf, QList<ExchangeUnit> Units)
{
    QSet<QString> keys;
    keys.reserve(Units.size());
    for (const ExchangeUnit &u : std::as_const(Units))
        keys.insert(u.Key);
    qsizetype kept = 0; // Units[0, kept) are the merged units; kept never passes i
    for (qsizetype i = 0; i < Units.size();) {
        QString textKey, next;
        if (FormOf(i, &textKey) != 0 || keys.contains(textKey)) {
            if (kept != i)
                Units[kept] = std::move(Units[i]);
            ++kept;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < Units.size() && FormOf(end, &next) == end - i && next == textKey
               && Units.at(end).State == Units.at(i).State)
            ++end;
        ExchangeUnit plural = Units.at(i);
        plural.Key = textKey;
        plural.HasPrevious = false;
        plural.Previous.clear();
        for (qsizetype f = i; f < end; ++f) {
            const ExchangeUnit &form = Units.at(f);
            plural.Forms.append(form.Target);
            plural.HasPrevious = plural.HasPrevious || form.HasPrevious;
        }
        if (plural.HasPrevious) {
            for (qsizetype f = i; f < end; ++f)
                plural.PreviousForms.append(Units.at(f).HasPrevious ? Units.at(f).Previous : Units.at(f).Target);
            plural.Previous = plural.PreviousForms.constFirst();
        }
        Units[kept++] = std::move(plural);
        i = end;
    }
    Units.resize(kept);
    return Units;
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

ExchangeFile BuildExchange(const QString &LanguageName, QStringList LanguageLines, const QString &HeadName,
                           QStringList HeadLines, QStringList BackupLines)
{
    // The head file and the backup are indexed on other threads while the language file's
    // entries are keyed here; the lines of each file go as soon as nothing needs them.
    auto headIndex = RunAside([&] { return EntryLookup(std::move(HeadLines)); });
    auto backupIndex = RunAside([&] { return EntryLookup(std::move(BackupLines)); });
    ExchangeFile file;
    file.LanguageFile = LanguageName;
    file.HeadFile = HeadName;
    file.Language = LanguageOfFileName(LanguageName);
    file.HeaderKeys = headerKeys(LanguageLines);
    const ValueEncoding encoding = ValueEncoding::FromHeader(LanguageLines);
    // The keys are made in file order; each unit is then made from its entry's line again, on
    // two threads, so that no entry is held beside its unit.
    QList<SectionState> sections;
    std::vector<QPair<qsizetype, qsizetype>> places; // the line of each unit's entry, and its section
    {
        KeySet taken;
        taken.reserve(LanguageLines.size());
        // Room for a unit per line at once: a list that grows holds its units twice while it
        // moves them, and the room no unit takes is never touched.
        file.Units.reserve(LanguageLines.size());
        forEachEntryLine(LanguageLines, [&](qsizetype I, const SectionState &Section) {
            if (sections.isEmpty() || sections.constLast().Line != Section.Line)
                sections.append(Section);
            const std::optional<KeyedEntry> e = keyedEntry(LanguageLines, I, Section);
            if (!e)
                return;
            ExchangeUnit u;
            u.Key = uniqueKey(*e, &taken);
            file.Units.append(std::move(u));
            places.push_back({I, sections.size() - 1});
        });
    }
    const auto entryOf = [&](qsizetype Unit) {
        const auto [line, section] = places[size_t(Unit)];
        return *keyedEntry(LanguageLines, line, sections.at(section));
    };
    // The indexes of the head file and the backup go before the plural texts are merged.
    std::optional<EntryLookup> headHolder(headIndex.get()), backupHolder(backupIndex.get());
    const EntryLookup &head = *headHolder, &backup = *backupHolder;
    std::vector<int> forms(places.size());
    InTwoHalves(file.Units.size(), [&](qsizetype From, qsizetype To) {
        for (qsizetype i = From; i < To; ++i) {
            const KeyedEntry e = entryOf(i);
            ExchangeUnit &u = file.Units[i];
            u.Target = exchangeText(encoding, e);
            u.State = stateOf(e.Entry.Marker);
            // The head file names a plural text once, for all of its forms.
            QString textKey;
            forms[size_t(i)] = pluralForm(e, &textKey);
            const std::optional<KeyedEntry> program =
                forms[size_t(i)] >= 0 ? head.Find(textKey + TrPluralHeadSuffix) : head.Find(e.BaseKey);
            u.Source = program ? exchangeText(head.Encoding, *program) : u.Target;
            // lupdate's disambiguation stands on the comment line before the head's tr() text.
            u.Context = e.TrSection ? e.Section.mid(TrSectionPrefix.size()) : e.Section;
            if (program && e.TrSection)
                u.Disambiguation = program->Disambiguation;
            if (program)
                u.TranslatorComment = program->TranslatorComment;
            if (const std::optional<KeyedEntry> previous = backup.Find(e.BaseKey); previous && previous->Entry.Value != e.Entry.Value) {
                // What the updater marked "(!)" and nobody translated since is the program's text
                // of that time, no translation.
                const QString text = exchangeText(backup.Encoding, *previous);
                if (previous->Entry.Marker != QLatin1Char('!')) {
                    u.HasPrevious = true;
                    u.Previous = text;
                } else if (text != u.Source) {
                    u.PreviousSource = text;
                }
            }
        }
    });
    headHolder.reset();
    backupHolder.reset();
    // Only the forms of plural texts are looked at again.
    const auto formOf = [&](qsizetype Unit, QString *TextKey) {
        return forms[size_t(Unit)] < 0 ? -1 : pluralForm(entryOf(Unit), TextKey);
    };
    file.Units = pluralUnits(formOf, std::move(file.Units));
    return file;
}

ExchangeFile BuildTemplate(const QString &HeadName, const QStringList &HeadLines)
{
    ExchangeFile file;
    file.HeadFile = HeadName;
    file.HeaderKeys = headerKeys(HeadLines);
    const EntryIndex head(HeadLines, true);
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

ExchangeFile ExchangeOfQtTranslation(const QList<TrContext> &Contexts, const QStringList &HeadLines)
{
    const EntryIndex head(HeadLines, true);
    // The head file's tr() keys, a plural text's without its "#n", and the keys of the other
    // entries by their section and program text.
    QHash<QString, bool> trKeys; // key -> plural
    QHash<QPair<QString, QString>, QStringList> byText;
    for (const KeyedEntry &e : head.Entries) {
        if (e.TrSection) {
            const bool plural = e.Key.endsWith(TrPluralHeadSuffix);
            trKeys.insert(plural ? e.Key.chopped(TrPluralHeadSuffix.size()) : e.Key, plural);
            continue;
        }
        byText[{e.Section, exchangeText(head.Encoding, e)}].append(e.Key);
    }
    ExchangeFile file;
    for (const TrContext &c : Contexts) {
        const QByteArray context = c.Name.toUtf8();
        for (const TrMessage &m : c.Messages) {
            ExchangeUnit u;
            u.Source = m.Source;
            u.Target = m.Translations.value(0);
            u.State = m.Obsolete ? ExchangeState::Deleted : m.Unfinished ? ExchangeState::Untranslated : ExchangeState::Translated;
            u.HoldsTranslation = std::any_of(m.Translations.cbegin(), m.Translations.cend(), [](const QString &t) { return !t.isEmpty(); });
            u.StateKnown = u.State == ExchangeState::Deleted || u.HoldsTranslation;
            const QString trKey = TrSectionPrefix + c.Name + QLatin1Char('.')
                                + TrKeyText(TrKey(context, m.Source.toUtf8(), m.Disambiguation.toUtf8()));
            if (const auto it = trKeys.constFind(trKey); it != trKeys.cend()) {
                u.Key = trKey;
                if (*it)
                    u.Forms = m.Translations;
                file.Units.append(std::move(u));
            } else if (QStringList keys = byText.value({c.Name, m.Source}); !keys.isEmpty() && m.Translations.size() <= 1) {
                // An export tells entries with one text and different translations apart by
                // their path; any other disambiguation names no entry of a form.
                if (!m.Disambiguation.isEmpty())
                    keys = keys.contains(c.Name + QLatin1Char('.') + m.Disambiguation)
                             ? QStringList{c.Name + QLatin1Char('.') + m.Disambiguation} : QStringList();
                for (const QString &key : std::as_const(keys)) {
                    u.Key = key;
                    file.Units.append(u);
                }
                if (keys.isEmpty())
                    file.Unkeyed.append(QStringLiteral("context \"%1\", source \"%2\" (\"%3\"): no entry of the head file has it")
                                            .arg(c.Name, m.Source.left(80), m.Disambiguation));
            } else {
                file.Unkeyed.append(QStringLiteral("context \"%1\", source \"%2\"%3: no entry of the head file has it")
                                        .arg(c.Name, m.Source.left(80),
                                             m.Disambiguation.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(m.Disambiguation)));
            }
        }
    }
    return file;
}

QString UnwritableText(const ExchangeFile &File, bool Xml)
{
    for (qsizetype i = 0; i < File.Units.size(); ++i) {
        const ExchangeUnit &u = File.Units.at(i);
        QList<const QString *> texts{&u.Key, &u.Source, &u.Target, &u.Previous, &u.PreviousSource, &u.Context, &u.Disambiguation};
        for (const QStringList *forms : {&u.Forms, &u.PreviousForms}) {
            for (const QString &form : *forms)
                texts.append(&form);
        }
        for (const QString *text : std::as_const(texts)) {
            if (const QString bad = badCharacter(*text, Xml); !bad.isEmpty()) {
                const QString name = badCharacter(u.Key, Xml).isEmpty() ? QStringLiteral("\"%1\"").arg(u.Key)
                                                                        : QStringLiteral("number %1").arg(i + 1);
                return QStringLiteral("the entry %1 holds the character %2, which this format cannot carry").arg(name, bad);
            }
        }
    }
    for (const auto &[key, value] : File.HeaderKeys) {
        if (const QString bad = badCharacter(key + value, Xml); !bad.isEmpty())
            return QStringLiteral("the header line \"%1\" holds the character %2, which this format cannot carry").arg(key, bad);
    }
    return {};
}

struct ImportTarget::Index
{
    QStringList Lines;
    EntryIndex Language;
    QHash<QString, qsizetype> ByKey;
    // The head file's keys by their program text (a plural text's without its form), in the
    // file's order.
    QHash<QString, QStringList> BySource;

    explicit Index(const QStringList &LanguageLines)
        : Lines(LanguageLines), Language(LanguageLines, true)
    {
        ByKey.reserve(Language.Entries.size());
        for (qsizetype i = 0; i < Language.Entries.size(); ++i)
            ByKey.insert(Language.Entries.at(i).Key, i);
    }
    void SetHead(const QStringList &HeadLines)
    {
        BySource.clear();
        const EntryIndex head(HeadLines, true);
        for (const KeyedEntry &e : head.Entries) {
            QString key = e.Key;
            if (e.TrSection && key.endsWith(TrPluralHeadSuffix))
                key.chop(TrPluralHeadSuffix.size());
            BySource[exchangeText(head.Encoding, e)].append(key);
        }
    }
};

ImportTarget::ImportTarget(const QStringList &LanguageLines)
    : d(std::make_unique<Index>(LanguageLines))
{
}
void ImportTarget::SetHead(const QStringList &HeadLines)
{
    d->SetHead(HeadLines);
}
ImportTarget::~ImportTarget() = default;
ImportTarget::ImportTarget(ImportTarget &&) noexcept = default;
ImportTarget &ImportTarget::operator=(ImportTarget &&) noexcept = default;

namespace {

// What an import does with one unit: leaves its entry, gives the entry's line a new text, or
// reports why the unit was not placed.
struct Placement
{
    enum Kind { Unchanged, Changed, NotPlaced } What = Unchanged;
    qsizetype Line = 0;
    QString Text; // the new line, or the reason
};

// The units that go into entries of the language file for one unit of an exchange file, under
// the key Key: a plural text gives one unit per form.
QList<ExchangeUnit> entryUnits(const ExchangeUnit &U, const QString &Key)
{
    ExchangeUnit unit = U;
    unit.Key = Key;
    if (U.Forms.isEmpty())
        return {std::move(unit)};
    QList<ExchangeUnit> forms;
    for (qsizetype f = 0; f < U.Forms.size(); ++f) {
        ExchangeUnit form = unit;
        form.Key = Key + QLatin1Char('#') + QString::number(f);
        form.Target = U.Forms.at(f);
        form.HoldsTranslation = U.HoldsTranslation && !form.Target.isEmpty();
        form.Forms.clear();
        form.PreviousForms.clear();
        forms.append(std::move(form));
    }
    return forms;
}

// Whether a unit is named by an id that is no key of the language file.
bool namesNoKey(const QHash<QString, qsizetype> &ByKey, const ExchangeUnit &U)
{
    return U.KeyIsId && !ByKey.contains(U.Forms.isEmpty() ? U.Key : U.Key + QStringLiteral("#0"));
}

Placement placementOf(const EntryIndex &Language, const QHash<QString, qsizetype> &ByKey, const ExchangeUnit &U)
{
    const auto it = ByKey.constFind(U.Key);
    if (it == ByKey.cend()) {
        const KeyedEntry *other = Language.Find(withoutVersion(U.Key));
        return {Placement::NotPlaced, 0,
                other && other->Key != U.Key
                    ? QStringLiteral("%1: the program's text changed since the export (now \"%2\")").arg(unitName(U), other->Key)
                    : QStringLiteral("%1: no such entry in the language file").arg(unitName(U))};
    }
    const KeyedEntry &e = Language.Entries.at(*it);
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
    return {Placement::Changed, e.Line, changed.Line()};
}

} // namespace

QStringList ImportExchange(const ImportTarget &Target, const ExchangeFile &Exchange, ImportReport *Report)
{
    *Report = ImportReport{};
    Report->Units = int(Exchange.Units.size());
    const ImportTarget::Index &index = *Target.d;
    // Units named by an id that is no key go by their program text: the n-th of them with a
    // text to the n-th entry of the head file with that text, where there are as many of each
    // (a converter that drops the keys keeps the order).
    QHash<QString, qsizetype> unnamed;
    for (const ExchangeUnit &u : Exchange.Units) {
        if (namesNoKey(index.ByKey, u))
            ++unnamed[u.Source];
    }
    QHash<QString, qsizetype> taken;
    // A plural text goes in as one unit per form; owner[i] is the unit of the exchange file
    // that units[i] was made of. outcome is each exchange unit's: changed when any of its
    // forms changed, unchanged when all were weighed and none changed.
    QList<ExchangeUnit> units;
    std::vector<qsizetype> owner;
    std::vector<Placement::Kind> outcome(size_t(Exchange.Units.size()), Placement::Unchanged);
    units.reserve(Exchange.Units.size());
    owner.reserve(size_t(Exchange.Units.size()));
    for (qsizetype i = 0; i < Exchange.Units.size(); ++i) {
        const ExchangeUnit &u = Exchange.Units.at(i);
        QString key = u.Key;
        if (namesNoKey(index.ByKey, u)) {
            const QStringList sameText = index.BySource.value(u.Source);
            const qsizetype n = taken[u.Source]++;
            if (sameText.size() != unnamed.value(u.Source)) {
                Report->NotPlaced.append(QStringLiteral("%1: no entry has this key, and the head file has %2 entries with its "
                                                        "program text for %3 such units")
                                             .arg(unitName(u)).arg(sameText.size()).arg(unnamed.value(u.Source)));
                outcome[size_t(i)] = Placement::NotPlaced;
                continue;
            }
            key = sameText.at(n);
        }
        for (ExchangeUnit &form : entryUnits(u, key)) {
            units.append(std::move(form));
            owner.push_back(i);
        }
    }
    // Each unit is weighed against the entry as the file holds it, so the units are weighed on
    // two threads; their changes go in in the file's order, the last unit of a key deciding.
    std::vector<Placement> placements(size_t(units.size()));
    InTwoHalves(units.size(), [&](qsizetype From, qsizetype To) {
        for (qsizetype i = From; i < To; ++i)
            placements[size_t(i)] = placementOf(Target.d->Language, Target.d->ByKey, units.at(i));
    });
    QStringList lines = Target.d->Lines;
    for (size_t i = 0; i < placements.size(); ++i) {
        Placement &p = placements[i];
        Placement::Kind &kind = outcome[size_t(owner[i])];
        switch (p.What) {
        case Placement::Unchanged:
            break;
        case Placement::Changed:
            lines[p.Line] = std::move(p.Text);
            if (kind == Placement::Unchanged)
                kind = Placement::Changed;
            break;
        case Placement::NotPlaced:
            Report->NotPlaced.append(std::move(p.Text));
            kind = Placement::NotPlaced;
            break;
        }
    }
    Report->NotPlaced += Exchange.Unkeyed;
    Report->Changed = int(std::count(outcome.cbegin(), outcome.cend(), Placement::Changed));
    Report->Unchanged = int(std::count(outcome.cbegin(), outcome.cend(), Placement::Unchanged));
    return lines;
}
