/*
 * Gathers texts the user may see as "name.what=text" lines, with line breaks written as \n.
 * VisibleTexts reads a window and its child widgets and actions: their non-empty string properties
 * not listed as internal, and their combo, list and tab texts. MessageTexts lists each program
 * string table entry by its qualified name.
 */
#include "TextDump.h"

#include "platform/resstrings.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMetaProperty>
#include <QTabWidget>
#include <QWidget>

namespace {

// Properties that hold a name or markup for the program, not a text for the user.
bool IsUserText(const char *property)
{
    // Names are compared exactly, so any property outside this list, custom ones included, counts
    // as user text.
    static const QList<QByteArray> internal{"objectName", "styleSheet", "windowFilePath", "windowIconText",
                                            "accessibleName", "accessibleDescription", "inputMask", "iconText"};
    return !internal.contains(QByteArray(property));
}

QString Line(const QObject *object, const QString &what, const QString &text)
{
    QString oneLine = text;
    // Replacing "\r\n" before a bare "\n" keeps a carriage return from being left behind.
    oneLine.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    // Unnamed objects, such as the action of a menu, go by their class.
    const QString name = object->objectName().isEmpty() ? QLatin1String(object->metaObject()->className()) : object->objectName();
    return name + QLatin1Char('.') + what + QLatin1Char('=') + oneLine;
}

void AddTexts(const QObject *object, QStringList &lines)
{
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (!p.isReadable() || !IsUserText(p.name()))
            continue;
        const QVariant value = p.read(object);
        // Properties of other types and empty strings add no line.
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            lines.append(Line(object, QLatin1String(p.name()), value.toString()));
    }
    // Item texts are not properties, so they are read by index: a combo named c with items A and B
    // gives "c.item(0)=A" and "c.item(1)=B".
    if (const auto *combo = qobject_cast<const QComboBox *>(object)) {
        for (int i = 0; i < combo->count(); ++i)
            lines.append(Line(object, QStringLiteral("item(%1)").arg(i), combo->itemText(i)));
    } else if (const auto *list = qobject_cast<const QListWidget *>(object)) {
        for (int i = 0; i < list->count(); ++i)
            lines.append(Line(object, QStringLiteral("item(%1)").arg(i), list->item(i)->text()));
    } else if (const auto *tabs = qobject_cast<const QTabWidget *>(object)) {
        for (int i = 0; i < tabs->count(); ++i) {
            lines.append(Line(object, QStringLiteral("tab(%1)").arg(i), tabs->tabText(i)));
            // Every tab gives a line even when its title is empty, but a tooltip gives one only
            // when set.
            if (!tabs->tabToolTip(i).isEmpty())
                lines.append(Line(object, QStringLiteral("tabToolTip(%1)").arg(i), tabs->tabToolTip(i)));
        }
    }
}

} // namespace

QStringList VisibleTexts(const QWidget *Window)
{
    QStringList lines;
    AddTexts(Window, lines);
    // findChildren searches recursively, so nested widgets and actions are included, while
    // non-widget objects such as layouts are skipped.
    for (const QObject *child : Window->findChildren<QObject *>()) {
        if (child->isWidgetType() || qobject_cast<const QAction *>(child))
            AddTexts(child, lines);
    }
    return lines;
}

QStringList MessageTexts()
{
    QStringList lines;
    for (const ResStringEntry &e : ProgramStringTable()) {
        const TResStringRec rec{nullptr, e.Identifier};
        QString text = ResStr(rec);
        // Line breaks are escaped as in Line, so each message stays on one line.
        text.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        lines.append(e.QualifiedName() + QLatin1Char('=') + text);
    }
    return lines;
}
