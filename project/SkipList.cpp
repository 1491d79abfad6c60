/*
 * Derives names for the scanner's skip lists from a table row's name cell, and tests or extends a
 * list. isItemInMemo parses the list with SkipListItems. AppendSkipItem only joins text and adds
 * no quotes around Name.
 */
#include "project/SkipList.h"

#include "project/ScanSettings.h"

#include "langfile/TrTexts.h"

#include <algorithm>

bool isItemInMemo(const QString &Name, const QString &List)
{
    const QStringList items = SkipListItems(List);
    return std::any_of(items.cbegin(), items.cend(), [&Name](const QString &item) {
        return item.compare(Name, Qt::CaseInsensitive) == 0;
    });
}

QString AppendSkipItem(const QString &List, const QString &Name)
{
    return List.isEmpty() ? Name : List + QLatin1Char(',') + Name;
}

QString SkipClassName(const QString &NameCell)
{
    // Drops the first and the last character, the brackets: "[TMainForm]" gives "TMainForm".
    const QString section = NameCell.mid(1, NameCell.size() - 2);
    // The scanner skips the tr() texts of a context by the context's name.
    const QString context = TrSectionContext(section);
    // A null result from TrSectionContext leaves the bare section text as the class name.
    return context.isNull() ? section : context;
}

QString SkipPropertyName(const QString &NameCell)
{
    const qsizetype dot = NameCell.indexOf(QLatin1Char('.'));
    return dot < 0 ? NameCell : NameCell.mid(dot + 1);
}

QString SkipObjectName(const QString &NameCell)
{
    const qsizetype dot = NameCell.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : NameCell.left(dot);
}
