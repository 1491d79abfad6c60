#include "tools/common/threeway.h"

#include "langfile/LangDocument.h"

#include <QHash>
#include <QSet>

namespace {

// A line of a section: an entry with its key, or a line that is no entry (Key empty).
struct MergeLine
{
    QString Key;
    QString Text;
};

struct MergeSection
{
    QString Name;
    QString Line; // the section line, "[<name>]"
    QList<MergeLine> Lines;
};

struct MergeFile
{
    QStringList Header;
    QList<MergeSection> Sections;
};

const QString RemovedByOursComment = QStringLiteral("; removed on our branch");
const QString RemovedByTheirsComment = QStringLiteral("; removed on their branch");

// The section and name of an entry; a resource string is named by its qualified name, which
// stays when a rebuild gives it another identifier.
QString entryKey(const QString &SectionName, const QString &Line)
{
    QString path = ParseLangEntry(Line).Name;
    quint32 identifier = 0;
    QString qualified;
    if (IsResourceStringsSection(SectionName) && SplitResourceName(path, &identifier, &qualified))
        path = qualified;
    return SectionName + QLatin1Char('\n') + path;
}

// A key that stands twice gets "#2", "#3", ... in file order.
MergeFile splitFile(const QStringList &Lines)
{
    MergeFile file;
    QHash<QString, int> seen;
    for (const QString &line : Lines) {
        const TLangLineKind kind = LangLineKind(line);
        if (kind == TLangLineKind::Section) {
            file.Sections.append({SectionName(line).toString(), line, {}});
            continue;
        }
        if (file.Sections.isEmpty()) {
            file.Header.append(line);
            continue;
        }
        MergeSection &section = file.Sections.last();
        if (kind != TLangLineKind::Entry) {
            section.Lines.append({QString(), line});
            continue;
        }
        QString key = entryKey(section.Name, line);
        if (const int n = ++seen[key]; n > 1)
            key += QLatin1Char('#') + QString::number(n);
        section.Lines.append({key, line});
    }
    return file;
}

QHash<QString, QString> entryLines(const MergeFile &File)
{
    QHash<QString, QString> lines;
    for (const MergeSection &s : File.Sections) {
        for (const MergeLine &l : s.Lines) {
            if (!l.Key.isEmpty())
                lines.insert(l.Key, l.Text);
        }
    }
    return lines;
}

QString markedUntranslated(const QString &Line)
{
    LangEntry entry = ParseLangEntry(Line);
    entry.Marker = QLatin1Char('!');
    return entry.Line();
}

QString conflictName(const QString &Key)
{
    const qsizetype cut = Key.indexOf(QLatin1Char('\n'));
    return QStringLiteral("[%1] %2").arg(Key.left(cut), Key.mid(cut + 1));
}

// The key of a header line "Key=Value"; empty for comments and other lines.
QString headerKey(const QString &Line)
{
    const qsizetype eq = Line.indexOf(QLatin1Char('='));
    return eq > 0 && LangLineKind(Line) != TLangLineKind::Comment ? Line.left(eq) : QString();
}

QStringList mergeHeader(const QStringList &Base, const QStringList &Ours, const QStringList &Theirs)
{
    // A header only one branch changed is that branch's, its comments too (the scanner's line).
    if (Ours == Base)
        return Theirs;
    if (Theirs == Base)
        return Ours;
    QHash<QString, QString> base, theirs;
    for (const QString &line : Base)
        base.insert(headerKey(line), line);
    for (const QString &line : Theirs)
        theirs.insert(headerKey(line), line);
    base.remove(QString());
    theirs.remove(QString());
    QStringList merged;
    QSet<QString> ours;
    for (const QString &line : Ours) {
        const QString key = headerKey(line);
        ours.insert(key);
        const bool changedByUs = key.isEmpty() || !base.contains(key) || base.value(key) != line;
        if (changedByUs)
            merged.append(line);
        else if (theirs.contains(key))
            merged.append(theirs.value(key));
        // else: their branch removed a line ours left as it was
    }
    for (const QString &line : Theirs) {
        const QString key = headerKey(line);
        if (!key.isEmpty() && !ours.contains(key) && !base.contains(key))
            merged.append(line);
    }
    return merged;
}

// Where the lines their branch adds go: after the entry they follow there, else at the start of
// their section, else into a new section at the end. They are placed in one pass over the
// merged file, however many there are.
class Additions
{
public:
    void Add(const QString &Section, const QString &After, const QList<MergeLine> &Lines)
    {
        if (!After.isEmpty()) {
            m_after[After] += Lines;
            return;
        }
        if (!m_atStart.contains(Section))
            m_sections.append(Section);
        m_atStart[Section] += Lines;
    }
    void PlaceInto(QList<MergeSection> &Sections)
    {
        for (MergeSection &s : Sections) {
            QList<MergeLine> lines = m_atStart.take(s.Name);
            for (const MergeLine &l : std::as_const(s.Lines))
                lines.append(l);
            s.Lines.clear();
            for (const MergeLine &l : std::as_const(lines))
                place(l, &s.Lines);
        }
        for (const QString &name : std::as_const(m_sections)) {
            if (!m_atStart.contains(name))
                continue; // placed in a section of the file
            MergeSection added{name, QLatin1Char('[') + name + QLatin1Char(']'), {}};
            for (const MergeLine &l : m_atStart.take(name))
                place(l, &added.Lines);
            Sections.append(std::move(added));
        }
    }

private:
    // A line and, after it, what follows it, and what follows that.
    void place(const MergeLine &Line, QList<MergeLine> *Out)
    {
        Out->append(Line);
        if (Line.Key.isEmpty())
            return;
        for (const MergeLine &l : m_after.take(Line.Key))
            place(l, Out);
    }

    QHash<QString, QList<MergeLine>> m_after;
    QHash<QString, QList<MergeLine>> m_atStart;
    QStringList m_sections; // the sections of m_atStart in the order they came
};

} // namespace

QStringList MergeThreeWay(const QStringList &Base, const QStringList &Ours, const QStringList &Theirs, ThreeWayReport *Report)
{
    *Report = ThreeWayReport{};
    const MergeFile base = splitFile(Base), ours = splitFile(Ours), theirs = splitFile(Theirs);
    const QHash<QString, QString> baseLines = entryLines(base), ourLines = entryLines(ours), theirLines = entryLines(theirs);

    // Ours, with what only their branch changed or removed.
    QList<MergeSection> merged = ours.Sections;
    QSet<QString> mergedKeys;
    for (MergeSection &s : merged) {
        QList<MergeLine> lines;
        for (const MergeLine &l : std::as_const(s.Lines)) {
            if (l.Key.isEmpty()) {
                lines.append(l);
                continue;
            }
            const auto b = baseLines.constFind(l.Key);
            const bool inBase = b != baseLines.cend();
            const auto t = theirLines.constFind(l.Key);
            if (t != theirLines.cend()) {
                if (*t == l.Text || (inBase && *t == *b)) {
                    lines.append(l);
                } else if (inBase && l.Text == *b) {
                    lines.append({l.Key, *t});
                    ++Report->FromTheirs;
                } else {
                    lines.append({QString(), TheirsCommentPrefix + *t});
                    lines.append({l.Key, markedUntranslated(l.Text)});
                    Report->Conflicts.append(conflictName(l.Key) + QStringLiteral(": both branches changed it"));
                }
            } else if (inBase && l.Text == *b) {
                ++Report->RemovedByTheirs;
                continue;
            } else if (inBase) {
                lines.append({QString(), RemovedByTheirsComment});
                lines.append({l.Key, markedUntranslated(l.Text)});
                Report->Conflicts.append(conflictName(l.Key) + QStringLiteral(": their branch removed what ours changed"));
            } else {
                lines.append(l);
            }
            mergedKeys.insert(l.Key);
        }
        s.Lines = std::move(lines);
    }

    // What their branch added, each after the entry it follows there, and what it changed of
    // entries ours removed.
    Additions additions;
    for (const MergeSection &s : theirs.Sections) {
        QString previous;
        for (const MergeLine &l : s.Lines) {
            if (l.Key.isEmpty())
                continue;
            if (!ourLines.contains(l.Key)) {
                const auto b = baseLines.constFind(l.Key);
                if (b == baseLines.cend()) {
                    additions.Add(s.Name, previous, {l});
                    ++Report->AddedByTheirs;
                } else if (*b != l.Text) {
                    additions.Add(s.Name, previous, {{QString(), RemovedByOursComment}, {l.Key, markedUntranslated(l.Text)}});
                    Report->Conflicts.append(conflictName(l.Key) + QStringLiteral(": our branch removed what theirs changed"));
                } else {
                    continue; // removed by ours, left by theirs
                }
                mergedKeys.insert(l.Key);
            }
            if (mergedKeys.contains(l.Key))
                previous = l.Key;
        }
    }

    additions.PlaceInto(merged);

    QStringList lines = mergeHeader(base.Header, ours.Header, theirs.Header);
    for (const MergeSection &s : std::as_const(merged)) {
        lines.append(s.Line);
        for (const MergeLine &l : s.Lines) {
            lines.append(l.Text);
            Report->Entries += !l.Key.isEmpty();
        }
    }
    return lines;
}
