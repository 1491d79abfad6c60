/*
 * Splits language-file lines into section names, marker prefixes, names and values; TLangReader
 * numbers lines, marks those before the first section as header, and yields a section's entries
 * through NextEntry, which leaves the section that ends them for the next Next or NextSection.
 */
#include "langfile/LangReader.h"

QStringView SectionName(QStringView Line)
{
    // Drops the first and last characters: "[Forms]" gives "Forms"; a one-character line gives "".
    return Line.isEmpty() ? Line : Line.sliced(1, qMax<qsizetype>(Line.size() - 2, 0));
}

QStringView MarkerPrefix(QStringView Text)
{
    return Text.first(LangGrammar::MarkerPrefixSize(Text));
}

TLangEntry LangEntryOf(QStringView Line)
{
    TLangEntry entry;
    // Only the first "=" splits, so "a=b=c" gives name "a", value "b=c".
    const qsizetype eq = Line.indexOf(u'=');
    entry.HasValue = eq >= 0;
    QStringView name = entry.HasValue ? Line.first(eq) : Line;
    if (entry.HasValue)
        entry.Value = Line.sliced(eq + 1);
    entry.Prefix = MarkerPrefix(name);
    entry.Name = name.sliced(entry.Prefix.size());
    return entry;
}

TLangLineKind LangLineKind(QStringView Line)
{
    return LangGrammar::LineKind(Line);
}

TLangReader::TLangReader(LangLines Lines) : m_lines(std::move(Lines))
{
}

TLangReader::TLangReader(LangLines Lines, qsizetype LinesBefore) : m_lines(std::move(Lines)), m_inHeader(LinesBefore == 0)
{
    m_line.Number = LinesBefore;
}

bool TLangReader::Next(TLangLine *Line)
{
    // Returns the section line NextEntry stopped at, unchanged and not renumbered.
    if (m_pending) {
        m_pending = false;
        *Line = m_line;
        return true;
    }
    if (!m_lines.Next(&m_line.Text))
        return false;
    ++m_line.Number;
    m_line.Kind = LangLineKind(m_line.Text);
    // Once a section is seen, the header never resumes.
    m_inHeader = m_inHeader && m_line.Kind != TLangLineKind::Section;
    m_line.InHeader = m_inHeader;
    *Line = m_line;
    return true;
}

bool TLangReader::NextSection(TLangLine *Section)
{
    while (Next(Section)) {
        if (Section->Kind == TLangLineKind::Section)
            return true;
    }
    return false;
}

bool TLangReader::NextEntry(TLangLine *Entry)
{
    while (Next(Entry)) {
        switch (Entry->Kind) {
        case TLangLineKind::Section:
            m_pending = true;
            return false;
        case TLangLineKind::Entry:
            return true;
        default:
            break;
        }
    }
    return false;
}
