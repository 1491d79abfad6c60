#include "editor/formpreview.h"

#include "editor/livetable.h"
#include "editor/translationtable.h"
#include "langfile/LangDocument.h"
#include "langfile/StringUtils.h"
#include "langfile/TrTexts.h"
#include "langfile/ValueEncoding.h"
#include "localizer/ComponentModel.h"
#include "localizer/ZELWIN.Localizer.h"
#include "platform/componentmodel/componentpaths.h"
#include "tools/common/targetcontent.h"

#include <QAction>
#include <QBuffer>
#include <QDomDocument>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QWidget>
#include <QXmlStreamReader>

namespace {

// Past these a description is refused: real forms stay far below them, and the form loader
// builds nested elements by recursion.
constexpr int MaxUiDepth = 96;
constexpr int MaxUiElements = 50000;
constexpr int MaxUiWidgets = 2000;
// Frames inside frames, and frames in one form.
constexpr int MaxFrameDepth = 4;
constexpr int MaxFrames = 64;

// Numbers a form uses stay far inside these; sizes past them would cost memory or time
// (a table of a billion rows, a grid cell far away, a font a screen high).
constexpr int MaxNumber = 100000;
constexpr int MaxCount = 1000;
constexpr int MaxPointSize = 144;

// What the form loader would read from outside the description, or run: left out whole.
const QSet<QString> &DroppedElements()
{
    static const QSet<QString> dropped{
        QStringLiteral("connections"), QStringLiteral("slots"), QStringLiteral("resources"),
        QStringLiteral("includes"),    QStringLiteral("include"), QStringLiteral("designerdata"),
        QStringLiteral("widgetplugin")};
    return dropped;
}

// Values that name a file or address: a property or attribute holding one is left out.
const QSet<QString> &ExternalValues()
{
    static const QSet<QString> external{QStringLiteral("pixmap"), QStringLiteral("iconset"), QStringLiteral("url"),
                                        QStringLiteral("texture"), QStringLiteral("image")};
    return external;
}

// Rich text that names something to load: an image, a background, a style sheet.
bool NamesSomethingToLoad(const QString &Text)
{
    static const QRegularExpression loads(QStringLiteral(R"((\b(src|background|href)\s*=)|(url\s*\())"),
                                          QRegularExpression::CaseInsensitiveOption);
    return loads.match(Text).hasMatch();
}

bool HoldsExternalValue(const QDomElement &Element)
{
    for (QDomElement e = Element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (ExternalValues().contains(e.tagName()) || HoldsExternalValue(e))
            return true;
    }
    return false;
}

void ClampText(QDomElement &Element, int Low, int High)
{
    bool ok = false;
    const qlonglong n = Element.text().trimmed().toLongLong(&ok);
    const qlonglong clamped = ok ? std::clamp<qlonglong>(n, Low, High) : 0;
    while (Element.hasChildNodes())
        Element.removeChild(Element.firstChild());
    Element.appendChild(Element.ownerDocument().createTextNode(QString::number(clamped)));
}

void ClampAttribute(QDomElement &Element, const QString &Name, int High)
{
    if (!Element.hasAttribute(Name))
        return;
    bool ok = false;
    const qlonglong n = Element.attribute(Name).toLongLong(&ok);
    Element.setAttribute(Name, ok ? std::clamp<qlonglong>(n, 0, High) : 0);
}

// Cleans the element's children, depth first (the depth is bounded before).
void Sanitize(QDomElement &Element, const QString &PropertyName)
{
    QDomElement e = Element.firstChildElement();
    while (!e.isNull()) {
        QDomElement next = e.nextSiblingElement();
        const QString tag = e.tagName();
        const bool isProperty = tag == QLatin1String("property") || tag == QLatin1String("attribute");
        const QString name = isProperty ? e.attribute(QStringLiteral("name")) : PropertyName;
        if (DroppedElements().contains(tag) || (isProperty && HoldsExternalValue(e))
            || (isProperty && name.compare(QLatin1String("styleSheet"), Qt::CaseInsensitive) == 0
                && e.text().contains(QLatin1String("url"), Qt::CaseInsensitive))) {
            Element.removeChild(e);
            e = next;
            continue;
        }
        if (tag == QLatin1String("string")) {
            const QString text = e.text();
            if (const QString safe = SafePreviewText(text); safe != text) {
                while (e.hasChildNodes())
                    e.removeChild(e.firstChild());
                e.appendChild(e.ownerDocument().createTextNode(safe));
            }
        } else if (tag == QLatin1String("number")) {
            const bool count = name.endsWith(QLatin1String("Count"), Qt::CaseInsensitive);
            ClampText(e, count ? 0 : -MaxNumber, count ? MaxCount : MaxNumber);
        } else if (tag == QLatin1String("pointsize")) {
            ClampText(e, 1, MaxPointSize);
        } else if (tag == QLatin1String("width") || tag == QLatin1String("height") || tag == QLatin1String("x")
                   || tag == QLatin1String("y")) {
            ClampText(e, -MaxNumber, MaxNumber);
        } else {
            if (tag == QLatin1String("item")) {
                for (const char *attribute : {"row", "column", "rowspan", "colspan"})
                    ClampAttribute(e, QString::fromLatin1(attribute), MaxCount);
            }
            Sanitize(e, name);
        }
        e = next;
    }
}

// The custom classes of a description and the classes they extend.
QHash<QString, QString> CustomBases(const QDomElement &Ui)
{
    QHash<QString, QString> bases;
    const QDomElement list = Ui.firstChildElement(QStringLiteral("customwidgets"));
    for (QDomElement c = list.firstChildElement(QStringLiteral("customwidget")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("customwidget"))) {
        const QString name = c.firstChildElement(QStringLiteral("class")).text().trimmed();
        if (!name.isEmpty())
            bases.insert(name, c.firstChildElement(QStringLiteral("extends")).text().trimmed());
    }
    return bases;
}

// Qt's form loader with Qt's own widgets only: no plugin is loaded (none of the program's, nor
// any other), a custom class becomes the Qt class it extends.
class TPreviewLoader : public QUiLoader
{
public:
    TPreviewLoader(const QHash<QString, QString> &Bases, const TFormSources &Sources)
        : m_bases(Bases), m_sources(Sources)
    {
        clearPluginPaths();
        // The texts are the description's own, not passed through this program's translators.
        setTranslationEnabled(false);
        const QStringList builtIn = availableWidgets();
        m_builtIn = QSet<QString>(builtIn.cbegin(), builtIn.cend());
    }

    QWidget *createWidget(const QString &ClassName, QWidget *Parent, const QString &Name) override
    {
        QString qtClass = ClassName;
        // A chain of custom classes ends at a Qt class; a cycle or a dead end is a plain widget.
        for (int hops = 0; !m_builtIn.contains(qtClass) && hops < 16; ++hops)
            qtClass = m_bases.value(qtClass);
        // A widget that needs a graphics context the workbench may not have is a plain one too.
        if (!m_builtIn.contains(qtClass) || qtClass == QLatin1String("QOpenGLWidget"))
            qtClass = QStringLiteral("QWidget");
        QWidget *widget = QUiLoader::createWidget(qtClass, Parent, Name);
        if (widget && ClassName != qtClass && m_sources.Has(ClassName))
            widget->setProperty(PreviewFormClassProperty, ClassName);
        return widget;
    }

private:
    QSet<QString> m_builtIn;
    const QHash<QString, QString> &m_bases;
    const TFormSources &m_sources;
};

// A form whose description gives it no layout is laid out by its code (a base class places it,
// or it is placed by hand): children left at the corner are stacked, as a base form would take
// them, and the form is at least as large as what it holds.
void FitWithoutLayout(QWidget *Form)
{
    if (Form->layout())
        return;
    const QList<QWidget *> children = Form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const bool unplaced = std::all_of(children.cbegin(), children.cend(), [](const QWidget *w) { return w->pos().isNull(); });
    if (unplaced && !children.isEmpty()) {
        auto *layout = new QVBoxLayout(Form);
        for (QWidget *child : children)
            layout->addWidget(child);
        return;
    }
    const QRect used = Form->childrenRect();
    Form->setMinimumSize(used.right() + 1, used.bottom() + 1);
}

std::unique_ptr<QWidget> BuildForm(const TFormSources &Sources, const QString &Class, int Depth, int *Frames,
                                   QString *Why)
{
    QHash<QString, QString> bases;
    const QByteArray ui = SanitizedUi(Sources.Ui(Class), &bases, Why);
    if (ui.isEmpty())
        return nullptr;
    TPreviewLoader loader(bases, Sources);
    QBuffer buffer;
    buffer.setData(ui);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    if (!form) {
        *Why = loader.errorString();
        return nullptr;
    }
    form->setProperty(PreviewFormClassProperty, Class);
    FitWithoutLayout(form.get());
    // The frames of the program inside the form, each from its own description.
    const QList<QWidget *> children = form->findChildren<QWidget *>();
    for (QWidget *host : children) {
        const QString frameClass = host->property(PreviewFormClassProperty).toString();
        if (frameClass.isEmpty())
            continue;
        if (Depth >= MaxFrameDepth || ++*Frames > MaxFrames) {
            *Why = QStringLiteral("frames nested too deep or too many frames");
            return nullptr;
        }
        std::unique_ptr<QWidget> frame = BuildForm(Sources, frameClass, Depth + 1, Frames, Why);
        if (!frame)
            return nullptr;
        // The host's place keeps the host's settings; the frame's own texts are the frame's.
        host->setProperty(PreviewFormClassProperty, QVariant());
        auto *layout = host->layout() ? host->layout() : new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        frame->setParent(host, Qt::Widget);
        layout->addWidget(frame.release());
    }
    return form;
}

bool IsPreviewForm(const QObject *Object)
{
    return Object->property(PreviewFormClassProperty).isValid();
}

// The named object below Owner, not entering a frame of its own.
QObject *OwnedByName(const QObject *Owner, const QString &Name)
{
    for (QObject *child : Owner->children()) {
        if (IsPreviewForm(child))
            continue;
        if (child->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return child;
        if (QObject *found = OwnedByName(child, Name))
            return found;
    }
    return nullptr;
}

// The forms whose texts a section holds: the form and the frames of that class.
QList<QWidget *> FormsOfClass(QWidget *Form, const QString &Class)
{
    QList<QWidget *> forms;
    if (Form->property(PreviewFormClassProperty).toString() == Class)
        forms.append(Form);
    for (QWidget *w : Form->findChildren<QWidget *>()) {
        if (w->property(PreviewFormClassProperty).toString() == Class)
            forms.append(w);
    }
    return forms;
}

// Makes the pages that hold Widget current, up to Form.
void MakeCurrent(QWidget *Widget, QWidget *Form)
{
    for (QWidget *w = Widget; w && w != Form; w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        }
        for (QWidget *a = parent; a && a != Form; a = a->parentWidget()) {
            if (auto *box = qobject_cast<QToolBox *>(a); box && box->indexOf(w) >= 0)
                box->setCurrentWidget(w);
        }
    }
}

// The widget of Form that shows Object: itself, or for an action the menu bar or tool bar
// button it is reached by.
QWidget *ShownWidget(QObject *Object, QWidget *Form, int Hops = 0)
{
    if (auto *widget = qobject_cast<QWidget *>(Object)) {
        if (auto *menu = qobject_cast<QMenu *>(widget))
            return Hops < 8 ? ShownWidget(menu->menuAction(), Form, Hops + 1) : nullptr;
        return widget == Form || Form->isAncestorOf(widget) ? widget : nullptr;
    }
    if (auto *action = qobject_cast<QAction *>(Object); action && Hops < 8) {
        for (QObject *o : action->associatedObjects()) {
            if (QWidget *w = ShownWidget(o, Form, Hops + 1))
                return w;
        }
    }
    return nullptr;
}

} // namespace

TPreviewRow PreviewRowOf(const QStringList &Names, int Row)
{
    if (Row < 1 || Row >= Names.size() || RowKind(Names[Row]) != TRowKind::Entry)
        return {};
    for (int row = Row - 1; row >= 1; --row) {
        if (RowKind(Names[row]) == TRowKind::Section)
            return {TableSectionName(Names[row]), WithoutNumVersion(Names[Row]).toString()};
    }
    return {};
}

bool IsFormSection(const QString &Section)
{
    return !Section.isEmpty() && !IsResourceStringsSection(Section) && TrSectionContext(Section).isNull();
}

QList<TPreviewText> PreviewTexts(const QList<TLiveEntry> &Entries, const QStringList &Header)
{
    const ValueEncoding encoding = ValueEncoding::FromHeader(Header);
    QList<TPreviewText> texts;
    for (const TLiveEntry &e : Entries) {
        if (e.Deleted || !IsFormSection(e.Section))
            continue;
        try {
            texts.append({e.Section, WithoutNumVersion(e.Name).toString(),
                          encoding.Decode(e.Value, FormEqualReplacement)});
        } catch (const std::exception &) {
            // A value that does not decode is shown by the program as its own text: so here.
        }
    }
    return texts;
}

bool TFormSources::Load(const QString &Target, QString *Why)
{
    const QFileInfo info(Target);
    if (Target == m_target && info.lastModified() == m_modified && info.size() == m_size) {
        *Why = m_error;
        return m_error.isEmpty();
    }
    m_target = Target;
    m_modified = info.lastModified();
    m_size = info.size();
    m_forms.clear();
    m_error.clear();
    try {
        for (const FormSource &f : ReadTargetContent(Target).Forms)
            m_forms.insert(f.Class, f.Ui);
    } catch (const std::exception &E) {
        const auto *e = dynamic_cast<const Exception *>(&E);
        m_error = e ? e->Message : QString::fromLocal8Bit(E.what());
    }
    *Why = m_error;
    return m_error.isEmpty();
}

QString SafePreviewText(const QString &Text)
{
    if (!Text.contains(QLatin1Char('<')) || !NamesSomethingToLoad(Text))
        return Text;
    return QStringLiteral("<pre>") + Text.toHtmlEscaped() + QStringLiteral("</pre>");
}

QByteArray SanitizedUi(const QByteArray &Ui, QHash<QString, QString> *Bases, QString *Why)
{
    if (Ui.isEmpty()) {
        *Why = QStringLiteral("empty form description");
        return {};
    }
    if (Ui.size() > MaxPreviewUiSize) {
        *Why = QStringLiteral("form description of %1 bytes, more than %2").arg(Ui.size()).arg(MaxPreviewUiSize);
        return {};
    }
    // The shape first, without building anything: no document type (entities), bounded
    // nesting and counts.
    QXmlStreamReader reader(Ui);
    int depth = 0;
    int elements = 0;
    int widgets = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            *Why = QStringLiteral("a document type in a form description");
            return {};
        case QXmlStreamReader::StartElement:
            if (++depth > MaxUiDepth) {
                *Why = QStringLiteral("elements nested more than %1 deep").arg(MaxUiDepth);
                return {};
            }
            if (++elements > MaxUiElements || (reader.name() == QLatin1String("widget") && ++widgets > MaxUiWidgets)) {
                *Why = QStringLiteral("more than %1 elements or %2 widgets").arg(MaxUiElements).arg(MaxUiWidgets);
                return {};
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        *Why = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        return {};
    }
    QDomDocument document;
    if (!document.setContent(Ui)) {
        *Why = QStringLiteral("not a form description");
        return {};
    }
    QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("ui") || root.firstChildElement(QStringLiteral("widget")).isNull()) {
        *Why = QStringLiteral("not a form description");
        return {};
    }
    *Bases = CustomBases(root);
    Sanitize(root, QString());
    return document.toByteArray(-1);
}

std::unique_ptr<QWidget> BuildPreviewForm(const TFormSources &Sources, const QString &Class, QString *Why)
{
    if (!Sources.Has(Class)) {
        *Why = Class;
        return nullptr;
    }
    int frames = 0;
    return BuildForm(Sources, Class, 0, &frames, Why);
}

void ApplyPreviewTexts(QWidget *Form, const QList<TPreviewText> &Texts)
{
    QHash<QString, QList<QWidget *>> formsOfClass;
    for (const TPreviewText &text : Texts) {
        auto it = formsOfClass.find(text.Section);
        if (it == formsOfClass.end())
            it = formsOfClass.insert(text.Section, FormsOfClass(Form, text.Section));
        for (QWidget *form : std::as_const(*it)) {
            try {
                const TPathTarget target = ResolvePropertyPath(form, text.Path, OwnedByName);
                if (target.Object)
                    SetPathTargetText(*target.Object, target.Property, SafePreviewText(text.Value));
            } catch (const std::exception &) {
                // What the program would report is no matter of the preview: the text stays.
            }
        }
    }
}

TPreviewSpot ShowPreviewSpot(QWidget *Form, const QString &Section, const QString &Path)
{
    const QList<QWidget *> forms = FormsOfClass(Form, Section);
    if (forms.isEmpty())
        return {};
    TPathTarget target;
    try {
        target = ResolvePropertyPath(forms.first(), Path, OwnedByName);
    } catch (const std::exception &) {
        return {};
    }
    if (!target.Object)
        return {};
    // The window's own title is shown by its frame.
    if (target.Component == Form && target.Property.compare(QLatin1String("windowTitle"), Qt::CaseInsensitive) == 0)
        return {Form, QRect(), true};
    QWidget *widget = ShownWidget(target.Component, Form);
    if (!widget)
        return {};
    MakeCurrent(widget, Form);
    // A page's caption is shown by its tab.
    if (auto *stack = qobject_cast<QStackedWidget *>(widget->parentWidget())) {
        auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
        const bool caption = target.Property.compare(TabTitleProperty, Qt::CaseInsensitive) == 0
            || target.Property.compare(TabToolTipProperty, Qt::CaseInsensitive) == 0;
        if (tabs && caption)
            return {tabs->tabBar(), tabs->tabBar()->tabRect(tabs->indexOf(widget))};
    }
    return {widget, widget->rect()};
}
