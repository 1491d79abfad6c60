#include "editor/suggestions.h"

#include "editor/rowmarkers.h"
#include "editor/translationstats.h"
#include "editor/translationtable.h"
#include "platform/exceptions.h"

#include <QSet>

#include <algorithm>

namespace {

// The distinct trigrams of a case-folded text, each as 48 bits; a text shorter than three
// characters is one gram of itself.
QList<quint64> trigrams(QStringView t)
{
    QList<quint64> grams;
    if (t.size() < 3) {
        quint64 g = 0xFFFF;
        for (const QChar c : t)
            g = (g << 16) | c.unicode();
        grams.append(g);
        return grams;
    }
    grams.reserve(t.size() - 2);
    for (qsizetype i = 0; i + 2 < t.size(); ++i)
        grams.append((quint64(t[i].unicode()) << 32) | (quint64(t[i + 1].unicode()) << 16) | t[i + 2].unicode());
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    return grams;
}

// The number of bits set. The baseline x86-64 has no instruction for it, and std::popcount
// becomes a call into the runtime, which would cost a query a call for every text.
int bitCount(quint64 Bits)
{
    Bits -= (Bits >> 1) & 0x5555555555555555ULL;
    Bits = (Bits & 0x3333333333333333ULL) + ((Bits >> 2) & 0x3333333333333333ULL);
    Bits = (Bits + (Bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((Bits * 0x0101010101010101ULL) >> 56);
}

QString cell(const QStringList &Column, int Row)
{
    return Row >= 0 && Row < Column.size() ? Column[Row] : QString();
}

} // namespace

namespace {

// ContainedPercent of two texts case folded already.
int containedPercentFolded(QStringView a, QStringView b)
{
    const QStringView shorter = a.size() <= b.size() ? a : b;
    const QStringView longer = a.size() <= b.size() ? b : a;
    if (shorter.size() < 3 || shorter.size() == longer.size() || !longer.contains(shorter))
        return 0;
    return TSuggestionIndex::MinPercent;
}

} // namespace

int ContainedPercent(const QString &A, const QString &B)
{
    return containedPercentFolded(A.toCaseFolded(), B.toCaseFolded());
}

TMemoryFile MemoryOfTable(const QString &Name, const TTableTexts &Table)
{
    TMemoryFile memory{Name, {}, {}};
    // Reserved for every row rather than grown: growing leaves lists up to twice the entries'
    // size, and these are kept with the index.
    memory.Programs.reserve(Table.Names.size());
    memory.Translations.reserve(Table.Names.size());
    for (int row = 1; row < Table.Names.size(); ++row) {
        const QString marker = cell(Table.Markers, row);
        const QString program = cell(Table.Programs, row);
        const QString translation = cell(Table.Translations, row);
        if (marker == MarkerUntranslated || marker == MarkerDeleted || program.isEmpty() || translation.isEmpty()
            || translation == program || RowKind(Table.Names[row]) != TRowKind::Entry)
            continue;
        memory.Programs.append(program);
        memory.Translations.append(translation);
    }
    // A file of few translated entries keeps no room for the others.
    if (memory.Translations.size() < memory.Translations.capacity() / 4 * 3) {
        memory.Programs.squeeze();
        memory.Translations.squeeze();
    }
    return memory;
}

QList<TMemoryFile> MemoryOfFiles(const TTableTexts &Table, const QList<TMemorySource> &Sources,
                                 const QString &HeadFile, const std::function<bool()> &Stopped)
{
    QList<TMemoryFile> memory;
    if (Sources.isEmpty())
        return memory;
    const auto stopped = [&Stopped] { return Stopped && Stopped(); };
    // The other files are mostly the table's own texts (a backup, another language of the
    // same program): read beside the table, they share its strings.
    const TSharedColumns shared{TSharedTexts(Table.Names), TSharedTexts(Table.Translations),
                                TSharedTexts(Table.Programs)};
    // A memory takes no previous translations: the backups are sources of their own.
    TTableReading how;
    how.Previous = false;
    how.Stopped = Stopped;
    how.Shared = &shared;
    for (const TMemorySource &source : Sources) {
        if (stopped())
            return memory;
        try {
            const TTableTexts table = LanguageFileTable(source.Path, HeadFile, how);
            if (stopped())
                return memory;
            memory.append(MemoryOfTable(source.Name, table));
            memory.last().Language = source.Language;
        } catch (const Exception &) {
            // A file that cannot be read gives no suggestions; the table works without them.
        }
    }
    return memory;
}

bool TSuggestionIndex::isTranslated(const TTableTexts &Table, int Row)
{
    const QString marker = cell(Table.Markers, Row);
    const QString translation = cell(Table.Translations, Row);
    return marker != MarkerUntranslated && marker != MarkerDeleted && !translation.isEmpty()
           && translation != cell(Table.Programs, Row);
}

QString TSuggestionIndex::translationOf(const TEntry &Entry, const TTableTexts &Table) const
{
    if (Entry.File >= 0)
        return m_files[Entry.File].Translations[Entry.Item];
    return isTranslated(Table, Entry.Item) ? Table.Translations[Entry.Item] : QString();
}

QString TSuggestionIndex::languageOf(const TEntry &Entry) const
{
    return Entry.File >= 0 ? m_files[Entry.File].Language : QString();
}

QStringView TSuggestionIndex::foldedOf(int Text) const
{
    return QStringView(m_folded).sliced(m_foldedStart[Text], m_foldedStart[Text + 1] - m_foldedStart[Text]);
}

std::span<const TSuggestionIndex::TEntry> TSuggestionIndex::entriesOf(int Text) const
{
    const qsizetype end = Text + 1 < m_texts.size() ? m_texts[Text + 1].FirstEntry : m_entries.size();
    return {m_entries.constData() + m_texts[Text].FirstEntry, m_entries.constData() + end};
}

int TSuggestionIndex::textOf(const QString &Program) const
{
    return m_textIndex.Find(qHash(Program), [&](int Text) { return m_texts[Text - 1].Program == Program; }) - 1;
}

void TSuggestionIndex::Build(const TTableTexts &Table, const QList<TMemoryFile> &Others,
                             const std::function<bool()> &Stopped)
{
    constexpr int StopCheckRows = 4096;
    const auto stopped = [&Stopped](qsizetype Step) { return Stopped && Step % StopCheckRows == 0 && Stopped(); };
    *this = TSuggestionIndex(m_commonTexts);
    for (const TMemoryFile &file : Others)
        m_files.append({file.Name, file.Translations, file.Language});
    if (!indexEntries(Table, Others, stopped)) {
        // Texts without all their entries, or half in their index, would point past them.
        *this = TSuggestionIndex(m_commonTexts);
        return;
    }
    indexGrams(stopped);
}

bool TSuggestionIndex::indexEntries(const TTableTexts &Table, const QList<TMemoryFile> &Others,
                                    const std::function<bool(qsizetype)> &Stopped)
{
    const auto programOf = [&](const TEntry &Entry) -> const QString & {
        return Entry.File < 0 ? Table.Programs[Entry.Item] : Others[Entry.File].Programs[Entry.Item];
    };
    // Gives Add the entries in their order: the table's rows, then each file's entries.
    const auto forEachEntry = [&](const auto &Add) {
        for (int row = 1; row < Table.Names.size(); ++row) {
            if (Stopped(row))
                return false;
            if (RowKind(Table.Names[row]) == TRowKind::Entry && !cell(Table.Programs, row).isEmpty())
                Add(TEntry{-1, row});
        }
        for (int file = 0; file < int(Others.size()); ++file) {
            const TMemoryFile &memory = Others[file];
            for (int i = 0; i < int(qMin(memory.Programs.size(), memory.Translations.size())); ++i) {
                if (Stopped(i))
                    return false;
                const QString &translation = memory.Translations[i];
                if (!memory.Programs[i].isEmpty() && !translation.isEmpty() && translation != memory.Programs[i])
                    Add(TEntry{file, i});
            }
        }
        return true;
    };

    // The texts by their first entries, and the text of every entry. Until the texts are
    // counted, their index has room for every entry to be a text of its own.
    QList<int> textOfEntry;
    {
        qsizetype most = Table.Names.size();
        for (const TMemoryFile &memory : Others)
            most += memory.Programs.size();
        TRowIndex texts(most);
        QList<TEntry> firsts;
        const bool done = forEachEntry([&](const TEntry &Entry) {
            const QString &program = programOf(Entry);
            const int text = texts.Insert(qHash(program), int(firsts.size()) + 1,
                                          [&](int Text) { return programOf(firsts[Text - 1]) == program; })
                             - 1;
            if (text == firsts.size())
                firsts.append(Entry);
            textOfEntry.append(text);
        });
        if (!done)
            return false;
        m_texts.resize(firsts.size());
        for (qsizetype i = 0; i < firsts.size(); ++i)
            m_texts[i].Program = programOf(firsts[i]);
    }

    // The entries grouped by text, each text's in the order met: counted, then placed.
    QList<int> next(m_texts.size(), 0);
    for (const int text : std::as_const(textOfEntry))
        ++next[text];
    int first = 0;
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        const int count = next[i];
        m_texts[i].FirstEntry = first;
        next[i] = first;
        first += count;
    }
    m_entries.resize(textOfEntry.size());
    qsizetype entry = 0;
    if (!forEachEntry([&](const TEntry &Entry) { m_entries[next[textOfEntry[entry++]]++] = Entry; }))
        return false;
    textOfEntry = {};
    next = {};

    // The texts are distinct: each goes in without comparing.
    m_textIndex = TRowIndex(m_texts.size());
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        if (Stopped(i))
            return false;
        m_textIndex.Insert(qHash(m_texts[i].Program), int(i) + 1, [](int) { return false; });
    }
    return true;
}

void TSuggestionIndex::TGramTexts::Append(int Text)
{
    for (quint32 gap = quint32(Text - m_last);; gap >>= 7) {
        if (gap < 0x80) {
            m_gaps.append(char(gap));
            break;
        }
        m_gaps.append(char(0x80 | (gap & 0x7F)));
    }
    m_last = Text;
}

template<typename Visit>
void TSuggestionIndex::TGramTexts::ForEach(Visit &&visit) const
{
    int text = -1;
    for (qsizetype i = 0; i < m_gaps.size();) {
        quint32 gap = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = quint8(m_gaps[i++]);
            gap |= quint32(byte & 0x7F) << shift;
            if (byte < 0x80)
                break;
        }
        text += int(gap);
        visit(text);
    }
}

void TSuggestionIndex::indexGrams(const std::function<bool(qsizetype)> &Stopped)
{
    // Two passes over the texts: the counts first, so that each list is allocated at its least
    // size (a byte per text) and the common trigrams never get one.
    QHash<quint64, int> counts;
    m_gramsOfText.resize(m_texts.size());
    m_commonOfText.resize(m_texts.size());
    m_foldedStart.reserve(m_texts.size() + 1);
    m_foldedStart.append(0);
    // Reserved for the texts as they are, and a little for folds that grow (ß gives ss): grown
    // by appends, the folded texts of a million rows would hold up to twice their size.
    qsizetype length = 0;
    for (const TText &text : std::as_const(m_texts))
        length += text.Program.size();
    m_folded.reserve(length + length / 64 + 16);
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        if (Stopped(i))
            return;
        m_folded += m_texts[i].Program.toCaseFolded();
        m_foldedStart.append(m_folded.size());
        const QList<quint64> grams = trigrams(foldedOf(int(i)));
        m_gramsOfText[i] = int(grams.size());
        for (const quint64 g : grams)
            ++counts[g];
    }
    QList<std::pair<int, quint64>> common;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() >= m_commonTexts)
            common.append({it.value(), it.key()});
    }
    // The most common first; among equal counts the order of the grams decides, so that a
    // build is the same every time.
    std::sort(common.begin(), common.end(), std::greater<>());
    common.resize(qMin<qsizetype>(common.size(), CommonGrams));
    for (qsizetype bit = 0; bit < common.size(); ++bit) {
        m_commonBits.insert(common[bit].second, int(bit));
        counts.remove(common[bit].second);
    }
    m_grams.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        m_grams[it.key()].Reserve(it.value());
    counts.clear();
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        if (Stopped(i))
            return;
        for (const quint64 g : trigrams(foldedOf(int(i)))) {
            const auto bit = m_commonBits.constFind(g);
            if (bit != m_commonBits.cend())
                m_commonOfText[i] |= quint64(1) << *bit;
            else
                m_grams[g].Append(int(i));
        }
    }
}

QStringList TSuggestionIndex::ExactTranslations(const TTableTexts &Table, int Row) const
{
    QStringList found;
    const int text = textOf(cell(Table.Programs, Row));
    if (text < 0)
        return found;
    for (const TEntry &entry : entriesOf(text)) {
        if (entry.IsRow(Row) || !languageOf(entry).isEmpty())
            continue;
        const QString translation = translationOf(entry, Table);
        if (!translation.isEmpty() && !found.contains(translation))
            found.append(translation);
    }
    return found;
}

bool TSuggestionIndex::offer(TOffers &Offers, const TTableTexts &Table, const TEntry &Entry, const QString &Program,
                             int Percent) const
{
    const QString translation = translationOf(Entry, Table);
    const QString language = languageOf(Entry);
    const QString key = language + QLatin1Char('\n') + translation;
    if (translation.isEmpty() || Offers.Offered.contains(key))
        return false;
    Offers.Offered.insert(key);
    Offers.List.append({translation, Program, Entry.File < 0 ? QString() : m_files[Entry.File].Name,
                        language.isEmpty() ? Percent : 0, language});
    return true;
}

void TSuggestionIndex::offerExact(TOffers &Offers, const TTableTexts &Table, int Row, int Own) const
{
    if (Own < 0)
        return;
    // The table's own translations before those of other files.
    for (const bool fromTable : {true, false}) {
        for (const TEntry &entry : entriesOf(Own)) {
            if ((entry.File < 0) == fromTable && !entry.IsRow(Row) && languageOf(entry).isEmpty())
                offer(Offers, Table, entry, m_texts[Own].Program, 100);
        }
    }
}

QList<TSuggestionIndex::TCandidate> TSuggestionIndex::nearTexts(const QString &Program, int Own) const
{
    // Shared trigrams per indexed text: the others counted over their lists, the common ones
    // told by the bits of each text.
    const QString folded = Program.toCaseFolded();
    const QList<quint64> grams = trigrams(folded);
    const int gramCount = int(grams.size());
    quint64 common = 0;
    QList<int> shared(m_texts.size(), 0);
    for (const quint64 g : grams) {
        const auto bit = m_commonBits.constFind(g);
        if (bit != m_commonBits.cend()) {
            common |= quint64(1) << *bit;
            continue;
        }
        const auto list = m_grams.constFind(g);
        if (list != m_grams.cend())
            list->ForEach([&](int Text) { ++shared[Text]; });
    }
    QList<TCandidate> candidates;
    const auto consider = [&](int Text, int Shared) {
        // The Dice coefficient reaches MinPercent when four times the shared trigrams reach
        // both texts' together; below that it is not worth the division.
        static_assert(MinPercent == 50);
        const int both = gramCount + m_gramsOfText[Text];
        int percent = 4 * Shared >= both ? 200 * Shared / both : 0;
        // Below the threshold, but every trigram of the shorter text shared: it may stand whole
        // inside the other, which makes it near.
        if (percent < MinPercent && Shared == qMin(gramCount, m_gramsOfText[Text]))
            percent = containedPercentFolded(folded, foldedOf(Text));
        if (percent >= MinPercent)
            candidates.append({Text, qMin(percent, 99)});
    };
    // Every text in order, also one that shares only common trigrams, which is in no list: in a
    // large table the lists meet a good part of the texts, and reading all of them in order
    // costs less than visiting those met one by one.
    for (int text = 0; text < int(m_texts.size()); ++text) {
        const quint64 sharedCommon = m_commonOfText[text] & common;
        const int count = shared[text] + (sharedCommon != 0 ? bitCount(sharedCommon) : 0);
        if (count > 0 && text != Own)
            consider(text, count);
    }
    return candidates;
}

void TSuggestionIndex::offerNearest(TOffers &Offers, const TTableTexts &Table, int Row,
                                    QList<TCandidate> Candidates) const
{
    const auto better = [this](const TCandidate &a, const TCandidate &b) {
        return a.Percent != b.Percent ? a.Percent > b.Percent : m_texts[a.Text].Program < m_texts[b.Text].Program;
    };
    // Only the best few are ordered: a common text can be near to most of a large table. Should
    // they offer too few translations (untranslated rows, repeats), the next ones are ordered,
    // four times as many each time.
    qsizetype ordered = 0;
    int near = 0;
    for (qsizetype i = 0; i < Candidates.size() && near < NearCount; ++i) {
        if (i == ordered) {
            ordered = qMin<qsizetype>(Candidates.size(), qMax<qsizetype>(4 * NearCount, 4 * ordered));
            std::partial_sort(Candidates.begin() + i, Candidates.begin() + ordered, Candidates.end(), better);
        }
        const TCandidate &c = Candidates[i];
        for (const TEntry &entry : entriesOf(c.Text)) {
            if (!entry.IsRow(Row) && languageOf(entry).isEmpty()
                && offer(Offers, Table, entry, m_texts[c.Text].Program, c.Percent)) {
                ++near;
                break; // one translation per text, so that three texts are offered
            }
        }
    }
}

void TSuggestionIndex::offerReferences(TOffers &Offers, const TTableTexts &Table, int Own) const
{
    if (Own < 0)
        return;
    for (const TEntry &entry : entriesOf(Own)) {
        if (!languageOf(entry).isEmpty())
            offer(Offers, Table, entry, m_texts[Own].Program, 0);
    }
}

QList<TSuggestion> TSuggestionIndex::For(const TTableTexts &Table, int Row) const
{
    const QString program = cell(Table.Programs, Row);
    if (program.isEmpty())
        return {};
    TOffers offers;
    const int own = textOf(program);
    offerExact(offers, Table, Row, own);
    offerNearest(offers, Table, Row, nearTexts(program, own));
    offerReferences(offers, Table, own);
    return offers.List;
}

QList<QPair<int, QString>> TSuggestionIndex::SingleExactMatches(const TTableTexts &Table) const
{
    // Each text's translations are gathered once: in a large table many rows share a text, and
    // gathering them for every row would cost the rows times their texts' entries. An
    // untranslated row has no translation of its own to leave out.
    enum : qint8 { NotSeen, One, NoneOrMore };
    QList<qint8> seen(m_texts.size(), NotSeen);
    QStringList only(m_texts.size());
    QList<QPair<int, QString>> matches;
    for (int row = 1; row < Table.Names.size(); ++row) {
        if (cell(Table.Markers, row) != MarkerUntranslated || RowKind(Table.Names[row]) != TRowKind::Entry)
            continue;
        const int text = textOf(cell(Table.Programs, row));
        if (text < 0)
            continue;
        if (seen[text] == NotSeen) {
            seen[text] = NoneOrMore;
            for (const TEntry &entry : entriesOf(text)) {
                const QString translation = languageOf(entry).isEmpty() ? translationOf(entry, Table) : QString();
                if (translation.isEmpty() || translation == only[text])
                    continue;
                if (!only[text].isEmpty()) {
                    seen[text] = NoneOrMore;
                    break;
                }
                only[text] = translation;
                seen[text] = One;
            }
        }
        if (seen[text] == One)
            matches.append({row, only[text]});
    }
    return matches;
}
