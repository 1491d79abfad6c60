/*
 * Maps dotted property paths onto live Qt objects and writes texts into them. ResolvePropertyPath
 * steps from a component through components found by the caller's lookup, Qt properties that hold
 * objects, and indexed collections. It returns a TPersistent wrapper with the last segment as the
 * property name. SetPathTargetText then either replaces the lines of a string list or sets that
 * one property through PropertyValueFromText. The wrappers adapt combo boxes and list, plain-text,
 * status-bar, table and tree widgets, and hold raw pointers to them that they do not own. The rest
 * of the code finds classes with a resource form, walks owned components without entering such
 * frames, and tracks created forms.
 */
#include "localizer/ComponentModel.h"

#include "langfile/StringUtils.h"
#include "platform/componentmodel/componentpaths.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBox>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

TPersistent::~TPersistent() = default;

// A null result tells ResolvePropertyPath that no object-valued member has this name, which ends
// its walk through class properties at this object.
std::unique_ptr<TPersistent> TPersistent::ClassProperty(const QString &) const
{
    return nullptr;
}

// False means the name is no settable property here; SetPathTargetText passes it on to its caller
// unchanged.
bool TPersistent::SetPropertyText(const QString &, const QString &)
{
    return false;
}

namespace {

// Every name in a path, whether a property, role, collection or boolean word, is matched without
// regard to letter case.
bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first segment of a path constant such as "Items.Strings".
QString FirstSegment(const QString &path)
{
    return path.section(QLatin1Char('.'), 0, 0);
}

QMetaProperty FindProperty(const QMetaObject *meta, const QString &name)
{
    // Each class's properties by name in folded case, the first of a name in index order: a
    // path may name a property in any letter case, and a stale file names many that no class
    // has, each of which would otherwise be compared with every property.
    thread_local QHash<const QMetaObject *, QHash<QString, int>> byClass;
    auto names = byClass.find(meta);
    if (names == byClass.end()) {
        QHash<QString, int> folded;
        // Walking from the last index down makes each insert overwrite the previous one, so each
        // folded name keeps its lowest index.
        for (int i = meta->propertyCount() - 1; i >= 0; --i)
            folded.insert(QString::fromLatin1(meta->property(i).name()).toCaseFolded(), i);
        names = byClass.insert(meta, folded);
    }
    const int index = names->value(name.toCaseFolded(), -1);
    if (index < 0)
        return {};
    const QMetaProperty p = meta->property(index);
    // Example: "caption" at index 3 and "Caption" at index 7 both fold to index 3; asking for
    // "Caption" misses here, and indexOfProperty then finds 7.
    if (QLatin1StringView(p.name()) == name)
        return p;
    // Two properties whose names differ in letter case only: the exact one comes first.
    const int exact = meta->indexOfProperty(name.toUtf8().constData());
    return meta->property(exact >= 0 ? exact : index);
}

QString Quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

class TComboBoxItems : public TStrings
{
public:
    explicit TComboBoxItems(QComboBox *combo) : m_combo(combo) {}

    int Count() const override { return m_combo->count(); }
    void Put(int Index, const QString &S) override { m_combo->setItemText(Index, S); }
    void Add(const QString &S) override { m_combo->addItem(S); }
    void Delete(int Index) override { m_combo->removeItem(Index); }
    void BeginUpdate() override { m_combo->setUpdatesEnabled(false); }
    void EndUpdate() override { m_combo->setUpdatesEnabled(true); }

private:
    QComboBox *m_combo;
};

class TListWidgetItems : public TStrings
{
public:
    explicit TListWidgetItems(QListWidget *list) : m_list(list) {}

    int Count() const override { return m_list->count(); }
    // Only the text changes: check state, data and icon of the item stay.
    void Put(int Index, const QString &S) override { m_list->item(Index)->setText(S); }
    void Add(const QString &S) override { m_list->addItem(S); }
    // takeItem gives up ownership of the item, and the unique_ptr deletes it when the statement
    // ends.
    void Delete(int Index) override { std::unique_ptr<QListWidgetItem> taken(m_list->takeItem(Index)); }
    void BeginUpdate() override { m_list->setUpdatesEnabled(false); }
    void EndUpdate() override { m_list->setUpdatesEnabled(true); }

private:
    QListWidget *m_list;
};

// The lines of a plain-text edit. The document is rewritten as a whole, once per change or
// once at the end of an update.
class TPlainTextLines : public TStrings
{
public:
    explicit TPlainTextLines(QPlainTextEdit *edit)
        : m_edit(edit)
    {
        const QString text = edit->toPlainText();
        // Splitting an empty string would give one empty line, so an empty edit counts zero lines
        // instead.
        if (!text.isEmpty())
            m_lines = text.split(QLatin1Char('\n'));
    }

    int Count() const override { return int(m_lines.size()); }
    void Put(int Index, const QString &S) override { m_lines[Index] = S; changed(); }
    void Add(const QString &S) override { m_lines.append(S); changed(); }
    void Delete(int Index) override { m_lines.removeAt(Index); changed(); }
    // Update brackets nest; only the outermost EndUpdate writes the document back.
    void BeginUpdate() override { ++m_updating; }
    void EndUpdate() override
    {
        if (--m_updating == 0)
            changed();
    }

private:
    void changed()
    {
        if (m_updating == 0)
            m_edit->setPlainText(m_lines.join(QLatin1Char('\n')));
    }

    QPlainTextEdit *m_edit;
    QStringList m_lines;
    int m_updating = 0;
};

// The return type lets this stand as a branch of the conditional in Item. It always throws
// EListError with the index.
[[noreturn]] std::unique_ptr<TPersistent> OutOfBounds(int Index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

// The panels of a status line: its direct QLabel children in child order.
class TStatusPanels : public TCollection
{
public:
    // The labels are collected once, when the wrapper is made; labels added later are not seen
    // through this wrapper.
    explicit TStatusPanels(QStatusBar *bar)
        : m_panels(bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
    {
    }

    int Count() const override { return int(m_panels.size()); }
    std::unique_ptr<TPersistent> Item(int Index) const override
    {
        return Index >= 0 && Index < m_panels.size() ? PersistentOf(m_panels[Index]) : OutOfBounds(Index);
    }

private:
    QList<QLabel *> m_panels;
};

// Items that a widget keeps by index: Count and the item at an index in range.
class TIndexedItems : public TCollection
{
public:
    using TCount = std::function<int()>;
    using TItemAt = std::function<std::unique_ptr<TPersistent>(int)>;

    TIndexedItems(TCount count, TItemAt itemAt) : m_count(std::move(count)), m_itemAt(std::move(itemAt)) {}

    int Count() const override { return m_count(); }
    std::unique_ptr<TPersistent> Item(int Index) const override
    {
        // The count is asked again on every call, so the range is the widget's count at that
        // moment.
        return Index >= 0 && Index < m_count() ? m_itemAt(Index) : OutOfBounds(Index);
    }

private:
    TCount m_count;
    TItemAt m_itemAt;
};

// The texts of one item of a table or tree widget (one column of it for a tree item), set
// through the item's data roles.
class TItemTexts : public TPersistent
{
public:
    using TSetData = std::function<void(int Role, const QString &Text)>;

    explicit TItemTexts(TSetData setData) : m_setData(std::move(setData)) {}

    bool SetPropertyText(const QString &Name, const QString &Text) override
    {
        // Names are matched case-insensitively against these four roles; any other name gives
        // false and nothing is set.
        static const QList<std::pair<QString, int>> roles{{QStringLiteral("text"), Qt::DisplayRole},
                                                          {QStringLiteral("toolTip"), Qt::ToolTipRole},
                                                          {QStringLiteral("statusTip"), Qt::StatusTipRole},
                                                          {QStringLiteral("whatsThis"), Qt::WhatsThisRole}};
        for (const auto &[name, role] : roles) {
            if (SameName(Name, name)) {
                m_setData(role, Text);
                return true;
            }
        }
        return false;
    }

private:
    TSetData m_setData;
};

std::unique_ptr<TPersistent> TableItemTexts(QTableWidgetItem *item)
{
    return std::make_unique<TItemTexts>([item](int role, const QString &text) { item->setData(role, text); });
}

// A header item of a table widget, made when the table has none there yet.
std::unique_ptr<TPersistent> TableHeaderItem(QTableWidget *table, Qt::Orientation orientation, int index)
{
    const bool horizontal = orientation == Qt::Horizontal;
    QTableWidgetItem *item = horizontal ? table->horizontalHeaderItem(index) : table->verticalHeaderItem(index);
    // A missing header item is created, and release hands its ownership to the table; the wrapper
    // keeps only the raw pointer.
    if (!item) {
        auto made = std::make_unique<QTableWidgetItem>();
        item = made.get();
        if (horizontal)
            table->setHorizontalHeaderItem(index, made.release());
        else
            table->setVerticalHeaderItem(index, made.release());
    }
    return TableItemTexts(item);
}

std::unique_ptr<TPersistent> TableCell(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    // An empty cell gets a new item that the table owns, so text can be set on it.
    if (!item) {
        auto made = std::make_unique<QTableWidgetItem>();
        item = made.get();
        table->setItem(row, column, made.release());
    }
    return TableItemTexts(item);
}

std::unique_ptr<TPersistent> TreeItemColumns(QTreeWidgetItem *item, QTreeWidget *tree)
{
    // The column range comes from the tree, not the item, so any column of the tree can take a
    // text.
    return std::make_unique<TIndexedItems>([tree] { return tree->columnCount(); }, [item](int column) {
        return std::make_unique<TItemTexts>([item, column](int role, const QString &text) { item->setData(column, role, text); });
    });
}

// An item of a tree widget: its Columns and its child Items.
class TTreeItem : public TPersistent
{
public:
    TTreeItem(QTreeWidgetItem *item, QTreeWidget *tree) : m_item(item), m_tree(tree) {}

    std::unique_ptr<TPersistent> ClassProperty(const QString &Name) const override
    {
        if (SameName(Name, ColumnsCollection))
            return TreeItemColumns(m_item, m_tree);
        if (SameName(Name, TreeItemsCollection)) {
            return std::make_unique<TIndexedItems>([item = m_item] { return item->childCount(); },
                                                   [item = m_item, tree = m_tree](int i) {
                                                       return std::make_unique<TTreeItem>(item->child(i), tree);
                                                   });
        }
        return nullptr;
    }

private:
    QTreeWidgetItem *m_item;
    QTreeWidget *m_tree;
};

// The collections of a table or tree widget that property paths name; null for others.
std::unique_ptr<TPersistent> ItemViewCollection(QObject *object, const QString &name)
{
    if (auto *table = qobject_cast<QTableWidget *>(object)) {
        if (SameName(name, ColumnsCollection))
            return std::make_unique<TIndexedItems>([table] { return table->columnCount(); },
                                                   [table](int i) { return TableHeaderItem(table, Qt::Horizontal, i); });
        if (SameName(name, RowsCollection))
            return std::make_unique<TIndexedItems>([table] { return table->rowCount(); },
                                                   [table](int i) { return TableHeaderItem(table, Qt::Vertical, i); });
        // Cells nests two collections, rows and then columns. Example: "Cells.(1).(2).Text" sets
        // the display text of row 1, column 2.
        if (SameName(name, CellsCollection)) {
            return std::make_unique<TIndexedItems>([table] { return table->rowCount(); }, [table](int row) {
                return std::make_unique<TIndexedItems>([table] { return table->columnCount(); },
                                                       [table, row](int column) { return TableCell(table, row, column); });
            });
        }
    } else if (auto *tree = qobject_cast<QTreeWidget *>(object)) {
        if (SameName(name, ColumnsCollection))
            return TreeItemColumns(tree->headerItem(), tree);
        if (SameName(name, TreeItemsCollection))
            return std::make_unique<TIndexedItems>([tree] { return tree->topLevelItemCount(); },
                                                   [tree](int i) { return std::make_unique<TTreeItem>(tree->topLevelItem(i), tree); });
    }
    return nullptr;
}

class TComponentProperties : public TPersistent
{
public:
    explicit TComponentProperties(QObject *object) : m_object(object) {}

    std::unique_ptr<TPersistent> ClassProperty(const QString &Name) const override
    {
        // The names are taken once from the path constants; for "Items.Strings" this is "Items".
        static const QString items = FirstSegment(ItemsStringsProperty);
        static const QString lines = FirstSegment(LinesStringsProperty);
        // A matching name on a widget of another type falls through to the item-view collections
        // and then to Qt properties.
        if (SameName(Name, items)) {
            if (auto *combo = qobject_cast<QComboBox *>(m_object))
                return std::make_unique<TComboBoxItems>(combo);
            if (auto *list = qobject_cast<QListWidget *>(m_object))
                return std::make_unique<TListWidgetItems>(list);
        } else if (SameName(Name, lines)) {
            if (auto *edit = qobject_cast<QPlainTextEdit *>(m_object))
                return std::make_unique<TPlainTextLines>(edit);
        } else if (SameName(Name, PanelsCollection)) {
            if (auto *bar = qobject_cast<QStatusBar *>(m_object))
                return std::make_unique<TStatusPanels>(bar);
        }
        if (std::unique_ptr<TPersistent> collection = ItemViewCollection(m_object, Name))
            return collection;
        const QMetaProperty p = FindProperty(m_object->metaObject(), Name);
        // Only a property holding a QObject pointer leads further. A null object ends the walk as
        // if the name were unknown.
        if (!p.isValid() || !(p.metaType().flags() & QMetaType::PointerToQObject))
            return nullptr;
        QObject *held = p.read(m_object).value<QObject *>();
        return held ? PersistentOf(held) : nullptr;
    }

    bool SetPropertyText(const QString &Name, const QString &Text) override
    {
        // Tab captions are tried first, because a page has no Qt property of its own for them.
        if (setTabProperty(Name, Text))
            return true;
        const QMetaProperty p = FindProperty(m_object->metaObject(), Name);
        // An unknown name gives false, but a known property that cannot take the text throws
        // EConvertError.
        if (!p.isValid())
            return false;
        if (!p.isWritable())
            throw EConvertError(QStringLiteral("Property %1 is read-only").arg(QLatin1StringView(p.name())));
        if (!p.write(m_object, PropertyValueFromText(p, Text)))
            throw EConvertError(QStringLiteral("Property %1 does not take the value %2")
                                    .arg(QLatin1StringView(p.name()), Quoted(Text)));
        return true;
    }

private:
    // The caption and tool tip of a page of a tab widget or tool box belong to the widget
    // that shows the pages; the page names them.
    bool setTabProperty(const QString &name, const QString &text) const
    {
        const bool title = SameName(name, TabTitleProperty);
        if (!title && !SameName(name, TabToolTipProperty))
            return false;
        auto *page = qobject_cast<QWidget *>(m_object);
        // A tab widget holds its pages in a stacked widget, so the page's grandparent is the tab
        // widget.
        auto *stack = page ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
        if (auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr) {
            const int index = tabs->indexOf(page);
            // A page whose stack is inside a tab widget but not found there gives false; the
            // tool-box search is not tried.
            if (index < 0)
                return false;
            if (title)
                tabs->setTabText(index, text);
            else
                tabs->setTabToolTip(index, text);
            return true;
        }
        // A tool box keeps each page in a scroll area of its own.
        QWidget *above = page ? page->parentWidget() : nullptr;
        // Up to three ancestors are checked for a tool box that lists this page.
        for (int level = 0; above && level < 3; ++level, above = above->parentWidget()) {
            auto *box = qobject_cast<QToolBox *>(above);
            const int index = box ? box->indexOf(page) : -1;
            if (index < 0)
                continue;
            if (title)
                box->setItemText(index, text);
            else
                box->setItemToolTip(index, text);
            return true;
        }
        return false;
    }

    QObject *m_object;
};

// Signed or unsigned integers of any width, range-checked.
QVariant IntegerFromText(const QMetaType &type, const QString &text)
{
    // Example: uchar gives 8 bits, so the range is 0 to 255; short gives 16 bits, so the range is
    // -32768 to 32767.
    const int bits = int(type.sizeOf()) * 8;
    const bool isUnsigned = type == QMetaType::fromType<uint>() || type == QMetaType::fromType<ulong>()
        || type == QMetaType::fromType<qulonglong>() || type == QMetaType::fromType<ushort>()
        || type == QMetaType::fromType<uchar>();
    bool ok = false;
    QVariant value;
    if (isUnsigned) {
        const qulonglong v = text.toULongLong(&ok, 10);
        // Shifting 1 by 64 would be undefined, so 64-bit types skip the check and rely on the
        // parse alone.
        ok = ok && (bits >= 64 || v <= (qulonglong{1} << bits) - 1);
        value = v;
    } else {
        const qlonglong v = text.toLongLong(&ok, 10);
        ok = ok && (bits >= 64 || (v >= -(qlonglong{1} << (bits - 1)) && v < (qlonglong{1} << (bits - 1))));
        value = v;
    }
    if (!ok || !value.convert(type))
        throw EConvertError(Quoted(text) + QStringLiteral(" is not a valid integer value"));
    return value;
}

QVariant EnumFromText(const QMetaProperty &property, const QString &text)
{
    const QMetaEnum e = property.enumerator();
    // A flag set takes keys joined by "|" through keysToValue; a plain enumeration takes a single
    // key.
    const QByteArray key = text.trimmed().toUtf8();
    bool ok = false;
    int v = e.isFlag() ? e.keysToValue(key.constData(), &ok) : e.keyToValue(key.constData(), &ok);
    // When no key matches, a decimal number is accepted in its place.
    if (!ok)
        v = text.toInt(&ok, 10);
    // A plain enumeration rejects a number that names none of its keys; a flag set accepts any
    // number.
    if (!ok || (!e.isFlag() && !e.valueToKey(v)))
        throw EConvertError(Quoted(text) + QStringLiteral(" is not a valid value of ") + QLatin1StringView(e.scope())
                            + QStringLiteral("::") + QLatin1StringView(e.enumName()));
    // QMetaProperty::write takes the integer for an enumeration of any type.
    return QVariant(v);
}

} // namespace

std::unique_ptr<TPersistent> PersistentOf(QObject *Component)
{
    return std::make_unique<TComponentProperties>(Component);
}

QVariant PropertyValueFromText(const QMetaProperty &Property, const QString &Text)
{
    const QMetaType type = Property.metaType();
    // Strings are stored exactly as given, with no trimming or conversion.
    if (type == QMetaType::fromType<QString>())
        return Text;
    if (Property.isEnumType())
        return EnumFromText(Property, Text);
    switch (type.id()) {
    case QMetaType::Bool:
        // Only "true", "false", "1" and "0" are accepted, the words in any letter case;
        // surrounding blanks make the text invalid.
        if (SameName(Text, QStringLiteral("true")) || Text == QLatin1String("1"))
            return true;
        if (SameName(Text, QStringLiteral("false")) || Text == QLatin1String("0"))
            return false;
        throw EConvertError(Quoted(Text) + QStringLiteral(" is not a valid boolean value"));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return IntegerFromText(type, Text);
    case QMetaType::Double:
    case QMetaType::Float: {
        bool ok = false;
        // The C locale always reads a dot as the decimal point, whatever the user's locale is.
        const double v = QLocale::c().toDouble(Text.trimmed(), &ok);
        // A double above float's largest value is rejected here instead of being turned into
        // infinity by the conversion.
        if (!ok || (type.id() == QMetaType::Float && std::abs(v) > std::numeric_limits<float>::max()))
            throw EConvertError(Quoted(Text) + QStringLiteral(" is not a valid floating point value"));
        QVariant value(v);
        value.convert(type);
        return value;
    }
    case QMetaType::QChar:
        // One UTF-16 unit only, so a character outside the BMP is rejected.
        if (Text.size() != 1)
            throw EConvertError(Quoted(Text) + QStringLiteral(" is not a single character"));
        return Text.at(0);
    default: {
        // Any other type goes through QVariant's conversion from a string, and a failed conversion
        // throws.
        QVariant value(Text);
        if (!value.convert(type))
            throw EConvertError(Quoted(Text) + QStringLiteral(" cannot be converted to ") + QLatin1StringView(type.name()));
        return value;
    }
    }
}

namespace {

// "(<n>)": an item of a collection.
bool CollectionIndex(const QString &Segment, int &N)
{
    // Example: "(12)" gives 12. "()" is too short, and "(x)" fails toInt.
    if (Segment.size() < 3 || !Segment.startsWith(QLatin1Char('(')) || !Segment.endsWith(QLatin1Char(')')))
        return false;
    bool ok = false;
    N = Segment.mid(1, Segment.size() - 2).toInt(&ok);
    return ok;
}

} // namespace

TPathTarget ResolvePropertyPath(QObject *Component, const QString &PropPath, const TOwnedLookup &OwnedByName)
{
    const QString dot = QStringLiteral(".");
    QObject *root = Component;
    QObject *current = Component;
    QString rest = PropPath;
    // head holds the segment being resolved, and rest holds everything after its dot.
    QString head = SplitBy(rest, dot);
    for (;;) {
        // When no segment follows, head is the property name on the current component.
        if (rest.isEmpty())
            return {PersistentOf(current), head, current};
        // Only forms and frames own components, and an entered frame is the root.
        if (current == root) {
            // Example: with "Panel1.Button1.Caption", Panel1 is found as owned by the form and
            // becomes current. A found frame with its own form becomes the root, so the names
            // below it are looked up in the frame.
            if (QObject *owned = OwnedByName(current, head)) {
                current = owned;
                if (HasOwnForm(owned))
                    root = owned;
                head = SplitBy(rest, dot);
                continue;
            }
        }
        // Class-typed properties and collection items below the component.
        std::unique_ptr<TPersistent> object = PersistentOf(current);
        for (;;) {
            // Each object-valued member is followed in turn. Example: "Items.Strings" yields the
            // combo's item list with "Strings" as the property name.
            while (std::unique_ptr<TPersistent> held = object->ClassProperty(head)) {
                object = std::move(held);
                head = SplitBy(rest, dot);
                if (rest.isEmpty())
                    return {std::move(object), head, current};
                // A collection needs an index segment next, so the loop leaves to read "(n)".
                if (object->AsCollection())
                    break;
            }
            TCollection *collection = object->AsCollection();
            int n = 0;
            // A segment that is neither a member nor an index ends the walk below this component.
            if (!collection || !CollectionIndex(head, n))
                break;
            object = collection->Item(n);
            head = SplitBy(rest, dot);
            if (rest.isEmpty())
                return {std::move(object), head, current};
        }
        // Not resolved here: a component on a panel is named through the panel, but the form
        // owns it.
        if (current == root)
            return {};
        // Continuing the example, Panel1 has no member "Button1". The walk restarts at the form,
        // which owns Button1, and returns Button1 with "Caption".
        current = root;
    }
}

bool SetPathTargetText(TPersistent &Instance, const QString &Property, const QString &Value)
{
    // A target that is not a string list sets one property, and Property names it.
    TStrings *strings = Instance.AsStrings();
    if (!strings)
        return Instance.SetPropertyText(Property, Value);
    strings->BeginUpdate();
    // The guard calls EndUpdate even when Put, Add or Delete throws.
    const auto end = qScopeGuard([strings] { strings->EndUpdate(); });
    QString rest = Value;
    int i = 0;
    // The value's CR-separated parts become the items. Example: "a\rb" on a list of three puts "a"
    // and "b" and deletes the third. A trailing CR adds no empty item, and an empty value removes
    // every item.
    while (!rest.isEmpty()) {
        const QString item = SplitBy(rest, QStringLiteral("\r"));
        if (i < strings->Count())
            strings->Put(i, item);
        else
            strings->Add(item);
        ++i;
    }
    // Surplus items are deleted from the end, so the indexes of the remaining ones do not shift.
    for (int n = strings->Count(); n > i; --n)
        strings->Delete(n - 1);
    return true;
}

bool IsFormBaseClass(const QMetaObject *Class)
{
    // A null class counts as a base class too.
    return !Class || Class == &QMainWindow::staticMetaObject || Class == &QDialog::staticMetaObject
        || Class == &QWidget::staticMetaObject || Class == &QObject::staticMetaObject;
}

const QSet<QString> &ResourceForms()
{
    static QSet<QString> classes;
    // While registration yields no classes, each call tries it again, because an empty set is
    // never kept.
    if (classes.isEmpty() && RegisterZelwinResources()) {
        const QStringList names = ZelwinFormClasses();
        classes = QSet<QString>(names.cbegin(), names.cend());
    }
    return classes;
}

bool HasOwnForm(const QObject *Object)
{
    if (!Object)
        return false;
    static QHash<const QMetaObject *, bool> known;
    const QMetaObject *meta = Object->metaObject();
    // Answers are cached per meta-object, so each class walks its superclass chain once.
    if (const auto it = known.constFind(meta); it != known.cend())
        return *it;
    const QSet<QString> &classes = ResourceForms();
    bool own = false;
    // A class counts as having its own form when it or any ancestor is listed among the resource
    // form classes.
    for (const QMetaObject *m = meta; m && !own; m = m->superClass())
        own = classes.contains(QLatin1StringView(m->className()));
    // A negative answer found before the resources are registered is not cached, so it is computed
    // again later.
    if (!classes.isEmpty())
        known.insert(meta, own);
    return own;
}

namespace {

// Depth first below Owner, not entering frames; Visit returns true to stop.
template <typename Visit>
bool WalkOwned(const QObject *owner, Visit &&visit)
{
    for (QObject *child : owner->children()) {
        // Only named children are visited, but unnamed ones are still entered, so their named
        // descendants are reached.
        if (!child->objectName().isEmpty() && visit(child))
            return true;
        // A child with its own form is visited itself, but its contents belong to it and are not
        // walked.
        if (!HasOwnForm(child) && WalkOwned(child, visit))
            return true;
    }
    return false;
}

} // namespace

QObjectList OwnedComponents(const QObject *Owner)
{
    QObjectList owned;
    // A null owner gives an empty list.
    if (Owner)
        WalkOwned(Owner, [&owned](QObject *c) { owned.append(c); return false; });
    return owned;
}

TOwnedIndex::TOwnedIndex(const QObject *Owner)
{
    if (Owner) {
        // The first in the walk's order answers, as FindOwnedComponent's search does.
        WalkOwned(Owner, [this](QObject *c) {
            // Names are folded so that lookups ignore letter case, the same way
            // FindOwnedComponent's SameName does.
            const QString name = c->objectName().toCaseFolded();
            if (!m_byName.contains(name))
                m_byName.insert(name, c);
            return false;
        });
    }
}

QObject *FindOwnedComponent(const QObject *Owner, const QString &Name)
{
    QObject *found = nullptr;
    if (Owner && !Name.isEmpty()) {
        WalkOwned(Owner, [&](QObject *c) {
            // The walk stops at the first component whose name matches; an empty name or null
            // owner finds nothing.
            if (SameName(c->objectName(), Name))
                found = c;
            return found != nullptr;
        });
    }
    return found;
}

namespace {

QList<QPointer<QObject>> &NotedForms()
{
    static QList<QPointer<QObject>> forms;
    return forms;
}

} // namespace

void NoteFormCreated(QObject *Form)
{
    QList<QPointer<QObject>> &forms = NotedForms();
    // Forms destroyed since they were noted have become null through QPointer and are dropped
    // here.
    forms.removeAll(nullptr);
    if (Form && !forms.contains(Form))
        forms.append(Form);
}

bool FormNoted(const QObject *Form)
{
    return std::any_of(NotedForms().cbegin(), NotedForms().cend(), [Form](const QPointer<QObject> &f) { return f == Form; });
}

QList<QWidget *> OpenForms()
{
    QList<QWidget *> open;
    QList<QPointer<QObject>> &forms = NotedForms();
    forms.removeAll(nullptr);
    // Noted forms come first, in the order they were noted, and only those that are windows are
    // listed.
    for (const QPointer<QObject> &f : std::as_const(forms)) {
        auto *w = qobject_cast<QWidget *>(f.data());
        if (w && w->isWindow())
            open.append(w);
    }
    // Top-level widgets with a resource form are added when they were not noted, each appearing
    // only once.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (HasOwnForm(w) && !open.contains(w))
            open.append(w);
    }
    return open;
}
