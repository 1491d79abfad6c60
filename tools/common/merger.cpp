#include "tools/common/merger.h"

#include "langfile/LangFile.h"
#include "langfile/TrTexts.h"
#include "platform/exceptions.h"
#include "langfile/ValueEncoding.h"

#include <QHash>
#include <QSet>

#include <utility>

namespace {

constexpr QChar UntranslatedMarker = QLatin1Char('!');
constexpr QChar DeletedMarker = QLatin1Char('x');

QString sectionKey(const LangSection &s)
{
    if (s.IsResourceStrings())
        return ResourceStringsSection;
    return s.Name.startsWith(DeletedPrefix) ? s.Name.mid(DeletedPrefix.size()) : s.Name;
}

QString entryKey(bool resourceStrings, const LangEntry &e)
{
    quint32 id = 0;
    QString qualified;
    if (resourceStrings && SplitResourceName(e.Name, &id, &qualified))
        return qualified;
    return e.Name;
}

struct LanguageEntry
{
    const LangEntry *Entry;
    bool Used = false;
};

// The entries of the language file by section and name, and the sections in file order.
class LanguageIndex
{
public:
    explicit LanguageIndex(const LangDocument &doc)
    {
        for (const LangSection &s : doc.Sections) {
            const QString section = sectionKey(s);
            if (!m_sections.contains(section))
                m_sections.append(section);
            m_trailingComments[section].append(s.TrailingComments);
            auto &entries = m_entries[section];
            auto &order = m_order[section];
            for (const LangEntry &e : s.Entries) {
                const QString key = entryKey(s.IsResourceStrings(), e);
                if (!entries.contains(key)) {
                    entries.insert(key, LanguageEntry{&e});
                    order.append(key);
                }
            }
        }
    }

    LanguageEntry *find(const QString &section, const QString &key)
    {
        const auto s = m_entries.find(section);
        if (s == m_entries.end())
            return nullptr;
        const auto e = s->find(key);
        return e == s->end() ? nullptr : &*e;
    }

    // The entries of a section that nothing matched, in file order.
    QList<const LangEntry *> unused(const QString &section) const
    {
        QList<const LangEntry *> out;
        const auto &entries = m_entries[section];
        for (const QString &key : m_order[section]) {
            const LanguageEntry &e = entries[key];
            if (!e.Used)
                out.append(e.Entry);
        }
        return out;
    }

    const QStringList &sections() const { return m_sections; }
    bool hasSection(const QString &section) const { return m_trailingComments.contains(section); }
    // The comment lines after the last entry of the section (of each of its parts, in order),
    // given once: a section that stands twice in the head file does not repeat them.
    QStringList takeTrailingComments(const QString &section)
    {
        const auto found = m_trailingComments.find(section);
        return found == m_trailingComments.end() ? QStringList() : std::exchange(*found, {});
    }

private:
    QStringList m_sections;
    QHash<QString, QStringList> m_trailingComments;
    QHash<QString, QHash<QString, LanguageEntry>> m_entries;
    QHash<QString, QStringList> m_order;
};

const LangDocument &noTranslations()
{
    static const LangDocument empty;
    return empty;
}

// The merged file's bytes as the language-file writer writes them, made line by line.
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
    void entry(const LangEntry &e)
    {
        lines(e.Comments);
        line(e.Line());
    }

    qsizetype lineCount() const { return m_lines; }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
    qsizetype m_lines = 0;
};

class Merger
{
public:
    Merger(const LangDocument &language, const LangDocument &head, const MergeOptions &options, MergeReport *report,
           FileWriter *out)
        : m_head(head), m_options(options), m_report(report), m_out(*out),
          m_index(report->FreshCopy ? noTranslations() : language),
          m_fromEncoding(ValueEncoding::FromHeader(language.Header)),
          m_toEncoding(ValueEncoding::FromHeader(head.Header))
    {
    }

    void run()
    {
        QStringList header = m_head.Header;
        for (QString &line : header) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).compare(FileKindKey, Qt::CaseInsensitive) == 0)
                line = FileKindKey + QLatin1Char('=') + LanguageFileKind;
        }
        m_out.lines(header);
        QSet<QString> headSections;
        for (const LangSection &hs : m_head.Sections) {
            const QString section = sectionKey(hs);
            headSections.insert(section);
            mergeSection(hs, section);
        }
        for (const QString &section : m_index.sections()) {
            if (headSections.contains(section))
                continue;
            const QList<const LangEntry *> gone = m_index.unused(section);
            m_report->Deleted += gone.size();
            if (m_options.KeepDeleted && !gone.isEmpty()) {
                m_out.line(SectionLine(DeletedPrefix + section));
                writeDeleted(gone);
                m_out.lines(m_index.takeTrailingComments(section));
            }
        }
    }

private:
    void mergeSection(const LangSection &hs, const QString &section)
    {
        m_out.line(SectionLine(hs.Name));
        const bool res = hs.IsResourceStrings();
        const bool tr = !TrSectionContext(hs.Name).isNull();
        for (const LangEntry &he : tr ? pluralForms(hs.Entries) : hs.Entries) {
            ++m_report->Entries;
            const QString key = entryKey(res, he);
            LangEntry e = he;
            e.Marker = QChar();
            LanguageEntry *found = m_index.find(section, key);
            if (found)
                found->Used = true;
            if (res && key == MarkQualifiedName) {
                ++m_report->Kept;
            } else if (!found) {
                ++m_report->New;
                markNew(&e);
            } else if (found->Entry->Version != he.Version) {
                ++m_report->Changed;
                markNew(&e);
                e.Comments = found->Entry->Comments;
            } else {
                const LangEntry &le = *found->Entry;
                e.Value = translation(le, res, section);
                e.Comments = le.Comments;
                if (le.Marker == DeletedMarker) {
                    ++m_report->Restored;
                    markNew(&e);
                } else {
                    ++m_report->Kept;
                    e.Marker = le.Marker;
                }
                if (res && le.Name != he.Name)
                    ++m_report->Renumbered;
            }
            m_out.entry(e);
        }
        const QList<const LangEntry *> gone = m_index.unused(section);
        m_report->Deleted += gone.size();
        if (m_options.KeepDeleted)
            writeDeleted(gone);
        // The translator's notes at the section's end, as comments before an entry are kept.
        m_out.lines(m_index.hasSection(section) ? m_index.takeTrailingComments(section) : hs.TrailingComments);
    }

    // The head file's entries with each plural text "<key>#n" as one entry per form.
    QList<LangEntry> pluralForms(const QList<LangEntry> &entries) const
    {
        QList<LangEntry> out;
        const int forms = PluralFormCount(PluralRuleOf(m_options.Language));
        for (const LangEntry &e : entries) {
            if (!e.Name.endsWith(TrPluralHeadSuffix)) {
                out.append(e);
                continue;
            }
            const QString key = e.Name.chopped(TrPluralHeadSuffix.size());
            for (int i = 0; i < forms; ++i) {
                LangEntry form = e;
                form.Name = key + QLatin1Char('#') + QString::number(i);
                if (i > 0)
                    form.Comments.clear();
                out.append(form);
            }
        }
        return out;
    }

    void markNew(LangEntry *e) const
    {
        if (m_options.MarkUntranslated)
            e->Marker = UntranslatedMarker;
    }

    void writeDeleted(const QList<const LangEntry *> &gone)
    {
        for (const LangEntry *g : gone) {
            LangEntry e = *g;
            e.Marker = DeletedMarker;
            m_out.entry(e);
        }
    }

    QString translation(const LangEntry &le, bool res, const QString &section)
    {
        if (m_fromEncoding == m_toEncoding)
            return le.Value;
        // Only a value that is exactly what the old encoding writes is rewritten; anything else
        // (a value the file's header does not fit) is kept as it stands rather than lost.
        QString text;
        if (m_fromEncoding.DecodeExactly(le.Value, res ? ResStringEqualReplacement : FormEqualReplacement, &text)) {
            ++m_report->Reencoded;
            return m_toEncoding.Encode(text);
        }
        m_report->Warnings.append(QStringLiteral("[%1] %2: the translation does not fit the file's encoding and is kept "
                                                 "as it was").arg(section, le.NamePart()));
        return le.Value;
    }

    const LangDocument &m_head;
    const MergeOptions m_options;
    MergeReport *m_report;
    FileWriter &m_out;
    LanguageIndex m_index;
    const ValueEncoding m_fromEncoding;
    const ValueEncoding m_toEncoding;
};

} // namespace

QByteArray MergeLanguageFile(const LangDocument &Language, const LangDocument &Head, const MergeOptions &Options,
                             MergeReport *Report, qsizetype ExpectedBytes)
{
    Report->FreshCopy = Language.Kind() == HeadFileKind;
    FileWriter out(ExpectedBytes);
    Merger(Language, Head, Options, Report, &out).run();
    Report->Lines = out.lineCount();
    return out.take();
}
