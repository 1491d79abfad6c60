#include "editor/translationtable.h"

#include "langfile/TrTexts.h"

#include <QHash>

#include <utility>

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

TTranslationRows TranslationRows(QStringList Lines)
{
    const int first = FirstSectionLine(Lines);
    const qsizetype count = 1 + Lines.size() - first;
    TTranslationRows rows;
    rows.Markers.resize(count);
    rows.Names.resize(count);
    rows.Translations.resize(count);
    // A million rows hold a handful of different markers: each row shares one string per marker.
    QHash<QChar, QString> markers;
    // Lines handed over by the caller go one by one as their rows are cut from them.
    const bool owned = Lines.isDetached();
    for (qsizetype i = first, r = 1; i < Lines.size(); ++i, ++r) {
        const QString line = owned ? std::exchange(Lines[i], QString()) : Lines.at(i);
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

// The key lines of a backup file, each a section line seen last followed directly by an entry
// line (without its "(c)" prefix), kept as positions in the lines instead of joined: a file of
// a million lines would otherwise hold a second copy of its text.
class TBackupLines
{
public:
    explicit TBackupLines(const QStringList &Lines)
        : m_lines(Lines)
    {
    }

    void Add(int SectionLine, int Line)
    {
        const QString &line = m_lines[Line];
        TLine key{SectionLine, Line, line.startsWith(QLatin1Char('(')) ? int(qMin<qsizetype>(3, line.size())) : 0};
        const QString &section = sectionOf(key);
        const qsizetype sectionEquals = section.indexOf(Equals);
        if (sectionEquals >= 0) {
            key.Equals = sectionEquals;
        } else {
            const qsizetype eq = entryOf(key).indexOf(Equals);
            key.Equals = eq < 0 ? -1 : section.size() + eq;
        }
        m_keys.append(key);
    }
    int Count() const { return int(m_keys.size()); }

    // The text before the first "=" of the joined line without version suffix, written into
    // Key; empty when there is no "=".
    void Key(int Index, QString &Key) const
    {
        const TLine &line = m_keys[Index];
        Key.truncate(0);
        if (line.Equals < 0)
            return;
        const QString &section = sectionOf(line);
        Key.append(QStringView(section).left(line.Equals));
        if (line.Equals > section.size())
            Key.append(entryOf(line).left(line.Equals - section.size()));
        Key.truncate(WithoutNumVersion(Key).size());
    }
    // The text after the first "=", the whole joined line when there is none.
    QString Value(int Index) const
    {
        const TLine &line = m_keys[Index];
        const QString &section = sectionOf(line);
        if (line.Equals >= section.size())
            return entryOf(line).mid(line.Equals - section.size() + 1).toString();
        QString joined;
        joined.reserve(section.size() + entryOf(line).size());
        return joined.append(section).append(entryOf(line)).mid(line.Equals + 1);
    }
    // Whether Value() is Text, told without cutting the value out where it lies in the entry.
    bool ValueIs(int Index, const QString &Text) const
    {
        const TLine &line = m_keys[Index];
        const QString &section = sectionOf(line);
        if (line.Equals >= section.size())
            return entryOf(line).mid(line.Equals - section.size() + 1) == Text;
        return Value(Index) == Text;
    }

private:
    struct TLine
    {
        int Section = -1; // the section line, -1 before the first
        int Line = 0;
        int EntryStart = 0;
        qsizetype Equals = -1; // the first "=" in the joined text, -1 when there is none
    };
    const QString &sectionOf(const TLine &Line) const
    {
        static const QString none;
        return Line.Section < 0 ? none : m_lines[Line.Section];
    }
    QStringView entryOf(const TLine &Line) const { return QStringView(m_lines[Line.Line]).mid(Line.EntryStart); }

    const QStringList &m_lines;
    QList<TLine> m_keys;
};

} // namespace

QStringList PreviousTranslations(const QStringList &Names, const QStringList &Translations,
                                 const QStringList &BackupLines, int *Changed)
{
    // The key lines are chained in file order by the hash of their key (section line and name,
    // without version suffix): the key texts themselves are made only for the rows' look-ups,
    // which compare them, so two keys of one hash are still told apart. Values are cut out
    // only for the rows they fill.
    TBackupLines lines(BackupLines);
    QList<int> next;
    QHash<size_t, std::pair<int, int>> chains; // the first and the last line of each hash
    chains.reserve(BackupLines.size());
    next.reserve(BackupLines.size());
    QString key;
    int section = -1;
    for (qsizetype i = FirstSectionLine(BackupLines); i < BackupLines.size(); ++i) {
        const QString &line = BackupLines[i];
        if (isSectionLine(line)) {
            section = int(i);
            continue;
        }
        if (line.isEmpty())
            continue;
        const int index = lines.Count();
        lines.Add(section, int(i));
        next.append(-1);
        lines.Key(index, key);
        const size_t hash = qHash(key);
        const auto found = chains.find(hash);
        if (found == chains.end()) {
            chains.insert(hash, {index, index});
        } else {
            next[found->second] = index;
            found->second = index;
        }
    }

    QStringList old(Names.size());
    int changed = 0;
    QString rowSection;
    QString rowKey;
    for (qsizetype r = 1; r < Names.size(); ++r) {
        const QString &name = Names[r];
        if (isSectionLine(name)) {
            rowSection = name;
            continue;
        }
        if (name.isEmpty())
            continue;
        rowKey.truncate(0);
        rowKey.append(rowSection).append(WithoutNumVersion(name));
        const auto found = chains.constFind(qHash(rowKey));
        if (found == chains.cend())
            continue;
        const QString translation = Translations.value(r);
        // Every key line counts; the last one decides the cell. The same text as the
        // translation shares its string.
        int last = -1;
        bool lastSame = false;
        for (int line = found->first; line >= 0; line = next[line]) {
            lines.Key(line, key);
            if (key != rowKey)
                continue;
            const bool same = lines.ValueIs(line, translation);
            changed += !same;
            last = line;
            lastSame = same;
        }
        if (last >= 0)
            old[r] = lastSame ? translation : ChangedTranslationMark + lines.Value(last);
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

QStringList ProgramStrings(const QStringList &Names, QStringList HeadLines)
{
    QStringList sour(Names.size());
    TSectionRows sections(Names);
    int sectionRow = 0;
    bool trSection = false;
    QString name;
    // Lines handed over by the caller go one by one as they are read: the head file's text
    // and the column cut from it are then not held whole at the same time.
    const bool owned = HeadLines.isDetached();
    for (qsizetype i = FirstSectionLine(HeadLines); i < HeadLines.size(); ++i) {
        const QString line = owned ? std::exchange(HeadLines[i], QString()) : HeadLines.at(i);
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
