#include "tools/common/merger.h"

#include "langfile/FileNames.h"
#include "langfile/LangDocument.h"
#include "langfile/LangFile.h"
#include "langfile/TranslatorComments.h"
#include "langfile/TrTexts.h"
#include "langfile/ValueEncoding.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The files are at most MaxLangFileSize bytes, so that their text in UTF-8 fits 32-bit offsets
// (a UTF-16 file grows by half at most).
using Offset = quint32;

const QByteArray MarkKey = MarkQualifiedName.toUtf8();
const QByteArray PluralHeadSuffix = TrPluralHeadSuffix.toUtf8();
const QByteArray TranslatorCommentMark = TranslatorCommentPrefix.trimmed().toUtf8();

QString sectionKey(const QString &name)
{
    if (IsResourceStringsSection(name))
        return ResourceStringsSection;
    return name.startsWith(DeletedPrefix) ? name.mid(DeletedPrefix.size()) : name;
}

QByteArrayView entryKey(bool resourceStrings, QByteArrayView name)
{
    quint32 id = 0;
    QByteArrayView qualified;
    if (resourceStrings && SplitResourceName(name, &id, &qualified))
        return qualified;
    return name;
}

// The name of a section line: the text between its first and its last character.
QString sectionNameOf(QByteArrayView line)
{
    return SectionName(QString::fromUtf8(line)).toString();
}

// A range of a text's bytes.
struct Span
{
    Offset Begin = 0;
    Offset End = 0;
};

// The lines of a file's text sorted as ParseLangDocument sorts them: header lines, section lines
// and entry lines. Comment and empty lines inside sections are passed over: comments() is where
// they stand, from the end of the last line passed() to the line next() gave.
class DocumentLines
{
public:
    enum Kind { Header, Section, Entry, End };

    explicit DocumentLines(QByteArrayView text) : m_text(text), m_lines(text) {}

    Kind next()
    {
        QByteArrayView line;
        while (m_lines.Next(&line)) {
            m_line = line;
            const TLangLineKind kind = LangLineKind(line);
            if (kind == TLangLineKind::Section) {
                m_inSections = true;
                return Section;
            }
            if (!m_inSections)
                return Header;
            if (kind == TLangLineKind::Entry)
                return Entry;
        }
        m_line = QByteArrayView(m_text.data() + m_text.size(), 0);
        return End;
    }

    // The line that next() gave; before it, comments() holds an entry's comments, or for a
    // section line and the end the trailing comments of the section before.
    QByteArrayView line() const { return m_line; }
    Offset begin() const { return Offset(m_line.data() - m_text.data()); }
    Offset end() const { return Offset(m_line.data() + m_line.size() - m_text.data()); }
    Span comments() const { return {m_commentsBegin, begin()}; }
    void passed() { m_commentsBegin = end(); }

private:
    QByteArrayView m_text;
    LangByteLines m_lines;
    QByteArrayView m_line;
    Offset m_commentsBegin = 0;
    bool m_inSections = false;
};

// An entry line's parts as views of it.
struct EntryParts
{
    QByteArrayView Marker; // null when there is no marker
    QByteArrayView Name;
    QByteArrayView Version;
    QByteArrayView Value;

    explicit EntryParts(QByteArrayView line)
    {
        const LangEntryParts p = SplitLangEntry(line);
        if (p.MarkerBegin >= 0)
            Marker = line.sliced(p.MarkerBegin, p.NameBegin - 1 - p.MarkerBegin);
        Name = line.sliced(p.NameBegin, p.VersionBegin - p.NameBegin);
        Version = line.sliced(p.VersionBegin, p.NameEnd - p.VersionBegin);
        if (p.ValueBegin >= 0)
            Value = line.sliced(p.ValueBegin);
    }
};

// The entries of the language file by section and name, and the sections in file order. An
// entry is kept as the places of its lines in the text; its name is found by a hash of the
// section and the name.
class LanguageIndex
{
public:
    struct Entry
    {
        Offset CommentsBegin; // the comment lines before it run up to the line (empty lines
                              // among them are dropped)
        Span Line;
        Span Key;
        quint32 Section : 30;
        quint32 Used : 1;
        quint32 Duplicate : 1; // a name the section had already: never merged, never kept

        Span comments() const { return {CommentsBegin, Line.Begin}; }
    };

    LanguageIndex() = default;

    explicit LanguageIndex(QByteArrayView text) : m_text(text)
    {
        // Room for an entry per line break: a file of a million entries is not copied as it grows.
        m_entries.reserve(std::count(text.begin(), text.end(), '\n'));
        DocumentLines lines(text);
        Section *section = nullptr;
        bool resourceStrings = false;
        for (;;) {
            const DocumentLines::Kind kind = lines.next();
            if (kind == DocumentLines::Entry) {
                const EntryParts parts(lines.line());
                const QByteArrayView key = entryKey(resourceStrings, parts.Name);
                const Offset keyBegin = Offset(key.data() - text.data());
                m_entries.append(Entry{lines.comments().Begin, {lines.begin(), lines.end()},
                                       {keyBegin, Offset(keyBegin + key.size())}, m_sectionOfPart, false, false});
                section->Parts.last().End = quint32(m_entries.size());
                lines.passed();
                continue;
            }
            if (kind == DocumentLines::Header)
                continue;
            if (section)
                section->Trailing.append(lines.comments());
            if (kind == DocumentLines::End)
                break;
            const QString name = sectionNameOf(lines.line());
            const QString keyName = sectionKey(name);
            resourceStrings = IsResourceStringsSection(name);
            auto found = m_sectionIds.constFind(keyName);
            if (found == m_sectionIds.cend()) {
                found = m_sectionIds.insert(keyName, quint32(m_sections.size()));
                m_sections.append(Section{keyName, {}, {}, false});
            }
            m_sectionOfPart = *found;
            section = &m_sections[m_sectionOfPart];
            section->Parts.append({quint32(m_entries.size()), quint32(m_entries.size())});
            lines.passed();
        }
        buildTable();
    }

    // The section's number, or -1 when the file has no such section.
    qsizetype sectionId(const QString &key) const
    {
        const auto found = m_sectionIds.constFind(key);
        return found == m_sectionIds.cend() ? -1 : qsizetype(*found);
    }

    Entry *find(qsizetype section, QByteArrayView key)
    {
        if (section < 0 || m_slots.isEmpty())
            return nullptr;
        // Files mostly keep the head file's order: the entry after the one found last is
        // tried first, read in order instead of through the table.
        if (m_next < m_entries.size()) {
            Entry &e = m_entries[m_next];
            if (!e.Duplicate && matches(e, section, key)) {
                ++m_next;
                return &e;
            }
        }
        const size_t mask = size_t(m_slots.size() - 1);
        for (size_t slot = hashOf(quint32(section), key) & mask;; slot = (slot + 1) & mask) {
            const quint32 at = m_slots[slot];
            if (at == 0)
                return nullptr;
            Entry &e = m_entries[at - 1];
            if (matches(e, section, key)) {
                m_next = at;
                return &e;
            }
        }
    }

    // The entries of a section that nothing matched, in file order.
    QList<const Entry *> unused(qsizetype section) const
    {
        QList<const Entry *> out;
        if (section < 0)
            return out;
        for (const auto &part : m_sections[section].Parts) {
            for (quint32 i = part.Begin; i < part.End; ++i) {
                const Entry &e = m_entries[i];
                if (!e.Used && !e.Duplicate)
                    out.append(&e);
            }
        }
        return out;
    }

    qsizetype sectionCount() const { return m_sections.size(); }
    const QString &sectionKeyOf(qsizetype section) const { return m_sections[section].Key; }

    // The comment lines after the last entry of the section (of each of its parts, in order),
    // given once: a section that stands twice in the head file does not repeat them.
    QList<Span> takeTrailingComments(qsizetype section)
    {
        Section &s = m_sections[section];
        if (s.TrailingTaken)
            return {};
        s.TrailingTaken = true;
        return s.Trailing;
    }

    QByteArrayView view(Span span) const { return m_text.sliced(span.Begin, span.End - span.Begin); }

private:
    struct Range
    {
        quint32 Begin;
        quint32 End;
    };
    struct Section
    {
        QString Key;
        QList<Range> Parts;   // the entries of each of its parts
        QList<Span> Trailing; // the comment lines after each part's last entry
        bool TrailingTaken;
    };

    static size_t hashOf(quint32 section, QByteArrayView key) { return qHash(key, section); }
    bool matches(const Entry &e, qsizetype section, QByteArrayView key) const
    {
        return e.Section == quint32(section) && view(e.Key) == key;
    }

    // An open-addressing table of entry numbers (plus one; 0 is an empty slot), at most half
    // full. The first entry of a name wins; later ones are marked duplicates.
    void buildTable()
    {
        qsizetype size = 16;
        while (size < m_entries.size() * 2)
            size *= 2;
        m_slots.fill(0, size);
        const size_t mask = size_t(size - 1);
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            Entry &e = m_entries[i];
            const QByteArrayView key = view(e.Key);
            for (size_t slot = hashOf(e.Section, key) & mask;; slot = (slot + 1) & mask) {
                const quint32 at = m_slots[slot];
                if (at == 0) {
                    m_slots[slot] = quint32(i + 1);
                    break;
                }
                const Entry &other = m_entries[at - 1];
                if (matches(other, e.Section, key)) {
                    e.Duplicate = true;
                    break;
                }
            }
        }
    }

    QByteArrayView m_text;
    QList<Entry> m_entries;
    QList<Section> m_sections;
    QHash<QString, quint32> m_sectionIds;
    QList<quint32> m_slots;
    quint32 m_sectionOfPart = 0;
    qsizetype m_next = 0; // the entry after the one found last
};

// The merged file's bytes as the language-file writer writes them, made line by line: lines
// taken from the files as they are, each followed by CR LF.
class FileWriter
{
public:
    explicit FileWriter(qsizetype expectedBytes)
    {
        m_bytes.reserve(expectedBytes);
        m_bytes.append("\xEF\xBB\xBF");
    }

    void line(const QString &text)
    {
        AppendLangLine(&m_bytes, text);
        ++m_lines;
    }
    void lines(const QStringList &texts)
    {
        for (const QString &text : texts)
            line(text);
    }
    enum class Comments { All, FromProgram, OwnOnly };

    // The non-empty lines of a part of a text: the comment lines that stand there; of them only
    // the program's comments for translators, or only the others.
    void comments(QByteArrayView text, Comments which = Comments::All)
    {
        LangByteLines cut(text);
        QByteArrayView comment;
        while (cut.Next(&comment)) {
            if (comment.isEmpty())
                continue;
            const bool fromProgram = comment.startsWith(TranslatorCommentMark);
            if (which == Comments::All || fromProgram == (which == Comments::FromProgram))
                endLine(comment);
        }
    }
    void entry(QByteArrayView marker, QByteArrayView name, QByteArrayView version, QByteArrayView value)
    {
        if (!marker.isNull()) {
            m_bytes.append('(');
            m_bytes.append(marker);
            m_bytes.append(')');
        }
        m_bytes.append(name);
        m_bytes.append(version);
        m_bytes.append('=');
        endLine(value);
    }

    qsizetype lineCount() const { return m_lines; }
    QByteArray take() { return std::move(m_bytes); }

private:
    void endLine(QByteArrayView rest)
    {
        m_bytes.append(rest);
        m_bytes.append("\r\n", 2);
        ++m_lines;
    }

    QByteArray m_bytes;
    qsizetype m_lines = 0;
};

const QByteArrayView UntranslatedMarker("!");
const QByteArrayView DeletedMarker("x");

class Merger
{
public:
    Merger(QByteArrayView language, QByteArrayView head, const MergeOptions &options, MergeReport *report,
           FileWriter *out)
        : m_head(head), m_options(options), m_pluralForms(PluralFormCount(PluralRuleOf(options.Language))),
          m_report(report), m_out(*out)
    {
        const QStringList languageHeader = LangHeaderLines(language);
        m_report->FreshCopy = LangFileKindOf(languageHeader) == HeadFileKind;
        m_fromEncoding = ValueEncoding::FromHeader(languageHeader);
        if (!m_report->FreshCopy)
            m_index = LanguageIndex(language);
    }

    void run()
    {
        DocumentLines lines(m_head);
        QStringList header;
        DocumentLines::Kind kind;
        while ((kind = lines.next()) == DocumentLines::Header)
            header.append(QString::fromUtf8(lines.line()));
        m_toEncoding = ValueEncoding::FromHeader(header);
        setHeaderKeys(&header);
        m_out.lines(header);

        QSet<QString> headSections;
        // The head file one section at a time: its entries are merged as they are read.
        while (kind == DocumentLines::Section) {
            const QString name = sectionNameOf(lines.line());
            const QString key = sectionKey(name);
            headSections.insert(key);
            m_out.line(SectionLine(name));
            lines.passed();
            SectionState section{key, m_index.sectionId(key), IsResourceStringsSection(name),
                                 !TrSectionContext(name).isNull()};
            while ((kind = lines.next()) == DocumentLines::Entry) {
                mergeEntry(section, lines.line(), m_head.sliced(lines.comments().Begin,
                                                                lines.comments().End - lines.comments().Begin));
                lines.passed();
            }
            finishSection(section, lines.comments());
        }

        for (qsizetype id = 0; id < m_index.sectionCount(); ++id) {
            const QString &section = m_index.sectionKeyOf(id);
            if (headSections.contains(section))
                continue;
            const auto gone = m_index.unused(id);
            m_report->Deleted += gone.size();
            if (m_options.KeepDeleted && !gone.isEmpty()) {
                m_out.line(SectionLine(DeletedPrefix + section));
                writeDeleted(gone);
                writeComments(m_index.takeTrailingComments(id));
            }
        }
    }

private:
    struct SectionState
    {
        QString Key;
        qsizetype Id; // in the language file; -1 when it has no such section
        bool ResourceStrings;
        bool Tr;
    };

    void mergeEntry(const SectionState &section, QByteArrayView line, QByteArrayView comments)
    {
        const EntryParts he(line);
        // A plural text "<key>#n" becomes one entry per form, the comments before the first.
        if (section.Tr && he.Name.endsWith(PluralHeadSuffix)) {
            const QByteArrayView key = he.Name.chopped(PluralHeadSuffix.size());
            for (int i = 0; i < m_pluralForms; ++i) {
                const QByteArray name = key.toByteArray() + '#' + QByteArray::number(i);
                mergeOne(section, name, he, i == 0 ? comments : QByteArrayView());
            }
            return;
        }
        mergeOne(section, he.Name, he, comments);
    }

    void mergeOne(const SectionState &section, QByteArrayView name, const EntryParts &he, QByteArrayView comments)
    {
        ++m_report->Entries;
        const bool res = section.ResourceStrings;
        const QByteArrayView key = entryKey(res, name);
        QByteArrayView marker;
        QByteArrayView value = he.Value;
        QByteArrayView ownComments; // the language file's, for an entry it has
        LanguageIndex::Entry *found = m_index.find(section.Id, key);
        if (found)
            found->Used = true;
        if (res && key == MarkKey) {
            ++m_report->Kept;
        } else if (!found) {
            ++m_report->New;
            marker = newMarker();
        } else {
            const QByteArrayView line = m_index.view(found->Line);
            const EntryParts le(line);
            ownComments = m_index.view(found->comments());
            if (le.Version != he.Version) {
                ++m_report->Changed;
                marker = newMarker();
            } else {
                value = translation(le, res || section.Tr, section.Key);
                if (le.Marker == DeletedMarker) {
                    ++m_report->Restored;
                    marker = newMarker();
                } else {
                    ++m_report->Kept;
                    marker = le.Marker;
                }
                if (res && le.Name != name)
                    ++m_report->Renumbered;
            }
        }
        // What the program says of the text now, then the notes the translators keep.
        if (ownComments.isNull()) {
            m_out.comments(comments);
        } else {
            m_out.comments(comments, FileWriter::Comments::FromProgram);
            m_out.comments(ownComments, FileWriter::Comments::OwnOnly);
        }
        m_out.entry(marker, name, he.Version, value);
    }

    void finishSection(const SectionState &section, Span headTrailing)
    {
        const auto gone = m_index.unused(section.Id);
        m_report->Deleted += gone.size();
        if (m_options.KeepDeleted)
            writeDeleted(gone);
        // The translator's notes at the section's end, as comments before an entry are kept.
        if (section.Id >= 0)
            writeComments(m_index.takeTrailingComments(section.Id));
        else
            m_out.comments(m_head.sliced(headTrailing.Begin, headTrailing.End - headTrailing.Begin));
    }

    // The head file's header says the file kind "language" instead of "head" and, after that
    // line, the file's language, which chooses the plural rule of its tr() texts at run time.
    void setHeaderKeys(QStringList *header) const
    {
        const QString languageLine = LanguageKey + QLatin1Char('=') + m_options.Language;
        qsizetype languageAt = header->size();
        bool haveLanguage = false;
        for (qsizetype i = 0; i < header->size(); ++i) {
            QString &line = (*header)[i];
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            const QStringView key = QStringView(line).left(eq);
            if (key.compare(FileKindKey, Qt::CaseInsensitive) == 0) {
                line = FileKindKey + QLatin1Char('=') + LanguageFileKind;
                languageAt = i + 1;
            } else if (key.compare(LanguageKey, Qt::CaseInsensitive) == 0 && !haveLanguage) {
                line = languageLine;
                haveLanguage = true;
            }
        }
        if (!haveLanguage && !m_options.Language.isEmpty())
            header->insert(languageAt, languageLine);
    }

    QByteArrayView newMarker() const { return m_options.MarkUntranslated ? UntranslatedMarker : QByteArrayView(); }

    void writeDeleted(const QList<const LanguageIndex::Entry *> &gone)
    {
        for (const LanguageIndex::Entry *g : gone) {
            const EntryParts e(m_index.view(g->Line));
            m_out.comments(m_index.view(g->comments()));
            m_out.entry(DeletedMarker, e.Name, e.Version, e.Value);
        }
    }

    void writeComments(const QList<Span> &spans)
    {
        for (const Span &span : spans)
            m_out.comments(m_index.view(span));
    }

    // The translation's bytes, rewritten into m_translated when the encodings differ. The runtime
    // reads resource strings and tr() texts with CR LF where one sequence stands for both.
    QByteArrayView translation(const EntryParts &le, bool likeResStrings, const QString &section)
    {
        if (m_fromEncoding == m_toEncoding)
            return le.Value;
        const QString value = QString::fromUtf8(le.Value);
        // Only a value that is exactly what the old encoding writes is rewritten; anything else
        // (a value the file's header does not fit) is kept as it stands rather than lost.
        QString text;
        if (m_fromEncoding.DecodeExactly(value, likeResStrings ? ResStringEqualReplacement : FormEqualReplacement, &text)) {
            ++m_report->Reencoded;
            m_translated = m_toEncoding.Encode(text).toUtf8();
            return m_translated;
        }
        m_report->Warnings.append(QStringLiteral("[%1] %2: the translation does not fit the file's encoding and is kept "
                                                 "as it was").arg(section, QString::fromUtf8(le.Name) + QString::fromUtf8(le.Version)));
        return le.Value;
    }

    const QByteArrayView m_head;
    const MergeOptions m_options;
    const int m_pluralForms; // of the language's tr() texts
    MergeReport *m_report;
    FileWriter &m_out;
    LanguageIndex m_index;
    ValueEncoding m_fromEncoding;
    ValueEncoding m_toEncoding;
    QByteArray m_translated;
};

} // namespace

QByteArray MergeLanguageFile(QByteArrayView Language, QByteArrayView Head, const MergeOptions &Options,
                             MergeReport *Report, qsizetype ExpectedBytes)
{
    FileWriter out(ExpectedBytes);
    Merger(Language, Head, Options, Report, &out).run();
    Report->Lines = out.lineCount();
    return out.take();
}
