/*
 * Counts the states of a language file's entries, either from the editor's table or by streaming
 * the file without building a table. TableStats walks the grid columns. LanguageFileStats feeds
 * the file line by line to TRowCounter, which looks up each row's program text in a THeadTexts
 * read once from the head file, and its previous translation in TBackupValues read from the ".bak"
 * file. Both keep their texts in TTextPairs, a hash table whose keys and values lie packed in one
 * byte buffer and are indexed by an array of hash and offset slots. Per-file counts add up with
 * operator+=.
 */
#include "editor/translationstats.h"

#include "editor/rowmarkers.h"
#include "editor/translationtable.h"
#include "langfile/FileNames.h"
#include "langfile/LangDocument.h"
#include "langfile/LangFile.h"
#include "langfile/LangReader.h"
#include "langfile/TrTexts.h"
#include "platform/exceptions.h"

#include <QFileInfo>
#include <QSet>
#include <QStringEncoder>

#include <cstring>

#include <algorithm>

int TTranslationStats::Percent() const
{
    // Deleted entries are no longer in the program, so they are left out of the base: 8 entries, 1
    // deleted and 3 translated give 3 * 100 / 7 = 42, rounded down. The product is taken in 64
    // bits, and a file with no entries left counts as done.
    const int inProgram = Entries - Deleted;
    return inProgram > 0 ? int(qint64(Translated) * 100 / inProgram) : 100;
}

// Percent of a sum is then taken over the summed entries, not averaged over files.
TTranslationStats &TTranslationStats::operator+=(const TTranslationStats &Other)
{
    Entries += Other.Entries;
    Translated += Other.Translated;
    Untranslated += Other.Untranslated;
    Deleted += Other.Deleted;
    Changed += Other.Changed;
    Words += Other.Words;
    Checks += Other.Checks;
    return *this;
}

// Counts the starts of runs of letters and digits, so any other character splits a word: "don't
// stop" counts three, "v2.0" two and an empty text zero.
int WordCount(const QString &Text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : Text) {
        const bool wordChar = c.isLetterOrNumber();
        words += wordChar && !inWord;
        inWord = wordChar;
    }
    return words;
}

namespace {

// An entry row that holds a text of the program: not a comment, nor the runtime's mark entry of
// the resource strings, which only tells the runtime that the file is one of its own.
bool IsTextEntry(const QString &Name, bool ResourceStrings)
{
    if (RowKind(Name) != TRowKind::Entry || Name.startsWith(QLatin1Char(';')))
        return false;
    quint32 identifier = 0;
    QString qualified;
    return !(ResourceStrings && SplitResourceName(DeleteNumVersion(Name), &identifier, &qualified)
             && qualified == MarkQualifiedName);
}

QString cellOf(const QStringList &Column, int Row)
{
    // A column shorter than the names reads as empty beyond its end.
    return Row < Column.size() ? Column[Row] : QString();
}

bool unfinished(const TTableTexts &Table, int Row)
{
    // The third argument is true only when the program column reaches the row and its text there
    // is empty; a missing program text is not treated as an empty one.
    return RowKind(Table.Names[Row]) == TRowKind::Entry
           && EntryState(cellOf(Table.Markers, Row), cellOf(Table.Translations, Row),
                         Row < Table.Programs.size() && Table.Programs[Row].isEmpty())
                  == TEntryState::Untranslated;
}

} // namespace

int UnfinishedRow(const TTableTexts &Table, int Row, bool Forward)
{
    const int rows = int(Table.Names.size());
    if (rows <= 1)
        return -1;
    const int data = rows - 1;
    // From the caption row the search starts at the first row going down, at the last going up.
    const int start = Row < 1 ? (Forward ? 0 : rows) : std::min(Row, rows - 1);
    for (int step = 1; step <= data; ++step) {
        const int offset = Forward ? step : -step;
        // Data rows 1..data form a ring: start moves by offset, and the double modulo keeps a
        // negative value in range. With 5 rows (data 4), going forward from the caption gives
        // start 0 and row 1 first; going backward gives start 5 and row 4 first; going forward
        // from row 4 wraps to row 1. From a data row the last step comes back to that row, so it
        // is tried last.
        const int row = 1 + ((start - 1 + offset) % data + data) % data;
        if (unfinished(Table, row))
            return row;
    }
    return -1;
}

TTranslationStats TableStats(const TTableTexts &Table, const TTranslationChecks &Checks)
{
    TTranslationStats stats;
    bool resourceStrings = false;
    for (int row = 1; row < Table.Names.size(); ++row) {
        const QString &name = Table.Names[row];
        // The first and last characters of a section line are cut off before asking whether it
        // holds resource strings; that answer holds for every row up to the next section line.
        if (RowKind(name) == TRowKind::Section)
            resourceStrings = IsResourceStringsSection(QStringView(name).mid(1, name.size() - 2));
        if (!IsTextEntry(name, resourceStrings))
            continue;
        // Each text entry counts once here, then in whichever of Deleted, Untranslated and
        // Translated its state names.
        ++stats.Entries;
        const QString marker = row < Table.Markers.size() ? Table.Markers[row] : QString();
        const QString translation = row < Table.Translations.size() ? Table.Translations[row] : QString();
        const QString program = row < Table.Programs.size() ? Table.Programs[row] : QString();
        switch (EntryState(marker, translation, row < Table.Programs.size() && program.isEmpty())) {
        case TEntryState::Deleted:
            ++stats.Deleted;
            break;
        case TEntryState::Untranslated:
            ++stats.Untranslated;
            // Words measures the work left: only the program texts of untranslated entries are
            // counted.
            stats.Words += WordCount(program);
            break;
        case TEntryState::Translated:
            ++stats.Translated;
            // Checks counts rows, not problems: a translated row that fails three checks adds one.
            stats.Checks += Checks.RowProblems(Table, row) != 0;
            break;
        }
        // The changed mark is counted whatever the entry's state is.
        if (row < Table.Previous.size() && Table.Previous[row].startsWith(ChangedTranslationMark))
            ++stats.Changed;
    }
    return stats;
}

TTableTexts LanguageFileTable(const QString &LanguageFile, const QString &HeadFile, const TTableReading &How)
{
    // Stopped is optional; without it reading never ends early. Once it reports true, the backup
    // and head file are not read, so the table comes back without its previous and program
    // columns.
    const auto stopped = [&How] { return How.Stopped && How.Stopped(); };
    TTranslationRows rows = TranslationRows(ReadEditorLangLines(LanguageFile), How.Shared);
    if (How.HeaderLines)
        *How.HeaderLines = std::move(rows.Header);
    TTableTexts table;
    table.Markers = std::move(rows.Markers);
    table.Names = std::move(rows.Names);
    table.Translations = std::move(rows.Translations);
    const QString backup = LanguageFile + QStringLiteral(".bak");
    if (How.Previous && !stopped() && QFileInfo(backup).isFile()) {
        int changed = 0;
        table.Previous = PreviousTranslations(table.Names, table.Translations, ReadEditorLangLines(backup), &changed);
    }
    if (!stopped() && QFileInfo(HeadFile).isFile())
        table.Programs = ProgramStrings(table.Names, ReadEditorLangLines(HeadFile),
                                        How.Shared ? &How.Shared->Programs : nullptr);
    return table;
}

// ExpectedBytes only reserves room in the buffer; the slot array is first created by Insert.
TTextPairs::TTextPairs(qsizetype ExpectedBytes)
{
    m_bytes.reserve(ExpectedBytes);
}

void TTextPairs::Insert(int Tag, QStringView Key, QStringView Value, int Order)
{
    // The slot array is kept at most half full, so every probe in find meets an empty slot and
    // ends.
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    const quint32 hash = hashOf(Tag, Key);
    // An entry lies in m_bytes as the tag, the order, the key text and the value text. Each text
    // is a flag byte (1 for UTF-16), a 32-bit byte count and its bytes. A slot holds the hash in
    // its high half and the entry's offset plus one in its low half, so zero marks an empty slot.
    const qsizetype at = m_bytes.size();
    m_bytes.append(reinterpret_cast<const char *>(&Tag), sizeof Tag);
    m_bytes.append(reinterpret_cast<const char *>(&Order), sizeof Order);
    append(Key);
    append(Value);
    // A later pair of the same key takes the earlier one's place.
    quint64 &slot = m_slots[find(hash, Tag, Key)];
    // For a key already present, find returns its slot, which is repointed to the new bytes while
    // the count stays the same; the earlier bytes stay in the buffer, unused.
    m_count += slot == 0;
    slot = (quint64(hash) << 32) | quint64(at + 1);
}

bool TTextPairs::Find(int Tag, QStringView Key, TStoredText *Value, int *Order) const
{
    // Before the first Insert there are no slots to probe.
    if (m_slots.isEmpty())
        return false;
    const quint64 slot = m_slots[find(hashOf(Tag, Key), Tag, Key)];
    if (slot == 0)
        return false;
    const char *entry = m_bytes.constData() + (slot & 0xFFFFFFFFu) - 1;
    if (Order)
        memcpy(Order, entry + sizeof(int), sizeof(int));
    *Value = textAt(textAt(entry + 2 * sizeof(int)).End);
    return true;
}

bool TTextPairs::TStoredText::operator==(QStringView Text) const
{
    // The UTF-16 of a text is stored at any byte offset: compared and copied byte by byte.
    if (Utf16)
        return Size == Text.size() * 2 && memcmp(Data, Text.utf16(), size_t(Size)) == 0;
    // A UTF-8 text is compared with the UTF-16 key without first building a QString.
    return QAnyStringView::compare(QUtf8StringView(Data, Size), Text) == 0;
}

bool TTextPairs::TStoredText::StartsWith(const QString &Text) const
{
    return ToString().startsWith(Text);
}

QString TTextPairs::TStoredText::ToString() const
{
    if (!Utf16)
        return QString::fromUtf8(Data, Size);
    QString text(Size / 2, Qt::Uninitialized);
    memcpy(text.data(), Data, size_t(Size));
    return text;
}

quint32 TTextPairs::hashOf(int Tag, QStringView Key)
{
    // The tag is the seed, so one name under two tags is hashed apart; only the low 32 bits are
    // kept, which is all a slot has room for.
    return quint32(qHash(Key, size_t(Tag)));
}

qsizetype TTextPairs::find(quint32 Hash, int Tag, QStringView Key) const
{
    // Linear probing over a power-of-two array, with the mask wrapping the index. The stored hash
    // is compared first, so an entry's bytes are read only when the hashes match; the tag and the
    // key then decide.
    const qsizetype mask = m_slots.size() - 1;
    for (qsizetype i = Hash & mask;; i = (i + 1) & mask) {
        const quint64 slot = m_slots[i];
        if (slot == 0)
            return i;
        if (quint32(slot >> 32) != Hash)
            continue;
        const char *entry = m_bytes.constData() + (slot & 0xFFFFFFFFu) - 1;
        int tag;
        memcpy(&tag, entry, sizeof tag);
        if (tag == Tag && textAt(entry + 2 * sizeof tag) == Key)
            return i;
    }
}

void TTextPairs::grow()
{
    // Slots move with their stored hash, so no key is read or hashed again. The new array has 1024
    // slots, or twice the old size, which keeps its size a power of two.
    QList<quint64> old = std::exchange(m_slots, QList<quint64>(qMax<qsizetype>(1024, 2 * m_slots.size()), 0));
    const qsizetype mask = m_slots.size() - 1;
    for (const quint64 slot : std::as_const(old)) {
        if (slot == 0)
            continue;
        qsizetype i = qsizetype(slot >> 32) & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void TTextPairs::append(QStringView Text)
{
    // UTF-8, which most texts take half the room in, unless it would lose an unpaired surrogate.
    const bool utf16 = !Text.isValidUtf16();
    const qsizetype at = m_bytes.size();
    // Room for the worst case: a flag byte, the size, then 2 UTF-16 bytes or at most 3 UTF-8 bytes
    // per code unit (a surrogate pair takes 4 bytes for 2 units). "é" reserves 1 + 4 + 3 = 8 bytes
    // and keeps 7 after the truncate below.
    const qsizetype room = 1 + sizeof(qint32) + (utf16 ? 2 : 3) * Text.size();
    m_bytes.resize(at + room);
    char *data = m_bytes.data() + at + 1 + sizeof(qint32);
    qint32 size;
    if (utf16) {
        size = qint32(Text.size() * 2);
        memcpy(data, Text.utf16(), size_t(size));
    } else {
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        size = qint32(encoder.appendToBuffer(data, Text) - data);
    }
    m_bytes[at] = utf16 ? 1 : 0;
    memcpy(m_bytes.data() + at + 1, &size, sizeof size);
    m_bytes.truncate(at + 1 + sizeof(qint32) + size);
}

TTextPairs::TStoredText TTextPairs::textAt(const char *At)
{
    TStoredText text;
    text.Utf16 = At[0] != 0;
    qint32 size;
    // The size is copied rather than read through a pointer, since a text may begin at any byte
    // offset.
    memcpy(&size, At + 1, sizeof size);
    text.Data = At + 1 + sizeof size;
    text.Size = size;
    text.End = text.Data + size;
    return text;
}

THeadTexts::THeadTexts(const QString &HeadFile)
{
    // A missing head file is no failure: Exists stays false and every lookup finds nothing.
    if (!QFileInfo(HeadFile).isFile())
        return;
    LangLines lines = QStringList();
    try {
        lines = ReadEditorLangLines(HeadFile);
    } catch (const EFOpenError &) {
        // The open failure is kept rather than thrown; Check raises it where the caller expects
        // it.
        m_failure = std::current_exception();
        return;
    }
    m_exists = true;
    // The buffer is sized by the file's bytes, as an estimate of the room its texts need.
    m_texts = TTextPairs(QFileInfo(HeadFile).size());
    // The texts of a section go to every row of the language file's section of that line; a
    // later entry of the same name replaces an earlier one, as it overwrites the row's text.
    int section = -1;
    bool trSection = false;
    int number = 0;
    try {
        for (QStringView line; lines.Next(&line); ++number) {
            if (LangLineKind(line) == TLangLineKind::Section) {
                // Sections are numbered in the order of their first line; a section that appears
                // again reuses its number, so its entries share the first one's tags.
                auto known = m_sections.constFind(line.toString());
                if (known == m_sections.cend())
                    known = m_sections.insert(line.toString(), int(m_sections.size()));
                section = *known;
                trSection = !TrSectionContext(SectionName(line).toString()).isNull();
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            // Lines without "=" and entries before the first section are skipped.
            if (eq < 0 || section < 0)
                continue;
            const QStringView name = line.first(eq);
            const QStringView text = line.sliced(eq + 1);
            // In a section with a tr context, a name ending in the plural suffix is stored under
            // the plural tag with the suffix removed, so a lookup by the plural's forms finds it.
            // The line number is stored as the order, which later picks the later of two texts.
            if (trSection && name.endsWith(TrPluralHeadSuffix))
                m_texts.Insert(PluralTag(section), name.chopped(TrPluralHeadSuffix.size()), text, number);
            else
                m_texts.Insert(EntryTag(section), name, text, number);
        }
    } catch (const EFOpenError &) {
        // A failure partway through leaves the texts read so far and Exists true; Check still
        // raises it.
        m_failure = std::current_exception();
    }
}

void THeadTexts::Check() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

THeadTexts::TText THeadTexts::Entry(int Section, QStringView Name) const
{
    return text(EntryTag(Section), Name);
}

THeadTexts::TText THeadTexts::Plural(int Section, QStringView Forms) const
{
    return text(PluralTag(Section), Forms);
}

THeadTexts::TText THeadTexts::text(int Tag, QStringView Name) const
{
    TText found;
    TTextPairs::TStoredText text;
    // On a miss, found keeps its default, whose Line the callers test against 0.
    if (m_texts.Find(Tag, Name, &text, &found.Line))
        found.Text = text.ToString();
    return found;
}

namespace {

// The last value of every key of a backup file, as PreviousTranslations gives it to the rows.
class TBackupValues
{
public:
    explicit TBackupValues(const QString &BackupFile)
    {
        if (!QFileInfo(BackupFile).isFile())
            return;
        TLangReader backup(ReadEditorLangLines(BackupFile));
        m_values = TTextPairs(QFileInfo(BackupFile).size());
        QString section, key, joined;
        for (TLangLine read; backup.Next(&read);) {
            if (read.Kind == TLangLineKind::Section) {
                section = read.Text.toString();
                continue;
            }
            QStringView value;
            // Only lines that BackupKeyLine accepts are stored, under tag 0 and the key it builds
            // with the section; a later line of a key replaces the earlier one.
            if (BackupKeyLine(section, read.Text, &key, &joined, &value))
                m_values.Insert(0, key, value);
        }
    }

    // Whether the previous translation of the row of Key carries the changed-translation mark:
    // it differs from Translation, or is the same text and begins with the mark itself.
    bool Changed(const QString &Key, QStringView Translation) const
    {
        TTextPairs::TStoredText value;
        // A key missing from the backup means not changed. The stored text offers only ==, hence
        // the negation.
        return m_values.Find(0, Key, &value) && (!(value == Translation) || value.StartsWith(ChangedTranslationMark));
    }

private:
    TTextPairs m_values;
};

// The number of a plural form named Name, "<forms>#<n>" as ProgramStrings names the forms: sets
// *Forms; -1 for any other name.
int PluralForm(QStringView Name, QStringView *Forms)
{
    // "count#12" gives Forms "count" and 12; "count#012", "count#" and "count#1a" give -1 and
    // leave Forms untouched.
    const qsizetype hash = Name.lastIndexOf(u'#');
    const QStringView digits = hash < 0 ? QStringView() : Name.sliced(hash + 1);
    // QString::number writes no sign and no leading zero; nine digits stay within an int.
    if (digits.isEmpty() || digits.size() > 9 || (digits.size() > 1 && digits.front() == u'0'))
        return -1;
    int form = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        form = form * 10 + (c.unicode() - u'0');
    }
    *Forms = Name.first(hash);
    return form;
}

// The counts of a language file's rows given one at a time, as TableStats counts the rows of its
// table. A row's program text is known when its line is read, except for a plural form, which
// takes the text of its plural only when every form before it is in the section: those rows
// wait for the end of their section.
class TRowCounter
{
public:
    TRowCounter(const THeadTexts &Head, const TBackupValues &Backup, const TTranslationChecks &Checks)
        : m_head(Head),
          m_backup(Backup),
          m_checks(Checks)
    {
    }

    void Add(QStringView Line)
    {
        const TRowCells cells = RowCellsOf(Line);
        if (cells.Name.isEmpty())
            return;
        if (IsSectionLine(cells.Name)) {
            // The rows still waiting on the previous section are counted before its claims are
            // cleared.
            endSection();
            m_section = cells.Name.toString();
            // Only the first section of a line takes the head file's texts.
            m_headSection = m_sections.contains(m_section) ? -1 : m_head.Section(m_section);
            m_sections.insert(m_section);
            m_resourceStrings = IsResourceStringsSection(cells.Name.mid(1, cells.Name.size() - 2));
            return;
        }
        const QString name = cells.Name.toString();
        // The first row of a name in its section takes the head file's text of that name.
        THeadTexts::TText entry;
        THeadTexts::TText plural;
        int form = -1;
        bool first = false;
        // A repeated section has no head section, so its rows get no program text and first stays
        // false.
        const QString headName = m_headSection >= 0 ? HeadEntryName(name) : QString();
        if (!headName.isEmpty()) {
            entry = m_head.Entry(m_headSection, headName);
            if (entry.Line >= 0) {
                // Claims are made per head line: when two rows claim the same line, only the first
                // takes its text.
                first = !m_claimedEntries.contains(entry.Line);
                m_claimedEntries.insert(entry.Line);
            }
            QStringView forms;
            if ((form = PluralForm(headName, &forms)) >= 0)
                plural = m_head.Plural(m_headSection, forms);
            if (plural.Line >= 0) {
                // A plural form claims its number under the plural's line instead, and that claim
                // decides first. Rows that fail the text-entry test below also make claims.
                QSet<int> &claimed = m_claimedForms[plural.Line];
                first = !claimed.contains(form);
                claimed.insert(form);
            }
        }
        if (!IsTextEntry(name, m_resourceStrings))
            return;
        const bool changed = m_backup.Changed(BackupRowKey(m_section, cells.Name), cells.Translation);
        // A first plural form cannot be settled yet, because later lines of the section may add
        // the forms before it; it waits with both candidate texts.
        if (first && plural.Line >= 0) {
            m_pending.append({cells.Marker, name, cells.Translation.toString(), changed, form, entry, plural});
            return;
        }
        // A row that is not the first of its name gets an empty program text.
        count(cells.Marker, name, cells.Translation, first ? QStringView(entry.Text) : QStringView(), changed);
    }

    TTranslationStats Finish()
    {
        endSection();
        return m_stats;
    }

private:
    struct TPendingRow
    {
        QChar Marker;
        QString Name;
        QString Translation;
        bool Changed;
        int Form;
        THeadTexts::TText Entry;
        THeadTexts::TText Plural;
    };

    void endSection()
    {
        for (const TPendingRow &row : std::as_const(m_pending)) {
            const QSet<int> &claimed = m_claimedForms[row.Plural.Line];
            // forms is the length of the run of claimed forms starting at 0: with 0, 1 and 3
            // claimed it is 2, so form 1 can take the plural's text and form 3 takes the entry's.
            int forms = 0;
            while (claimed.contains(forms))
                ++forms;
            // The head file's later line decides, as it overwrites the row's text.
            const bool plural = row.Form < forms && row.Plural.Line > row.Entry.Line;
            count(row.Marker, row.Name, row.Translation, plural ? row.Plural.Text : row.Entry.Text, row.Changed);
        }
        m_pending.clear();
        // Claims last for one run of a section; the next section line starts them anew.
        m_claimedEntries.clear();
        m_claimedForms.clear();
    }

    void count(QChar Marker, const QString &Name, QStringView Translation, QStringView Program, bool Changed)
    {
        // A null marker means no marker.
        const QString marker = Marker.isNull() ? QString() : QString(Marker);
        const QString translation = Translation.toString();
        const QString program = Program.toString();
        ++m_stats.Entries;
        // The third argument is true only when a head file was read and gives this row no text;
        // without a head file an empty program text tells nothing.
        switch (EntryState(marker, translation, m_head.Exists() && program.isEmpty())) {
        case TEntryState::Deleted:
            ++m_stats.Deleted;
            break;
        case TEntryState::Untranslated:
            ++m_stats.Untranslated;
            m_stats.Words += WordCount(program);
            break;
        case TEntryState::Translated:
            ++m_stats.Translated;
            m_stats.Checks += m_checks.RowProblems(marker, Name, program, translation) != 0;
            break;
        }
        // As in TableStats, Changed does not depend on the state.
        m_stats.Changed += Changed;
    }

    const THeadTexts &m_head;
    const TBackupValues &m_backup;
    const TTranslationChecks &m_checks;
    TTranslationStats m_stats;
    QString m_section;
    int m_headSection = -1;
    bool m_resourceStrings = false;
    QSet<QString> m_sections;
    QSet<int> m_claimedEntries;
    QHash<int, QSet<int>> m_claimedForms;
    QList<TPendingRow> m_pending;
};

} // namespace

TTranslationStats LanguageFileStats(const QString &LanguageFile, const THeadTexts &Head, TCheckKinds Enabled)
{
    TLangReader reader(ReadEditorLangLines(LanguageFile));
    const TBackupValues backup(LanguageFile + QStringLiteral(".bak"));
    // A read failure of the head file is raised only after the language file and its backup have
    // been read, so their failures come first.
    Head.Check();
    QStringList header;
    TLangLine line;
    bool more = false;
    // The loop leaves the first line after the header in line, and the counting loop below starts
    // with it.
    while ((more = reader.Next(&line)) && line.InHeader)
        header.append(line.Text.toString());
    // Without a section a file holds no translation (random bytes, another kind of file): its
    // counts would be nothing, and nothing counts as done.
    if (!more)
        throw EConvertError(QStringLiteral("\"%1\" is not a language file: it holds no section").arg(LanguageFile));
    // The header gives how values are encoded and, with the file name, the language whose script
    // the checks use.
    const TTranslationChecks checks(Enabled, ValueDecoderFromHeader(header), LangFileLanguage(header, LanguageFile));
    TRowCounter counter(Head, backup, checks);
    for (; more; more = reader.Next(&line))
        counter.Add(line.Text);
    return counter.Finish();
}

TTranslationStats LanguageFileStats(const QString &LanguageFile, const QString &HeadFile, TCheckKinds Enabled)
{
    // Builds the head texts for this one file; a caller with many files that share one head can
    // build a THeadTexts once and pass it instead.
    return LanguageFileStats(LanguageFile, THeadTexts(HeadFile), Enabled);
}

QString StatsLine(const QString &FileName, const TTranslationStats &Stats)
{
    // The file name, a tab, then the counts as space-separated key=value pairs.
    return QStringLiteral("%1\tentries=%2 translated=%3 untranslated=%4 deleted=%5 changed=%6 words=%7 checks=%8")
        .arg(FileName)
        .arg(Stats.Entries)
        .arg(Stats.Translated)
        .arg(Stats.Untranslated)
        .arg(Stats.Deleted)
        .arg(Stats.Changed)
        .arg(Stats.Words)
        .arg(Stats.Checks);
}
