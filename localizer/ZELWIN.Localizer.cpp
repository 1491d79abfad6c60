#include "localizer/ZELWIN.Localizer.h"

#include "langfile/FileNames.h"
#include "langfile/LangFile.h"
#include "langfile/StringUtils.h"
#include "langfile/TrTexts.h"
#include "localizer/ComponentModel.h"
#include "localizer/ZELWIN.Detours.h"
#include "localizer/ZELWIN.TrTranslator.h"
#include "localizer/ZelwinLiveChannel.h"
#include "localizer/ZelwinLiveReload.h"
#include "platform/fileio.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/seam.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <pthread.h>

namespace {

const QString Quote = QStringLiteral("\"");

// The longest text a form's property takes from a language file: far more than any caption or
// hint, and little enough for Qt to lay it out at once.
constexpr qsizetype MaxFormValueLength = 65536;

QString Quoted(const QString &text)
{
    return Quote + text + Quote;
}

// The stringer that MyLoadResString answers from; set once, as the runtime's unit starts.
TResStringer *ActiveStringer = nullptr;
std::atomic<TResStringNote> ResStringNote{nullptr};

// The thread that started the runtime's unit: the program's main thread, on which its windows
// are built. Forms are translated on it alone.
pthread_t MainThread;

bool OnMainThread()
{
    return pthread_equal(pthread_self(), MainThread) != 0;
}

// The jumps of the program's own routines that the runtime redirects. Written once as the
// runtime's unit starts, before main() and so while the program has one thread, and never
// removed: the program's threads may run these routines until the process ends.
struct TRedirections
{
    std::unique_ptr<TFuncReplacement> ResString;
    std::unique_ptr<TFuncReplacement> Form;
    QString ResStringError;
    QString FormError;
};
const TRedirections *Redirections = nullptr;

template <typename Fn>
std::unique_ptr<TFuncReplacement> Redirected(Fn *Routine, Fn *Replacement, QString &Error)
{
    try {
        auto replacement = std::make_unique<TFuncReplacement>(Routine, Replacement);
        replacement->SetReplaced(true);
        return replacement;
    } catch (const Exception &E) {
        Error = E.Message;
        return nullptr;
    }
}

// QMetaObject::connectSlotsByName(QObject *), looked up in Qt's library past the program, so
// that the program's own import slots, which the runtime redirects, cannot answer.
constexpr char ConnectSlotsByNameSymbol[] = "_ZN11QMetaObject18connectSlotsByNameEP7QObject";

using TConnectSlotsByName = void (*)(QObject *);

TConnectSlotsByName RealConnectSlotsByName()
{
    static const TConnectSlotsByName real = [] {
        void *found = dlsym(RTLD_NEXT, ConnectSlotsByNameSymbol);
        return reinterpret_cast<TConnectSlotsByName>(found ? found : dlsym(RTLD_DEFAULT, ConnectSlotsByNameSymbol));
    }();
    return real;
}

// The modules whose calls of connectSlotsByName are the program's: all but Qt's own libraries,
// whose dialogs are built by setupUi too and follow Qt's own catalogue.
bool IsProgramModule(const char *Path)
{
    const char *slash = std::strrchr(Path, '/');
    return std::strncmp(slash ? slash + 1 : Path, "libQt6", 6) != 0;
}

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

// Whether reports go to standard error as well, one line each (ZELWIN_REPORTS=1).
bool ReportsToStandardError()
{
    static const bool on = qEnvironmentVariable("ZELWIN_REPORTS") == QLatin1String("1");
    return on;
}

// A report as one line: where it comes from, then its text with its line breaks as blanks.
QString ReportLine(const QString &File, qsizetype Line, const QString &Text)
{
    QString place = QStringLiteral("zelwin: ");
    if (!File.isEmpty())
        place += Line > 0 ? File + QLatin1Char(':') + QString::number(Line) + QStringLiteral(": ") : File + QStringLiteral(": ");
    QString text = Text;
    text.replace(CRLF, QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return place + text;
}

// "(N)" with an integer N: an index into a collection.
QString ErrorText(const std::exception &E)
{
    if (const auto *e = dynamic_cast<const Exception *>(&E))
        return e->Message;
    return QString::fromLocal8Bit(E.what());
}

// Whether the class of Object is one of Qt's own, such as QFileDialog, whose forms are built
// by setupUi inside Qt's libraries.
bool IsQtOwnClass(const QObject *Object)
{
    Dl_info info{};
    return dladdr(Object->metaObject(), &info) != 0 && info.dli_fname
        && std::strstr(info.dli_fname, "/libQt6") != nullptr;
}

// Whether an object lies inside a form of the resources whose setupUi has not yet ended.
bool InsideFormBeingBuilt(const QObject *Object)
{
    for (const QObject *above = Object->parent(); above; above = above->parent()) {
        const bool form = HasOwnForm(above) || ResourceForms().contains(above->objectName());
        if (form && !FormNoted(above))
            return true;
    }
    return false;
}

// Qt's own catalogue: the language wanted, and the translator installed for it.
struct TQtCatalogue
{
    QString Wanted;
    QString Installed;
    std::unique_ptr<QTranslator> Translator;
};

TQtCatalogue &QtCatalogue()
{
    static TQtCatalogue catalogue;
    return catalogue;
}

// Installs the wanted catalogue once the application object exists; whether a translator was
// installed or removed.
bool ApplyQtCatalogue()
{
    TQtCatalogue &c = QtCatalogue();
    if (!QCoreApplication::instance() || (c.Translator && c.Installed == c.Wanted))
        return false;
    bool changed = false;
    if (c.Translator) {
        QCoreApplication::removeTranslator(c.Translator.get());
        c.Translator.reset();
        changed = true;
    }
    c.Installed.clear();
    if (c.Wanted.isEmpty())
        return changed;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(c.Wanted), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return changed;
    QCoreApplication::installTranslator(translator.get());
    c.Translator = std::move(translator);
    c.Installed = c.Wanted;
    return true;
}

// Run by Qt as the application object is made.
void ApplyQtCatalogueAtStart()
{
    ApplyQtCatalogue();
}

bool SetQtCatalogue(const QString &Language)
{
    static const bool atStart = [] {
        qAddPreRoutine(ApplyQtCatalogueAtStart);
        return true;
    }();
    Q_UNUSED(atStart);
    QtCatalogue().Wanted = Language;
    return ApplyQtCatalogue();
}

// The running executable's path, known before the application object exists.
QString ExecutablePath(char *argv0)
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!exe.isEmpty())
        return exe;
    return argv0 ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath() : QString();
}

// The code given with "--lang <code>" or "--lang=<code>", taken out of the arguments so that
// the program's own parsing of its command line never meets it; empty without one. The first
// one given counts, every one is taken out; "--" ends the options.
QString TakeLanguageArgument(int &argc, char *argv[])
{
    const QByteArray option("--lang");
    QString code;
    int kept = argc > 0 ? 1 : 0;
    int i = kept;
    for (; i < argc && argv[i]; ++i) {
        const QByteArrayView arg(argv[i]);
        if (arg == "--")
            break;
        QByteArrayView given;
        if (arg == option && i + 1 < argc && argv[i + 1])
            given = argv[++i];
        else if (arg.startsWith(option + '='))
            given = arg.sliced(option.size() + 1);
        else {
            argv[kept++] = argv[i];
            continue;
        }
        if (code.isNull())
            code = QString::fromLocal8Bit(given);
    }
    for (; i < argc; ++i)
        argv[kept++] = argv[i];
    if (kept < argc)
        argv[kept] = nullptr;
    argc = kept;
    return code;
}

// The first of the locale's languages with a file <Program>.<code>.lng in Folder: "ru_RU",
// then "ru", and so on. Empty when there is none.
QString LocaleLanguageFile(const QString &Folder, const QString &Program)
{
    for (QString code : QLocale::system().uiLanguages()) {
        code.replace(QLatin1Char('-'), QLatin1Char('_'));
        const QStringList tried{code, code.section(QLatin1Char('_'), 0, 0)};
        for (const QString &c : tried) {
            const QString name = LanguageFileName(Program, c);
            if (QFileInfo(Folder + PathDelim + name).isFile())
                return name.chopped(LangFileExtension.size());
        }
    }
    return QString();
}

} // namespace

// ---- TResStringer ----

TResStringer::TResStringer(TZariRavivivoz &Owner)
    : Owner(Owner), ReplacementError(Redirections ? Redirections->ResStringError : QString())
{
    ActiveStringer = this;
}

void TResStringer::SetEnabled(bool Value)
{
    fEnabled.store(Value && Redirections && Redirections->ResString, std::memory_order_release);
    Suspended = false;
}

qsizetype TResStringer::TableCount() const
{
    const TTable *table = fTable.Current();
    return table ? table->size() : 0;
}

void TResStringer::Report(qsizetype Index, const QString &Text)
{
    Owner.ErrorAt(Owner.fReportFile, Index + 1, Text);
}

void TResStringer::LoadResStrings(const QStringList &List, qsizetype &Index, bool Humanize, const QString &CRSeq,
                                  const QString &CRLFSeq, const QString &LFSeq)
{
    // The table in force answers until the new one is published whole; a report that raises
    // ends the load with the translation off.
    const bool wanted = Enabled() || Suspended;
    auto raised = qScopeGuard([this, wanted] {
        fEnabled.store(false, std::memory_order_release);
        Suspended = wanted;
    });
    TTable table;
    const QHash<QString, int> &identifiers = BuildIdentifiers();
    bool markFound = false;
    QStringList unknown;
    qsizetype firstUnknown = -1;
    QSet<int> seen;
    for (; Index < List.size(); ++Index) {
        const QString &line = List[Index];
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) // the next section
            break;
        if (line.startsWith(QLatin1Char('('))) {
            if (line.startsWith(DeletedPrefix))
                Report(Index, QStringLiteral("Obsolete line in language file:") + CRLF + Quoted(line) + CRLF
                                  + QStringLiteral("You have to delete it!"));
            else if (line.startsWith(UntranslatedPrefix))
                Report(Index, QStringLiteral("Untranslated line in language file:") + CRLF + Quoted(line) + CRLF
                                  + QStringLiteral("You have to translate it!"));
            continue;
        }
        QString rest = line;
        const QString idText = SplitBy(rest, QStringLiteral("_"));
        bool ok = false;
        idText.toInt(&ok);
        if (!ok) {
            Report(Index, QStringLiteral("Bad resource ID in language file: ") + Quoted(idText));
            continue;
        }
        // The identifier the file gives is that of the build it was made for; the name says
        // which string of this build the entry translates.
        // A text changed in the program carries a version suffix ("{2}"): the name is before it.
        QString name = SplitBy(rest, QStringLiteral("="));
        name = SplitBy(name, QStringLiteral("{"));
        const QString text = LngToString(rest, Humanize, CRSeq, CRLFSeq, LFSeq, CRLF);
        if (name == MarkQualifiedName && text == MarkText)
            markFound = true;
        const auto id = identifiers.constFind(name);
        if (id == identifiers.cend()) {
            if (unknown.isEmpty())
                firstUnknown = Index;
            unknown.append(line);
            continue;
        }
        if (seen.contains(*id)) {
            Report(Index, DuplicateLineReport(line));
            continue;
        }
        seen.insert(*id);
        table.append({*id, text});
    }
    // Sorted for the bisection.
    std::sort(table.begin(), table.end(), [](const TItem &a, const TItem &b) { return a.Id < b.Id; });

    const bool redirected = Redirections && Redirections->ResString;
    if (!markFound) {
        table.clear();
        Report(-1, QStringLiteral("Can't find the special string ") + MarkQualifiedName
               + QStringLiteral(" in the loaded language file. This language file is corrupted."));
    } else if (!redirected) {
        table.clear();
        Report(-1, ReplacementError + CRLF + QStringLiteral("Messages of this application will not be translated."));
    } else if (!unknown.isEmpty()) {
        Report(firstUnknown, QStringLiteral("Resource strings this application does not have, in language file:") + CRLF
               + Quoted(unknown.join(QStringLiteral("\"") + CRLF + QStringLiteral("\""))) + CRLF
               + QStringLiteral("They are ignored; update the language file."));
    }
    raised.dismiss();
    const bool on = wanted && redirected && !table.isEmpty();
    if (!on)
        fEnabled.store(false, std::memory_order_release);
    fTable.Publish(std::make_shared<const TTable>(std::move(table)));
    if (on)
        fEnabled.store(true, std::memory_order_release);
    Suspended = wanted && !on;
}

bool TResStringer::GetString(int Id, QString &S) const
{
    const TTable *table = fTable.Current();
    if (!table || table->isEmpty())
        return false;
    const auto it = std::lower_bound(table->cbegin(), table->cend(), Id,
                                     [](const TItem &item, int id) { return item.Id < id; });
    if (it == table->cend() || it->Id != Id)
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
    // A miss: the program's own text, from the table the real routine reads.
    if (!stringer || !stringer->Enabled() || !stringer->GetString(int(ResStringRec->Identifier), text))
        text = ProgramResString(quint32(ResStringRec->Identifier));
    if (const TResStringNote note = ResStringNote.load(std::memory_order_acquire))
        note(quint32(ResStringRec->Identifier), text);
    return text;
}

void SetZelwinResStringNote(TResStringNote Note)
{
    ResStringNote.store(Note, std::memory_order_release);
}

// ---- TZariRavivivoz ----

TZariRavivivoz::TZariRavivivoz()
    : fStringer(new TResStringer(*this)),
      fTrTranslator(std::make_unique<TTrTranslator>(
          [this](qsizetype Line, const QString &Text) { ErrorAt(fReportFile, Line, Text); }))
{
    fStringer->SetEnabled(true);
}

TZariRavivivoz::~TZariRavivivoz() = default;

void TZariRavivivoz::ClearResForms()
{
    fResForms.clear();
}

class TZariRavivivoz::TReportPlace
{
public:
    TReportPlace(TZariRavivivoz &Owner, const QString &File, qsizetype Line)
        : Owner(Owner), File(std::exchange(Owner.fReportFile, File)), Line(std::exchange(Owner.fReportLine, Line))
    {
    }
    ~TReportPlace()
    {
        Owner.fReportFile = File;
        Owner.fReportLine = Line;
    }
    TReportPlace(const TReportPlace &) = delete;
    TReportPlace &operator=(const TReportPlace &) = delete;

private:
    TZariRavivivoz &Owner;
    QString File;
    qsizetype Line;
};

void TZariRavivivoz::ErrorAt(const QString &File, qsizetype Line, const QString &Text)
{
    const TReportPlace place(*this, File, Line);
    Error(Text);
}

void TZariRavivivoz::Error(const QString &Text)
{
    if (ReportsToStandardError())
        WriteDebugOutput(ReportLine(fReportFile, fReportLine, Text));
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
        if (!ReportsToStandardError())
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
    LoadLanguage(Name, nullptr);
}

void TZariRavivivoz::LoadLanguage(const QString &Name, const QStringList *Given)
{
    if (OnBeforeLoad)
        OnBeforeLoad(this, fLanguageFile, Name);
    QString path = fLanguageFolder;
    if (!path.isEmpty() && !path.endsWith(PathDelim))
        path += PathDelim;
    path += Name;
    if (!path.endsWith(LangFileExtension, Qt::CaseInsensitive))
        path += LangFileExtension;
    // Reports made while the file is read name it.
    const TReportPlace place(*this, path, 0);
    try {
        ClearResForms();
        fSectionsFile = path;

        QStringList read;
        if (!Given) {
            // A file whose first bytes are no language file's is refused before it is read: it
            // may be a huge file of anything.
            QString reason;
            if (QFile probe; OpenRegularFile(probe, path, MaxLangFileSize, &reason)
                             && !LangFileStartIsSigned(probe.read(LangSignatureProbeSize))) {
                ErrorAt(path, 1, QStringLiteral("Bad signature in language file ") + Quoted(path));
                return;
            }
            bool readable = false;
            read = ReadRuntimeLangFile(path, &readable, &reason);
            if (!readable)
                throw EFOpenError(QStringLiteral("Cannot open file ") + Quoted(path) + QStringLiteral(". ") + reason);
        }
        const QStringList &lines = Given ? *Given : read;
        if (lines.isEmpty() || lines.first() != LangSignature) {
            ErrorAt(path, 1, QStringLiteral("Bad signature in language file ") + Quoted(path));
            return;
        }

        bool humanize = false;
        QString crSeq, crlfSeq, lfSeq;
        GetEncoding(lines, humanize, crSeq, crlfSeq, lfSeq);
        const QString language = LangFileLanguage(lines, path);
        fTrTranslator->BeginLoad(language);
        // An index, not a pointer: a report shown in a message box runs events meanwhile.
        qsizetype section = -1;
        // Class name and path (letter case folded, as paths are resolved) of every form entry.
        QSet<QString> seen;
        qsizetype i = 1;
        while (i < lines.size()) {
            const QString &line = lines[i];
            if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
                ++i;
            } else if (line.startsWith(QLatin1Char('['))) {
                ++i;
                if (line.toUpper() == QLatin1Char('[') + ResourceStringsSection + QLatin1Char(']')) {
                    fStringer->LoadResStrings(lines, i, humanize, crSeq, crlfSeq, lfSeq);
                } else if (!TrSectionContext(line.mid(1, line.size() - 2)).isNull()) {
                    fTrTranslator->LoadSection(lines, i, humanize, crSeq, crlfSeq, lfSeq);
                } else if (QStringView(line).mid(1).startsWith(DeletedPrefix)) {
                    ErrorAt(path, i, QStringLiteral("Deleted component in language file:") + CRLF + Quoted(line) + CRLF
                                         + QStringLiteral("You have to remove it!"));
                    return;
                } else {
                    // A second section of a class adds to the first.
                    const QString className = line.mid(1, line.size() - 2);
                    section = std::find_if(fResForms.cbegin(), fResForms.cend(),
                                           [&className](const TResForm &f) { return f.ClassName == className; })
                        - fResForms.cbegin();
                    if (section == fResForms.size())
                        fResForms.append(TResForm{className, {}, {}, {}});
                }
            } else if (section < 0 || section >= fResForms.size()) {
                ++i; // the header
            } else if (line.startsWith(QLatin1Char('('))) {
                if (line.startsWith(DeletedPrefix))
                    ErrorAt(path, i + 1, QStringLiteral("Obsolete line in language file:") + CRLF + Quoted(line) + CRLF
                                             + QStringLiteral("You have to remove it!"));
                else if (line.startsWith(UntranslatedPrefix))
                    ErrorAt(path, i + 1, QStringLiteral("Untranslated line in language file:") + CRLF + Quoted(line)
                                             + CRLF + QStringLiteral("You have to translate it!"));
                ++i;
            } else {
                QString value = line;
                QString name = SplitBy(value, QStringLiteral("="));
                const QString decoded = LngToString(value, humanize, crSeq, crlfSeq, lfSeq, QStringLiteral("\r"));
                const QString propPath = SplitBy(name, QStringLiteral("{"));
                if (propPath.isEmpty()) {
                    ErrorAt(path, i + 1, QStringLiteral("Bad line in language file: ") + Quoted(line));
                    return;
                }
                if (decoded.size() > MaxFormValueLength) {
                    ErrorAt(path, i + 1, QStringLiteral("Too long a value in language file (%1 characters, at most %2):")
                                                 .arg(decoded.size())
                                                 .arg(MaxFormValueLength)
                                             + CRLF + Quoted(propPath) + CRLF + QStringLiteral("It is ignored."));
                    ++i;
                    continue;
                }
                TResForm &form = fResForms[section];
                const QString key = form.ClassName + QLatin1Char('\n') + propPath.toCaseFolded();
                if (seen.contains(key)) {
                    ErrorAt(path, i + 1, DuplicateLineReport(line));
                } else {
                    seen.insert(key);
                    form.Paths.append(propPath);
                    form.Values.append(decoded);
                    form.Lines.append(i + 1);
                }
                ++i;
            }
        }

        fLanguageFile = Name;
        const bool catalogueChanged = SetQtCatalogue(language);
        // Before the forms: a window that retranslates itself on LanguageChange does it first.
        fTrTranslator->Publish();
        if (fAutoTranslate) {
            TranslateScreen();
            // Qt tells the open windows of its new catalogue by events that come later; a form
            // that answers them with uic's retranslateUi gets its own texts back, so the forms
            // are translated again after those events, without reporting what was reported now.
            if (catalogueChanged)
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [] {
                        if (!ZariRavivivoz || !ZariRavivivoz->AutoTranslate())
                            return;
                        const quint8 mode = ZariRavivivoz->ErrorMode();
                        ZariRavivivoz->SetErrorMode(emIgnore);
                        const auto restore = qScopeGuard([mode] { ZariRavivivoz->SetErrorMode(mode); });
                        ZariRavivivoz->TranslateScreen();
                    },
                    Qt::QueuedConnection);
        }
        if (OnAfterLoad)
            OnAfterLoad(this, fLanguageFile);
    } catch (const std::exception &E) {
        ErrorAt(path, 0, QStringLiteral("Error while loading language file ") + Quoted(path) + CRLF + ErrorText(E));
    }
}

void TZariRavivivoz::SetAutoTranslate(bool Value)
{
    if (Value) {
        try {
            if (!Redirections || !Redirections->Form)
                throw EFuncReplacementError(Redirections ? Redirections->FormError : QString());
            if (!RealConnectSlotsByName())
                throw EFuncReplacementError(QStringLiteral("QMetaObject::connectSlotsByName cannot be found"));
            RedirectImportSlots(ConnectSlotsByNameSymbol, reinterpret_cast<void *>(&MyConnectSlotsByName), IsProgramModule);
        } catch (const Exception &E) {
            Error(QStringLiteral("Automatic translation cannot be switched on:") + CRLF + E.Message);
            return;
        }
    }
    fAutoTranslate.store(Value, std::memory_order_release);
}

bool TZariRavivivoz::MyInitInheritedComponent(QObject *Instance, const QMetaObject *FormClass,
                                              const std::function<void()> &SetupUi)
{
    // A frame built while its form is built is translated with the form, not on its own.
    TZariRavivivoz *self = ZariRavivivoz;
    if (!self || !self->AutoTranslate() || !OnMainThread() || !self->Building.isEmpty())
        return BuildInheritedComponent(Instance, FormClass, SetupUi);
    NoteFormCreated(Instance);
    // The setupUi inside ends with its own call of connectSlotsByName; the form is translated
    // here, once, when its part is complete.
    self->Building.append(Instance);
    bool built = false;
    {
        const auto done = qScopeGuard([self, Instance] { self->Building.removeOne(Instance); });
        built = BuildInheritedComponent(Instance, FormClass, SetupUi);
    }
    self->Translate(Instance);
    return built;
}

void TZariRavivivoz::MyConnectSlotsByName(QObject *Object)
{
    RealConnectSlotsByName()(Object);
    TZariRavivivoz *self = ZariRavivivoz;
    if (!self || !Object || !self->AutoTranslate() || !OnMainThread())
        return;
    // What is built inside a form that is still being built is translated with that form,
    // frames included, once the form is complete.
    if (self->Building.isEmpty() && !InsideFormBeingBuilt(Object))
        self->FormBuilt(Object);
}

void TZariRavivivoz::FormBuilt(QObject *Form)
{
    NoteFormCreated(Form);
    Translate(Form);
    const QSet<QString> &resourceForms = ResourceForms();
    QStringList names;
    for (const QMetaObject *m = Form->metaObject(); m && !IsFormBaseClass(m); m = m->superClass())
        names.append(QString::fromLatin1(m->className()));
    names.append(Form->objectName());
    for (const QString &name : std::as_const(names)) {
        if (!name.isEmpty() && resourceForms.contains(name)) {
            if (!MatchedForms.contains(name))
                MatchedForms.append(name);
            return;
        }
    }
    if (resourceForms.isEmpty() || IsQtOwnClass(Form))
        return;
    QStringList unmatched;
    for (const QString &f : resourceForms) {
        if (!MatchedForms.contains(f))
            unmatched.append(f);
    }
    unmatched.sort();
    Error(QStringLiteral("The form ") + Quoted(Form->objectName()) + QStringLiteral(" of class ")
          + Quoted(QString::fromLatin1(Form->metaObject()->className()))
          + QStringLiteral(" is not a form of this program's Zelwin resources; its texts are not translated.") + CRLF
          + QStringLiteral("Forms of the resources that no class has matched: ") + unmatched.join(QStringLiteral(", ")));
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
    if (!Component || TranslateClass(Component, Component->metaObject()))
        return;
    if (const QString name = Component->objectName(); HasSection(name))
        ApplySection(Component, name);
}

void TZariRavivivoz::TranslateAs(QObject *Component, const QMetaObject *AClass)
{
    TranslateClass(Component, AClass);
}

bool TZariRavivivoz::HasSection(const QString &Section) const
{
    return !Section.isEmpty()
        && std::any_of(fResForms.cbegin(), fResForms.cend(), [&Section](const TResForm &f) { return f.ClassName == Section; });
}

void TZariRavivivoz::ApplySection(QObject *Component, const QString &Section)
{
    for (const TResForm &form : std::as_const(fResForms)) {
        if (form.ClassName != Section)
            continue;
        // A copy: a handler run by a setter may load another language file meanwhile.
        const TResForm texts = form;
        const QString file = fSectionsFile;
        ++fApplying;
        const auto done = qScopeGuard([this] {
            if (--fApplying == 0)
                fOwnedIndexes.clear();
        });
        for (qsizetype j = 0; j < texts.Paths.size(); ++j) {
            const TReportPlace place(*this, file, texts.Lines.value(j));
            TranslateProp(Component, texts.Paths[j], texts.Values[j]);
        }
        break;
    }
}

bool TZariRavivivoz::TranslateClass(QObject *Component, const QMetaObject *AClass)
{
    if (!Component || !AClass)
        return false;
    bool applied = false;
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
        applied = TranslateClass(Component, parent);
    }
    const QString className = QString::fromLatin1(AClass->className());
    if (!HasSection(className))
        return applied;
    ApplySection(Component, className);
    return true;
}

QObject *TZariRavivivoz::OwnedByName(const QObject *Owner, const QString &Name)
{
    std::shared_ptr<const TOwnedIndex> &index = fOwnedIndexes[Owner];
    if (!index)
        index = std::make_shared<const TOwnedIndex>(Owner);
    return index->Find(Name);
}

void TZariRavivivoz::TranslateProp(QObject *Component, const QString &PropPath, const QString &Value)
{
    const auto unknown = [&] {
        // Many such paths are a stale file's normal state: no text is made that nobody reads.
        if (fErrorMode != emIgnore || ReportsToStandardError())
            Error(QStringLiteral("Unknown property ") + Quoted(PropPath) + QStringLiteral(" found in component ")
                  + Quoted(Component->objectName()) + QStringLiteral(".") + CRLF
                  + QStringLiteral("Remove it from language file"));
    };
    bool unresolved = false;
    try {
        const TPathTarget target =
            ResolvePropertyPath(Component, PropPath, [this](const QObject *Owner, const QString &Name) {
                return OwnedByName(Owner, Name);
            });
        if (target.Object)
            SetProp(*target.Object, target.Property, Value);
        else
            unresolved = true;
    } catch (const EZelwinSilentError &) {
        unknown();
    } catch (const std::exception &E) {
        Error(QStringLiteral("Translation error of property ") + Quoted(PropPath) + QStringLiteral(" in component ")
              + Quoted(Component->objectName()) + CRLF + ErrorText(E));
    }
    if (unresolved)
        unknown();
}

void TZariRavivivoz::SetProp(TPersistent &Instance, const QString &PropName, const QString &Value)
{
    if (!SetPathTargetText(Instance, PropName, Value))
        throw EZelwinSilentError();
}

namespace {

// The start of both start calls: automatic translation on, then the first of Chosen (a name
// in Folder), the file ZELWIN_LANGUAGE_FILE names and Fallback (a name in Folder) that is
// given and loads.
void StartLocalizer(const QString &Folder, const QString &Chosen, const QString &Fallback)
{
    ZariRavivivoz->SetAutoTranslate(true);
    const auto folderAfter = qScopeGuard([&Folder] { ZariRavivivoz->SetLanguageFolder(Folder); });
    ZariRavivivoz->SetLanguageFolder(Folder);
    if (!Chosen.isEmpty()) {
        ZariRavivivoz->LoadLanguageFile(Chosen);
        if (ZariRavivivoz->LanguageFile() == Chosen)
            return;
    }
    const QString given = qEnvironmentVariable(ZelwinLanguageFileVariable);
    if (!given.isEmpty()) {
        const QFileInfo file(given);
        ZariRavivivoz->SetLanguageFolder(file.absolutePath());
        ZariRavivivoz->LoadLanguageFile(file.fileName());
        // A file that does not load has been reported; the program's own choice stands in.
        if (ZariRavivivoz->LanguageFile() == file.fileName()) {
            StartZelwinLiveReload(file.absoluteFilePath());
            StartZelwinLiveChannel(file.absoluteFilePath());
            return;
        }
    }
    ZariRavivivoz->SetLanguageFolder(Folder);
    if (!Fallback.isEmpty())
        ZariRavivivoz->LoadLanguageFile(Fallback);
}

} // namespace

void ZelwinStartLocalizer(const QString &Folder, const QString &DefaultName)
{
    StartLocalizer(Folder, QString(), DefaultName);
}

void ZelwinStart(int &argc, char *argv[], const QString &ProgramName)
{
    RegisterZelwinResources();
    const QFileInfo exe(ExecutablePath(argc > 0 ? argv[0] : nullptr));
    const QString folder = exe.absolutePath() + PathDelim + QStringLiteral("lang");
    const QString program = ProgramName.isEmpty() ? exe.fileName() : ProgramName;
    const QString code = TakeLanguageArgument(argc, argv);
    StartLocalizer(folder, code.isEmpty() ? QString() : program + QLatin1Char('.') + code,
                   LocaleLanguageFile(folder, program));
}

void ZelwinLoadQtTranslations(const QString &Language)
{
    SetQtCatalogue(Language);
}

std::unique_ptr<QMessageBox> ZelwinErrorBox(const QString &Text)
{
    return std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Z.E.L.W.I.N. Error"), Text,
                                         QMessageBox::Ok);
}

// ---- The unit's start and end ----

TZariRavivivoz *ZariRavivivoz = nullptr;

// The redirections and the instance live as long as the process: the program's threads may
// fetch strings and translate texts while it exits, after any destructor of this unit had run.
class TLocalizerUnit
{
public:
    TLocalizerUnit()
    {
        MainThread = pthread_self();
        auto *redirections = new TRedirections;
        redirections->ResString = Redirected(&LoadResString, &TResStringer::MyLoadResString, redirections->ResStringError);
        redirections->Form = Redirected(&InitInheritedComponent, &TZariRavivivoz::MyInitInheritedComponent,
                                        redirections->FormError);
        Redirections = redirections;
        ZariRavivivoz = new TZariRavivivoz;
    }
    TLocalizerUnit(const TLocalizerUnit &) = delete;
    TLocalizerUnit &operator=(const TLocalizerUnit &) = delete;
};

static TLocalizerUnit LocalizerUnit;
