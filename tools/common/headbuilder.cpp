#include "tools/common/headbuilder.h"

#include "platform/componentmodel/componentpaths.h"
#include "platform/componentmodel/uiformreader.h"
#include "langfile/TranslatorComments.h"
#include "langfile/TrTexts.h"
#include "tools/common/elfsection.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringBuilder>

namespace {

bool HoldsLineBreak(const QString &name)
{
    return name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n'));
}

// Whether Name is made only of characters that no reader of an entry line gives a meaning:
// ASCII letters, digits, "_" and ".", not starting with ".". Almost every name of a program is;
// it saves parsing a line per entry.
bool IsPlainEntryName(QStringView name)
{
    if (name.isEmpty() || name.front() == QLatin1Char('.'))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
                           || u == u'.';
        if (!plain)
            return false;
    }
    return true;
}

// Whether an entry of this name reads back under the same name. A name with "=" or a line
// break in it, or one that a reader takes for a comment, a section, a marker or a version
// suffix, would be read as another entry: such a name comes only from a damaged program.
bool ReadsBackAsEntryName(const QString &name)
{
    if (IsPlainEntryName(name))
        return true;
    // A line break would cut the entry's line in two when the file is written.
    if (HoldsLineBreak(name))
        return false;
    const LangDocument document = ParseLangDocument({QStringLiteral("[S]"), name + QStringLiteral("=x")});
    if (document.Sections.size() != 1 || document.Sections.first().Entries.size() != 1)
        return false;
    const LangEntry &entry = document.Sections.first().Entries.first();
    return entry.Name == name && entry.Version.isEmpty() && entry.Marker.isNull();
}

// Whether a section of this name reads back as one section of the same name: no line break
// in it, and nothing a reader takes for another kind of line.
bool ReadsBackAsSectionName(const QString &name)
{
    if (HoldsLineBreak(name))
        return false;
    const LangDocument document = ParseLangDocument({QLatin1Char('[') + name + QLatin1Char(']')});
    return document.Sections.size() == 1 && document.Sections.first().Name == name;
}

QString lowered(const QString &s)
{
    return s.toCaseFolded();
}

QSet<QString> foldedSet(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &n : names)
        set.insert(lowered(n));
    return set;
}

// A name as the front end adds it from a grid row may carry the row's version suffix.
QString withoutVersion(const QString &name)
{
    static const QRegularExpression suffix(QStringLiteral("\\{\\d+\\}$"));
    return QString(name).remove(suffix);
}

class Filter
{
public:
    explicit Filter(const ScanSettings &s)
        : m_settings(s), m_objects(foldedSet(s.SkipObjects)), m_classes(foldedSet(s.SkipClasses)),
          m_units(foldedSet(s.SkipUnits))
    {
        for (const QString &n : s.SkipNames) {
            const QString name = lowered(withoutVersion(n));
            m_names.append(name);
            quint32 id = 0;
            QString qualified;
            m_resNames.insert(SplitResourceName(name, &id, &qualified) ? qualified : name);
        }
    }

    // The lists are mostly empty: then no name is case-folded for them.
    bool skipsClass(const QString &cls) const { return !m_classes.isEmpty() && m_classes.contains(lowered(cls)); }

    bool skipsComponent(const FormText &t) const
    {
        if (!t.Component.isEmpty() && !m_objects.isEmpty() && m_objects.contains(lowered(t.Component)))
            return true;
        for (const QString &c : t.ClassChain) {
            if (skipsClass(c))
                return true;
        }
        return false;
    }

    // A skipped property skips everything below it too: "Items" skips "Items.Strings".
    bool skipsProperty(const QString &property) const
    {
        if (m_names.isEmpty())
            return false;
        const QString p = lowered(property);
        for (const QString &n : m_names) {
            if (p.startsWith(n) && (p.size() == n.size() || p.at(n.size()) == QLatin1Char('.')))
                return true;
        }
        return false;
    }

    bool skipsResString(const ResStringEntry &e, const QString &qualified) const
    {
        return (!m_units.isEmpty() && m_units.contains(lowered(e.Unit)))
               || (!m_resNames.isEmpty() && m_resNames.contains(lowered(qualified)));
    }

    bool skipsText(const QString &text) const
    {
        return (text.isEmpty() && m_settings.SkipEmpty) || lacksRequiredChars(text);
    }

    bool lacksRequiredChars(const QString &text) const
    {
        if (m_settings.MustHaveChars.isEmpty())
            return false;
        for (const QChar c : text) {
            if (m_settings.MustHaveChars.contains(c))
                return false;
        }
        return true;
    }

private:
    const ScanSettings &m_settings;
    QStringList m_names;
    QSet<QString> m_resNames;
    const QSet<QString> m_objects;
    const QSet<QString> m_classes;
    const QSet<QString> m_units;
};

struct PreviousValue
{
    QString Value; // as the previous head file writes it
    int Version;
};

// The entries of one section of the previous head file, by name (a resource string by its
// qualified name).
struct PreviousSection
{
    QHash<QString, PreviousValue> Values;
    QString Equal; // what the file's CR and CR LF sequence stands for in this section
};

class Versions
{
public:
    // Current is the encoding the new head file is written with.
    Versions(const LangDocument *previous, const ValueEncoding &current)
        : m_havePrevious(previous)
    {
        if (!previous)
            return;
        m_encoding = ValueEncoding::FromHeader(previous->Header);
        m_sameEncoding = m_encoding == current;
        for (const LangSection &s : previous->Sections) {
            const bool res = s.IsResourceStrings();
            PreviousSection &section = m_sections[res ? ResourceStringsSection : s.Name];
            // The runtime reads tr() texts like resource strings.
            const bool likeResStrings = res || !TrSectionContext(s.Name).isNull();
            section.Equal = likeResStrings ? ResStringEqualReplacement : FormEqualReplacement;
            section.Values.reserve(section.Values.size() + s.Entries.size());
            for (const LangEntry &e : s.Entries) {
                QString name = e.Name;
                quint32 id = 0;
                if (res && !SplitResourceName(e.Name, &id, &name))
                    continue;
                const PreviousValue value{e.Value, std::max(1, VersionOf(e.Version))};
                section.Values.insert(name, value);
                // A qualified name that a damaged program gives twice is told apart by its
                // identifier.
                if (res)
                    section.Values.insert(e.Name, value);
            }
        }
    }

    // The previous entries of a section; null when it had none.
    const PreviousSection *section(const QString &name) const
    {
        const auto it = m_sections.constFind(name);
        return it == m_sections.cend() ? nullptr : &*it;
    }

    // The suffix for an entry of Section with this text, written as Value (which decodes to
    // the text again with Equal when ReadsBack), and whether it is new or changed.
    QString suffix(const PreviousSection *section, const QString &name, const QString &text, const QString &value,
                   const QString &equal, bool readsBack, ScanReport *report) const
    {
        const auto it = section ? section->Values.constFind(name) : QHash<QString, PreviousValue>::const_iterator();
        if (!section || it == section->Values.cend()) {
            if (m_havePrevious)
                ++report->New;
            return {};
        }
        // The previous text is what its value decodes to; a value written the same way as now
        // decodes to what the new one does, so the decoding is only needed for one that differs.
        const bool unchanged = m_sameEncoding && it->Value == value && section->Equal == equal
                                   ? readsBack
                                   : m_encoding.DecodesTo(it->Value, section->Equal, text);
        if (unchanged)
            return VersionSuffix(it->Version);
        ++report->Changed;
        return VersionSuffix(NextVersion(it->Version));
    }

private:
    bool m_havePrevious;
    ValueEncoding m_encoding;
    bool m_sameEncoding = false;
    QHash<QString, PreviousSection> m_sections;
};

QString writtenProperty(const ScanSettings &s, const QString &property)
{
    for (const SubstRule &rule : s.Subst) {
        if (const QString written = rule.Apply(property); !written.isNull())
            return written;
    }
    return property;
}

class HeadWriter
{
public:
    HeadWriter(const ScanSettings &s, const LangDocument *previous, ScanReport *report)
        : m_settings(s), m_filter(s), m_versions(previous, s.Encoding), m_report(report)
    {
    }

    void addForm(const FormSource &form, const QSet<QString> &formClasses, QStringList *lines)
    {
        const bool skippedClass = m_filter.skipsClass(form.Class);
        QList<FormText> texts;
        try {
            texts = ReadFormTexts(form.Ui, form.Class, formClasses);
        } catch (const EParserError &e) {
            // A form the settings leave out is not looked at: only its texts would be counted.
            if (skippedClass)
                return;
            throw ETargetError(QStringLiteral("the form %1 cannot be read: %2").arg(form.Class, e.Message));
        }
        if (skippedClass) {
            m_report->Skipped += texts.size();
            return;
        }
        const PreviousSection *previous = m_versions.section(form.Class);
        QStringList entries;
        entries.reserve(texts.size());
        QSet<QString> names;
        names.reserve(texts.size());
        int written = 0;
        for (const FormText &t : texts) {
            const QString property = writtenProperty(m_settings, t.Property);
            if (m_filter.skipsComponent(t) || m_filter.skipsProperty(t.Property) || m_filter.skipsProperty(property)
                || m_filter.skipsText(t.Text)) {
                skipped(t.Text);
                continue;
            }
            const QString name = ComponentPath(t.Component, property);
            if (!ReadsBackAsEntryName(name)) {
                m_report->Warnings.append(QStringLiteral("[%1] %2 cannot be written as an entry; it is left out").arg(form.Class, name));
                continue;
            }
            if (!insertNew(&names, name)) {
                m_report->Warnings.append(QStringLiteral("[%1] %2 appears twice; the second is left out").arg(form.Class, name));
                continue;
            }
            entries.append(TranslatorCommentLines(t.Comment));
            entries.append(entry(form.Class, previous, name, t.Text, FormEqualReplacement));
            ++written;
        }
        if (written == 0)
            return;
        lines->append(QLatin1Char('[') + form.Class + QLatin1Char(']'));
        lines->append(entries);
        ++m_report->Sections;
        m_report->FormTexts += written;
    }

    // One section per context; a plural text has one entry "<key>#n" for all its forms.
    void addTrContext(const TrContext &context, QStringList *lines)
    {
        const QString section = TrSectionPrefix + context.Name;
        if (m_filter.skipsClass(context.Name)) {
            m_report->Skipped += context.Messages.size();
            return;
        }
        if (!ReadsBackAsSectionName(section)) {
            m_report->Warnings.append(QStringLiteral("[%1] cannot be written as a section; it is left out").arg(section));
            return;
        }
        const QByteArray contextBytes = context.Name.toUtf8();
        const PreviousSection *previous = m_versions.section(section);
        QStringList entries;
        QSet<QString> names;
        int texts = 0;
        for (const TrMessage &m : context.Messages) {
            // A table lupdate updated keeps the texts that left the program, marked so.
            if (m.Obsolete)
                continue;
            if (m_filter.skipsText(m.Source)) {
                skipped(m.Source);
                continue;
            }
            QString name = TrKeyText(TrKey(contextBytes, m.Source.toUtf8(), m.Disambiguation.toUtf8()));
            if (!insertNew(&names, name)) {
                m_report->Warnings.append(QStringLiteral("[%1] \"%2\" has the key of another text; it is left out")
                                              .arg(section, m.Source));
                continue;
            }
            if (m.Plural)
                name += TrPluralHeadSuffix;
            entries.append(TranslatorCommentLines(m.Comment));
            // The translator tells texts with the same source apart by their disambiguation.
            if (!m.Disambiguation.isEmpty())
                entries.append(QStringLiteral("; ") + m.Disambiguation.simplified());
            entries.append(entry(section, previous, name, m.Source, ResStringEqualReplacement));
            ++texts;
        }
        if (texts == 0)
            return;
        lines->append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines->append(entries);
        ++m_report->TrContexts;
        m_report->TrTexts += texts;
    }

    void addResourceStrings(const QList<ResStringEntry> &strings, QStringList *lines)
    {
        lines->append(QLatin1Char('[') + ResourceStringsSection + QLatin1Char(']'));
        lines->reserve(lines->size() + strings.size());
        const PreviousSection *previous = m_versions.section(ResourceStringsSection);
        QHash<QString, int> uses;
        for (const ResStringEntry &e : strings)
            ++uses[e.QualifiedName()];
        bool haveMark = false;
        for (const ResStringEntry &e : strings) {
            const QString qualified = e.QualifiedName();
            // Without its mark the runtime ignores the whole section, so no setting drops it.
            const bool mark = qualified == MarkQualifiedName;
            if (!mark && (m_filter.skipsResString(e, qualified) || m_filter.skipsText(e.Text))) {
                skipped(e.Text);
                continue;
            }
            const QString name = QString::number(e.Identifier) % QLatin1Char('_') % qualified;
            if (!ReadsBackAsEntryName(name)) {
                m_report->Warnings.append(QStringLiteral("[%1] %2 cannot be written as an entry; it is left out")
                                              .arg(ResourceStringsSection, name));
                continue;
            }
            haveMark = haveMark || mark;
            // A string is followed by its qualified name, which stays when a rebuild of the
            // program renumbers it, unless the program gives that name twice.
            const QString versionName = uses.value(qualified) > 1 ? name : qualified;
            lines->append(entry(ResourceStringsSection, previous, name, e.Text, ResStringEqualReplacement, versionName));
            ++m_report->ResourceStrings;
            m_textsWritten = m_textsWritten || !mark;
        }
        if (!haveMark)
            m_report->Warnings.append(QStringLiteral("the program has no %1: the runtime will not use its resource strings")
                                          .arg(MarkQualifiedName));
    }

    // A program whose every text the settings leave out gets an empty head file; the warning
    // says which setting did it.
    void warnWhenAllLeftOut() const
    {
        if (m_report->Skipped == 0 || m_report->FormTexts > 0 || m_report->TrTexts > 0 || m_textsWritten)
            return;
        m_report->EveryTextLeftOut = true;
        QString warning = QStringLiteral("every text of the program was left out by the settings (%1)").arg(m_report->Skipped);
        if (m_report->LackingChars > 0)
            warning += QStringLiteral("; %1 of them hold none of the characters of MustHaveChars: set MustHaveChars to "
                                      "letters of the program's own language, or leave it empty")
                           .arg(m_report->LackingChars);
        m_report->Warnings.append(warning);
    }

private:
    void skipped(const QString &text)
    {
        ++m_report->Skipped;
        if (m_filter.lacksRequiredChars(text))
            ++m_report->LackingChars;
    }

    // Whether Name was not in Names yet; it is then.
    static bool insertNew(QSet<QString> *names, const QString &name)
    {
        const qsizetype before = names->size();
        names->insert(name);
        return names->size() > before;
    }

    // The line of an entry of Section; Previous holds the section's entries of the previous
    // head file, VersionName names the entry there when it is not Name.
    QString entry(const QString &section, const PreviousSection *previous, const QString &name, const QString &text,
                  const QString &equal, const QString &versionName = {})
    {
        const QString value = m_settings.Encoding.Encode(text);
        const bool readsBack = m_settings.Encoding.DecodesTo(value, equal, text);
        if (!readsBack)
            m_report->Warnings.append(QStringLiteral("[%1] %2 holds a line-break sequence or a line break that does not "
                                                     "read back as written").arg(section, name));
        const QString suffix =
            m_versions.suffix(previous, versionName.isEmpty() ? name : versionName, text, value, equal, readsBack, m_report);
        return name % suffix % QLatin1Char('=') % value;
    }

    const ScanSettings &m_settings;
    const Filter m_filter;
    const Versions m_versions;
    ScanReport *m_report;
    bool m_textsWritten = false; // resource strings other than the mark
};

} // namespace

QStringList BuildHeadFile(const TargetContent &Content, const ScanSettings &Settings, const LangDocument *Previous,
                          const QString &ProgramName, const QString &ToolVersion, ScanReport *Report)
{
    QStringList lines{LangSignature,
                      QStringLiteral("; %1 %2, scanned by zelwinscan %3.").arg(ProgramName, Content.Version, ToolVersion),
                      FileKindKey + QLatin1Char('=') + HeadFileKind};
    lines.append(Settings.Encoding.HeaderLines());

    QSet<QString> formClasses;
    for (const FormSource &f : Content.Forms)
        formClasses.insert(f.Class);
    HeadWriter writer(Settings, Previous, Report);
    for (const FormSource &f : Content.Forms)
        writer.addForm(f, formClasses, &lines);
    for (const TrContext &c : Content.TrTexts)
        writer.addTrContext(c, &lines);
    writer.addResourceStrings(Content.Strings, &lines);
    writer.warnWhenAllLeftOut();
    return lines;
}
