#include "project/SkipList.h"

#include "langfile/TrTexts.h"

#include <algorithm>

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

QStringList SkipListItems(const QString &List)
{
    QStringList items;
    const qsizetype n = List.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && isBlankOrControl(List.at(i)))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (List.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (List.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && List.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += List.at(i++);
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isBlankOrControl(List.at(i)) && List.at(i) != QLatin1Char(','))
                ++i;
            item = List.mid(start, i - start);
        }
        items.append(item);
        skipBlanks();
        if (i < n && List.at(i) == QLatin1Char(',')) {
            ++i;
            skipBlanks();
            if (i == n)
                items.append(QString());
        }
    }
    return items;
}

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
    const QString section = NameCell.mid(1, NameCell.size() - 2);
    // The scanner skips the tr() texts of a context by the context's name.
    const QString context = TrSectionContext(section);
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
