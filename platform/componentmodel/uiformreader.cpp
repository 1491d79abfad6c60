#include "platform/componentmodel/uiformreader.h"

#include "platform/componentmodel/componentpaths.h"

#include <QHash>
#include <QXmlStreamReader>

QString FormText::Path() const
{
    return ComponentPath(Component, Property);
}

namespace {

// Deeper nesting than any real form: guards the recursive walk against hostile files.
constexpr int MaxDepth = 200;

QHash<QString, QString> readCustomWidgetBases(const QByteArray &ui)
{
    QHash<QString, QString> bases;
    QXmlStreamReader xml(ui);
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("customwidget"))
            continue;
        QString cls, base;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("class"))
                cls = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            else if (xml.name() == QLatin1String("extends"))
                base = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            else
                xml.skipCurrentElement();
        }
        if (!cls.isEmpty() && !base.isEmpty())
            bases.insert(cls, base);
    }
    return bases; // XML errors are reported by the main walk
}

// Whether the .ui, whose XML declaration names Encoding, can declare no custom widget: read
// as UTF-8 (no zero byte, which any UTF-16 or UTF-32 text has, and no other encoding
// declared), without a document type (whose entities could expand to markup), and
// "customwidget" nowhere in it. Most forms have none; they are then parsed once, not twice.
bool declaresNoCustomWidgets(const QByteArray &ui, QStringView encoding)
{
    if (ui.contains('\0') || ui.contains("customwidget") || ui.contains("<!DOCTYPE"))
        return false;
    return encoding.isEmpty() || encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
}

class UiWalker
{
public:
    UiWalker(const QByteArray &ui, const QString &formClass, const QSet<QString> &frameClasses)
        : m_ui(ui), m_xml(ui), m_formClass(formClass), m_frames(frameClasses)
    {
    }

    QList<FormText> run()
    {
        // The document's first token states its encoding.
        m_xml.readNext();
        if (!declaresNoCustomWidgets(m_ui, m_xml.documentEncoding()))
            m_bases = readCustomWidgetBases(m_ui);
        const bool atRoot = m_xml.isStartElement() || m_xml.readNextStartElement();
        if (!atRoot || m_xml.name() != QLatin1String("ui"))
            fail(QStringLiteral("not a form: the root element is not <ui>"));
        bool sawRoot = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("widget") && !sawRoot) {
                sawRoot = true;
                readWidget(Context{true, {}, -1, {}, {}}, 1);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        checkError();
        if (!sawRoot)
            fail(QStringLiteral("not a form: no <widget> element"));
        return m_texts;
    }

private:
    struct Context
    {
        bool IsRoot;
        QStringList ParentChain;
        int PanelIndex; // >= 0 for a QLabel that is a panel of its parent status line
        QString StatusBarName;
        QStringList StatusBarChain;
    };

    [[noreturn]] void fail(const QString &what)
    {
        throw EParserError(QStringLiteral("%1 (line %2, column %3)")
                               .arg(what)
                               .arg(m_xml.lineNumber())
                               .arg(m_xml.columnNumber()));
    }

    void checkError()
    {
        if (m_xml.hasError())
            fail(m_xml.errorString());
    }

    QStringList chainOf(const QString &cls) const
    {
        QStringList chain;
        QString c = cls;
        while (!c.isEmpty() && !chain.contains(c)) {
            chain.append(c);
            c = m_bases.value(c);
        }
        return chain;
    }

    bool isFrame(const QStringList &chain) const
    {
        for (const QString &c : chain) {
            if (m_frames.contains(c))
                return true;
        }
        return false;
    }

    // The text goes with the comment for translators of the <string> read last.
    void add(const QString &component, const QStringList &chain, const QString &property, const QString &text)
    {
        m_texts.append(FormText{component, chain, property, text, m_comment});
    }

    // Inside a <property> or <attribute>: the text of its <string>, unless marked notr.
    bool readString(QString *text)
    {
        bool found = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("string") && !found) {
                const QXmlStreamAttributes attributes = m_xml.attributes();
                const bool notr = attributes.value(QLatin1String("notr")) == QLatin1String("true");
                // Designer's "disambiguation" (stored as comment) and "comment" (extracomment)
                // both only tell the translator what the text means.
                QStringList comment;
                for (const auto *name : {"comment", "extracomment"}) {
                    if (const QString c = attributes.value(QLatin1String(name)).toString().trimmed(); !c.isEmpty())
                        comment.append(c);
                }
                m_comment = comment.join(QLatin1Char('\n'));
                const QString value = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
                if (!notr) {
                    *text = value;
                    found = true;
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        checkError();
        return found;
    }

    // A widget being read: what it is, and what its elements have counted so far.
    struct Widget
    {
        QString Name;
        QString Component; // empty for the form itself
        QStringList Chain;
        bool Addressable;  // the form, or a widget with a name
        bool Frame;        // its insides belong to its own class
        bool TabPage;
        bool ToolBoxPage;
        bool Table;
        bool Tree;
        bool StatusBar;
        int Panels = 0;
        int Columns = 0;
        int Rows = 0;
        int TreeItems = 0;
        QStringList Items;
        QStringList ItemComments;
        bool ItemsTranslatable = false;
    };

    Widget widgetAt(const Context &ctx) const
    {
        const QString cls = m_xml.attributes().value(QLatin1String("class")).toString();
        const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
        QStringList chain = chainOf(cls);
        if (ctx.IsRoot)
            chain.prepend(m_formClass);
        return Widget{name,
                      ctx.IsRoot ? QString() : name,
                      chain,
                      ctx.IsRoot || !name.isEmpty(),
                      !ctx.IsRoot && isFrame(chain),
                      IsTabWidgetClass(ctx.ParentChain),
                      IsToolBoxClass(ctx.ParentChain),
                      IsTableWidgetClass(chain),
                      IsTreeWidgetClass(chain),
                      IsStatusBarClass(chain)};
    }

    void readWidget(const Context &ctx, int depth)
    {
        if (depth > MaxDepth)
            fail(QStringLiteral("elements nested too deeply"));
        Widget w = widgetAt(ctx);
        while (m_xml.readNextStartElement()) {
            const auto tag = m_xml.name();
            if (tag == QLatin1String("property")) {
                readWidgetProperty(ctx, w);
            } else if (tag == QLatin1String("attribute")) {
                readPageAttribute(w);
            } else if (w.Addressable && (w.Table || w.Tree) && tag == QLatin1String("column")) {
                readTextProperties(w.Component, w.Chain, CollectionItemPath(ColumnsCollection, w.Columns++), depth + 1);
            } else if (w.Addressable && w.Table && tag == QLatin1String("row")) {
                readTextProperties(w.Component, w.Chain, CollectionItemPath(RowsCollection, w.Rows++), depth + 1);
            } else if (w.Addressable && w.Table && tag == QLatin1String("item")) {
                readTableCell(w, depth + 1);
            } else if (w.Addressable && w.Tree && tag == QLatin1String("item")) {
                readTreeItem(w.Component, w.Chain, CollectionItemPath(TreeItemsCollection, w.TreeItems++), depth + 1);
            } else if (tag == QLatin1String("item") && IsItemListClass(w.Chain)) {
                readListItem(w);
            } else if (w.Frame) {
                m_xml.skipCurrentElement();
            } else if (tag == QLatin1String("widget")) {
                readChildWidget(w, depth + 1);
            } else if (tag == QLatin1String("layout")) {
                readLayout(w.Chain, depth + 1);
            } else if (tag == QLatin1String("action")) {
                readAction(depth + 1);
            } else if (tag == QLatin1String("actiongroup")) {
                readActionGroup(depth + 1);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        checkError();
        if (w.Addressable && w.ItemsTranslatable) {
            m_comment = w.ItemComments.join(QLatin1Char('\n'));
            add(w.Component, w.Chain, ItemsStringsProperty, JoinListItems(w.Items));
        }
    }

    // A <property> of a widget: a status line panel's text goes to the status line, a plain
    // text edit's text is stored as its lines.
    void readWidgetProperty(const Context &ctx, const Widget &w)
    {
        const QString prop = m_xml.attributes().value(QLatin1String("name")).toString();
        QString text;
        if (!readString(&text) || !w.Addressable || !IsTextProperty(prop))
            return;
        if (ctx.PanelIndex >= 0 && prop == QLatin1String("text"))
            add(ctx.StatusBarName, ctx.StatusBarChain, PanelTextPath(ctx.PanelIndex), text);
        else if (IsPlainTextEditClass(w.Chain) && prop == QLatin1String("plainText"))
            add(w.Component, w.Chain, LinesStringsProperty, PlainTextToLines(text));
        else
            add(w.Component, w.Chain, prop, text);
    }

    // An <attribute> of a widget: the title and tool tip of a tab or tool box page.
    void readPageAttribute(const Widget &w)
    {
        const QString attr = m_xml.attributes().value(QLatin1String("name")).toString();
        QString text;
        if (!readString(&text) || !w.Addressable)
            return;
        if ((w.TabPage && attr == QLatin1String("title")) || (w.ToolBoxPage && attr == QLatin1String("label")))
            add(w.Component, w.Chain, TabTitleProperty, text);
        else if ((w.TabPage || w.ToolBoxPage) && attr == QLatin1String("toolTip"))
            add(w.Component, w.Chain, TabToolTipProperty, text);
    }

    // A cell <item> of a table widget, at its row and column.
    void readTableCell(const Widget &w, int depth)
    {
        bool rowOk = false;
        bool columnOk = false;
        const int row = m_xml.attributes().value(QLatin1String("row")).toInt(&rowOk);
        const int column = m_xml.attributes().value(QLatin1String("column")).toInt(&columnOk);
        if (rowOk && columnOk && row >= 0 && column >= 0)
            readTextProperties(w.Component, w.Chain,
                               CollectionItemPath(CellsCollection, row) + QStringLiteral(".(%1)").arg(column), depth);
        else
            m_xml.skipCurrentElement();
    }

    // An <item> of a list or combo box: its text joins the widget's list of items.
    void readListItem(Widget &w)
    {
        QString text;
        bool translatable = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("property")
                && m_xml.attributes().value(QLatin1String("name")) == QLatin1String("text")) {
                translatable = readString(&text);
                if (translatable && !m_comment.isEmpty())
                    w.ItemComments.append(m_comment);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        w.Items.append(text);
        w.ItemsTranslatable = w.ItemsTranslatable || translatable;
    }

    // A child <widget>; a label in a status line is one of its panels.
    void readChildWidget(Widget &parent, int depth)
    {
        Context child{false, parent.Chain, -1, {}, {}};
        if (parent.StatusBar && !parent.Name.isEmpty()
            && IsPanelClass(chainOf(m_xml.attributes().value(QLatin1String("class")).toString()))) {
            child.PanelIndex = parent.Panels++;
            child.StatusBarName = parent.Name;
            child.StatusBarChain = parent.Chain;
        }
        readWidget(child, depth);
    }

    // Inside an <action>, or a <column>, <row> or cell <item> of a table or tree widget: each
    // translatable text, named Prefix.<property> (<property> with no prefix).
    void readTextProperties(const QString &component, const QStringList &chain, const QString &prefix, int depth)
    {
        if (depth > MaxDepth)
            fail(QStringLiteral("elements nested too deeply"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("property")) {
                m_xml.skipCurrentElement();
                continue;
            }
            const QString prop = m_xml.attributes().value(QLatin1String("name")).toString();
            QString text;
            if (readString(&text) && IsTextProperty(prop))
                add(component, chain, prefix.isEmpty() ? prop : prefix + QLatin1Char('.') + prop, text);
        }
        checkError();
    }

    // An <item> of a tree widget. As uic reads it, each "text" property starts the next column
    // and the other properties belong to the column of the text before them; nested items are
    // its children.
    void readTreeItem(const QString &component, const QStringList &chain, const QString &prefix, int depth)
    {
        if (depth > MaxDepth)
            fail(QStringLiteral("elements nested too deeply"));
        int column = -1;
        int children = 0;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("item")) {
                readTreeItem(component, chain,
                             prefix + QLatin1Char('.') + CollectionItemPath(TreeItemsCollection, children++), depth + 1);
                continue;
            }
            if (m_xml.name() != QLatin1String("property")) {
                m_xml.skipCurrentElement();
                continue;
            }
            const QString prop = m_xml.attributes().value(QLatin1String("name")).toString();
            if (prop == QLatin1String("text"))
                ++column;
            QString text;
            if (readString(&text) && IsTextProperty(prop))
                add(component, chain,
                    prefix + QLatin1Char('.') + CollectionItemPath(ColumnsCollection, qMax(column, 0)) + QLatin1Char('.') + prop,
                    text);
        }
        checkError();
    }

    // A layout places widgets of the widget that owns it: they are that widget's children.
    void readLayout(const QStringList &ownerChain, int depth)
    {
        if (depth > MaxDepth)
            fail(QStringLiteral("elements nested too deeply"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("item")) {
                m_xml.skipCurrentElement();
                continue;
            }
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("widget"))
                    readWidget(Context{false, ownerChain, -1, {}, {}}, depth + 1);
                else if (m_xml.name() == QLatin1String("layout"))
                    readLayout(ownerChain, depth + 1);
                else
                    m_xml.skipCurrentElement();
            }
        }
        checkError();
    }

    void readAction(int depth)
    {
        const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
        if (!name.isEmpty()) {
            readTextProperties(name, {QStringLiteral("QAction")}, QString(), depth);
            return;
        }
        // An action without a name cannot be addressed: its texts are passed over.
        m_xml.skipCurrentElement();
        checkError();
    }

    void readActionGroup(int depth)
    {
        if (depth > MaxDepth)
            fail(QStringLiteral("elements nested too deeply"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("action"))
                readAction(depth + 1);
            else if (m_xml.name() == QLatin1String("actiongroup"))
                readActionGroup(depth + 1);
            else
                m_xml.skipCurrentElement();
        }
        checkError();
    }

    const QByteArray m_ui;
    QXmlStreamReader m_xml;
    const QString m_formClass;
    const QSet<QString> m_frames;
    QHash<QString, QString> m_bases; // class -> the class it extends
    QList<FormText> m_texts;
    QString m_comment; // of the <string> read last
};

} // namespace

QList<FormText> ReadFormTexts(const QByteArray &Ui, const QString &FormClass, const QSet<QString> &FrameClasses)
{
    return UiWalker(Ui, FormClass, FrameClasses).run();
}
