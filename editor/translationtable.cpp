#include "editor/translationtable.h"

#include "langfile/TrTexts.h"

#include <QHash>

// Both merges look rows up by key instead of comparing every row with every line: a table
// of a hundred thousand rows would otherwise take minutes to load.

namespace {

const QChar SectionStart = QLatin1Char('[');
const QChar Equals = QLatin1Char('=');

bool isSectionLine(const QString &Line)
{
    return Line.startsWith(SectionStart);
}

// The name part and the value of a line at its first "="; without one, the name part is
// empty and the value the whole line.
QString namePart(const QString &Line)
{
    const qsizetype eq = Line.indexOf(Equals);
    return eq < 0 ? QString() : Line.left(eq);
}

QString valuePart(const QString &Line)
{
    return Line.mid(Line.indexOf(Equals) + 1);
}

} // namespace

TRowKind RowKind(const QString &Name)
{
    if (Name.isEmpty())
        return TRowKind::Empty;
    return isSectionLine(Name) ? TRowKind::Section : TRowKind::Entry;
}

int FirstSectionLine(const QStringList &Lines)
{
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (isSectionLine(Lines[i]))
            return int(i);
    }
    return int(Lines.size());
}

int LastHeaderLine(const QStringList &Lines)
{
    const int first = FirstSectionLine(Lines);
    return first == Lines.size() ? 0 : first - 1;
}

QString DeleteNumVersion(const QString &S)
{
    QString result = S;
    if (result.endsWith(QLatin1Char('}')))
        result.chop(3);
    if (result.endsWith(QLatin1Char('{')))
        result.chop(1);
    return result;
}

TTranslationRows TranslationRows(const QStringList &Lines)
{
    const int first = FirstSectionLine(Lines);
    const qsizetype count = 1 + Lines.size() - first;
    TTranslationRows rows;
    rows.Markers.resize(count);
    rows.Names.resize(count);
    rows.Translations.resize(count);
    for (qsizetype i = first, r = 1; i < Lines.size(); ++i, ++r) {
        const QString &line = Lines[i];
        const qsizetype eq = line.indexOf(Equals);
        if (eq < 0) {
            rows.Names[r] = line;
            continue;
        }
        const QString name = line.left(eq);
        if (name.startsWith(QLatin1Char('('))) {
            rows.Markers[r] = name.mid(1, 1);
            rows.Names[r] = name.mid(3);
        } else {
            rows.Names[r] = name;
        }
        rows.Translations[r] = line.mid(eq + 1);
    }
    return rows;
}

QStringList PreviousTranslations(const QStringList &Names, const QStringList &Translations,
                                 const QStringList &BackupLines, int *Changed)
{
    // Key (section line and name, without version suffix) -> the values of the key lines, in
    // file order.
    QHash<QString, QStringList> values;
    QString section;
    for (qsizetype i = FirstSectionLine(BackupLines); i < BackupLines.size(); ++i) {
        const QString &line = BackupLines[i];
        if (isSectionLine(line)) {
            section = line;
            continue;
        }
        if (line.isEmpty())
            continue;
        const QString keyLine = section + (line.startsWith(QLatin1Char('(')) ? line.mid(3) : line);
        values[DeleteNumVersion(namePart(keyLine))].append(valuePart(keyLine));
    }

    QStringList old(Names.size());
    int changed = 0;
    section.clear();
    for (qsizetype r = 1; r < Names.size(); ++r) {
        const QString &name = Names[r];
        if (isSectionLine(name)) {
            section = name;
            continue;
        }
        if (name.isEmpty())
            continue;
        const auto found = values.constFind(section + DeleteNumVersion(name));
        if (found == values.cend())
            continue;
        const QString &translation = Translations.value(r);
        for (const QString &value : *found) {
            if (value == translation) {
                old[r] = value;
            } else {
                ++changed;
                old[r] = ChangedTranslationMark + value;
            }
        }
    }
    if (Changed)
        *Changed = changed;
    return old;
}

namespace {

// The rows of the table's sections, looked up by name: a section's rows are indexed the
// first time an entry of the head file asks for them.
class TSectionRows
{
public:
    explicit TSectionRows(const QStringList &Names)
        : m_names(Names)
    {
        for (qsizetype r = Names.size() - 1; r >= 1; --r) {
            if (isSectionLine(Names[r]))
                m_sectionRow.insert(Names[r], int(r));
        }
    }

    // The grid row of the first section row named Line, 0 when there is none.
    int Find(const QString &Line) const { return m_sectionRow.value(Line, 0); }

    // The first row of section SectionRow whose name, without any "(!)", is Name; 0 when none.
    int Entry(int SectionRow, const QString &Name)
    {
        auto index = m_entries.find(SectionRow);
        if (index == m_entries.end())
            index = m_entries.insert(SectionRow, build(SectionRow));
        return index->value(Name, 0);
    }

private:
    QHash<QString, int> build(int SectionRow) const
    {
        QHash<QString, int> rows;
        for (qsizetype r = SectionRow + 1; r < m_names.size() && !isSectionLine(m_names[r]); ++r) {
            const QString name = QString(m_names[r]).remove(QStringLiteral("(!)"));
            if (!name.isEmpty() && !rows.contains(name))
                rows.insert(name, int(r));
        }
        return rows;
    }

    const QStringList &m_names;
    QHash<QString, int> m_sectionRow;
    QHash<int, QHash<QString, int>> m_entries;
};

} // namespace

QStringList ProgramStrings(const QStringList &Names, const QStringList &HeadLines)
{
    QStringList sour(Names.size());
    TSectionRows sections(Names);
    int sectionRow = 0;
    bool trSection = false;
    for (qsizetype i = FirstSectionLine(HeadLines); i < HeadLines.size(); ++i) {
        const QString &line = HeadLines[i];
        if (isSectionLine(line)) {
            sectionRow = sections.Find(line);
            trSection = !TrSectionContext(line.mid(1, line.size() - 2)).isNull();
            continue;
        }
        const qsizetype eq = line.indexOf(Equals);
        if (eq < 0 || sectionRow == 0)
            continue;
        const QString name = line.left(eq);
        if (trSection && name.endsWith(TrPluralHeadSuffix)) {
            // A plural text: the language file has one row per plural form of its language.
            const QString forms = name.chopped(TrPluralHeadSuffix.size()) + QLatin1Char('#');
            for (int form = 0; const int row = sections.Entry(sectionRow, forms + QString::number(form)); ++form)
                sour[row] = line.mid(eq + 1);
        } else if (const int row = sections.Entry(sectionRow, name)) {
            sour[row] = line.mid(eq + 1);
        }
    }
    return sour;
}
