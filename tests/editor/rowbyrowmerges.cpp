/*
 * Merges a backup's key lines and a head file's sections into columns of the grid with plain
 * nested scans. RowByRowPreviousTranslations checks every grid row against every key line, and
 * RowByRowProgramStrings checks each head-file line against the rows of its own section. Both take
 * the grid's name column with row 0 as the captions row, skip the lines before the first section
 * line, and return a list as long as names that stays empty wherever nothing matched.
 */
#include "rowbyrowmerges.h"

#include "editor/translationtable.h"

namespace {

// Put in front of a previous translation that differs from the row's current translation.
const QString Mark = QStringLiteral("\u2021");

} // namespace

QStringList RowByRowPreviousTranslations(const QStringList &names, const QStringList &translations,
                                         QStringList lines, int *count)
{
    // The header lines before the first section line carry no keys.
    while (!lines.isEmpty() && !lines.first().startsWith(QLatin1Char('[')))
        lines.removeFirst();
    QStringList keys;
    QString section;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('['))) {
            section = line;
        } else if (!line.isEmpty()) {
            // A marker prefix: "(", a character other than "=", ")".
            const bool marked = line.size() >= 3 && line[0] == QLatin1Char('(') && line[1] != QLatin1Char('=')
                                && line[2] == QLatin1Char(')');
            // A key is the section line followed by the entry line with any marker stripped. For
            // example, "[TForm1]" and "(!)Label1.Caption=Auf" give "[TForm1]Label1.Caption=Auf".
            keys.append(section + (marked ? line.mid(3) : line));
        }
    }
    // Row 0, section rows and rows without a matching key keep an empty cell.
    QStringList old(names.size());
    *count = 0;
    section.clear();
    for (qsizetype r = 1; r < names.size(); ++r) {
        if (names[r].startsWith(QLatin1Char('['))) {
            section = names[r];
            continue;
        }
        if (names[r].isEmpty())
            continue;
        const QString name = DeleteNumVersion(names[r]);
        // Every key is compared, so when several keys match, the last one sets the cell. A key
        // without "=" is compared with an empty name part.
        for (const QString &key : keys) {
            const qsizetype eq = key.indexOf(QLatin1Char('='));
            if (DeleteNumVersion(eq < 0 ? QString() : key.left(eq)) == section + name) {
                old[r] = key.mid(eq + 1);
                // Only a previous translation that differs from the current one is counted and
                // marked. An equal one is kept unmarked.
                if (old[r] != translations[r]) {
                    ++*count;
                    old[r] = Mark + old[r];
                }
            }
        }
    }
    return old;
}

QStringList RowByRowProgramStrings(const QStringList &names, const QStringList &lines)
{
    QStringList sour(names.size());
    qsizetype first = 0;
    while (first < lines.size() && !lines[first].startsWith(QLatin1Char('[')))
        ++first;
    // The range starts empty so that entry lines under a section missing from names match no row.
    qsizetype lo = 1, hi = 0; // the current range, empty
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1Char('['))) {
            lo = 1;
            hi = 0;
            // For a section found in names, the range runs from the next row up to the row before
            // the next section row, or to the end. For example, with names "", "[TForm1]", "A",
            // "B", "[TForm2]", the search stops at 4, and --hi makes the range rows 2 to 3.
            for (qsizetype s = 1; s < names.size(); ++s) {
                if (names[s] == line) {
                    lo = s + 1;
                    hi = lo;
                    while (hi < names.size() && !names[hi].startsWith(QLatin1Char('[')))
                        ++hi;
                    --hi;
                    break;
                }
            }
        } else if (line.contains(QLatin1Char('='))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            for (qsizetype r = lo; r <= hi; ++r) {
                // "(!)" is removed wherever it occurs in the name, and an empty name never
                // matches.
                const QString cleaned = QString(names[r]).remove(QStringLiteral("(!)"));
                if (!cleaned.isEmpty() && cleaned == line.left(eq)) {
                    sour[r] = line.mid(eq + 1);
                    // The first row of the section with that name takes the text.
                    break;
                }
            }
        }
    }
    return sour;
}
