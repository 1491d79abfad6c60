#include "editor/suggestions.h"

#include "editor/rowindex.h"
#include "editor/rowmarkers.h"
#include "editor/translationstats.h"
#include "editor/translationtable.h"
#include "platform/exceptions.h"

#include <QSet>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Gives Visit the trigrams of a case-folded text in their order, each as 48 bits, repeats
// included; a text shorter than three characters is one gram of itself.
template<typename Visit>
void forEachGram(QStringView t, Visit &&visit)
{
    if (t.size() < 3) {
        quint64 g = 0xFFFF;
        for (const QChar c : t)
            g = (g << 16) | c.unicode();
        visit(g);
        return;
    }
    quint64 g = (quint64(t[0].unicode()) << 16) | t[1].unicode();
    for (qsizetype i = 2; i < t.size(); ++i) {
        g = ((g << 16) | t[i].unicode()) & 0xFFFFFFFFFFFFULL;
        visit(g);
    }
}

// The distinct trigrams of a case-folded text, in increasing order.
QList<quint64> trigrams(QStringView t)
{
    QList<quint64> grams;
    grams.reserve(qMax<qsizetype>(1, t.size() - 2));
    forEachGram(t, [&grams](quint64 g) { grams.append(g); });
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    return grams;
}

// Text case folded into Folded, whose room serves the next text again: a build folds a
// million texts, and an allocation for each would cost more than the folding.
void foldInto(QStringView Text, QString &Folded)
{
    Folded.resize(Text.size());
    char16_t *out = reinterpret_cast<char16_t *>(Folded.data());
    char16_t all = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        all |= c;
        out[i] = unsigned(c - u'A') < 26u ? char16_t(c + 32) : c;
    }
    // Beyond ASCII the text folds as QString folds it; its ASCII letters lowered already fold
    // to themselves.
    if (all >= 0x80)
        Folded = std::move(Folded).toCaseFolded();
}

// The bytes of the distance Gap as a list of texts keeps it: seven bits a byte.
int gapBytes(quint32 Gap)
{
    int bytes = 1;
    while (Gap >= 0x80) {
        Gap >>= 7;
        ++bytes;
    }
    return bytes;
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

// Folded, in the form the index keeps it, its bytes in Latin1 when they are Latin-1.
TFoldedText foldedText(const QString &Folded, QByteArray &Latin1)
{
    if (!QtPrivate::isLatin1(QStringView(Folded)))
        return {Folded.constData(), Folded.size(), true};
    Latin1 = Folded.toLatin1();
    return {Latin1.constData(), Latin1.size(), false};
}

// Whether Longer holds Shorter, both case folded.
bool holds(const TFoldedText &Longer, const TFoldedText &Shorter)
{
    if (!Longer.Utf16) {
        // A text kept as UTF-16 has a character beyond Latin-1, which no Latin-1 text has.
        return !Shorter.Utf16
               && QByteArrayView(static_cast<const char *>(Longer.Data), Longer.Size)
                      .contains(QByteArrayView(static_cast<const char *>(Shorter.Data), Shorter.Size));
    }
    const QStringView longer(static_cast<const QChar *>(Longer.Data), Longer.Size);
    return Shorter.Utf16 ? longer.contains(QStringView(static_cast<const QChar *>(Shorter.Data), Shorter.Size))
                         : longer.contains(QLatin1StringView(static_cast<const char *>(Shorter.Data), Shorter.Size));
}

// ContainedPercent of two texts case folded already.
int containedPercentFolded(const TFoldedText &a, const TFoldedText &b)
{
    const TFoldedText &shorter = a.Size <= b.Size ? a : b;
    const TFoldedText &longer = a.Size <= b.Size ? b : a;
    if (shorter.Size < 3 || shorter.Size == longer.Size || !holds(longer, shorter))
        return 0;
    return TSuggestionIndex::MinPercent;
}

} // namespace

int ContainedPercent(const QString &A, const QString &B)
{
    QByteArray a;
    QByteArray b;
    return containedPercentFolded(foldedText(A.toCaseFolded(), a), foldedText(B.toCaseFolded(), b));
}

TMemoryFile MemoryOfTable(const QString &Name, const TTableTexts &Table)
{
    static const QString none;
    const auto at = [](const QStringList &Column, int Row) -> const QString & {
        return Row < Column.size() ? Column[Row] : none;
    };
    const auto remembered = [&](int Row) {
        const QString &marker = at(Table.Markers, Row);
        const QString &program = at(Table.Programs, Row);
        const QString &translation = at(Table.Translations, Row);
        return marker != MarkerUntranslated && marker != MarkerDeleted && !program.isEmpty() && !translation.isEmpty()
               && translation != program && RowKind(Table.Names[Row]) == TRowKind::Entry;
    };
    const int rows = int(Table.Names.size());
    // Counted first and reserved at their size: grown, or reserved for every row, the lists
    // would hold up to twice or several times what is kept with the index.
    qsizetype count = 0;
    for (int row = 1; row < rows; ++row)
        count += remembered(row);
    TMemoryFile memory{Name, {}, {}};
    memory.Programs.reserve(count);
    memory.Translations.reserve(count);
    for (int row = 1; row < rows; ++row) {
        if (remembered(row)) {
            memory.Programs.append(Table.Programs[row]);
            memory.Translations.append(Table.Translations[row]);
        }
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

TSuggestionIndex::TEntry TSuggestionIndex::entryOf(int Number) const
{
    for (int file = int(m_files.size()) - 1; file >= 0; --file) {
        if (Number >= m_files[file].First)
            return {file, Number - m_files[file].First};
    }
    return {-1, Number};
}

std::span<const int> TSuggestionIndex::entriesOf(int Text) const
{
    return {m_entries.constData() + m_firstEntry[Text], m_entries.constData() + m_firstEntry[Text + 1]};
}

int TSuggestionIndex::textOf(const TTableTexts &Table, int Row) const
{
    const QString program = cell(Table.Programs, Row);
    if (program.isEmpty())
        return -1;
    // The row's own text, when the table is the one indexed, as the window's always is.
    const int own = Row >= 0 && Row < m_textOfRow.size() ? m_textOfRow[Row] : -1;
    if (own >= 0 && programOf(own) == program)
        return own;
    // A row of another table: the texts are distinct, so one at most is the row's.
    for (int text = 0; text < int(m_programs.size()); ++text) {
        if (programOf(text) == program)
            return text;
    }
    return -1;
}

void TSuggestionIndex::Build(const TTableTexts &Table, QList<TMemoryFile> Others, const std::function<bool()> &Stopped)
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
    // The index keeps the files' translations, and of their program texts those that the
    // table does not have.
    Others = {};
    if (!indexGrams(stopped)) {
        // The texts keep their entries; half of their trigrams would find half the near texts.
        m_gramNumbers = {};
        m_commonBit = {};
        m_gramStart = {};
        m_gramTexts = {};
    }
}

bool TSuggestionIndex::indexEntries(const TTableTexts &Table, const QList<TMemoryFile> &Others,
                                    const std::function<bool(qsizetype)> &Stopped)
{
    // Every entry is a number: the table's rows first, then each file's entries.
    m_tablePrograms = Table.Programs;
    const int rows = int(Table.Names.size());
    qsizetype most = rows;
    for (qsizetype file = 0; file < m_files.size(); ++file) {
        m_files[file].First = int(most);
        most += Others[file].Programs.size();
    }
    const auto programAt = [&](int Number) -> const QString & {
        const TEntry entry = entryOf(Number);
        return entry.File < 0 ? m_tablePrograms.at(entry.Item) : Others[entry.File].Programs.at(entry.Item);
    };

    // The entries in their order: the table's rows, then each file's entries that translate.
    QList<int> numbers;
    numbers.reserve(most);
    for (int row = 1; row < Table.Names.size(); ++row) {
        if (Stopped(row))
            return false;
        if (RowKind(Table.Names[row]) == TRowKind::Entry && !cell(Table.Programs, row).isEmpty())
            numbers.append(row);
    }
    for (int file = 0; file < int(Others.size()); ++file) {
        const TMemoryFile &memory = Others[file];
        for (int i = 0; i < int(qMin(memory.Programs.size(), memory.Translations.size())); ++i) {
            if (Stopped(i))
                return false;
            const QString &translation = memory.Translations[i];
            if (!memory.Programs[i].isEmpty() && !translation.isEmpty() && translation != memory.Programs[i])
                numbers.append(m_files[file].First + i);
        }
    }

    // The texts by their first entries, and the text of every entry. Until the texts are
    // counted, their index has room for every entry to be a text of its own. The slots of a
    // batch of entries are fetched ahead: the index is far larger than the processor's caches.
    constexpr int Batch = 32;
    QList<int> firsts;
    QList<int> textOfEntry(numbers.size());
    {
        TRowIndex texts(numbers.size());
        size_t batchHashes[Batch];
        for (qsizetype start = 0; start < numbers.size(); start += Batch) {
            if (Stopped(start))
                return false;
            const int count = int(qMin<qsizetype>(Batch, numbers.size() - start));
            for (int i = 0; i < count; ++i) {
                batchHashes[i] = qHash(programAt(numbers[start + i]));
                texts.Prefetch(batchHashes[i]);
            }
            for (int i = 0; i < count; ++i) {
                const QString &program = programAt(numbers[start + i]);
                const int text = texts.Insert(batchHashes[i], int(firsts.size()) + 1,
                                              [&](int Text) { return programAt(firsts[Text - 1]) == program; })
                                 - 1;
                if (text == firsts.size())
                    firsts.append(numbers[start + i]);
                textOfEntry[start + i] = text;
            }
        }
    }
    // The program texts: the table's in its column, another file's in a list of their own, so
    // that the files' lists of program texts are not kept.
    const int texts = int(firsts.size());
    m_otherPrograms.reserve(std::count_if(firsts.cbegin(), firsts.cend(), [rows](int First) { return First >= rows; }));
    for (const int first : std::as_const(firsts)) {
        if (first >= rows)
            m_otherPrograms.append(programAt(first));
    }
    m_programs = QList<const QString *>(texts);
    for (int text = 0, other = 0; text < texts; ++text)
        m_programs[text] = firsts[text] < rows ? &m_tablePrograms.at(firsts[text]) : &m_otherPrograms.at(other++);
    firsts = {};

    // The entries grouped by text, each text's in the order met: counted, then placed, each
    // text's first entry moving to the next text's as its entries are placed.
    m_firstEntry = QList<int>(texts + 1, 0);
    for (const int text : std::as_const(textOfEntry))
        ++m_firstEntry[text + 1];
    for (int text = 1; text <= texts; ++text)
        m_firstEntry[text] += m_firstEntry[text - 1];
    m_entries = QList<int>(numbers.size());
    for (qsizetype entry = 0; entry < numbers.size(); ++entry)
        m_entries[m_firstEntry[textOfEntry[entry]]++] = numbers[entry];
    for (int text = texts; text > 0; --text)
        m_firstEntry[text] = m_firstEntry[text - 1];
    m_firstEntry[0] = 0;
    // The text of each row of the table, which a query of a row looks up.
    m_textOfRow = QList<int>(rows, -1);
    for (qsizetype entry = 0; entry < numbers.size() && numbers[entry] < rows; ++entry)
        m_textOfRow[numbers[entry]] = textOfEntry[entry];
    return true;
}

qsizetype TSuggestionIndex::TFoldedTexts::BytesAfter(qsizetype Bytes, QStringView Text, bool *Utf16)
{
    *Utf16 = !QtPrivate::isLatin1(Text);
    // UTF-16 begins at an even byte, so that its characters are aligned.
    return *Utf16 ? (Bytes + 1) / 2 * 2 + 2 * Text.size() : Bytes + Text.size();
}

void TSuggestionIndex::TFoldedTexts::Reserve(qsizetype Texts, qsizetype Bytes)
{
    m_starts.reserve(Texts + 1);
    m_bytes.reserve(Bytes);
}

void TSuggestionIndex::TFoldedTexts::Append(QStringView Text)
{
    if (m_starts.isEmpty())
        m_starts.append(0);
    const qsizetype start = m_bytes.size();
    bool utf16 = false;
    const qsizetype end = BytesAfter(start, Text, &utf16);
    m_bytes.resize(end);
    char *bytes = m_bytes.data();
    if (utf16) {
        const qsizetype aligned = end - 2 * Text.size();
        m_starts.last() = aligned * 4 + 1 + (aligned != start ? 2 : 0);
        std::copy(Text.utf16(), Text.utf16() + Text.size(), reinterpret_cast<char16_t *>(bytes + aligned));
    } else {
        for (qsizetype i = 0; i < Text.size(); ++i)
            bytes[start + i] = char(Text[i].unicode());
    }
    m_starts.append(end * 4);
}

TFoldedText TSuggestionIndex::TFoldedTexts::At(int Text) const
{
    const qsizetype start = m_starts[Text];
    const qsizetype next = m_starts[Text + 1];
    const qsizetype begin = start / 4;
    const qsizetype end = next / 4 - (next & 2 ? 1 : 0);
    const bool utf16 = start & 1;
    return {m_bytes.constData() + begin, utf16 ? (end - begin) / 2 : end - begin, utf16};
}

size_t TSuggestionIndex::TGramNumbers::slotOf(quint64 Gram) const
{
    const quint64 h = Gram * 0x9E3779B97F4A7C15ULL;
    return size_t(h ^ (h >> 32)) & m_mask;
}

int TSuggestionIndex::TGramNumbers::Find(quint64 Gram) const
{
    if (m_slots.isEmpty())
        return -1;
    const TSlot *table = m_slots.constData();
    for (size_t i = slotOf(Gram);; i = (i + 1) & m_mask) {
        if (table[i].Number < 0 || table[i].Gram == Gram)
            return table[i].Number;
    }
}

int TSuggestionIndex::TGramNumbers::Insert(quint64 Gram)
{
    if (m_slots.isEmpty())
        grow();
    TSlot *table = m_slots.data();
    for (size_t i = slotOf(Gram);; i = (i + 1) & m_mask) {
        if (table[i].Number < 0) {
            if (2 * (qsizetype(m_size) + 1) > m_slots.size()) {
                grow();
                return Insert(Gram);
            }
            table[i] = {Gram, m_size};
            return m_size++;
        }
        if (table[i].Gram == Gram)
            return table[i].Number;
    }
}

void TSuggestionIndex::TGramNumbers::grow()
{
    const QList<TSlot> old = std::exchange(m_slots, QList<TSlot>(qMax<qsizetype>(1024, 2 * m_slots.size())));
    m_mask = size_t(m_slots.size() - 1);
    for (const TSlot &slot : old) {
        if (slot.Number < 0)
            continue;
        size_t i = slotOf(slot.Gram);
        while (m_slots[qsizetype(i)].Number >= 0)
            i = (i + 1) & m_mask;
        m_slots[qsizetype(i)] = slot;
    }
}

template<typename Visit>
void TSuggestionIndex::forEachTextOf(int Gram, Visit &&visit) const
{
    int text = -1;
    const char *bytes = m_gramTexts.constData();
    for (qsizetype i = m_gramStart[Gram], end = m_gramStart[Gram + 1]; i < end;) {
        quint32 gap = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = quint8(bytes[i++]);
            gap |= quint32(byte & 0x7F) << shift;
            if (byte < 0x80)
                break;
        }
        text += int(gap);
        visit(text);
    }
}

bool TSuggestionIndex::indexGrams(const std::function<bool(qsizetype)> &Stopped)
{
    // Two passes over the texts: the first numbers the trigrams and counts the texts of each
    // and the bytes of their list, so that the lists and the folded texts are allocated at
    // their size and the common trigrams get no list; the second fills them. A trigram met
    // again in the same text is told by the last text that held it.
    const int texts = int(m_programs.size());
    m_gramsOfText = QList<int>(texts, 0);
    m_commonOfText = QList<quint64>(texts, 0);
    std::vector<int> lastText;
    std::vector<int> textCount;
    std::vector<qsizetype> listBytes;
    QString folded;
    qsizetype foldedBytes = 0;
    for (int text = 0; text < texts; ++text) {
        if (Stopped(text))
            return false;
        foldInto(programOf(text), folded);
        bool utf16 = false;
        foldedBytes = TFoldedTexts::BytesAfter(foldedBytes, folded, &utf16);
        int distinct = 0;
        forEachGram(folded, [&](quint64 Gram) {
            const int gram = m_gramNumbers.Insert(Gram);
            if (size_t(gram) == lastText.size()) {
                lastText.push_back(-1);
                textCount.push_back(0);
                listBytes.push_back(0);
            }
            if (lastText[gram] == text)
                return;
            listBytes[gram] += gapBytes(quint32(text - lastText[gram]));
            lastText[gram] = text;
            ++textCount[gram];
            ++distinct;
        });
        m_gramsOfText[text] = distinct;
    }

    const int grams = m_gramNumbers.Size();
    QList<std::tuple<int, quint64, int>> common;
    m_gramNumbers.ForEach([&](quint64 Gram, int Number) {
        if (textCount[Number] >= m_commonTexts)
            common.append({textCount[Number], Gram, Number});
    });
    textCount = {};
    textCount.shrink_to_fit();
    // The most common first; among equal counts the order of the grams decides, so that a
    // build is the same every time.
    std::sort(common.begin(), common.end(), std::greater<>());
    common.resize(qMin<qsizetype>(common.size(), CommonGrams));
    m_commonBit = QList<qint8>(grams, -1);
    for (qsizetype bit = 0; bit < common.size(); ++bit)
        m_commonBit[std::get<2>(common[bit])] = qint8(bit);
    m_gramStart = QList<qsizetype>(grams + 1);
    qsizetype bytes = 0;
    for (int gram = 0; gram < grams; ++gram) {
        m_gramStart[gram] = bytes;
        if (m_commonBit[gram] < 0)
            bytes += listBytes[gram];
    }
    m_gramStart[grams] = bytes;
    m_gramTexts = QByteArray(bytes, Qt::Uninitialized);
    m_folded.Reserve(texts, foldedBytes);

    // Where each list is filled up to.
    std::vector<qsizetype> &filled = listBytes;
    std::copy(m_gramStart.cbegin(), m_gramStart.cend() - 1, filled.begin());
    std::fill(lastText.begin(), lastText.end(), -1);
    char *lists = m_gramTexts.data();
    const qint8 *commonBit = m_commonBit.constData();
    quint64 *commonOfText = m_commonOfText.data();
    for (int text = 0; text < texts; ++text) {
        if (Stopped(text))
            return false;
        foldInto(programOf(text), folded);
        m_folded.Append(folded);
        forEachGram(folded, [&](quint64 Gram) {
            const int gram = m_gramNumbers.Find(Gram);
            if (lastText[gram] == text)
                return;
            auto gap = quint32(text - lastText[gram]);
            lastText[gram] = text;
            if (commonBit[gram] >= 0) {
                commonOfText[text] |= quint64(1) << commonBit[gram];
                return;
            }
            for (; gap >= 0x80; gap >>= 7)
                lists[filled[gram]++] = char(0x80 | (gap & 0x7F));
            lists[filled[gram]++] = char(gap);
        });
    }
    return true;
}

QStringList TSuggestionIndex::ExactTranslations(const TTableTexts &Table, int Row) const
{
    QStringList found;
    const int text = textOf(Table, Row);
    if (text < 0)
        return found;
    for (const int number : entriesOf(text)) {
        const TEntry entry = entryOf(number);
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
        for (const int number : entriesOf(Own)) {
            const TEntry entry = entryOf(number);
            if ((entry.File < 0) == fromTable && !entry.IsRow(Row) && languageOf(entry).isEmpty())
                offer(Offers, Table, entry, programOf(Own), 100);
        }
    }
}

QList<TSuggestionIndex::TCandidate> TSuggestionIndex::nearTexts(const QString &Program, int Own) const
{
    // Shared trigrams per indexed text: the others counted over their lists, the common ones
    // told by the bits of each text.
    const QString folded = Program.toCaseFolded();
    QByteArray latin1;
    const TFoldedText own = foldedText(folded, latin1);
    const QList<quint64> grams = trigrams(folded);
    const int gramCount = int(grams.size());
    quint64 common = 0;
    QList<int> shared(m_programs.size(), 0);
    for (const quint64 g : grams) {
        const int gram = m_gramNumbers.Find(g);
        if (gram < 0)
            continue;
        if (m_commonBit[gram] >= 0)
            common |= quint64(1) << m_commonBit[gram];
        else
            forEachTextOf(gram, [&](int Text) { ++shared[Text]; });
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
            percent = containedPercentFolded(own, m_folded.At(Text));
        if (percent >= MinPercent)
            candidates.append({Text, qMin(percent, 99)});
    };
    // Every text in order, also one that shares only common trigrams, which is in no list: in a
    // large table the lists meet a good part of the texts, and reading all of them in order
    // costs less than visiting those met one by one.
    for (int text = 0; text < int(m_programs.size()); ++text) {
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
        return a.Percent != b.Percent ? a.Percent > b.Percent : programOf(a.Text) < programOf(b.Text);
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
        for (const int number : entriesOf(c.Text)) {
            const TEntry entry = entryOf(number);
            if (!entry.IsRow(Row) && languageOf(entry).isEmpty()
                && offer(Offers, Table, entry, programOf(c.Text), c.Percent)) {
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
    for (const int number : entriesOf(Own)) {
        const TEntry entry = entryOf(number);
        if (!languageOf(entry).isEmpty())
            offer(Offers, Table, entry, programOf(Own), 0);
    }
}

QList<TSuggestion> TSuggestionIndex::For(const TTableTexts &Table, int Row) const
{
    const QString program = cell(Table.Programs, Row);
    if (program.isEmpty())
        return {};
    TOffers offers;
    const int own = textOf(Table, Row);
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
    QList<qint8> seen(m_programs.size(), NotSeen);
    QStringList only(m_programs.size());
    QList<QPair<int, QString>> matches;
    for (int row = 1; row < Table.Names.size(); ++row) {
        if (cell(Table.Markers, row) != MarkerUntranslated || RowKind(Table.Names[row]) != TRowKind::Entry)
            continue;
        const int text = textOf(Table, row);
        if (text < 0)
            continue;
        if (seen[text] == NotSeen) {
            seen[text] = NoneOrMore;
            for (const int number : entriesOf(text)) {
                const TEntry entry = entryOf(number);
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
