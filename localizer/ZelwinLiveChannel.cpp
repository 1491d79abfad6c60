#include "localizer/ZelwinLiveChannel.h"

#include "langfile/LangFile.h"
#include "langfile/LiveSocket.h"
#include "langfile/TrTexts.h"
#include "localizer/ComponentModel.h"
#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZELWIN.TrTranslator.h"
#include "localizer/ZelwinLiveReload.h"
#include "platform/resstrings.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

#include <mutex>
#include <optional>

namespace {

// The texts the program has been given for tr() and resource strings, by the text shown: what
// a picked text is looked up in. Noted from any thread.
struct TShownTexts
{
    // Past this many texts the notes start again: a program that makes endless texts (counters,
    // clocks) cannot fill the memory.
    static constexpr qsizetype Limit = 65536;

    std::mutex Mutex;
    QHash<QString, TPickedEntry> Tr;
    QHash<QString, quint32> ResStrings;
};

TShownTexts &Shown()
{
    static TShownTexts shown;
    return shown;
}

void NoteTrText(const char *Context, quint64 Key, const QString &Text)
{
    TPickedEntry entry{TrSectionPrefix + QString::fromUtf8(Context ? Context : ""), TrKeyText(Key)};
    TShownTexts &shown = Shown();
    const std::lock_guard<std::mutex> lock(shown.Mutex);
    if (shown.Tr.size() >= TShownTexts::Limit)
        shown.Tr.clear();
    shown.Tr.insert(Text, std::move(entry));
}

void NoteResString(quint32 Identifier, const QString &Text)
{
    TShownTexts &shown = Shown();
    const std::lock_guard<std::mutex> lock(shown.Mutex);
    if (shown.ResStrings.size() >= TShownTexts::Limit)
        shown.ResStrings.clear();
    shown.ResStrings.insert(Text, Identifier);
}

QString QualifiedNameOf(quint32 Identifier)
{
    for (const ResStringEntry &e : ProgramStringTable()) {
        if (e.Identifier == Identifier)
            return e.QualifiedName();
    }
    return QString();
}

QString EntryKey(const QString &Section, const QString &Name)
{
    return Section + QLatin1Char('\n') + Name;
}

// A shown text and the object and property it stands in.
struct TShownProperty
{
    QObject *Object = nullptr;
    QString Path; // the property, or the path below the object ("Items.Strings")
    QString Text;
};

// The string properties that hold what a widget shows, the likeliest first.
const char *const ShownProperties[] = {"text", "title", "placeholderText", "windowTitle", "toolTip"};

TShownProperty ShownPropertyOf(QObject *Object)
{
    for (const char *name : ShownProperties) {
        // The window's title is shown by the window's frame, not by its inside.
        if (qstrcmp(name, "windowTitle") == 0 && !(Object->isWidgetType() && static_cast<QWidget *>(Object)->isWindow()))
            continue;
        const QVariant value = Object->property(name);
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            return {Object, QString::fromLatin1(name), value.toString()};
    }
    return {};
}

// What the user clicked: the item, action, tab or tip under the pointer, else the nearest
// widget up from the one clicked that shows a text.
TShownProperty ClickedText(QWidget *Widget, const QPoint &Pos)
{
    if (auto *menu = qobject_cast<QMenu *>(Widget)) {
        if (QAction *action = menu->actionAt(Pos))
            return {action, QStringLiteral("text"), action->text()};
    }
    if (qstrcmp(Widget->metaObject()->className(), "QTipLabel") == 0) {
        const QString tip = QToolTip::text();
        for (QWidget *w : QApplication::allWidgets()) {
            if (w->toolTip() == tip)
                return {w, QStringLiteral("toolTip"), tip};
            for (QAction *action : w->actions()) {
                if (action->toolTip() == tip)
                    return {action, QStringLiteral("toolTip"), tip};
            }
        }
        return {nullptr, QString(), tip};
    }
    if (auto *bar = qobject_cast<QTabBar *>(Widget)) {
        const int tab = bar->tabAt(Pos);
        auto *tabs = qobject_cast<QTabWidget *>(bar->parentWidget());
        if (tab >= 0 && tabs && tabs->widget(tab))
            return {tabs->widget(tab), QStringLiteral("title"), bar->tabText(tab)};
    }
    if (auto *list = qobject_cast<QListWidget *>(Widget->parentWidget())) {
        if (QListWidgetItem *item = list->itemAt(Pos))
            return {list, QStringLiteral("Items.Strings"), item->text()};
    }
    // A message in the status line is drawn by the line itself; it comes from tr() or a
    // resource string, never from a form.
    if (auto *bar = qobject_cast<QStatusBar *>(Widget); bar && !bar->currentMessage().isEmpty())
        return {nullptr, QString(), bar->currentMessage()};
    if (auto *combo = qobject_cast<QComboBox *>(Widget); combo && !combo->isEditable())
        return {combo, QStringLiteral("Items.Strings"), combo->currentText()};
    for (QWidget *w = Widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        TShownProperty shown = ShownPropertyOf(w);
        if (!shown.Object)
            continue;
        // A label in the status line is one of its panels.
        auto *bar = qobject_cast<QStatusBar *>(w->parentWidget());
        const int panel = bar ? int(bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).indexOf(w)) : -1;
        if (panel >= 0 && shown.Path == QLatin1String("text"))
            return {bar, QStringLiteral("Panels.(%1).Text").arg(panel), shown.Text};
        return shown;
    }
    return {};
}

// The form or frame whose resources hold Object's texts, and the section names it is known by:
// its own class's first, then its ancestors' (a control of a base form lives in the base's).
QObject *OwningForm(QObject *Object, QStringList *Sections)
{
    for (QObject *o = Object; o; o = o->parent()) {
        if (!HasOwnForm(o) && !ResourceForms().contains(o->objectName()))
            continue;
        for (const QMetaObject *m = o->metaObject(); m && !IsFormBaseClass(m); m = m->superClass()) {
            if (const QString name = QString::fromLatin1(m->className()); ResourceForms().contains(name))
                Sections->append(name);
        }
        if (ResourceForms().contains(o->objectName()) && !Sections->contains(o->objectName()))
            Sections->append(o->objectName());
        return o;
    }
    return nullptr;
}

// A modifier key pressed or let go while another of the pick's keys is held.
bool IsPickChordKey(const QKeyEvent *Key)
{
    Qt::KeyboardModifiers held = Key->modifiers() & LivePickModifiers;
    switch (Key->key()) {
    case Qt::Key_Alt:
        held |= Qt::AltModifier;
        break;
    case Qt::Key_Control:
        held |= Qt::ControlModifier;
        break;
    case Qt::Key_Shift:
        held |= Qt::ShiftModifier;
        break;
    default:
        return false;
    }
    int count = 0;
    for (const Qt::KeyboardModifier m : {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier})
        count += held.testFlag(m) ? 1 : 0;
    return count >= 2;
}

void RaiseWindow()
{
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && !w->isMinimized() && qobject_cast<QMenu *>(w) == nullptr) {
                window = w;
                break;
            }
        }
    }
    if (!window)
        return;
    window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace

QStringList PluralSourcesOf(const QString &Shown)
{
    // A shown text with more numbers than this is not looked through: a pick stays cheap.
    constexpr int MaxNumbers = 16;
    const QString group = QRegularExpression::escape(QLocale().groupSeparator());
    const QRegularExpression number(QStringLiteral("\\d+(?:%1\\d{3})*").arg(group));
    QStringList sources;
    const auto add = [&sources](const QString &Source) {
        if (!sources.contains(Source))
            sources.append(Source);
    };
    int count = 0;
    for (QRegularExpressionMatchIterator it = number.globalMatch(Shown); it.hasNext() && count < MaxNumbers; ++count) {
        const QRegularExpressionMatch match = it.next();
        const QString digits = match.captured();
        for (const QString &placeholder : {QStringLiteral("%n"), QStringLiteral("%Ln")}) {
            add(QString(Shown).replace(match.capturedStart(), match.capturedLength(), placeholder));
            add(QString(Shown).replace(digits, placeholder));
        }
    }
    return sources;
}

TLivePick LivePickAt(QWidget *Widget, const QPoint &Pos)
{
    TLivePick pick;
    if (!Widget)
        return pick;
    const TShownProperty shown = ClickedText(Widget, Pos);
    pick.Text = shown.Text;
    if (shown.Text.isEmpty())
        return pick;
    // A text that code set from a resource string or tr() is that string, whatever property
    // shows it; a form's own text is its property.
    quint32 resString = 0;
    bool isResString = false;
    std::optional<TPickedEntry> tr;
    {
        TShownTexts &texts = Shown();
        const std::lock_guard<std::mutex> lock(texts.Mutex);
        if (const auto it = texts.ResStrings.constFind(shown.Text); it != texts.ResStrings.cend()) {
            resString = *it;
            isResString = true;
        }
        if (const auto it = texts.Tr.constFind(shown.Text); it != texts.Tr.cend()) {
            tr = *it;
        } else {
            for (const QString &source : PluralSourcesOf(shown.Text)) {
                if (const auto plural = texts.Tr.constFind(source); plural != texts.Tr.cend()) {
                    tr = *plural;
                    break;
                }
            }
        }
    }
    if (isResString) {
        if (const QString name = QualifiedNameOf(resString); !name.isEmpty())
            pick.Entries.append({ResourceStringsSection, name});
    }
    if (shown.Object) {
        QStringList sections;
        if (QObject *form = OwningForm(shown.Object, &sections)) {
            const QString path = shown.Object == form ? shown.Path : shown.Object->objectName() + QLatin1Char('.') + shown.Path;
            if (shown.Object == form || !shown.Object->objectName().isEmpty()) {
                for (const QString &section : std::as_const(sections))
                    pick.Entries.append({section, path});
            }
        }
    }
    if (tr)
        pick.Entries.append(*tr);
    return pick;
}

TLiveChannelClient::TLiveChannelClient(TLiveConnection *Connection, const QString &File, QObject *Parent)
    : QObject(Parent), m_connection(Connection), m_file(File)
{
    m_connection->setParent(this);
    connect(m_connection, &TLiveConnection::Received, this, &TLiveChannelClient::received);
    connect(m_connection, &TLiveConnection::Closed, this, &TLiveChannelClient::closed);
    SetZelwinResStringNote(NoteResString);
    // Installed as it is set, the translator tells the windows of a change: those that
    // retranslate themselves ask for their texts again, which notes them.
    ZariRavivivoz->TrTranslator().SetShownNote(NoteTrText);
    qApp->installEventFilter(this);
}

TLiveChannelClient::~TLiveChannelClient()
{
    if (qApp)
        qApp->removeEventFilter(this);
    SetZelwinResStringNote(nullptr);
    if (ZariRavivivoz)
        ZariRavivivoz->TrTranslator().SetShownNote(nullptr);
}

void TLiveChannelClient::received(const TLiveMessage &Message)
{
    switch (Message.Kind) {
    case TLiveKind::Show:
        if (Message.File != m_file) {
            m_file = Message.File;
            m_entries.clear();
            m_entryIndex.clear();
        }
        for (const TLiveEntry &e : Message.Entries) {
            const QString key = EntryKey(e.Section, e.Name);
            if (const auto it = m_entryIndex.constFind(key); it != m_entryIndex.cend()) {
                m_entries[*it] = e;
            } else {
                m_entryIndex.insert(key, m_entries.size());
                m_entries.append(e);
            }
        }
        // Messages that came together are shown together, once the event loop runs again.
        if (!m_showPending) {
            m_showPending = true;
            QTimer::singleShot(0, this, &TLiveChannelClient::show);
        }
        break;
    case TLiveKind::Raise:
        RaiseWindow();
        break;
    case TLiveKind::Pick:
        break; // the workbench's to receive
    }
}

void TLiveChannelClient::show()
{
    m_showPending = false;
    bool readable = false;
    const QStringList lines = ReadRuntimeLangFile(m_file, &readable);
    if (readable)
        ZariRavivivoz->ShowLanguageLines(m_file, LinesWithLiveEntries(lines, m_entries));
}

void TLiveChannelClient::closed()
{
    // Back to what the file says: the workbench's unsaved entries went with it.
    qApp->removeEventFilter(this);
    SetZelwinResStringNote(nullptr);
    ZariRavivivoz->TrTranslator().SetShownNote(nullptr);
    if (!m_entries.isEmpty())
        ZariRavivivoz->ReloadLanguageFile(m_file);
    deleteLater();
}

bool TLiveChannelClient::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    // An open menu closes at a press of Alt: the keys of a pick, held together, leave it open
    // so that its items can be picked.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && qobject_cast<QMenu *>(Watched))
        return IsPickChordKey(static_cast<QKeyEvent *>(Event));
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    // The window passes each click on to the widget under it: only the widget's own is taken,
    // so that the window still ends the click it began.
    if (!Watched->isWidgetType())
        return false;
    auto *mouse = static_cast<QMouseEvent *>(Event);
    if (type == QEvent::MouseButtonRelease) {
        const bool swallow = m_swallowRelease;
        m_swallowRelease = false;
        return swallow;
    }
    if (mouse->button() != Qt::LeftButton || mouse->modifiers() != LivePickModifiers)
        return false;
    if (type == QEvent::MouseButtonPress && m_connection)
        m_connection->Send(EncodeLivePick(LivePickAt(static_cast<QWidget *>(Watched), mouse->position().toPoint())));
    m_swallowRelease = true;
    return true;
}

void StartZelwinLiveChannel(const QString &File)
{
    const QString path = qEnvironmentVariable(LiveChannelVariable);
    if (path.isEmpty())
        return;
    ZelwinWhenApplicationExists([path, File] {
        QString reason;
        std::unique_ptr<TLiveConnection> connection = TLiveConnection::Connect(path, &reason);
        if (!connection) {
            ZariRavivivoz->Error(QStringLiteral("The workbench's channel cannot be opened: ") + reason);
            return;
        }
        new TLiveChannelClient(connection.release(), File, QCoreApplication::instance());
    });
}
