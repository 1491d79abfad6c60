#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZELWIN.Localizer_p.h"

#include "langfile/FileNames.h"
#include "langfile/LangFile.h"
#include "langfile/LangReader.h"
#include "langfile/StringUtils.h"
#include "langfile/TrTexts.h"
#include "langfile/ValueEncoding.h"
#include "localizer/ComponentModel.h"
#include "localizer/LangFileIndex.h"
#include "localizer/ZELWIN.Detours.h"
#include "localizer/ZELWIN.TrTranslator.h"
#include "localizer/ZelwinLiveChannel.h"
#include "localizer/ZelwinLiveReload.h"
#include "platform/fileio.h"
#include "platform/forms.h"
#include "platform/messagehook.h"
#include "platform/paths.h"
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
#include <array>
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

TResStringer::TResStringer(TZariRavivivoz::TPrivate &Owner)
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

void TResStringer::Report(qsizetype Line, const QString &Text)
{
    Owner.ErrorAt(Owner.fReportFile, Line, Text);
}

void TResStringer::LoadResStrings(TLangReader &Reader, const ValueEncoding &Encoding)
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
    qsizetype firstUnknown = 0;
    QSet<int> seen;
    for (TLangLine line; Reader.NextEntry(&line);) {
        const TLangEntry entry = line.Entry();
        if (entry.BeginsWithParenthesis()) {
            if (const QString report = MarkedLineReport(line.Text, entry, QStringLiteral("You have to delete it!"));
                !report.isEmpty())
                Report(line.Number, report);
            continue;
        }
        QString rest = line.Text.toString();
        const QString idText = SplitBy(rest, QStringLiteral("_"));
        bool ok = false;
        idText.toInt(&ok);
        if (!ok) {
            Report(line.Number, QStringLiteral("Bad resource ID in language file: ") + Quoted(idText));
            continue;
        }
        // The identifier the file gives is that of the build it was made for; the name says
        // which string of this build the entry translates.
        // A text changed in the program carries a version suffix ("{2}"): the name is before it.
        QString name = SplitBy(rest, QStringLiteral("="));
        name = SplitBy(name, QStringLiteral("{"));
        const QString text = Encoding.Decode(rest, CRLF);
        if (name == MarkQualifiedName && text == MarkText)
            markFound = true;
        const auto id = identifiers.constFind(name);
        if (id == identifiers.cend()) {
            if (unknown.isEmpty())
                firstUnknown = line.Number;
            unknown.append(line.Text.toString());
            continue;
        }
        if (seen.contains(*id)) {
            Report(line.Number, DuplicateLineReport(line.Text.toString()));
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
        Report(0, QStringLiteral("Can't find the special string ") + MarkQualifiedName
               + QStringLiteral(" in the loaded language file. This language file is corrupted."));
    } else if (!redirected) {
        table.clear();
        Report(0, ReplacementError + CRLF + QStringLiteral("Messages of this application will not be translated."));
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

// ---- The sections of a language file ----

namespace {

// What a language file says before its sections are read: whether it is signed, the lines that
// state how its values are written, and its language.
struct TFileHead
{
    bool Signed = false;
    QStringList KeyLines;
    QString Language;
};

// Reads the head of a file's lines. The encoding's keys count wherever they stand, as
// ValueEncoding::FromHeader finds them in all of a file's lines: the first line of each key is
// kept, and the reading ends at the first section line once every key has been met, as it has
// in the header of every file the tools write.
TFileHead ReadFileHead(LangLines Lines, const QString &Path)
{
    static const std::array<QString, 5> keys{QStringLiteral("Humanize"), QStringLiteral("HumanizeDivider"),
                                             QStringLiteral("HumanizedCR"), QStringLiteral("HumanizedCRLF"),
                                             QStringLiteral("HumanizedLF")};
    TFileHead head;
    QStringList header;
    QStringList keyLines;
    std::array<bool, keys.size()> met{};
    bool inHeader = true;
    QStringView line;
    for (bool first = true; Lines.Next(&line); first = false) {
        if (first) {
            if (line != LangSignature)
                return head;
            head.Signed = true;
        }
        if (inHeader && IsSectionLine(line))
            inHeader = false;
        if (inHeader)
            header.append(line.toString());
        if (const qsizetype eq = line.indexOf(u'='); eq >= 0) {
            for (std::size_t k = 0; k < keys.size(); ++k) {
                if (!met[k] && line.first(eq).compare(keys[k], Qt::CaseInsensitive) == 0) {
                    met[k] = true;
                    keyLines.append(line.toString());
                }
            }
        }
        if (!inHeader && std::all_of(met.cbegin(), met.cend(), [](bool m) { return m; }))
            break;
    }
    head.KeyLines = keyLines;
    head.Language = LangFileLanguage(header, Path);
    return head;
}

// Reads the sections of one language file: the form sections into the runtime's forms, the
// resource strings and the tr() texts into their translators.
class TSectionLoader
{
public:
    // Runs, when given, gets the lines of the runs of tr() sections read (LangFileIndex.h); a
    // run that goes on to the file's end has LinesAfter -1.
    TSectionLoader(TZariRavivivoz::TPrivate &Runtime, QList<TResForm> &Forms, const QString &Path, const ValueEncoding &Encoding,
                   QList<TTrRun> *Runs = nullptr)
        : Runtime(Runtime), Forms(Forms), Path(Path), Encoding(Encoding), Runs(Runs)
    {
    }

    // False when a fault of the file, reported, ends the load.
    bool Load(TLangReader &Reader)
    {
        for (TLangLine section; Reader.NextSection(&section);) {
            const QString name = section.Section().toString();
            const bool resStrings = section.Text.toString().toUpper() == QLatin1Char('[') + ResourceStringsSection + QLatin1Char(']');
            const bool tr = !resStrings && !TrSectionContext(name).isNull();
            NoteSection(section.Number, tr);
            if (resStrings)
                Runtime.Stringer().LoadResStrings(Reader, Encoding);
            else if (tr)
                Runtime.TrTranslator().LoadSection(Reader, Encoding);
            else if (!LoadForm(Reader, section, name))
                return false;
        }
        return true;
    }

private:
    void NoteSection(qsizetype Number, bool Tr)
    {
        if (!Runs)
            return;
        const bool inRun = !Runs->isEmpty() && Runs->last().LinesAfter < 0;
        if (Tr && !inRun)
            Runs->append(TTrRun{0, 0, Number - 1, -1, {}});
        else if (!Tr && inRun)
            Runs->last().LinesAfter = Number - 1;
    }

    bool LoadForm(TLangReader &Reader, const TLangLine &Section, const QString &ClassName)
    {
        if (ClassName.startsWith(DeletedPrefix)) {
            Runtime.ErrorAt(Path, Section.Number, QStringLiteral("Deleted component in language file:") + CRLF
                                                      + Quoted(Section.Text.toString()) + CRLF
                                                      + QStringLiteral("You have to remove it!"));
            return false;
        }
        // A second section of a class adds to the first. An index, not a reference: a report
        // shown in a message box runs events meanwhile.
        const qsizetype form = std::find_if(Forms.cbegin(), Forms.cend(),
                                            [&ClassName](const TResForm &f) { return f.ClassName == ClassName; })
            - Forms.cbegin();
        if (form == Forms.size())
            Forms.append(TResForm{ClassName, {}, {}, {}});
        for (TLangLine line; Reader.NextEntry(&line);) {
            if (!LoadFormEntry(line, form))
                return false;
        }
        return true;
    }

    bool LoadFormEntry(const TLangLine &Line, qsizetype Form)
    {
        if (Form >= Forms.size()) // cleared while a report was shown
            return true;
        const TLangEntry entry = Line.Entry();
        if (entry.BeginsWithParenthesis()) {
            if (const QString report = MarkedLineReport(Line.Text, entry, QStringLiteral("You have to remove it!"));
                !report.isEmpty())
                Runtime.ErrorAt(Path, Line.Number, report);
            return true;
        }
        // A text changed in the program carries a version suffix ("{2}"): the path is before it.
        const qsizetype brace = entry.Name.indexOf(u'{');
        const QString propPath = (brace < 0 ? entry.Name : entry.Name.first(brace)).toString();
        if (propPath.isEmpty()) {
            Runtime.ErrorAt(Path, Line.Number, QStringLiteral("Bad line in language file: ") + Quoted(Line.Text.toString()));
            return false;
        }
        const QString decoded = Encoding.Decode(entry.Value.toString(), FormEqualReplacement);
        if (decoded.size() > MaxFormValueLength) {
            Runtime.ErrorAt(Path, Line.Number,
                            QStringLiteral("Too long a value in language file (%1 characters, at most %2):")
                                    .arg(decoded.size())
                                    .arg(MaxFormValueLength)
                                + CRLF + Quoted(propPath) + CRLF + QStringLiteral("It is ignored."));
            return true;
        }
        // Class name and path, letter case folded as paths are resolved.
        const QString key = Forms[Form].ClassName + QLatin1Char('\n') + propPath.toCaseFolded();
        if (Seen.contains(key)) {
            Runtime.ErrorAt(Path, Line.Number, DuplicateLineReport(Line.Text.toString()));
            return true;
        }
        Seen.insert(key);
        TResForm &form = Forms[Form];
        form.Paths.append(propPath);
        form.Values.append(decoded);
        form.Lines.append(Line.Number);
        return true;
    }

    TZariRavivivoz::TPrivate &Runtime;
    QList<TResForm> &Forms;
    const QString &Path;
    const ValueEncoding &Encoding;
    QList<TTrRun> *Runs;
    QSet<QString> Seen;
};

// A language file at least this large keeps an index of its tr() texts (LangFileIndex.h); a
// smaller one is read whole at every load, which costs less than checking an index.
constexpr qint64 IndexedLangFileSize = qint64(1) << 20;

// A part of a language file: bytes to read line by line, the lines of the file before them
// given, or a run of tr() sections whose texts an index holds.
struct TFilePart
{
    QByteArray Bytes;
    qsizetype LinesBefore = 0;
    const TTrRun *Run = nullptr;
};

// The parts of the file at Path between the runs of Index, read from the file Index was made
// from; none when the file cannot be read or is not that file any more.
std::optional<QList<TFilePart>> ReadBetweenRuns(const QString &Path, const TLangFileIndex &Index)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, Path, MaxLangFileSize, &reason))
        return std::nullopt;
    QList<TFilePart> parts;
    qint64 at = 0;
    qsizetype lines = 0;
    const auto readTo = [&](qint64 End) {
        if (End == at)
            return true;
        QByteArray bytes(End - at, '\0');
        if (!file.seek(at) || file.read(bytes.data(), bytes.size()) != bytes.size())
            return false;
        parts.append({std::move(bytes), lines, nullptr});
        return true;
    };
    for (const TTrRun &run : Index.Runs) {
        if (!readTo(run.Begin))
            return std::nullopt;
        parts.append({QByteArray(), run.LinesBefore, &run});
        at = run.End;
        lines = run.LinesAfter;
    }
    if (!readTo(Index.Stamp.Size) || parts.isEmpty() || parts.first().Run || LangFileStampOf(Path) != Index.Stamp)
        return std::nullopt;
    return parts;
}

// Gives the runs, whose lines the loader noted, their places in Bytes, the file's bytes: the
// lines are cut as LangLines cuts them.
void PlaceRuns(QList<TTrRun> &Runs, const QByteArray &Bytes)
{
    const qsizetype mark = Bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    LangByteLines cutter(QByteArrayView(Bytes).sliced(mark));
    // The byte each line begins at, asked for in order of the lines.
    qsizetype number = 0;
    QByteArrayView line;
    const auto startOf = [&](qsizetype Line) {
        while (number < Line - 1 && cutter.Next(&line))
            ++number;
        if (number == Line - 1 && cutter.Next(&line)) {
            ++number;
            return qint64(line.data() - Bytes.constData());
        }
        return qint64(Bytes.size());
    };
    for (TTrRun &run : Runs) {
        run.Begin = startOf(run.LinesBefore + 1);
        if (run.LinesAfter < 0) {
            while (cutter.Next(&line))
                ++number;
            run.End = Bytes.size();
            run.LinesAfter = number;
        } else {
            run.End = startOf(run.LinesAfter + 1);
        }
    }
}

// Writes the index of the file at Path, just read whole from Bytes, and puts its mapped table in
// force in place of the one read, which is then freed. An index only saves time: when it cannot
// be written or read back, the table read stays in force and nothing is reported.
void KeepIndex(TTrTranslator &Translator, const QString &Path, TLangFileIndex Index, const QList<TKeptReport> &Reports,
               const QByteArray &Bytes, const ValueEncoding &Encoding)
{
    PlaceRuns(Index.Runs, Bytes);
    // Both in the order of the lines.
    auto report = Reports.cbegin();
    for (TTrRun &run : Index.Runs) {
        while (report != Reports.cend() && report->Line <= run.LinesBefore)
            ++report;
        for (; report != Reports.cend() && report->Line <= run.LinesAfter; ++report)
            run.Reports.append(*report);
    }
    const QString indexPath = LangFileIndexPath(Path);
    QString reason;
    TLangFileIndex written;
    TTrTextTable mapped;
    if (WriteLangFileIndex(indexPath, Index, Translator.LoadedTable(), &reason)
        && ReadLangFileIndex(indexPath, Index.Stamp, &written, &mapped))
        Translator.UseTable(std::move(mapped), Encoding);
}

} // namespace

// ---- TZariRavivivoz ----

TZariRavivivoz::TPrivate::TPrivate(TZariRavivivoz &Face)
    : Face(Face),
      fStringer(new TResStringer(*this)),
      fTrTranslator(std::make_unique<TTrTranslator>(
          [this](qsizetype Line, const QString &Text) {
              if (fTrReports)
                  fTrReports->append({Line, Text});
              ErrorAt(fReportFile, Line, Text);
          }))
{
    fStringer->SetEnabled(true);
}

TZariRavivivoz::TPrivate::~TPrivate() = default;

void TZariRavivivoz::TPrivate::ClearResForms()
{
    fResForms.clear();
}

class TZariRavivivoz::TPrivate::TReportPlace
{
public:
    // File by value: a caller may hand over the place in force, fReportFile itself.
    TReportPlace(TPrivate &Owner, QString File, qsizetype Line)
        : Owner(Owner), File(std::exchange(Owner.fReportFile, std::move(File))), Line(std::exchange(Owner.fReportLine, Line))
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
    TPrivate &Owner;
    QString File;
    qsizetype Line;
};

void TZariRavivivoz::TPrivate::ErrorAt(const QString &File, qsizetype Line, const QString &Text)
{
    const TReportPlace place(*this, File, Line);
    Error(Text);
}

void TZariRavivivoz::TPrivate::Error(const QString &Text)
{
    if (ReportsToStandardError())
        WriteDebugOutput(ReportLine(fReportFile, fReportLine, Text));
    switch (fErrorMode) {
    case emMessageBox:
        if (const TMessageBoxHook hook = MessageBoxHook())
            hook(Text);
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

void TZariRavivivoz::TPrivate::LoadLanguageFile(const QString &Name)
{
    LoadLanguage(Name, nullptr);
}

void TZariRavivivoz::TPrivate::LoadLanguage(const QString &Name, const QStringList *Given)
{
    if (OnBeforeLoad)
        OnBeforeLoad(&Face, fLanguageFile, Name);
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

        // The file's text: all of it, or the parts between the runs of tr() sections that its
        // index holds. Its lines are decoded as they are read, once for the head and once for
        // the sections: the text of a large file is never held whole.
        QByteArray bytes;
        std::optional<TLangFileStamp> stamp;
        std::optional<TLangFileIndex> index;
        TTrTextTable indexedTable;
        QList<TFilePart> parts;
        if (!Given) {
            // A file whose first bytes are no language file's is refused before it is read: it
            // may be a huge file of anything.
            QString reason;
            if (QFile probe; OpenRegularFile(probe, path, MaxLangFileSize, &reason)
                             && !LangFileStartIsSigned(probe.read(LangSignatureProbeSize))) {
                ErrorAt(path, 1, QStringLiteral("Bad signature in language file ") + Quoted(path));
                return;
            }
            if (QFileInfo(path).size() >= IndexedLangFileSize && (stamp = LangFileStampOf(path))) {
                if (TLangFileIndex read; ReadLangFileIndex(LangFileIndexPath(path), *stamp, &read, &indexedTable)) {
                    index = std::move(read);
                    if (std::optional<QList<TFilePart>> between = ReadBetweenRuns(path, *index))
                        parts = std::move(*between);
                    else
                        index.reset();
                }
            }
            if (!index) {
                if (!ReadLangFileBytes(path, &bytes, &reason))
                    throw EFOpenError(QStringLiteral("Cannot open file ") + Quoted(path) + QStringLiteral(". ") + reason);
                parts = {TFilePart{bytes, 0, nullptr}};
            }
        }
        const TFileHead head = ReadFileHead(Given ? LangLines(*Given) : LangLines::Runtime(parts.first().Bytes), path);
        if (!head.Signed) {
            ErrorAt(path, 1, QStringLiteral("Bad signature in language file ") + Quoted(path));
            return;
        }

        const ValueEncoding encoding = ValueEncoding::FromHeader(index ? index->KeyLines : head.KeyLines);
        const QString &language = head.Language;
        fTrTranslator->BeginLoad(language);
        // A large file read whole is read for its index as well: the runs of its tr() sections
        // and the reports they gave are noted.
        const bool indexing = stamp && !index;
        QList<TTrRun> runs;
        QList<TKeptReport> trReports;
        const auto noting = qScopeGuard([this] { fTrReports = nullptr; });
        fTrReports = indexing ? &trReports : nullptr;
        TSectionLoader loader(*this, fResForms, path, encoding, indexing ? &runs : nullptr);
        if (Given) {
            TLangReader reader{LangLines(*Given)};
            if (!loader.Load(reader))
                return;
        }
        for (const TFilePart &part : std::as_const(parts)) {
            if (part.Run) {
                for (const TKeptReport &report : part.Run->Reports)
                    ErrorAt(fReportFile, report.Line, report.Text);
                continue;
            }
            TLangReader reader{LangLines::Runtime(part.Bytes), part.LinesBefore};
            if (!loader.Load(reader))
                return;
        }
        if (index)
            fTrTranslator->UseTable(std::move(indexedTable), encoding);
        else if (indexing && LangFileStampOf(path) == stamp)
            KeepIndex(*fTrTranslator, path, TLangFileIndex{*stamp, head.KeyLines, std::move(runs)}, trReports, bytes, encoding);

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
            OnAfterLoad(&Face, fLanguageFile);
    } catch (const std::exception &E) {
        ErrorAt(path, 0, QStringLiteral("Error while loading language file ") + Quoted(path) + CRLF + ErrorText(E));
    }
}

void TZariRavivivoz::TPrivate::SetAutoTranslate(bool Value)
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

bool TZariRavivivoz::TPrivate::MyInitInheritedComponent(QObject *Instance, const QMetaObject *FormClass,
                                              const std::function<void()> &SetupUi)
{
    // A frame built while its form is built is translated with the form, not on its own.
    TPrivate *self = ZariRavivivoz ? ZariRavivivoz->d.get() : nullptr;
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

void TZariRavivivoz::TPrivate::MyConnectSlotsByName(QObject *Object)
{
    RealConnectSlotsByName()(Object);
    TPrivate *self = ZariRavivivoz ? ZariRavivivoz->d.get() : nullptr;
    if (!self || !Object || !self->AutoTranslate() || !OnMainThread())
        return;
    // What is built inside a form that is still being built is translated with that form,
    // frames included, once the form is complete.
    if (self->Building.isEmpty() && !InsideFormBeingBuilt(Object))
        self->FormBuilt(Object);
}

void TZariRavivivoz::TPrivate::FormBuilt(QObject *Form)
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

void TZariRavivivoz::TPrivate::TranslateScreen()
{
    const QList<QWidget *> forms = OpenForms();
    QList<QPointer<QWidget>> open(forms.cbegin(), forms.cend());
    for (const QPointer<QWidget> &form : std::as_const(open)) {
        if (form)
            Translate(form);
    }
}

void TZariRavivivoz::TPrivate::Translate(QObject *Component)
{
    if (!Component || TranslateClass(Component, Component->metaObject()))
        return;
    if (const QString name = Component->objectName(); HasSection(name))
        ApplySection(Component, name);
}

void TZariRavivivoz::TPrivate::TranslateAs(QObject *Component, const QMetaObject *AClass)
{
    TranslateClass(Component, AClass);
}

bool TZariRavivivoz::TPrivate::HasSection(const QString &Section) const
{
    return !Section.isEmpty()
        && std::any_of(fResForms.cbegin(), fResForms.cend(), [&Section](const TResForm &f) { return f.ClassName == Section; });
}

void TZariRavivivoz::TPrivate::ApplySection(QObject *Component, const QString &Section)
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

bool TZariRavivivoz::TPrivate::TranslateClass(QObject *Component, const QMetaObject *AClass)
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

QObject *TZariRavivivoz::TPrivate::OwnedByName(const QObject *Owner, const QString &Name)
{
    std::shared_ptr<const TOwnedIndex> &index = fOwnedIndexes[Owner];
    if (!index)
        index = std::make_shared<const TOwnedIndex>(Owner);
    return index->Find(Name);
}

void TZariRavivivoz::TPrivate::TranslateProp(QObject *Component, const QString &PropPath, const QString &Value)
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

void TZariRavivivoz::TPrivate::SetProp(TPersistent &Instance, const QString &PropName, const QString &Value)
{
    if (!SetPathTargetText(Instance, PropName, Value))
        throw EZelwinSilentError();
}

// ---- The instance the program calls ----

TZariRavivivoz::TZariRavivivoz() : d(std::make_unique<TPrivate>(*this))
{
}

TZariRavivivoz::~TZariRavivivoz() = default;

QString TZariRavivivoz::LanguageFile() const { return d->fLanguageFile; }
void TZariRavivivoz::SetLanguageFile(const QString &Name) { d->LoadLanguageFile(Name); }
void TZariRavivivoz::LoadLanguageFile(const QString &Name) { d->LoadLanguageFile(Name); }
bool TZariRavivivoz::ReloadLanguageFile(const QString &Path) { return d->ReloadLanguageFile(Path); }
bool TZariRavivivoz::ShowLanguageLines(const QString &Path, const QStringList &Lines) { return d->ShowLanguageLines(Path, Lines); }
bool TZariRavivivoz::AutoTranslate() const { return d->AutoTranslate(); }
void TZariRavivivoz::SetAutoTranslate(bool Value) { d->SetAutoTranslate(Value); }
void TZariRavivivoz::Translate(QObject *Component) { d->Translate(Component); }
void TZariRavivivoz::TranslateAs(QObject *Component, const QMetaObject *AClass) { d->TranslateAs(Component, AClass); }
void TZariRavivivoz::TranslateScreen() { d->TranslateScreen(); }
void TZariRavivivoz::Error(const QString &Text) { d->Error(Text); }
void TZariRavivivoz::ErrorAt(const QString &File, qsizetype Line, const QString &Text) { d->ErrorAt(File, Line, Text); }
void TZariRavivivoz::ClearResForms() { d->ClearResForms(); }
const QList<TResForm> &TZariRavivivoz::ResForms() const { return d->fResForms; }
TResStringer &TZariRavivivoz::Stringer() const { return d->Stringer(); }
TTrTranslator &TZariRavivivoz::TrTranslator() const { return d->TrTranslator(); }
void TZariRavivivoz::SetOnBeforeLoad(TBeforeLoadEvent Handler) { d->OnBeforeLoad = std::move(Handler); }
void TZariRavivivoz::SetOnAfterLoad(TAfterLoadEvent Handler) { d->OnAfterLoad = std::move(Handler); }
QStringList &TZariRavivivoz::ErrorList() { return d->fErrorList; }
QString TZariRavivivoz::LanguageFolder() const { return d->fLanguageFolder; }
void TZariRavivivoz::SetLanguageFolder(const QString &Folder) { d->fLanguageFolder = Folder; }
quint8 TZariRavivivoz::ErrorMode() const { return d->fErrorMode; }
void TZariRavivivoz::SetErrorMode(quint8 Mode) { d->fErrorMode = Mode; }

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
        redirections->Form = Redirected(&InitInheritedComponent, &TZariRavivivoz::TPrivate::MyInitInheritedComponent,
                                        redirections->FormError);
        Redirections = redirections;
        ZariRavivivoz = new TZariRavivivoz;
    }
    TLocalizerUnit(const TLocalizerUnit &) = delete;
    TLocalizerUnit &operator=(const TLocalizerUnit &) = delete;
};

static TLocalizerUnit LocalizerUnit;
