#include "tools/common/merger.h"

#include "langfile/TrTexts.h"
#include "platform/exceptions.h"
#include "tools/common/valueencoding.h"

#include <QHash>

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

private:
    QStringList m_sections;
    QHash<QString, QHash<QString, LanguageEntry>> m_entries;
    QHash<QString, QStringList> m_order;
};

const LangDocument &noTranslations()
{
    static const LangDocument empty;
    return empty;
}

class Merger
{
public:
    Merger(const LangDocument &language, const LangDocument &head, const MergeOptions &options, MergeReport *report)
        : m_head(head), m_options(options), m_report(report),
          m_index(report->FreshCopy ? noTranslations() : language),
          m_fromEncoding(ValueEncoding::FromHeader(language.Header)),
          m_toEncoding(ValueEncoding::FromHeader(head.Header))
    {
    }

    LangDocument run()
    {
        LangDocument out;
        out.Header = m_head.Header;
        for (QString &line : out.Header) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).compare(FileKindKey, Qt::CaseInsensitive) == 0)
                line = FileKindKey + QLatin1Char('=') + LanguageFileKind;
        }
        QStringList headSections;
        for (const LangSection &hs : m_head.Sections) {
            const QString section = sectionKey(hs);
            headSections.append(section);
            out.Sections.append(mergeSection(hs, section));
        }
        for (const QString &section : m_index.sections()) {
            if (headSections.contains(section))
                continue;
            const QList<const LangEntry *> gone = m_index.unused(section);
            m_report->Deleted += gone.size();
            if (m_options.KeepDeleted && !gone.isEmpty())
                out.Sections.append(LangSection{DeletedPrefix + section, deleted(gone), {}});
        }
        return out;
    }

private:
    LangSection mergeSection(const LangSection &hs, const QString &section)
    {
        LangSection out{hs.Name, {}, hs.TrailingComments};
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
            out.Entries.append(e);
        }
        const QList<const LangEntry *> gone = m_index.unused(section);
        m_report->Deleted += gone.size();
        if (m_options.KeepDeleted)
            out.Entries.append(deleted(gone));
        return out;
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

    QList<LangEntry> deleted(const QList<const LangEntry *> &gone) const
    {
        QList<LangEntry> out;
        for (const LangEntry *g : gone) {
            LangEntry e = *g;
            e.Marker = DeletedMarker;
            out.append(e);
        }
        return out;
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
    LanguageIndex m_index;
    const ValueEncoding m_fromEncoding;
    const ValueEncoding m_toEncoding;
};

} // namespace

LangDocument MergeLanguageFile(const LangDocument &Language, const LangDocument &Head, const MergeOptions &Options,
                              MergeReport *Report)
{
    Report->FreshCopy = Language.Kind() == HeadFileKind;
    return Merger(Language, Head, Options, Report).run();
}
