/*
 * Collects user-visible texts by walking the window and each descendant widget or action. For each
 * object it takes every readable QString property not on the internal list, plus the item texts of
 * a few known container widgets. Lines wraps the caller's output list, so each entry becomes
 * object.what=text, with empty texts skipped and line breaks flattened. Tree items are visited
 * depth first with dotted paths such as 0.2.1.
 */
#include "textdump.h"

#include <QAction>
#include <QComboBox>
#include <QMetaProperty>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBox>
#include <QTreeWidget>
#include <QWidget>

namespace {

// Properties that hold a name or markup for the program, not a text for the user.
bool IsUserText(const char *property)
{
    // Names are matched exactly; any other readable QString property counts as user text.
    static const QList<QByteArray> internal{"objectName", "styleSheet", "windowFilePath", "windowIconText",
                                            "accessibleName", "accessibleDescription", "inputMask", "iconText"};
    return !internal.contains(QByteArray(property));
}

class Lines
{
public:
    explicit Lines(QStringList &lines) : m_lines(lines) {}

    void add(const QObject *object, const QString &what, const QString &text)
    {
        // Empty texts give no line, so an unset tool tip leaves nothing in the output.
        if (text.isEmpty())
            return;
        QString oneLine = text;
        // \r\n is replaced first, because replacing its \n alone would leave a stray \r in the
        // line.
        oneLine.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        // Unnamed objects, such as the action of a menu, go by their class.
        const QString name = object->objectName().isEmpty() ? QLatin1String(object->metaObject()->className())
                                                             : object->objectName();
        m_lines.append(name + QLatin1Char('.') + what + QLatin1Char('=') + oneLine);
    }

private:
    // A reference to the caller's list; a Lines must not outlive that list.
    QStringList &m_lines;
};

void AddTreeItem(Lines &lines, const QTreeWidget *tree, const QTreeWidgetItem *item, const QString &where)
{
    for (int column = 0; column < item->columnCount(); ++column)
        lines.add(tree, QStringLiteral("item(%1,%2)").arg(where).arg(column), item->text(column));
    // Child i of the item at path 0.2 gets path 0.2.i, so its cells read item(0.2.i,column).
    for (int i = 0; i < item->childCount(); ++i)
        AddTreeItem(lines, tree, item->child(i), where + QLatin1Char('.') + QString::number(i));
}

void AddTexts(Lines &lines, const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (!p.isReadable() || !IsUserText(p.name()))
            continue;
        const QVariant value = p.read(object);
        // Non-string properties such as sizes or colours are skipped, even when they are readable.
        if (value.typeId() == QMetaType::QString)
            lines.add(object, QLatin1String(p.name()), value.toString());
    }
    // The classes below are tested in turn and at most one branch runs, adding that widget's items
    // after its properties.
    if (const auto *combo = qobject_cast<const QComboBox *>(object)) {
        for (int i = 0; i < combo->count(); ++i)
            lines.add(object, QStringLiteral("item(%1)").arg(i), combo->itemText(i));
    } else if (const auto *tabs = qobject_cast<const QTabWidget *>(object)) {
        for (int i = 0; i < tabs->count(); ++i) {
            lines.add(object, QStringLiteral("tab(%1)").arg(i), tabs->tabText(i));
            lines.add(object, QStringLiteral("tabToolTip(%1)").arg(i), tabs->tabToolTip(i));
        }
    } else if (const auto *table = qobject_cast<const QTableWidget *>(object)) {
        for (int column = 0; column < table->columnCount(); ++column) {
            // Headers and cells that were never set are null and give no line.
            if (const QTableWidgetItem *header = table->horizontalHeaderItem(column))
                lines.add(object, QStringLiteral("column(%1)").arg(column), header->text());
        }
        for (int row = 0; row < table->rowCount(); ++row) {
            if (const QTableWidgetItem *header = table->verticalHeaderItem(row))
                lines.add(object, QStringLiteral("row(%1)").arg(row), header->text());
            for (int column = 0; column < table->columnCount(); ++column) {
                if (const QTableWidgetItem *item = table->item(row, column))
                    lines.add(object, QStringLiteral("item(%1,%2)").arg(row).arg(column), item->text());
            }
        }
    } else if (const auto *tree = qobject_cast<const QTreeWidget *>(object)) {
        const QTreeWidgetItem *header = tree->headerItem();
        for (int column = 0; column < header->columnCount(); ++column)
            lines.add(object, QStringLiteral("column(%1)").arg(column), header->text(column));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            AddTreeItem(lines, tree, tree->topLevelItem(i), QString::number(i));
    } else if (const auto *toolBox = qobject_cast<const QToolBox *>(object)) {
        for (int i = 0; i < toolBox->count(); ++i) {
            lines.add(object, QStringLiteral("page(%1)").arg(i), toolBox->itemText(i));
            lines.add(object, QStringLiteral("pageToolTip(%1)").arg(i), toolBox->itemToolTip(i));
        }
    } else if (const auto *status = qobject_cast<const QStatusBar *>(object)) {
        // currentMessage is the temporary message set by showMessage, such as the window's
        // "Ready".
        lines.add(object, QStringLiteral("message"), status->currentMessage());
    }
}

} // namespace

// The window itself is read first, then its descendants in findChildren order.
QStringList VisibleTexts(const QWidget *Window)
{
    QStringList result;
    Lines lines(result);
    AddTexts(lines, Window);
    // findChildren is recursive, so widgets at any depth and actions are included; other objects,
    // such as layouts, are skipped.
    for (const QObject *child : Window->findChildren<QObject *>()) {
        if (child->isWidgetType() || qobject_cast<const QAction *>(child))
            AddTexts(lines, child);
    }
    return result;
}
