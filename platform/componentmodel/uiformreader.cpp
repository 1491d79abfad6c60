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

    void readWidget(const Context &ctx, int depth)
    {
        if (depth > MaxDepth)
            fail(QStringLiteral("elements nested too deeply"));
        const QString cls = m_xml.attributes().value(QLatin1String("class")).toString();
        const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
        QStringList chain = chainOf(cls);
        if (ctx.IsRoot)
            chain.prepend(m_formClass);
        const QString component = ctx.IsRoot ? QString() : name;
        const bool addressable = ctx.IsRoot || !name.isEmpty();
        const bool frame = !ctx.IsRoot && isFrame(chain);
        const bool tabPage = IsTabWidgetClass(ctx.ParentChain);
        const bool toolBoxPage = IsToolBoxClass(ctx.ParentChain);
        const bool table = IsTableWidgetClass(chain);
        const bool tree = IsTreeWidgetClass(chain);
        const bool statusBar = IsStatusBarClass(chain);
        int panels = 0;
        int columns = 0;
        int rows = 0;
        int treeItems = 0;
        QStringList items;
        QStringList itemComments;
        bool itemsTranslatable = false;

        while (m_xml.readNextStartElement()) {
            const auto tag = m_xml.name();
            if (tag == QLatin1String("property")) {
                const QString prop = m_xml.attributes().value(QLatin1String("name")).toString();
                QString text;
                if (!readString(&text) || !addressable || !IsTextProperty(prop))
                    continue;
                if (ctx.PanelIndex >= 0 && prop == QLatin1String("text"))
                    add(ctx.StatusBarName, ctx.StatusBarChain, PanelTextPath(ctx.PanelIndex), text);
                else if (IsPlainTextEditClass(chain) && prop == QLatin1String("plainText"))
                    add(component, chain, LinesStringsProperty, PlainTextToLines(text));
                else
                    add(component, chain, prop, text);
            } else if (tag == QLatin1String("attribute")) {
                const QString attr = m_xml.attributes().value(QLatin1String("name")).toString();
                QString text;
                if (!readString(&text) || !addressable)
                    continue;
                if ((tabPage && attr == QLatin1String("title")) || (toolBoxPage && attr == QLatin1String("label")))
                    add(component, chain, TabTitleProperty, text);
                else if ((tabPage || toolBoxPage) && attr == QLatin1String("toolTip"))
                    add(component, chain, TabToolTipProperty, text);
            } else if (addressable && (table || tree) && tag == QLatin1String("column")) {
                readTextProperties(component, chain, CollectionItemPath(ColumnsCollection, columns++), depth + 1);
            } else if (addressable && table && tag == QLatin1String("row")) {
                readTextProperties(component, chain, CollectionItemPath(RowsCollection, rows++), depth + 1);
            } else if (addressable && table && tag == QLatin1String("item")) {
                bool rowOk = false;
                bool columnOk = false;
                const int row = m_xml.attributes().value(QLatin1String("row")).toInt(&rowOk);
                const int column = m_xml.attributes().value(QLatin1String("column")).toInt(&columnOk);
                if (rowOk && columnOk && row >= 0 && column >= 0)
                    readTextProperties(component, chain,
                                  CollectionItemPath(CellsCollection, row) + QStringLiteral(".(%1)").arg(column), depth + 1);
                else
                    m_xml.skipCurrentElement();
            } else if (addressable && tree && tag == QLatin1String("item")) {
                readTreeItem(component, chain, CollectionItemPath(TreeItemsCollection, treeItems++), depth + 1);
            } else if (tag == QLatin1String("item") && IsItemListClass(chain)) {
                QString text;
                bool translatable = false;
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == QLatin1String("property")
                        && m_xml.attributes().value(QLatin1String("name")) == QLatin1String("text")) {
                        translatable = readString(&text);
                        if (translatable && !m_comment.isEmpty())
                            itemComments.append(m_comment);
                    } else {
                        m_xml.skipCurrentElement();
                    }
                }
                items.append(text);
                itemsTranslatable = itemsTranslatable || translatable;
            } else if (frame) {
                m_xml.skipCurrentElement(); // the frame's insides belong to its own class
            } else if (tag == QLatin1String("widget")) {
                Context child{false, chain, -1, {}, {}};
                if (statusBar && !name.isEmpty()
                    && IsPanelClass(chainOf(m_xml.attributes().value(QLatin1String("class")).toString()))) {
                    child.PanelIndex = panels++;
                    child.StatusBarName = name;
                    child.StatusBarChain = chain;
                }
                readWidget(child, depth + 1);
            } else if (tag == QLatin1String("layout")) {
                readLayout(chain, depth + 1);
            } else if (tag == QLatin1String("action")) {
                readAction(depth + 1);
            } else if (tag == QLatin1String("actiongroup")) {
                readActionGroup(depth + 1);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        checkError();
        if (addressable && itemsTranslatable) {
            m_comment = itemComments.join(QLatin1Char('\n'));
            add(component, chain, ItemsStringsProperty, JoinListItems(items));
        }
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
