#include "tools/common/exchange.h"

#include "langfile/FileNames.h"
#include "langfile/LangDocument.h"
#include "langfile/ValueEncoding.h"
#include "tools/common/exchangethreads.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace {

// An entry of a language or head file with the name it is exchanged under.
struct KeyedEntry
{
    qsizetype Line = 0;
    bool ResourceStrings = false;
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

// The entries below the first section line. A resource string is named by its qualified name,
// which stays when a rebuild of the program gives it another identifier. A key that stands
// twice gets "#2", "#3", ... in file order, so that the same file always gives the same keys.
// Without WithKeys only the base keys are made (Key stays empty), which is all a file needs
// that is only looked up by them.
QList<KeyedEntry> keyedEntries(const QStringList &Lines, bool WithKeys)
{
    QList<KeyedEntry> entries;
    entries.reserve(Lines.size());
    QSet<QString> taken;
    if (WithKeys)
        taken.reserve(Lines.size());
    QString sectionPrefix; // the section's name and "."
    bool inSection = false, resourceStrings = false;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const QString &line = Lines.at(i);
        if (line.startsWith(QLatin1Char('['))) {
            const QStringView section = QStringView(line).mid(1, line.size() - 2);
            sectionPrefix = section.toString() + QLatin1Char('.');
            inSection = true;
            resourceStrings = IsResourceStringsSection(section);
            continue;
        }
        if (!inSection || line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        KeyedEntry e;
        e.Line = i;
        e.ResourceStrings = resourceStrings;
        e.Entry = ParseLangEntry(line);
        QString path = e.Entry.Name;
        quint32 identifier = 0;
        QString qualified;
        if (resourceStrings && SplitResourceName(path, &identifier, &qualified))
            path = qualified;
        if (resourceStrings && path == MarkQualifiedName)
            continue; // the runtime's check of the file, not a text to translate
        e.BaseKey = sectionPrefix + path;
        if (WithKeys) {
            QString key = e.Entry.Version.isEmpty() ? e.BaseKey : e.BaseKey + e.Entry.Version;
            const qsizetype count = taken.size();
            taken.insert(key);
            if (taken.size() == count) { // taken before
                int n = 2;
                while (taken.contains(key + QLatin1Char('#') + QString::number(n)))
                    ++n;
                key += QLatin1Char('#') + QString::number(n);
                taken.insert(key);
            }
            e.Key = std::move(key);
        }
        entries.append(std::move(e));
    }
    return entries;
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
        if (line.startsWith(QLatin1Char('[')))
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

QList<QPair<QString, QString>> headerKeys(const QStringList &Lines)
{
    QList<QPair<QString, QString>> keys;
    const QStringList header = headerLines(Lines);
    for (const QString &line : header) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.startsWith(QLatin1Char(';')))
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

ExchangeFile BuildExchange(const QString &LanguageName, const QStringList &LanguageLines, const QString &HeadName,
                           const QStringList &HeadLines, const QStringList &BackupLines)
{
    // The head file and the backup are indexed on other threads while the language file's
    // entries are keyed here.
    auto headIndex = RunAside([&HeadLines] { return EntryIndex(HeadLines, false); });
    auto backupIndex = RunAside([&BackupLines] { return EntryIndex(BackupLines, false); });
    ExchangeFile file;
    file.LanguageFile = LanguageName;
    file.HeadFile = HeadName;
    file.Language = LanguageOfFileName(LanguageName);
    file.HeaderKeys = headerKeys(LanguageLines);
    const ValueEncoding encoding = ValueEncoding::FromHeader(LanguageLines);
    const QList<KeyedEntry> entries = keyedEntries(LanguageLines, true);
    const EntryIndex head = headIndex.get(), backup = backupIndex.get();
    file.Units.resize(entries.size());
    InTwoHalves(entries.size(), [&](qsizetype From, qsizetype To) {
        for (qsizetype i = From; i < To; ++i) {
            const KeyedEntry &e = entries.at(i);
            ExchangeUnit &u = file.Units[i];
            u.Key = e.Key;
            u.Target = exchangeText(encoding, e);
            u.State = stateOf(e.Entry.Marker);
            const KeyedEntry *program = head.Find(e.BaseKey);
            u.Source = program ? exchangeText(head.Encoding, *program) : u.Target;
            if (const KeyedEntry *previous = backup.Find(e.BaseKey); previous && previous->Entry.Value != e.Entry.Value) {
                u.HasPrevious = true;
                u.Previous = exchangeText(backup.Encoding, *previous);
            }
        }
    });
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
        file.Units.append(std::move(u));
    }
    return file;
}

QString UnwritableText(const ExchangeFile &File, bool Xml)
{
    for (qsizetype i = 0; i < File.Units.size(); ++i) {
        const ExchangeUnit &u = File.Units.at(i);
        for (const QString *text : {&u.Key, &u.Source, &u.Target, &u.Previous}) {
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

    explicit Index(const QStringList &LanguageLines)
        : Lines(LanguageLines), Language(LanguageLines, true)
    {
        ByKey.reserve(Language.Entries.size());
        for (qsizetype i = 0; i < Language.Entries.size(); ++i)
            ByKey.insert(Language.Entries.at(i).Key, i);
    }
};

ImportTarget::ImportTarget(const QStringList &LanguageLines)
    : d(std::make_unique<const Index>(LanguageLines))
{
}
ImportTarget::~ImportTarget() = default;
ImportTarget::ImportTarget(ImportTarget &&) noexcept = default;
ImportTarget &ImportTarget::operator=(ImportTarget &&) noexcept = default;

namespace {

// What an import does with one unit: leaves its entry, gives the entry's line a new text, or
// reports why the unit was not placed.
struct Placement
{
    enum { Unchanged, Changed, NotPlaced } What = Unchanged;
    qsizetype Line = 0;
    QString Text; // the new line, or the reason
};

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
    // Each unit is weighed against the entry as the file holds it, so the units are weighed on
    // two threads; their changes go in in the file's order, the last unit of a key deciding.
    std::vector<Placement> placements(size_t(Exchange.Units.size()));
    InTwoHalves(Exchange.Units.size(), [&](qsizetype From, qsizetype To) {
        for (qsizetype i = From; i < To; ++i)
            placements[size_t(i)] = placementOf(Target.d->Language, Target.d->ByKey, Exchange.Units.at(i));
    });
    QStringList lines = Target.d->Lines;
    for (Placement &p : placements) {
        switch (p.What) {
        case Placement::Unchanged:
            ++Report->Unchanged;
            break;
        case Placement::Changed:
            lines[p.Line] = std::move(p.Text);
            ++Report->Changed;
            break;
        case Placement::NotPlaced:
            Report->NotPlaced.append(std::move(p.Text));
            break;
        }
    }
    return lines;
}
