/*
 * Checks a localizer round trip. The scanner writes a head language file for a target program, and
 * every translatable value in it is rewritten as a marker that names its section and key, or its
 * resource identifier. The result is saved as a new language file. ScanAndRewrite does this and
 * fills TRewrittenHead with both file paths, the markers by section and the resource markers by
 * identifier. Mismatches then resolves each section path to an object and the part of it that
 * holds the text, reads that text and compares it with its marker. MessageMismatches does the same
 * for the program's resource strings.
 */
#include "RoundTrip.h"

#include "langfile/LangFile.h"
#include "langfile/StringUtils.h"
#include "platform/paths.h"
#include "platform/resstrings.h"
#include "platform/stringtable.h"
#include "platform/zelwinresources.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBox>
#include <QTreeWidget>

namespace {

// The mark entry keeps its fixed text instead of getting a marker.
const QString MarkName = QStringLiteral("ZELWIN_Localizer_rsZelwinMark");

QString Env(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// How the head file writes its values.
struct TEncoding
{
    bool Humanize = false;
    QString CR, CRLF, LF;

    explicit TEncoding(const QStringList &lines)
    {
        bool found = false;
        // Humanizing is on only when the header value is exactly 1.
        Humanize = LangHeaderValue(lines, QStringLiteral("Humanize"), &found) == QLatin1String("1");
        const QString divider = LangHeaderValue(lines, QStringLiteral("HumanizeDivider"), &found);
        // HumanizeDivider sets CR and CR LF together, and both default to a backslash like LF. The
        // HumanizedCR, HumanizedCRLF and HumanizedLF keys then override each one.
        CR = CRLF = found ? divider : QStringLiteral("\\");
        LF = QStringLiteral("\\");
        if (const QString v = LangHeaderValue(lines, QStringLiteral("HumanizedCR"), &found); found)
            CR = v;
        if (const QString v = LangHeaderValue(lines, QStringLiteral("HumanizedCRLF"), &found); found)
            CRLF = v;
        if (const QString v = LangHeaderValue(lines, QStringLiteral("HumanizedLF"), &found); found)
            LF = v;
    }

    QString Encode(const QString &text) const
    {
        return Humanize ? StringToHumanized(text, CR, CRLF, LF) : StringToDelphi(text);
    }
};

// A path's place: an object and what of it holds the text ("#items", "#lines", "#tab",
// "#tabtip" or a property name).
struct TSlot
{
    QObject *Object = nullptr;
    QString What;

    // Orders by object address, then by What, so slots can key a QMap. Two paths that reach the
    // same slot share one entry.
    bool operator<(const TSlot &o) const { return Object != o.Object ? Object < o.Object : What < o.What; }
};

bool IsFrame(const QObject *object, const QSet<QString> &frames)
{
    // Walks the whole class chain, so a subclass of a class named as a section also counts as a
    // frame.
    for (const QMetaObject *m = object->metaObject(); m; m = m->superClass()) {
        if (frames.contains(QLatin1StringView(m->className())))
            return true;
    }
    return false;
}

QObject *FindBelow(QObject *root, const QString &name, const QSet<QString> &frames)
{
    for (QObject *child : root->children()) {
        if (child->objectName() == name)
            return child;
        // The name is checked before the frame test, so a frame can be found by name, but its
        // children are never searched.
        if (!IsFrame(child, frames)) {
            if (QObject *found = FindBelow(child, name, frames))
                return found;
        }
    }
    return nullptr;
}

QTabWidget *TabWidgetOf(QObject *page)
{
    // A tab page sits in the tab widget's inner stack, so the tab widget is two parents up.
    auto *w = qobject_cast<QWidget *>(page);
    QWidget *stack = w ? w->parentWidget() : nullptr;
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

// The tool box that shows a page; each page sits in a scroll area of its own.
QToolBox *ToolBoxOf(QObject *page)
{
    auto *w = qobject_cast<QWidget *>(page);
    for (QWidget *above = w ? w->parentWidget() : nullptr; above; above = above->parentWidget()) {
        if (auto *box = qobject_cast<QToolBox *>(above))
            return box->indexOf(w) >= 0 ? box : nullptr;
    }
    return nullptr;
}

// A text of an item of a table or tree widget, named as the head file names it:
// "Columns.(c).<role>", "Rows.(r).<role>", "Cells.(r).(c).<role>",
// "Items.(i)[.Items.(j)...].Columns.(c).<role>".
QString ReadItemText(QObject *widget, const QString &path)
{
    QStringList parts = path.split(QLatin1Char('.'));
    const QString roleName = parts.takeLast();
    const int role = roleName == QLatin1String("toolTip")     ? Qt::ToolTipRole
                     : roleName == QLatin1String("statusTip") ? Qt::StatusTipRole
                     : roleName == QLatin1String("whatsThis") ? Qt::WhatsThisRole
                                                              : Qt::DisplayRole;
    // Strips the first and last character of a part, so "(3)" gives 3. A part that is missing
    // gives -1.
    const auto index = [&parts](qsizetype i) { return i < parts.size() ? parts[i].mid(1, parts[i].size() - 2).toInt() : -1; };
    const QString missing = QStringLiteral("<no item %1>").arg(path);
    // For example, "Cells.(2).(0).text" reads the item at (2, 0) with the display role, since any
    // role name other than the three above falls back to it.
    if (auto *table = qobject_cast<QTableWidget *>(widget)) {
        const QTableWidgetItem *item = parts[0] == QLatin1String("Columns") ? table->horizontalHeaderItem(index(1))
                                       : parts[0] == QLatin1String("Rows")  ? table->verticalHeaderItem(index(1))
                                                                            : table->item(index(1), index(2));
        return item ? item->data(role).toString() : missing;
    }
    auto *tree = qobject_cast<QTreeWidget *>(widget);
    QTreeWidgetItem *item = tree ? tree->headerItem() : nullptr;
    int column = -1;
    // Parts go in pairs. For "Items.(0).Items.(1).Columns.(2).text" the item becomes top-level
    // item 0, then its child 1, and column 2 is read. Without Items the header item is read.
    for (qsizetype i = 0; item && i + 1 < parts.size(); i += 2) {
        if (parts[i] == QLatin1String("Items"))
            item = i == 0 ? tree->topLevelItem(index(i + 1)) : item->child(index(i + 1));
        else
            column = index(i + 1);
    }
    // A missing item or column gives a text that no marker can equal, so it shows up as a
    // mismatch.
    return item && column >= 0 ? item->data(column, role).toString() : missing;
}

bool Resolve(QObject *root, const QString &path, const QSet<QString> &frames, TSlot *slot)
{
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    // A path without a dot names a property of the root object itself.
    if (dot < 0) {
        *slot = {root, path};
        return true;
    }
    QObject *component = FindBelow(root, path.left(dot), frames);
    if (!component)
        return false;
    // Only the first dot splits the path: the part before it names a component below root, and the
    // rest is matched here.
    const QString rest = path.mid(dot + 1);
    static const QRegularExpression panel(QStringLiteral("^Panels\\.\\((\\d+)\\)\\.Text$"));
    // Title and tab tooltip paths are read from a tab widget or tool box only when one holds the
    // page. Otherwise they are read as a property name, like every other rest.
    if (rest == QLatin1String("Items.Strings")) {
        *slot = {component, QStringLiteral("#items")};
    } else if (rest == QLatin1String("Lines.Strings")) {
        *slot = {component, QStringLiteral("#lines")};
    } else if (const QRegularExpressionMatch m = panel.match(rest); m.hasMatch()) {
        // Panel n is the n-th direct QLabel child, and with fewer labels the path fails.
        const QList<QLabel *> labels = component->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        const int index = m.captured(1).toInt();
        if (index >= labels.size())
            return false;
        *slot = {labels[index], QStringLiteral("text")};
    } else if ((qobject_cast<QTableWidget *>(component) || qobject_cast<QTreeWidget *>(component))
               && rest.contains(QLatin1Char('('))) {
        *slot = {component, QStringLiteral("#item:") + rest};
    } else if ((rest == QLatin1String("title") || rest == QLatin1String("tabToolTip"))
               && (TabWidgetOf(component) || ToolBoxOf(component))) {
        *slot = {component, rest == QLatin1String("title") ? QStringLiteral("#tab") : QStringLiteral("#tabtip")};
    } else {
        *slot = {component, rest};
    }
    return true;
}

QString Read(const TSlot &slot)
{
    QStringList items;
    if (slot.What == QLatin1String("#items")) {
        if (auto *combo = qobject_cast<QComboBox *>(slot.Object)) {
            for (int i = 0; i < combo->count(); ++i)
                items.append(combo->itemText(i));
        } else if (auto *list = qobject_cast<QListWidget *>(slot.Object)) {
            for (int i = 0; i < list->count(); ++i)
                items.append(list->item(i)->text());
        }
        // Items are joined with CR, the separator used in the two-item markers for .Strings keys.
        return items.join(QLatin1Char('\r'));
    }
    if (slot.What == QLatin1String("#lines")) {
        auto *edit = qobject_cast<QPlainTextEdit *>(slot.Object);
        // Plain-text lines are joined with CR as well, so a multi-line marker can compare equal.
        return edit ? edit->toPlainText().split(QLatin1Char('\n')).join(QLatin1Char('\r')) : QString();
    }
    if (slot.What.startsWith(QLatin1String("#item:")))
        return ReadItemText(slot.Object, slot.What.mid(6));
    // Resolve gives #tab or #tabtip only when a tab widget or tool box holds the page. So when
    // there is no tab widget, the tool box is found here.
    if (slot.What.startsWith(QLatin1String("#tab")) && !TabWidgetOf(slot.Object)) {
        QToolBox *box = ToolBoxOf(slot.Object);
        const int index = box->indexOf(qobject_cast<QWidget *>(slot.Object));
        return slot.What == QLatin1String("#tab") ? box->itemText(index) : box->itemToolTip(index);
    }
    if (slot.What.startsWith(QLatin1String("#tab"))) {
        QTabWidget *tabs = TabWidgetOf(slot.Object);
        const int index = tabs->indexOf(qobject_cast<QWidget *>(slot.Object));
        return slot.What == QLatin1String("#tab") ? tabs->tabText(index) : tabs->tabToolTip(index);
    }
    return slot.Object->property(slot.What.toUtf8().constData()).toString();
}

} // namespace

bool RunScanner(const QString &target, const QString &folder, QString *langDir, QString *error, const QByteArray &settings)
{
    const QString tools = folder + QStringLiteral("/tools");
    *langDir = folder + QStringLiteral("/lang");
    QDir().mkpath(tools);
    QDir().mkpath(*langDir);
    const QString scanner = tools + QStringLiteral("/zelwinscan");
    QFile ini(tools + QStringLiteral("/zelwinscan.ini"));
    // With no settings, the default ini from the source tree is copied. Otherwise the given bytes
    // are written, and all of them must be written and flushed.
    const bool settingsWritten = settings.isEmpty()
        ? QFile::copy(Env("ZELWIN_SOURCE_DIR") + QStringLiteral("/tools/zelwinscan.ini"), ini.fileName())
        : ini.open(QIODevice::WriteOnly) && ini.write(settings) == settings.size() && ini.flush();
    // QFile::copy does not overwrite an existing file, so Folder must not hold these files yet.
    if (!settingsWritten || !QFile::copy(Env("ZELWIN_BIN_DIR") + QStringLiteral("/zelwin5/zelwinscan"), scanner)) {
        *error = QStringLiteral("cannot copy the scanner and its settings");
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(*langDir);
    process.start(scanner, {target, *langDir + PathDelim});
    // Waits at most 60 seconds. A crash or any non-zero exit code also counts as a failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("the scanner failed: ") + QString::fromUtf8(process.readAll());
        return false;
    }
    return true;
}

bool ScanAndRewrite(const QString &Target, const QString &Folder, TRewrittenHead *Head, QString *Error)
{
    QString langDir;
    if (!RunScanner(Target, Folder, &langDir, Error))
        return false;
    // The head file is named after the target's file name, with the extension changed to .lng.
    Head->HeadFile = langDir + PathDelim + ChangeFileExt(ExtractFileName(Target), QStringLiteral(".lng"));
    bool ok = false;
    const QStringList lines = ReadRuntimeLangFile(Head->HeadFile, &ok);
    if (!ok || lines.isEmpty()) {
        *Error = QStringLiteral("no head file ") + Head->HeadFile;
        return false;
    }
    const TEncoding encoding(lines);
    QStringList out;
    QString section;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A section line "[Name]" drops its first and last characters and is copied as it is. So
        // are lines before the first section, comments and lines without a name before "=".
        if (line.startsWith(QLatin1Char('['))) {
            section = line.mid(1, line.size() - 2);
        } else if (!section.isEmpty() && eq > 0 && !line.startsWith(QLatin1Char(';'))) {
            const QString name = line.left(eq);
            // The written line keeps the name's "{n}" suffix, while the key drops it.
            const QString key = name.section(QLatin1Char('{'), 0, 0);
            QString text;
            if (section == QLatin1String("RESOURCESTRINGS")) {
                // For example, "65114_ZELWIN_Localizer_rsZelwinMark" splits at the first
                // underscore into identifier 65114 and the qualified name.
                const quint32 id = key.section(QLatin1Char('_'), 0, 0).toUInt();
                const QString qualified = key.section(QLatin1Char('_'), 1);
                text = qualified == MarkName ? QStringLiteral("*ZELWIN*Mark*")
                                             : QStringLiteral("⟦%1⟧\r\n%2").arg(qualified).arg(id);
                Head->Strings.insert(id, {qualified, text});
            } else {
                const QString place = QStringLiteral("⟦%1|%2").arg(section, key);
                // Keys ending in .Strings get two items joined by CR, which matches how Read joins
                // items and lines.
                text = key.endsWith(QLatin1String(".Strings")) ? place + QStringLiteral("|1⟧\r") + place + QStringLiteral("|2⟧")
                                                               : place + QStringLiteral("⟧");
                Head->Sections[section].append({key, text});
            }
            // Each value is encoded the way the head file's own header says its values are
            // written.
            out.append(name + QLatin1Char('=') + encoding.Encode(text));
            continue;
        }
        out.append(line);
    }
    Head->LanguageFile = langDir + QStringLiteral("/roundtrip.lng");
    WriteLangFile(Head->LanguageFile, out);
    return true;
}

QStringList Mismatches(const QList<TTranslatedObject> &Objects, const TRewrittenHead &Head)
{
    QSet<QString> frames;
    // Every section name counts as a frame, so FindBelow stops at objects that have sections of
    // their own.
    for (auto it = Head.Sections.cbegin(); it != Head.Sections.cend(); ++it)
        frames.insert(it.key());
    QStringList mismatches;
    QMap<TSlot, TNewText> expected;
    for (const TTranslatedObject &o : Objects) {
        if (!Head.Sections.contains(o.Section))
            mismatches.append(QStringLiteral("[%1] is not in the head file").arg(o.Section));
        for (const TNewText &t : Head.Sections.value(o.Section)) {
            TSlot slot;
            if (Resolve(o.Object, t.Path, frames, &slot))
                expected.insert(slot, {QStringLiteral("[%1] %2").arg(o.Section, t.Path), t.Text});
            else
                mismatches.append(QStringLiteral("[%1] %2: nothing of that name").arg(o.Section, t.Path));
        }
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString actual = Read(it.key());
        if (actual != it->Text)
            mismatches.append(QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(it->Path, actual, it->Text));
    }
    return mismatches;
}

QStringList MessageMismatches(const TRewrittenHead &Head)
{
    QFile file(ZelwinResourcePath(QStringLiteral("strings")));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("the program has no string table")};
    QStringList mismatches;
    const QList<ResStringEntry> table = ReadStringTable(file.readAll());
    QSet<quint32> own;
    for (const ResStringEntry &e : table) {
        own.insert(e.Identifier);
        const auto listed = Head.Strings.constFind(e.Identifier);
        if (listed != Head.Strings.cend() && listed->Path != e.QualifiedName())
            mismatches.append(QStringLiteral("%1 is %2 in the head file").arg(e.QualifiedName(), listed->Path));
        // A string listed in the head file must show its marker, and one that is not listed must
        // keep the table's own text.
        const QString expected = listed != Head.Strings.cend() ? listed->Text : e.Text;
        const TResStringRec rec{nullptr, e.Identifier};
        if (const QString actual = ResStr(rec); actual != expected)
            mismatches.append(QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(e.QualifiedName(), actual, expected));
    }
    for (auto it = Head.Strings.cbegin(); it != Head.Strings.cend(); ++it) {
        // The other direction: head entries whose identifier is not in the program's string table.
        if (!own.contains(it.key()))
            mismatches.append(QStringLiteral("%1 (%2) is not in this program").arg(it->Path).arg(it.key()));
    }
    return mismatches;
}
