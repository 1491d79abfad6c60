/*
 * Turns the table's marker, name and translation columns into the entries a started program is
 * sent, keeps what was sent for each file so that only changes go out, and finds the row of an
 * entry the program picked. TableLiveEntries and PickedRow both walk the rows from 1, where a
 * section row opens the section of the rows below it.
 */
#include "editor/livetable.h"

#include "editor/translationtable.h"
#include "langfile/LangFile.h"
#include "langfile/TrTexts.h"

namespace {

// Section and name joined by a newline make the key, so the same name in two sections gives two
// keys.
QString EntryKey(const TLiveEntry &Entry)
{
    return Entry.Section + QLatin1Char('\n') + Entry.Name;
}

// Whether the name of a table's entry (without version) is the one a pick names.
bool NamesPicked(const QString &Section, QStringView RowName, const QString &Picked)
{
    if (RowName == Picked)
        return true;
    // A resource string row is named with an identifier before its first underscore: "ID_Name"
    // matches a pick of "Name", and a cut at position 0 does not count.
    if (Section == ResourceStringsSection) {
        const qsizetype cut = RowName.indexOf(QLatin1Char('_'));
        return cut > 0 && RowName.mid(cut + 1) == Picked;
    }
    // In a section with a tr() context, "Key#1" matches a pick of "Key": the pick must be followed
    // directly by '#'.
    return !TrSectionContext(Section).isNull() && RowName.startsWith(Picked) && RowName.size() > Picked.size()
        && RowName[Picked.size()] == QLatin1Char('#');
}

} // namespace

QString TableSectionName(const QString &Name)
{
    // "[Menu]" gives "Menu"; without a closing bracket only the first character is dropped.
    return Name.mid(1, Name.size() - (Name.endsWith(QLatin1Char(']')) ? 2 : 1));
}

QList<TLiveEntry> TableLiveEntries(const QStringList &Markers, const QStringList &Names, const QStringList &Translations)
{
    QList<TLiveEntry> entries;
    QString section;
    for (qsizetype row = 1; row < Names.size(); ++row) {
        const QString &name = Names[row];
        switch (RowKind(name)) {
        case TRowKind::Section:
            section = TableSectionName(name);
            break;
        case TRowKind::Entry:
            // Entries above the first section row are not sent.
            if (!section.isEmpty())
                entries.append({section, name, Translations.value(row), Markers.value(row) == QStringLiteral("x")});
            break;
        case TRowKind::Empty:
            break;
        }
    }
    return entries;
}

void TLiveSent::Reset(const QString &File, const QList<TLiveEntry> &Current)
{
    m_file = File;
    m_sent.clear();
    m_sent.reserve(Current.size());
    for (const TLiveEntry &e : Current)
        m_sent.insert(EntryKey(e), e);
}

QList<TLiveEntry> TLiveSent::Changed(const QString &File, const QList<TLiveEntry> &Current)
{
    // Another file replaces the whole record and sends every entry.
    if (File != m_file) {
        Reset(File, Current);
        return Current;
    }
    QList<TLiveEntry> changed;
    for (const TLiveEntry &e : Current) {
        auto it = m_sent.find(EntryKey(e));
        if (it == m_sent.end()) {
            m_sent.insert(EntryKey(e), e);
            changed.append(e);
        } else if (*it != e) {
            *it = e;
            changed.append(e);
        }
    }
    return changed;
}

int PickedRow(const TLivePick &Pick, const QStringList &Names)
{
    // Picks are tried in order, each with a fresh walk from row 1; the first one found wins.
    for (const TPickedEntry &picked : Pick.Entries) {
        bool inSection = false;
        for (qsizetype row = 1; row < Names.size(); ++row) {
            const QString &name = Names[row];
            if (RowKind(name) == TRowKind::Section) {
                inSection = TableSectionName(name) == picked.Section;
                continue;
            }
            if (inSection && NamesPicked(picked.Section, WithoutNumVersion(name), picked.Name))
                return int(row);
        }
    }
    return 0;
}
