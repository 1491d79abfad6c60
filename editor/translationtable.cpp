#include "editor/translationtable.h"

#include "langfile/TrTexts.h"

#include <QHash>

// Both merges look rows up by key instead of comparing every row with every line: a table
// of a hundred thousand rows would otherwise take minutes to load.

namespace {

const QChar SectionStart = QLatin1Char('[');
const QChar Equals = QLatin1Char('=');
const QString UntranslatedPrefix = QStringLiteral("(!)");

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

QStringView WithoutNumVersion(QStringView S)
{
    if (S.endsWith(QLatin1Char('}')))
        S.chop(qMin<qsizetype>(3, S.size()));
    if (S.endsWith(QLatin1Char('{')))
        S.chop(1);
    return S;
}

QString DeleteNumVersion(const QString &S)
{
    const QStringView kept = WithoutNumVersion(S);
    return kept.size() == S.size() ? S : kept.toString();
}

TTranslationRows TranslationRows(const QStringList &Lines)
{
    const int first = FirstSectionLine(Lines);
    const qsizetype count = 1 + Lines.size() - first;
    TTranslationRows rows;
    rows.Markers.resize(count);
    rows.Names.resize(count);
    rows.Translations.resize(count);
    // A million rows hold a handful of different markers: each row shares one string per marker.
    QHash<QChar, QString> markers;
    for (qsizetype i = first, r = 1; i < Lines.size(); ++i, ++r) {
        const QString &line = Lines[i];
        const qsizetype eq = line.indexOf(Equals);
        if (eq < 0) {
            rows.Names[r] = line;
            continue;
        }
        const QStringView name = QStringView(line).left(eq);
        if (name.startsWith(QLatin1Char('('))) {
            if (name.size() > 1) {
                auto marker = markers.find(name[1]);
                if (marker == markers.end())
                    marker = markers.insert(name[1], name.mid(1, 1).toString());
                rows.Markers[r] = *marker;
            }
            rows.Names[r] = name.mid(qMin<qsizetype>(3, name.size())).toString();
        } else {
            rows.Names[r] = name.toString();
        }
        rows.Translations[r] = line.mid(eq + 1);
    }
    return rows;
}

namespace {

QString joined(const QString &Head, QStringView Tail)
{
    QString text;
    text.reserve(Head.size() + Tail.size());
    return text.append(Head).append(Tail);
}

// A key line of a backup file: the section line seen last followed directly by the entry line
// (without its "(c)" prefix), kept as the two parts instead of joined, and the position of
// the first "=" in the joined text, -1 when there is none.
struct TBackupLine
{
    QString Section;
    QStringView Entry;
    qsizetype Equals = -1;
    qsizetype Next = -1; // the next line of the same key, -1 for the last

    // The text after the first "=", the whole line when there is none.
    QString Value() const
    {
        if (Equals >= Section.size())
            return Entry.mid(Equals - Section.size() + 1).toString();
        return joined(Section, Entry).mid(Equals + 1);
    }
    // Whether Value() is Text, told without cutting the value out where it lies in the entry.
    bool ValueIs(const QString &Text) const
    {
        if (Equals >= Section.size())
            return Entry.mid(Equals - Section.size() + 1) == Text;
        return Value() == Text;
    }
    // The text before the first "=" without version suffix; empty when there is no "=".
    QString Key() const
    {
        if (Equals < 0)
            return QString();
        // A suffix takes at most four characters, so it lies within a name part that long.
        const QStringView name = Entry.left(qMax<qsizetype>(0, Equals - Section.size()));
        if (name.size() >= 4)
            return joined(Section, WithoutNumVersion(name));
        return DeleteNumVersion(joined(Section, name).left(Equals));
    }
};

} // namespace

QStringList PreviousTranslations(const QStringList &Names, const QStringList &Translations,
                                 const QStringList &BackupLines, int *Changed)
{
    // Key (section line and name, without version suffix) -> the first and the last of its key
    // lines, which are chained in file order. Values are cut out only for the rows they fill.
    QList<TBackupLine> lines;
    lines.reserve(BackupLines.size());
    QHash<QString, std::pair<qsizetype, qsizetype>> keys;
    keys.reserve(BackupLines.size());
    QString section;
    qsizetype sectionEquals = -1;
    for (qsizetype i = FirstSectionLine(BackupLines); i < BackupLines.size(); ++i) {
        const QString &line = BackupLines[i];
        if (isSectionLine(line)) {
            section = line;
            sectionEquals = line.indexOf(Equals);
            continue;
        }
        if (line.isEmpty())
            continue;
        TBackupLine key{section, QStringView(line).mid(line.startsWith(QLatin1Char('(')) ? qMin<qsizetype>(3, line.size()) : 0)};
        if (sectionEquals >= 0) {
            key.Equals = sectionEquals;
        } else {
            const qsizetype eq = key.Entry.indexOf(Equals);
            key.Equals = eq < 0 ? -1 : section.size() + eq;
        }
        const qsizetype index = lines.size();
        lines.append(key);
        const QString name = key.Key();
        const auto found = keys.find(name);
        if (found == keys.end()) {
            keys.insert(name, {index, index});
        } else {
            lines[found->second].Next = index;
            found->second = index;
        }
    }

    QStringList old(Names.size());
    int changed = 0;
    section.clear();
    QString rowKey;
    for (qsizetype r = 1; r < Names.size(); ++r) {
        const QString &name = Names[r];
        if (isSectionLine(name)) {
            section = name;
            continue;
        }
        if (name.isEmpty())
            continue;
        rowKey.truncate(0);
        rowKey.append(section).append(WithoutNumVersion(name));
        const auto found = keys.constFind(rowKey);
        if (found == keys.cend())
            continue;
        const QString translation = Translations.value(r);
        // Every key line counts; the last one decides the cell. The same text as the
        // translation shares its string.
        for (qsizetype line = found->first; line >= 0; line = lines[line].Next) {
            const bool same = lines[line].ValueIs(translation);
            changed += !same;
            if (lines[line].Next < 0)
                old[r] = same ? translation : ChangedTranslationMark + lines[line].Value();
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
            const QString &cell = m_names[r];
            const QString name = cell.contains(UntranslatedPrefix) ? QString(cell).remove(UntranslatedPrefix) : cell;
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
    QString name;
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
        name.truncate(0);
        name.append(QStringView(line).left(eq));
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
