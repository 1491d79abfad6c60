#include "editor/suggestions.h"

#include "editor/rowmarkers.h"
#include "editor/translationtable.h"

#include <QSet>

#include <algorithm>
#include <bit>

namespace {

// The distinct trigrams of a text (case folded), each as 48 bits; a text shorter than three
// characters is one gram of itself.
QList<quint64> trigrams(const QString &Text)
{
    const QString t = Text.toCaseFolded();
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

QString cell(const QStringList &Column, int Row)
{
    return Row >= 0 && Row < Column.size() ? Column[Row] : QString();
}

} // namespace

TMemoryFile MemoryOfTable(const QString &Name, const TTableTexts &Table)
{
    TMemoryFile memory{Name, {}, {}};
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
    return memory;
}

bool TSuggestionIndex::isTranslated(const TTableTexts &Table, int Row)
{
    const QString marker = cell(Table.Markers, Row);
    const QString translation = cell(Table.Translations, Row);
    return marker != MarkerUntranslated && marker != MarkerDeleted && !translation.isEmpty()
           && translation != cell(Table.Programs, Row);
}

QString TSuggestionIndex::translationOf(const TEntry &Entry, const TTableTexts &Table)
{
    if (Entry.Row < 0)
        return Entry.Translation;
    return isTranslated(Table, Entry.Row) ? Table.Translations[Entry.Row] : QString();
}

void TSuggestionIndex::Build(const TTableTexts &Table, const QList<TMemoryFile> &Others,
                             const std::function<bool()> &Stopped)
{
    constexpr int StopCheckRows = 4096;
    const auto stopped = [&Stopped](qsizetype Step) { return Stopped && Step % StopCheckRows == 0 && Stopped(); };
    m_texts.clear();
    m_textIndex.clear();
    m_grams.clear();
    m_commonBits.clear();
    m_fileNames.clear();
    const auto add = [this](const QString &Program, const TEntry &Entry) {
        if (Program.isEmpty())
            return;
        auto found = m_textIndex.constFind(Program);
        int index;
        if (found == m_textIndex.cend()) {
            index = int(m_texts.size());
            m_textIndex.insert(Program, index);
            m_texts.append({Program, 0, 0, {}});
        } else {
            index = *found;
        }
        m_texts[index].Entries.append(Entry);
    };
    for (int row = 1; row < Table.Names.size(); ++row) {
        if (stopped(row))
            return;
        if (RowKind(Table.Names[row]) == TRowKind::Entry)
            add(cell(Table.Programs, row), {row, -1, QString()});
    }
    for (const TMemoryFile &file : Others) {
        const int fileIndex = int(m_fileNames.size());
        m_fileNames.append(file.Name);
        for (qsizetype i = 0; i < file.Programs.size() && i < file.Translations.size(); ++i) {
            if (stopped(i))
                return;
            if (!file.Translations[i].isEmpty() && file.Translations[i] != file.Programs[i])
                add(file.Programs[i], {-1, fileIndex, file.Translations[i]});
        }
    }
    indexGrams(stopped);
}

void TSuggestionIndex::indexGrams(const std::function<bool(qsizetype)> &Stopped)
{
    // Two passes over the texts: the counts first, so that each list is allocated once at its
    // size and the common trigrams never get one.
    QHash<quint64, int> counts;
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        if (Stopped(i))
            return;
        const QList<quint64> grams = trigrams(m_texts[i].Program);
        m_texts[i].Grams = int(grams.size());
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
        m_grams[it.key()].reserve(it.value());
    counts.clear();
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        if (Stopped(i))
            return;
        TText &text = m_texts[i];
        for (const quint64 g : trigrams(text.Program)) {
            const auto bit = m_commonBits.constFind(g);
            if (bit != m_commonBits.cend())
                text.Common |= quint64(1) << *bit;
            else
                m_grams[g].append(int(i));
        }
    }
}

QStringList TSuggestionIndex::ExactTranslations(const TTableTexts &Table, int Row) const
{
    QStringList found;
    const auto text = m_textIndex.constFind(cell(Table.Programs, Row));
    if (text == m_textIndex.cend())
        return found;
    for (const TEntry &entry : m_texts[*text].Entries) {
        if (entry.Row == Row)
            continue;
        const QString translation = translationOf(entry, Table);
        if (!translation.isEmpty() && !found.contains(translation))
            found.append(translation);
    }
    return found;
}

QList<TSuggestion> TSuggestionIndex::For(const TTableTexts &Table, int Row) const
{
    QList<TSuggestion> result;
    const QString program = cell(Table.Programs, Row);
    if (program.isEmpty())
        return result;
    QSet<QString> offered;
    const auto offer = [&](const TEntry &Entry, const QString &Program, int Percent) {
        const QString translation = translationOf(Entry, Table);
        if (translation.isEmpty() || offered.contains(translation))
            return false;
        offered.insert(translation);
        result.append({translation, Program, Entry.Row >= 0 ? QString() : m_fileNames[Entry.File], Percent});
        return true;
    };

    const int own = m_textIndex.value(program, -1);
    if (own >= 0) {
        // The table's own translations before those of other files.
        for (const bool fromTable : {true, false})
            for (const TEntry &entry : m_texts[own].Entries)
                if ((entry.Row >= 0) == fromTable && entry.Row != Row)
                    offer(entry, program, 100);
    }

    // Shared trigrams per indexed text: the others counted over their lists, the common ones
    // told by the bits of each text.
    const QList<quint64> grams = trigrams(program);
    quint64 common = 0;
    QList<int> shared(m_texts.size(), 0);
    QList<int> touched;
    for (const quint64 g : grams) {
        const auto bit = m_commonBits.constFind(g);
        if (bit != m_commonBits.cend()) {
            common |= quint64(1) << *bit;
            continue;
        }
        const auto list = m_grams.constFind(g);
        if (list == m_grams.cend())
            continue;
        for (const int text : *list) {
            if (text != own && shared[text]++ == 0)
                touched.append(text);
        }
    }
    struct TCandidate
    {
        int Text;
        int Percent;
    };
    QList<TCandidate> candidates;
    const auto consider = [&](int Text, int Shared) {
        const int percent = 200 * Shared / (int(grams.size()) + m_texts[Text].Grams);
        if (percent >= MinPercent)
            candidates.append({Text, qMin(percent, 99)});
    };
    for (const int text : std::as_const(touched))
        consider(text, shared[text] + std::popcount(m_texts[text].Common & common));
    // A text that shares only common trigrams is in no list; it can only be near when those
    // alone may reach the threshold (at best it holds nothing else).
    const int commonShared = std::popcount(common);
    if (commonShared > 0 && 200 * commonShared / (int(grams.size()) + commonShared) >= MinPercent) {
        for (int text = 0; text < int(m_texts.size()); ++text) {
            if (text != own && shared[text] == 0 && (m_texts[text].Common & common))
                consider(text, std::popcount(m_texts[text].Common & common));
        }
    }
    const auto better = [this](const TCandidate &a, const TCandidate &b) {
        return a.Percent != b.Percent ? a.Percent > b.Percent : m_texts[a.Text].Program < m_texts[b.Text].Program;
    };
    // Only the best few are ordered: a common text can be near to most of a large table. Should
    // they offer too few translations (untranslated rows, repeats), the next ones are ordered,
    // four times as many each time.
    qsizetype ordered = 0;
    int near = 0;
    for (qsizetype i = 0; i < candidates.size() && near < NearCount; ++i) {
        if (i == ordered) {
            ordered = qMin<qsizetype>(candidates.size(), qMax<qsizetype>(4 * NearCount, 4 * ordered));
            std::partial_sort(candidates.begin() + i, candidates.begin() + ordered, candidates.end(), better);
        }
        const TCandidate &c = candidates[i];
        for (const TEntry &entry : m_texts[c.Text].Entries) {
            if (entry.Row != Row && offer(entry, m_texts[c.Text].Program, c.Percent)) {
                ++near;
                break; // one translation per text, so that three texts are offered
            }
        }
    }
    return result;
}

QList<QPair<int, QString>> TSuggestionIndex::SingleExactMatches(const TTableTexts &Table) const
{
    QList<QPair<int, QString>> matches;
    for (int row = 1; row < Table.Names.size(); ++row) {
        if (cell(Table.Markers, row) != MarkerUntranslated || RowKind(Table.Names[row]) != TRowKind::Entry)
            continue;
        const QStringList exact = ExactTranslations(Table, row);
        if (exact.size() == 1)
            matches.append({row, exact.front()});
    }
    return matches;
}
