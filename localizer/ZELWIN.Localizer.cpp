#include "localizer/ZELWIN.Localizer.h"

#include "langfile/LangFile.h"
#include "langfile/StringUtils.h"
#include "localizer/ComponentModel.h"
#include "localizer/ZELWIN.Detours.h"
#include "localizer/ZelwinLiveReload.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/seam.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString Quote = QStringLiteral("\"");
const QString LangSignature = QStringLiteral("; Zelwin Language File.");
const QString LangExtension = QStringLiteral(".lng");
const QString MarkName = QStringLiteral("ZELWIN_Localizer_rsZelwinMark");
const QString MarkText = QStringLiteral("*ZELWIN*Mark*");

QString Quoted(const QString &text)
{
    return Quote + text + Quote;
}

// The stringer that MyLoadResString answers from.
TResStringer *ActiveStringer = nullptr;

// The running build's resource strings by qualified name.
const QHash<QString, int> &BuildIdentifiers()
{
    static const QHash<QString, int> identifiers = [] {
        QHash<QString, int> byName;
        for (const ResStringEntry &e : ProgramStringTable())
            byName.insert(e.QualifiedName(), int(e.Identifier));
        return byName;
    }();
    return identifiers;
}

// The channel a debugger would show: standard error.
void WriteDebugOutput(const QString &Text)
{
    const QByteArray bytes = (Text.endsWith(QLatin1Char('\n')) ? Text : Text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// "(N)" with an integer N: an index into a collection.
bool CollectionIndex(const QString &Segment, int &N)
{
    if (Segment.size() < 3 || !Segment.startsWith(QLatin1Char('(')) || !Segment.endsWith(QLatin1Char(')')))
        return false;
    bool ok = false;
    N = Segment.mid(1, Segment.size() - 2).toInt(&ok);
    return ok;
}

QString ErrorText(const std::exception &E)
{
    if (const auto *e = dynamic_cast<const Exception *>(&E))
        return e->Message;
    return QString::fromLocal8Bit(E.what());
}

} // namespace

// ---- TResStringer ----

TResStringer::TResStringer(TZariRavivivoz &Owner)
    : Owner(Owner)
{
    try {
        Replacement = std::make_unique<TFuncReplacement>(&LoadResString, &MyLoadResString);
    } catch (const Exception &E) {
        ReplacementError = E.Message;
    }
    ActiveStringer = this;
}

TResStringer::~TResStringer()
{
    Switch(false);
    ActiveStringer = nullptr;
}

void TResStringer::SetEnabled(bool Value)
{
    Switch(Value);
    Suspended = false;
}

void TResStringer::Switch(bool Value)
{
    const bool on = Value && Replacement;
    if (Replacement)
        Replacement->SetReplaced(on);
    fEnabled = on;
}

void TResStringer::Report(const QString &Text)
{
    Owner.Error(Text);
}

void TResStringer::LoadResStrings(const QStringList &List, qsizetype &Index, bool Humanize, const QString &CRSeq,
                                  const QString &CRLFSeq, const QString &LFSeq)
{
    const bool wanted = fEnabled || Suspended;
    Switch(false);
    // Until the section has proved sound the redirection stays off, but it is still wanted.
    Suspended = wanted;
    if (Table)
        Table->clear();
    else
        Table.emplace();

    const QHash<QString, int> &identifiers = BuildIdentifiers();
    bool markFound = false;
    QStringList unknown;
    for (; Index < List.size(); ++Index) {
        const QString &line = List[Index];
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) // the next section
            break;
        if (line.startsWith(QLatin1Char('('))) {
            if (line.startsWith(QLatin1String("(x)")))
                Report(QStringLiteral("Obsolete line in language file:") + CRLF + Quoted(line) + CRLF
                       + QStringLiteral("You have to delete it!"));
            else if (line.startsWith(QLatin1String("(!)")))
                Report(QStringLiteral("Untranslated line in language file:") + CRLF + Quoted(line) + CRLF
                       + QStringLiteral("You have to translate it!"));
            continue;
        }
        QString rest = line;
        const QString idText = SplitBy(rest, QStringLiteral("_"));
        bool ok = false;
        idText.toInt(&ok);
        if (!ok) {
            Report(QStringLiteral("Bad resource ID in language file: ") + Quoted(idText));
            continue;
        }
        // The identifier the file gives is that of the build it was made for; the name says
        // which string of this build the entry translates.
        const QString name = SplitBy(rest, QStringLiteral("="));
        const QString text = LngToString(rest, Humanize, CRSeq, CRLFSeq, LFSeq, CRLF);
        if (name == MarkName && text == MarkText)
            markFound = true;
        const auto id = identifiers.constFind(name);
        if (id == identifiers.cend()) {
            unknown.append(line);
            continue;
        }
        Table->append({*id, text});
    }
    // Sorted for the bisection; of entries for the same string the first one answers.
    std::stable_sort(Table->begin(), Table->end(), [](const TItem &a, const TItem &b) { return a.Id < b.Id; });
    Table->erase(std::unique(Table->begin(), Table->end(), [](const TItem &a, const TItem &b) { return a.Id == b.Id; }),
                 Table->end());

    if (!markFound) {
        Table->clear();
        Report(QStringLiteral("Can't find the special string ZELWIN_Localizer_rsZelwinMark in the loaded language file. "
                              "This language file is corrupted."));
    } else if (!Replacement) {
        Table->clear();
        Report(ReplacementError + CRLF + QStringLiteral("Messages of this application will not be translated."));
    } else if (!unknown.isEmpty()) {
        Report(QStringLiteral("Resource strings this application does not have, in language file:") + CRLF
               + Quoted(unknown.join(QStringLiteral("\"") + CRLF + QStringLiteral("\""))) + CRLF
               + QStringLiteral("They are ignored; update the language file."));
    }
    Switch(wanted && !Table->isEmpty());
    Suspended = wanted && !fEnabled;
}

bool TResStringer::GetString(int Id, QString &S) const
{
    if (!Table || Table->isEmpty())
        return false;
    const auto it = std::lower_bound(Table->cbegin(), Table->cend(), Id,
                                     [](const TItem &item, int id) { return item.Id < id; });
    if (it == Table->cend() || it->Id != Id)
        return false;
    S = it->Text;
    return true;
}

QString TResStringer::MyLoadResString(const TResStringRec *ResStringRec)
{
    if (!ResStringRec)
        return QString();
    if (ResStringRec->Identifier >= 65536)
        return QString::fromUtf8(reinterpret_cast<const char *>(ResStringRec->Identifier));
    const TResStringer *stringer = ActiveStringer;
    QString text;
    if (stringer && stringer->fEnabled && stringer->GetString(int(ResStringRec->Identifier), text))
        return text;
    // A miss: the program's own text, from the table the real routine reads.
    return ProgramResString(quint32(ResStringRec->Identifier));
}

// ---- TZariRavivivoz ----

TZariRavivivoz::TZariRavivivoz()
    : fStringer(new TResStringer(*this))
{
    fStringer->SetEnabled(true);
}

TZariRavivivoz::~TZariRavivivoz()
{
    SetAutoTranslate(false);
    fStringer.reset();
    ClearResForms();
    fErrorList.clear();
}

void TZariRavivivoz::ClearResForms()
{
    fResForms.clear();
}

void TZariRavivivoz::Error(const QString &Text)
{
    switch (fErrorMode) {
    case emMessageBox:
        if (TestSeam::Active())
            TestSeam::RecordMessageBox(Text);
        else if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            ZelwinErrorBox(Text)->exec();
        else
            WriteDebugOutput(Text); // no windows in this program
        break;
    case emRaise:
        throw EZelwinError(Text);
    case emDebugOutput:
        WriteDebugOutput(Text);
        break;
    case emCollect:
        fErrorList.append(Text);
        break;
    default:
        break;
    }
}

void TZariRavivivoz::GetEncoding(const QStringList &List, bool &Humanize, QString &CRSeq, QString &CRLFSeq, QString &LFSeq)
{
    Humanize = false;
    CRSeq = CRLFSeq = LFSeq = QStringLiteral("\\");
    bool found = false;
    const QString humanize = LangHeaderValue(List, QStringLiteral("Humanize"), &found);
    if (!found)
        return;
    Humanize = humanize == QLatin1String("1");
    if (const QString v = LangHeaderValue(List, QStringLiteral("HumanizeDivider"), &found); found)
        CRSeq = CRLFSeq = v;
    if (const QString v = LangHeaderValue(List, QStringLiteral("HumanizedCR"), &found); found)
        CRSeq = v;
    if (const QString v = LangHeaderValue(List, QStringLiteral("HumanizedCRLF"), &found); found)
        CRLFSeq = v;
    if (const QString v = LangHeaderValue(List, QStringLiteral("HumanizedLF"), &found); found)
        LFSeq = v;
}

void TZariRavivivoz::LoadLanguageFile(const QString &Name)
{
    if (OnBeforeLoad)
        OnBeforeLoad(this, fLanguageFile, Name);
    QString path;
    try {
        ClearResForms();
        path = fLanguageFolder;
        if (!path.isEmpty() && !path.endsWith(PathDelim))
            path += PathDelim;
        path += Name;
        if (!path.endsWith(LangExtension, Qt::CaseInsensitive))
            path += LangExtension;

        bool readable = false;
        QString reason;
        const QStringList lines = ReadRuntimeLangFile(path, &readable, &reason);
        if (!readable)
            throw EFOpenError(QStringLiteral("Cannot open file ") + Quoted(path) + QStringLiteral(". ") + reason);
        if (lines.isEmpty() || lines.first() != LangSignature) {
            Error(QStringLiteral("Bad signature in language file ") + Quoted(path));
            return;
        }

        bool humanize = false;
        QString crSeq, crlfSeq, lfSeq;
        GetEncoding(lines, humanize, crSeq, crlfSeq, lfSeq);
        // An index, not a pointer: a report shown in a message box runs events meanwhile.
        qsizetype section = -1;
        qsizetype i = 1;
        while (i < lines.size()) {
            const QString &line = lines[i];
            if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
                ++i;
            } else if (line.startsWith(QLatin1Char('['))) {
                ++i;
                if (line.toUpper() == QLatin1String("[RESOURCESTRINGS]")) {
                    fStringer->LoadResStrings(lines, i, humanize, crSeq, crlfSeq, lfSeq);
                } else if (line.mid(1, 3) == QLatin1String("(x)")) {
                    Error(QStringLiteral("Deleted component in language file:") + CRLF + Quoted(line) + CRLF
                          + QStringLiteral("You have to remove it!"));
                    return;
                } else {
                    fResForms.append(TResForm{line.mid(1, line.size() - 2), {}, {}});
                    section = fResForms.size() - 1;
                }
            } else if (section < 0 || section >= fResForms.size()) {
                ++i; // the header
            } else if (line.startsWith(QLatin1Char('('))) {
                if (line.startsWith(QLatin1String("(x)")))
                    Error(QStringLiteral("Obsolete line in language file:") + CRLF + Quoted(line) + CRLF
                          + QStringLiteral("You have to remove it!"));
                else if (line.startsWith(QLatin1String("(!)")))
                    Error(QStringLiteral("Untranslated line in language file:") + CRLF + Quoted(line) + CRLF
                          + QStringLiteral("You have to translate it!"));
                ++i;
            } else {
                QString value = line;
                QString name = SplitBy(value, QStringLiteral("="));
                const QString decoded = LngToString(value, humanize, crSeq, crlfSeq, lfSeq, QStringLiteral("\r"));
                const QString propPath = SplitBy(name, QStringLiteral("{"));
                if (propPath.isEmpty()) {
                    Error(QStringLiteral("Bad line in language file: ") + Quoted(line));
                    return;
                }
                fResForms[section].Paths.append(propPath);
                fResForms[section].Values.append(decoded);
                ++i;
            }
        }

        fLanguageFile = Name;
        if (fAutoTranslate)
            TranslateScreen();
        if (OnAfterLoad)
            OnAfterLoad(this, fLanguageFile);
    } catch (const std::exception &E) {
        Error(QStringLiteral("Error while loading language file ") + Quoted(path) + CRLF + ErrorText(E));
    }
}

void TZariRavivivoz::SetAutoTranslate(bool Value)
{
    if (Value == fAutoTranslate)
        return;
    if (Value) {
        try {
            auto hook = std::make_unique<TFuncReplacement>(&InitInheritedComponent, &MyInitInheritedComponent);
            hook->SetReplaced(true);
            FormHook = std::move(hook);
        } catch (const Exception &E) {
            Error(QStringLiteral("Automatic translation cannot be switched on:") + CRLF + E.Message);
            return;
        }
    } else {
        FormHook.reset();
    }
    fAutoTranslate = Value;
}

bool TZariRavivivoz::MyInitInheritedComponent(QObject *Instance, const QMetaObject *FormClass,
                                              const std::function<void()> &SetupUi)
{
    TZariRavivivoz *self = ZariRavivivoz;
    if (!self || !self->FormHook)
        return InitInheritedComponent(Instance, FormClass, SetupUi);
    self->FormHook->SetReplaced(false);
    // A handler run by the translation may have switched automatic translation off.
    const auto rehook = qScopeGuard([self] {
        if (self->FormHook)
            self->FormHook->SetReplaced(true);
    });
    NoteFormCreated(Instance);
    const bool built = InitInheritedComponent(Instance, FormClass, SetupUi);
    self->Translate(Instance);
    return built;
}

void TZariRavivivoz::TranslateScreen()
{
    const QList<QWidget *> forms = OpenForms();
    QList<QPointer<QWidget>> open(forms.cbegin(), forms.cend());
    for (const QPointer<QWidget> &form : std::as_const(open)) {
        if (form)
            Translate(form);
    }
}

void TZariRavivivoz::Translate(QObject *Component)
{
    if (Component)
        TranslateAs(Component, Component->metaObject());
}

void TZariRavivivoz::TranslateAs(QObject *Component, const QMetaObject *AClass)
{
    if (!Component || !AClass)
        return;
    const QMetaObject *parent = AClass->superClass();
    if (IsFormBaseClass(parent)) {
        QList<QPointer<QObject>> frames;
        for (QObject *c : OwnedComponents(Component)) {
            if (HasOwnForm(c))
                frames.append(c);
        }
        for (const QPointer<QObject> &frame : std::as_const(frames)) {
            if (frame)
                Translate(frame);
        }
    } else {
        TranslateAs(Component, parent);
    }
    const QLatin1StringView className(AClass->className());
    for (const TResForm &form : std::as_const(fResForms)) {
        if (form.ClassName != className)
            continue;
        // A copy: a handler run by a setter may load another language file meanwhile.
        const TResForm texts = form;
        for (qsizetype j = 0; j < texts.Paths.size(); ++j)
            TranslateProp(Component, texts.Paths[j], texts.Values[j]);
        break;
    }
}

void TZariRavivivoz::TranslateProp(QObject *Component, const QString &PropPath, const QString &Value)
{
    const QString dot = QStringLiteral(".");
    try {
        QObject *root = Component;
        QObject *current = Component;
        QString rest = PropPath;
        QString head = SplitBy(rest, dot);
        for (;;) {
            if (rest.isEmpty()) {
                SetProp(*PersistentOf(current), head, Value);
                return;
            }
            // Only forms and frames own components, and an entered frame is the root.
            if (current == root) {
                if (QObject *owned = FindOwnedComponent(current, head)) {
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
                while (std::unique_ptr<TPersistent> held = object->ClassProperty(head)) {
                    object = std::move(held);
                    head = SplitBy(rest, dot);
                    if (rest.isEmpty()) {
                        SetProp(*object, head, Value);
                        return;
                    }
                    if (object->AsCollection())
                        break;
                }
                TCollection *collection = object->AsCollection();
                int n = 0;
                if (!collection || !CollectionIndex(head, n))
                    break;
                object = collection->Item(n);
                head = SplitBy(rest, dot);
                if (rest.isEmpty()) {
                    SetProp(*object, head, Value);
                    return;
                }
            }
            // Not resolved here: a component on a panel is named through the panel, but the
            // form owns it.
            if (current == root)
                throw EZelwinSilentError();
            current = root;
        }
    } catch (const EZelwinSilentError &) {
        Error(QStringLiteral("Unknown property ") + Quoted(PropPath) + QStringLiteral(" found in component ")
              + Quoted(Component->objectName()) + QStringLiteral(".") + CRLF + QStringLiteral("Remove it from language file"));
    } catch (const std::exception &E) {
        Error(QStringLiteral("Translation error of property ") + Quoted(PropPath) + QStringLiteral(" in component ")
              + Quoted(Component->objectName()) + CRLF + ErrorText(E));
    }
}

void TZariRavivivoz::SetProp(TPersistent &Instance, const QString &PropName, const QString &Value)
{
    if (TStrings *strings = Instance.AsStrings()) {
        SetStringsProp(*strings, Value);
        return;
    }
    if (!Instance.SetPropertyText(PropName, Value))
        throw EZelwinSilentError();
}

void TZariRavivivoz::SetStringsProp(TStrings &Strings, const QString &Value)
{
    Strings.BeginUpdate();
    const auto end = qScopeGuard([&Strings] { Strings.EndUpdate(); });
    QString rest = Value;
    int i = 0;
    while (!rest.isEmpty()) {
        const QString item = SplitBy(rest, QStringLiteral("\r"));
        if (i < Strings.Count())
            Strings.Put(i, item);
        else
            Strings.Add(item);
        ++i;
    }
    for (int n = Strings.Count(); n > i; --n)
        Strings.Delete(n - 1);
}

void ZelwinStartLocalizer(const QString &Folder, const QString &DefaultName)
{
    ZariRavivivoz->SetAutoTranslate(true);
    const auto folderAfter = qScopeGuard([&Folder] { ZariRavivivoz->SetLanguageFolder(Folder); });
    const QString given = qEnvironmentVariable(ZelwinLanguageFileVariable);
    if (!given.isEmpty()) {
        const QFileInfo file(given);
        ZariRavivivoz->SetLanguageFolder(file.absolutePath());
        ZariRavivivoz->LoadLanguageFile(file.fileName());
        // A file that does not load has been reported; the program's own choice stands in.
        if (ZariRavivivoz->LanguageFile() == file.fileName()) {
            StartZelwinLiveReload(file.absoluteFilePath());
            return;
        }
    }
    ZariRavivivoz->SetLanguageFolder(Folder);
    if (!DefaultName.isEmpty())
        ZariRavivivoz->LoadLanguageFile(DefaultName);
}

std::unique_ptr<QMessageBox> ZelwinErrorBox(const QString &Text)
{
    return std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Z.E.L.W.I.N. Error"), Text,
                                         QMessageBox::Ok);
}

// ---- The unit's start and end ----

TZariRavivivoz *ZariRavivivoz = nullptr;

class TLocalizerUnit
{
public:
    TLocalizerUnit()
        : fInstance(new TZariRavivivoz)
    {
        ZariRavivivoz = fInstance.get();
    }
    ~TLocalizerUnit()
    {
        fInstance.reset();
        ZariRavivivoz = nullptr;
    }
    TLocalizerUnit(const TLocalizerUnit &) = delete;
    TLocalizerUnit &operator=(const TLocalizerUnit &) = delete;

private:
    std::unique_ptr<TZariRavivivoz> fInstance;
};

static TLocalizerUnit LocalizerUnit;
