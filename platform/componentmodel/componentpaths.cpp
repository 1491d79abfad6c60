/*
 * Builds the text paths shared by the scanner and the runtime, and tells the special widget
 * classes apart by searching a class chain for exact Qt class names.
 */
#include "platform/componentmodel/componentpaths.h"

#include <QRegularExpression>

#include <algorithm>

QString ComponentPath(const QString &Component, const QString &Property)
{
    // ("okButton", "text") gives "okButton.text"; ("", "windowTitle") gives "windowTitle".
    return Component.isEmpty() ? Property : Component + QLatin1Char('.') + Property;
}

QString CollectionItemPath(const QString &Collection, int Index)
{
    // ("Columns", 2) gives "Columns.(2)".
    return Collection + QStringLiteral(".(") + QString::number(Index) + QLatin1Char(')');
}

QString PanelTextPath(int Index)
{
    // PanelTextPath(1) gives "Panels.(1).Text".
    return CollectionItemPath(PanelsCollection, Index) + QLatin1Char('.') + PanelTextProperty;
}

namespace {

bool chainHas(const QStringList &chain, QLatin1StringView cls)
{
    // The match is exact and case-sensitive; an empty chain matches nothing.
    return std::any_of(chain.cbegin(), chain.cend(), [cls](const QString &c) { return c == cls; });
}

} // namespace

bool IsItemListClass(const QStringList &ClassChain)
{
    return chainHas(ClassChain, QLatin1StringView("QComboBox")) || chainHas(ClassChain, QLatin1StringView("QListWidget"));
}

bool IsPlainTextEditClass(const QStringList &ClassChain)
{
    return chainHas(ClassChain, QLatin1StringView("QPlainTextEdit"));
}

bool IsStatusBarClass(const QStringList &ClassChain)
{
    return chainHas(ClassChain, QLatin1StringView("QStatusBar"));
}

bool IsTabWidgetClass(const QStringList &ClassChain)
{
    return chainHas(ClassChain, QLatin1StringView("QTabWidget"));
}

bool IsToolBoxClass(const QStringList &ClassChain)
{
    return chainHas(ClassChain, QLatin1StringView("QToolBox"));
}

bool IsTableWidgetClass(const QStringList &ClassChain)
{
    return chainHas(ClassChain, QLatin1StringView("QTableWidget"));
}

bool IsTreeWidgetClass(const QStringList &ClassChain)
{
    return chainHas(ClassChain, QLatin1StringView("QTreeWidget"));
}

bool IsPanelClass(const QStringList &ClassChain)
{
    // Any class with QLabel in its chain counts as a panel.
    return chainHas(ClassChain, QLatin1StringView("QLabel"));
}

bool IsTextProperty(const QString &PropertyName)
{
    // Letter case is ignored here, so "ObjectName" is excluded too; every other name, the empty
    // one included, counts as a text.
    return PropertyName.compare(QLatin1String("objectName"), Qt::CaseInsensitive) != 0
        && PropertyName.compare(QLatin1String("styleSheet"), Qt::CaseInsensitive) != 0;
}

QString JoinListItems(const QStringList &Items)
{
    // ["a", "b"] gives "a\rb"; an empty list and [""] both give "".
    return Items.join(QChar(ListItemSeparator));
}

QString PlainTextToLines(const QString &Text)
{
    // CR LF comes first in the alternation so that it counts as one break rather than two;
    // "a\r\nb" gives "a\rb", and a closing break leaves an empty last item ("a\n" gives "a\r").
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return JoinListItems(Text.split(lineBreak));
}
