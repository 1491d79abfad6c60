#pragma once

// The translation table as the channel to a started program sees it: the entries it sends,
// only those that changed, and the row of a text picked in the program.

#include "langfile/LiveChannel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The section a section row's name ("[<section>]") opens.
QString TableSectionName(const QString &Name);

// The entries of a table, one per entry row in row order, from its marker, name and translation
// columns (index 0 is the caption row). A row marked deleted is sent as deleted; every other
// entry is in force, so that a text marked untranslated shows what it holds.
QList<TLiveEntry> TableLiveEntries(const QStringList &Markers, const QStringList &Names, const QStringList &Translations);

// What the program has been sent of the table, to send only what changed.
class TLiveSent
{
public:
    // The program shows File as the table holds it now.
    void Reset(const QString &File, const QList<TLiveEntry> &Current);
    QString File() const { return m_file; }
    // The entries of Current that differ from those sent for File, which now count as sent;
    // all of them when File is another.
    QList<TLiveEntry> Changed(const QString &File, const QList<TLiveEntry> &Current);

private:
    QString m_file;
    QHash<QString, TLiveEntry> m_sent;
};

// The row of the first entry of Pick that the table has, by the section and name columns
// (versions suffixes ignored; a tr() key also finds its plural forms, a resource string's
// qualified name its entry under any identifier); 0 when none has a row.
int PickedRow(const TLivePick &Pick, const QStringList &Names);
