#include "editor/translationtable.h"

#include "editor/rowindex.h"
#include "langfile/LangReader.h"
#include "langfile/TrTexts.h"

#include <QHash>

#include <utility>

// Both merges look rows up by key instead of comparing every row with every line: a table
// of a hundred thousand rows would otherwise take minutes to load.

TRowKind RowKind(const QString &Name)
{
    if (Name.isEmpty())
        return TRowKind::Empty;
    return IsSectionLine(Name) ? TRowKind::Section : TRowKind::Entry;
}

int FirstSectionLine(const QStringList &Lines)
{
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (IsSectionLine(Lines[i]))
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
    // The length of a one-digit suffix "{n}": the rule takes it for every suffix.
    constexpr qsizetype suffixLength = 3;
    if (S.endsWith(QLatin1Char('}')))
        S.chop(qMin(suffixLength, S.size()));
    if (S.endsWith(QLatin1Char('{')))
        S.chop(1);
    return S;
}

QString DeleteNumVersion(const QString &S)
{
    const QStringView kept = WithoutNumVersion(S);
    return kept.size() == S.size() ? S : kept.toString();
}

TSharedTexts::TSharedTexts(const QStringList &Column)
    : m_texts(Column)
{
}

const QString *TSharedTexts::Find(QStringView Text, int Row) const
{
    if (Text.isEmpty())
        return nullptr;
    if (Row > 0 && Row < m_texts.size() && m_texts[Row] == Text)
        return &m_texts[Row];
    const int row = index().Find(qHash(Text), [&](int row) { return m_texts[row] == Text; });
    return row != 0 ? &m_texts[row] : nullptr;
}

const TRowIndex &TSharedTexts::index() const
{
    if (!m_index) {
        m_index.emplace(m_texts.size());
        m_index->InsertRows(
            1, int(m_texts.size()),
            [&](int Row, size_t *Hash) {
                *Hash = qHash(m_texts[Row]);
                return !m_texts[Row].isEmpty();
            },
            [&](int Row, int Other) { return m_texts[Row] == m_texts[Other]; }, [](int, int) {});
    }
    return *m_index;
}

namespace {

const QChar Equals = QLatin1Char('=');

// Part of Line, which holds it, as a string that shares Line's data. It must end with Line, or
// at a character of Line made the terminating null.
QString LinePart(const QString &Line, QStringView Part)
{
    QString::DataPointer shared = Line.data_ptr();
    shared.ptr = const_cast<char16_t *>(Part.utf16());
    shared.size = Part.size();
    return QString(std::move(shared));
}

// Text, read for Row: the string Shared holds, else a copy in Copies. An empty text stays the
// null or empty string it was read as.
QString SharedText(const TSharedTexts *Shared, QStringView Text, int Row, TTextBlocks &Copies)
{
    if (Text.isEmpty())
        return Text.toString();
    if (const QString *held = Shared ? Shared->Find(Text, Row) : nullptr)
        return *held;
    return Copies.Copy(Text);
}

} // namespace

TRowCells RowCellsOf(QStringView Line)
{
    const TLangEntry entry = LangEntryOf(Line);
    if (!entry.HasValue)
        return {QChar(), Line, QStringView()};
    return {entry.Marker(), entry.Name, entry.Value};
}

TTranslationRows TranslationRows(LangLines Lines, const TSharedColumns *Shared)
{
    const TSharedTexts *names = Shared ? &Shared->Names : nullptr;
    const TSharedTexts *translations = Shared ? &Shared->Translations : nullptr;
    TTranslationRows rows;
    QString line;
    bool more = false;
    while ((more = Lines.NextShared(&line)) && !IsSectionLine(line))
        rows.Header.append(line);
    // The caption row, then a row per line.
    rows.Markers.append(QString());
    rows.Names.append(QString());
    rows.Translations.append(QString());
    // A million rows hold a handful of different markers: each row shares one string per marker.
    QHash<QChar, QString> markers;
    TTextBlocks copies; // of the texts the shared columns do not hold
    for (; more; more = Lines.NextShared(&line)) {
        if (rows.Names.size() == LangLines::SampleLines) {
            const qsizetype expected = LangLines::SampleLines + Lines.ExpectedLines();
            rows.Markers.reserve(expected);
            rows.Names.reserve(expected);
            rows.Translations.reserve(expected);
        }
        const TRowCells cells = RowCellsOf(line);
        QString marker;
        if (!cells.Marker.isNull()) {
            auto shared = markers.find(cells.Marker);
            if (shared == markers.end())
                shared = markers.insert(cells.Marker, QString(cells.Marker));
            marker = *shared;
        }
        rows.Markers.append(marker);
        if (Shared) {
            const int row = int(rows.Names.size());
            rows.Names.append(SharedText(names, cells.Name, row, copies));
            rows.Translations.append(SharedText(translations, cells.Translation, row, copies));
            continue;
        }
        // The cells share the line's block: the name ends where its "=" was.
        if (!cells.Translation.isNull())
            const_cast<QChar *>(cells.Name.constEnd())[0] = QChar(u'\0');
        rows.Names.append(LinePart(line, cells.Name));
        rows.Translations.append(cells.Translation.isNull() ? QString() : LinePart(line, cells.Translation));
    }
    return rows;
}

namespace {

// The section row of every row: 0 for a section row and for a row before the first one.
QList<int> SectionRows(const QStringList &Names)
{
    QList<int> sections(Names.size(), 0);
    int section = 0;
    for (qsizetype r = 1; r < Names.size(); ++r) {
        if (IsSectionLine(Names[r]))
            section = int(r);
        else
            sections[r] = section;
    }
    return sections;
}

// Whether the text of A1 followed by A2 is that of B1 followed by B2.
bool JoinedEqual(QStringView A1, QStringView A2, QStringView B1, QStringView B2)
{
    if (A1.size() + A2.size() != B1.size() + B2.size())
        return false;
    if (A1.size() > B1.size())
        return JoinedEqual(B1, B2, A1, A2);
    // A1 is the shorter first part: B1 begins with it, and what is left of B1 begins A2.
    const qsizetype rest = B1.size() - A1.size();
    return B1.startsWith(A1) && A2.startsWith(B1.sliced(A1.size())) && A2.sliced(rest) == B2;
}

// The entry rows of the table by their key: the name of their section row followed by their
// name without version suffix. Rows of one key are chained.
class TRowKeys
{
public:
    explicit TRowKeys(const QStringList &Names)
        : m_names(Names),
          m_section(SectionRows(Names)),
          m_next(Names.size(), 0),
          m_first(Names.size(), false),
          m_index(Names.size())
    {
        QString key;
        m_index.InsertRows(
            1, int(Names.size()),
            [&](int Row, size_t *Hash) {
                // A key of the backup begins with its section line: a row before the first
                // section row matches none.
                if (m_section[Row] == 0 || Names[Row].isEmpty())
                    return false;
                key.truncate(0);
                key.append(Names[m_section[Row]]).append(WithoutNumVersion(Names[Row]));
                *Hash = qHash(key);
                return true;
            },
            [&](int Row, int Other) {
                return JoinedEqual(m_names[m_section[Row]], WithoutNumVersion(m_names[Row]), m_names[m_section[Other]],
                                   WithoutNumVersion(m_names[Other]));
            },
            [&](int Row, int First) {
                if (First == Row) {
                    m_first[Row] = true;
                } else {
                    m_next[Row] = m_next[First];
                    m_next[First] = Row;
                }
            });
    }

    // The first row of Key, 0 when it has none. Near, a row that may be it, is looked at
    // first: the backup mostly follows the table row by row, and a row looked at in turn is
    // far quicker than the index.
    int First(const QString &Key, int Near) const
    {
        if (Near > 0 && Near < m_first.size() && m_first[Near] && Is(Near, Key))
            return Near;
        return m_index.Find(qHash(Key), [&](int row) { return Is(row, Key); });
    }
    // The next row of the same key, 0 after the last.
    int Next(int Row) const { return m_next[Row]; }

private:
    // Whether Row's key is Key, compared without joining its parts.
    bool Is(int Row, QStringView Key) const
    {
        const QString &section = m_names[m_section[Row]];
        const QStringView name = WithoutNumVersion(m_names[Row]);
        return Key.size() == section.size() + name.size() && Key.startsWith(section)
               && Key.sliced(section.size()) == name;
    }

    const QStringList &m_names;
    QList<int> m_section;
    QList<int> m_next;
    QList<bool> m_first; // the first row of its key
    TRowIndex m_index;
};

} // namespace

QStringList PreviousTranslations(const QStringList &Names, const QStringList &Translations, LangLines BackupLines,
                                 int *Changed)
{
    // The backup is read line by line and each of its key lines (the section line seen last
    // joined with an entry line without its "(c)" prefix) fills the rows of its key: no line
    // of the backup is kept, and lines later in the file overwrite earlier ones.
    const TRowKeys rows(Names);
    QStringList old(Names.size());
    int changed = 0;
    QString section;
    QString key;
    QString joinedValue;
    int near = 0;
    TLangReader backup(std::move(BackupLines));
    for (TLangLine read; backup.Next(&read);) {
        const QStringView line = read.Text;
        if (read.Kind == TLangLineKind::Section) {
            section = line.toString();
            continue;
        }
        QStringView value;
        if (!BackupKeyLine(section, line, &key, &joinedValue, &value))
            continue;
        const int first = rows.First(key, near);
        if (first != 0)
            near = first + 1;
        for (int r = first; r != 0; r = rows.Next(r)) {
            // Every key line counts; the last one decides the cell. The same text as the
            // translation shares its string.
            const QString translation = Translations.value(r);
            const bool same = value == translation;
            changed += !same;
            old[r] = same ? translation : QString(ChangedTranslationMark).append(value);
        }
    }
    if (Changed)
        *Changed = changed;
    return old;
}

bool BackupKeyLine(QStringView Section, QStringView Line, QString *Key, QString *Joined, QStringView *Value)
{
    if (Section.isEmpty() || Line.isEmpty())
        return false;
    // The marker prefix goes from the line, before the line is split at its "=".
    const QStringView entry = Line.sliced(MarkerPrefix(Line).size());
    // The key is the joined text before its first "=", the value the text after it.
    Key->truncate(0);
    if (const qsizetype eq = Section.indexOf(Equals); eq >= 0) {
        Key->append(Section.left(eq));
        Joined->truncate(0);
        Joined->append(Section.sliced(eq + 1)).append(entry);
        *Value = *Joined;
    } else if (const qsizetype entryEq = entry.indexOf(Equals); entryEq >= 0) {
        Key->append(Section).append(entry.left(entryEq));
        *Value = entry.sliced(entryEq + 1);
    } else {
        return false;
    }
    Key->truncate(WithoutNumVersion(*Key).size());
    return true;
}

QString BackupRowKey(QStringView SectionName, QStringView Name)
{
    return SectionName.toString().append(WithoutNumVersion(Name));
}

namespace {

// The rows of the table's sections, looked up by section line, and the first entry row of a
// section by name without any "(!)".
class TSectionRows
{
public:
    explicit TSectionRows(const QStringList &Names)
        : m_names(Names),
          m_section(SectionRows(Names)),
          m_first(Names.size(), false),
          m_entries(Names.size())
    {
        for (qsizetype r = Names.size() - 1; r >= 1; --r) {
            if (IsSectionLine(Names[r]))
                m_sectionRow.insert(Names[r], int(r));
        }
        QString name;
        m_entries.InsertRows(
            1, int(Names.size()),
            [&](int Row, size_t *Hash) {
                name = entryName(Row);
                *Hash = qHash(name, size_t(m_section[Row]));
                return m_section[Row] != 0 && !name.isEmpty();
            },
            [&](int Row, int Other) { return m_section[Row] == m_section[Other] && entryName(Row) == entryName(Other); },
            [&](int Row, int First) { m_first[Row] = First == Row; });
    }

    // The grid row of the first section row named Line, 0 when there is none.
    int Find(const QString &Line) const { return m_sectionRow.value(Line, 0); }

    // The first row of section SectionRow whose name, without any "(!)", is Name; 0 when none.
    // Near, a row that may be it, is looked at first: the head file mostly follows the table
    // row by row, and a row looked at in turn is far quicker than the index.
    int Entry(int SectionRow, const QString &Name, int Near) const
    {
        if (Near > 0 && Near < m_first.size() && m_first[Near] && is(Near, SectionRow, Name))
            return Near;
        return m_entries.Find(qHash(Name, size_t(SectionRow)), [&](int row) { return is(row, SectionRow, Name); });
    }

private:
    QString entryName(int Row) const { return HeadEntryName(m_names[Row]); }
    bool is(int Row, int SectionRow, const QString &Name) const
    {
        return m_section[Row] == SectionRow && entryName(Row) == Name;
    }

    const QStringList &m_names;
    QList<int> m_section;
    QList<bool> m_first; // the first row of its section with its name
    QHash<QString, int> m_sectionRow;
    TRowIndex m_entries;
};

} // namespace

QString HeadEntryName(const QString &Name)
{
    // Looked for by its first character first: names seldom hold it.
    return Name.contains(UntranslatedPrefix.front()) && Name.contains(UntranslatedPrefix)
        ? QString(Name).remove(UntranslatedPrefix)
        : Name;
}

QStringList ProgramStrings(const QStringList &Names, LangLines HeadLines, const TSharedTexts *Shared)
{
    QStringList sour(Names.size());
    TSectionRows sections(Names);
    TTextBlocks copies;
    int sectionRow = 0;
    bool trSection = false;
    QString name;
    int near = 0;
    TLangReader head(std::move(HeadLines));
    for (TLangLine read; head.Next(&read);) {
        const QStringView line = read.Text;
        if (read.Kind == TLangLineKind::Section) {
            sectionRow = sections.Find(line.toString());
            trSection = !TrSectionContext(read.Section().toString()).isNull();
            continue;
        }
        const qsizetype eq = line.indexOf(Equals);
        if (eq < 0 || sectionRow == 0)
            continue;
        name.truncate(0);
        name.append(line.left(eq));
        if (trSection && name.endsWith(TrPluralHeadSuffix)) {
            // A plural text: the language file has one row per plural form of its language.
            const QString forms = name.chopped(TrPluralHeadSuffix.size()) + QLatin1Char('#');
            int row = sections.Entry(sectionRow, forms + QLatin1Char('0'), near);
            const QString text = SharedText(Shared, line.mid(eq + 1), row, copies);
            for (int form = 1; row != 0; ++form) {
                sour[row] = text;
                near = row + 1;
                row = sections.Entry(sectionRow, forms + QString::number(form), near);
            }
        } else if (const int row = sections.Entry(sectionRow, name, near)) {
            sour[row] = SharedText(Shared, line.mid(eq + 1), row, copies);
            near = row + 1;
        }
    }
    return sour;
}
