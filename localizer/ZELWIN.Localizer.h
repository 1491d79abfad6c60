#pragma once

// ZELWIN.Localizer: shows a program in another language without a change to its forms or
// code. The one instance ZariRavivivoz loads a language file, sets the texts of every open
// form from the file's form sections, translates every form created later as soon as it has
// been built, and serves the program's resource strings from the file. A form is built either
// through InitInheritedComponent or the ordinary Qt way, by uic's setupUi; both are seen. A
// program switches it on with one call, first thing in main(), before its application object:
//
//     int main(int argc, char *argv[])
//     {
//         ZelwinStart(argc, argv);
//         QApplication app(argc, argv);
//         ...
//
// ZelwinStart registers the program's Zelwin resources, chooses the language ("--lang <code>"
// on the command line, else the file ZELWIN_LANGUAGE_FILE names, else the user's locale) and
// loads <program folder>/lang/<program>.<code>.lng before any window is made or any resource
// string is fetched. Qt's own catalogue for that language (qtbase_<code>.qm) is installed as
// soon as the application object exists, so that standard buttons and Qt's dialogs follow.
// A program that chooses its language file itself calls ZelwinStartLocalizer instead, after
// creating its application object and registering its resources:
//
//     ZelwinStartLocalizer(AppDir() + QStringLiteral("lang"), QStringLiteral("program.en"));
//
// Everything here runs on the user-interface thread, except fetching resource strings, which
// any thread may do while no language file is being loaded.

#include "localizer/Published.h"
#include "platform/exceptions.h"
#include "platform/resstrings.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QMessageBox;
class QObject;
class TFuncReplacement;
class TOwnedIndex;
class TPersistent;
class TStrings;
class TTrTranslator;
class TZariRavivivoz;

// A problem of the runtime, raised in error mode 2.
ZELWIN_DECLARE_EXCEPTION(EZelwinError, Exception)

// A property path that leads nowhere. Used inside the translation of one path only.
class EZelwinSilentError : public EZelwinError
{
public:
    EZelwinSilentError() : EZelwinError(QString()) {}
    explicit EZelwinSilentError(const QString &message) : EZelwinError(message) {}
    QString ClassName() const override { return QStringLiteral("EZelwinSilentError"); }
};

// Serves LoadResString from the resource-string section of the loaded language file by
// redirecting it to MyLoadResString. An entry is matched to the running build's string by its
// qualified name, whatever identifier it carries, so a file made for an older build still gives
// every string that exists in both; strings the file lacks get the program's own text, answered
// from the program's table. The mark entry proves that the section is one of this runtime's
// language files.
//
// The redirection is written once, as the program starts, and stays: whether it translates is a
// flag it reads. Fetching is safe from any number of threads at any time, also while a section
// is loaded: a loaded table is published whole and never changed. Loading belongs to the
// user-interface thread.
class TResStringer
{
public:
    ~TResStringer() = default;
    TResStringer(const TResStringer &) = delete;
    TResStringer &operator=(const TResStringer &) = delete;

    bool Enabled() const { return fEnabled.load(std::memory_order_acquire); }
    // Whether fetches are answered from the table; stays off when the routine cannot be
    // redirected here.
    void SetEnabled(bool Value);

    // Reads the entries of a resource-string section from List, starting at line Index; on
    // return Index is the next section line or the line count. A section without the mark is
    // rejected as a whole; entries naming a string this build lacks are reported and ignored.
    void LoadResStrings(const QStringList &List, qsizetype &Index, bool Humanize, const QString &CRSeq,
                        const QString &CRLFSeq, const QString &LFSeq);
    // The translated text of this build's string Id.
    bool GetString(int Id, QString &S) const;
    // Whether a table has been loaded, and how many strings of this build it translates.
    bool HasTable() const { return fTable.Current() != nullptr; }
    qsizetype TableCount() const;

    // The replacement of LoadResString: the same signature, reached through the jump.
    static QString MyLoadResString(const TResStringRec *ResStringRec);

private:
    friend class TZariRavivivoz;
    explicit TResStringer(TZariRavivivoz &Owner);

    struct TItem
    {
        int Id; // the running build's identifier
        QString Text;
    };
    // Sorted by identifier, one item per identifier; never changed once published.
    using TTable = QList<TItem>;

    // Reports Text about line Index of the file being loaded.
    void Report(qsizetype Index, const QString &Text);

    TZariRavivivoz &Owner;
    // Why the routine cannot be redirected, when it cannot.
    QString ReplacementError;
    TPublished<TTable> fTable;
    std::atomic<bool> fEnabled{false};
    // Wanted on but switched off because the last section was rejected or failed: a later
    // sound section switches the translation on again.
    bool Suspended = false;
};

// The texts of one form, frame or data-module class: parallel lists of property paths and of
// decoded values.
struct TResForm
{
    QString ClassName;
    QStringList Paths;
    QStringList Values;
    // The line of each path in the language file, for reports.
    QList<qsizetype> Lines;
};

class TZariRavivivoz
{
public:
    using TBeforeLoadEvent = std::function<void(TZariRavivivoz *Sender, const QString &OldName, const QString &NewName)>;
    using TAfterLoadEvent = std::function<void(TZariRavivivoz *Sender, const QString &Name)>;

    // How Error reports.
    enum : quint8 {
        emIgnore = 0,
        emMessageBox = 1,
        emRaise = 2,
        emDebugOutput = 3,
        emCollect = 4,
    };

    ~TZariRavivivoz();
    TZariRavivivoz(const TZariRavivivoz &) = delete;
    TZariRavivivoz &operator=(const TZariRavivivoz &) = delete;

    // The name given to the last successful load, as given.
    QString LanguageFile() const { return fLanguageFile; }
    void SetLanguageFile(const QString &Name) { LoadLanguageFile(Name); }
    // Loads <language folder><Name>[.lng], replacing the form sections, and the resource
    // strings when the file has a section of them; with AutoTranslate, translates the open forms.
    void LoadLanguageFile(const QString &Name);
    // Loads the file at Path again (live preview, ZelwinLiveReload.cpp); when it fails to load,
    // the translation stays as it was and false is returned.
    bool ReloadLanguageFile(const QString &Path);
    // Loads Lines as the language file at Path holds them (the workbench's entries on top of
    // the saved file, ZelwinLiveChannel.cpp); when they fail to load, the translation stays as
    // it was and false is returned.
    bool ShowLanguageLines(const QString &Path, const QStringList &Lines);

    bool AutoTranslate() const { return fAutoTranslate.load(std::memory_order_acquire); }
    // On: every form built on the user-interface thread is translated as soon as it has been
    // built. InitInheritedComponent is redirected as the program starts; switching on redirects
    // the calls that the program's modules make to QMetaObject::connectSlotsByName, which every
    // setupUi of uic calls last (modules loaded later are redirected when it is switched on
    // again). Both redirections stay; switched off, they only pass the call on. A form built by
    // setupUi that no form of the program's resources matches is reported.
    void SetAutoTranslate(bool Value);

    // Applies the sections of the component's class and its ancestors; when none of them has
    // a section, the section named like the component's object name (uic names the form's
    // object after the form's class, which the C++ class need not repeat).
    void Translate(QObject *Component);
    // Applies the sections of AClass's ancestors below the form base classes, then AClass's
    // own; the frames Component owns are translated first.
    void TranslateAs(QObject *Component, const QMetaObject *AClass);
    void TranslateScreen();

    void Error(const QString &Text);
    // Error about line Line of the language file File (0: the file as a whole). With the
    // variable ZELWIN_REPORTS set to "1", every report is also written to standard error as one
    // line, "zelwin: <file>:<line>: <text>", whatever the error mode: a developer sees what a
    // language file lacks without changing the program.
    void ErrorAt(const QString &File, qsizetype Line, const QString &Text);
    static void GetEncoding(const QStringList &List, bool &Humanize, QString &CRSeq, QString &CRLFSeq, QString &LFSeq);
    void ClearResForms();

    const QList<TResForm> &ResForms() const { return fResForms; }
    TResStringer &Stringer() const { return *fStringer; }
    // Answers the program's tr() texts from the file's "[tr <context>]" sections.
    TTrTranslator &TrTranslator() const { return *fTrTranslator; }

    void SetOnBeforeLoad(TBeforeLoadEvent Handler) { OnBeforeLoad = std::move(Handler); }
    void SetOnAfterLoad(TAfterLoadEvent Handler) { OnAfterLoad = std::move(Handler); }
    // The reports collected in error mode 4.
    QStringList &ErrorList() { return fErrorList; }
    // Prefix of the names given to LoadLanguageFile; empty: the current folder.
    QString LanguageFolder() const { return fLanguageFolder; }
    void SetLanguageFolder(const QString &Folder) { fLanguageFolder = Folder; }
    quint8 ErrorMode() const { return fErrorMode; }
    void SetErrorMode(quint8 Mode) { fErrorMode = Mode; }

private:
    friend class TLocalizerUnit;
    friend class TResStringer;
    TZariRavivivoz();

    // While it lives, reports concern a line of a file.
    class TReportPlace;

    // LoadLanguageFile, with the file's lines given, or read from the file when Lines is null.
    void LoadLanguage(const QString &Name, const QStringList *Lines);
    // Loads the file at Path, or Lines as its lines, keeping the translation when it fails.
    bool LoadInPlace(const QString &Path, const QStringList *Lines);

    void TranslateProp(QObject *Component, const QString &PropPath, const QString &Value);
    // FindOwnedComponent through an index of the owner's components, kept while a section is
    // applied.
    QObject *OwnedByName(const QObject *Owner, const QString &Name);
    void SetProp(TPersistent &Instance, const QString &PropName, const QString &Value);
    static bool MyInitInheritedComponent(QObject *Instance, const QMetaObject *FormClass,
                                         const std::function<void()> &SetupUi);
    static void MyConnectSlotsByName(QObject *Object);
    // A form that setupUi has just built outside InitInheritedComponent.
    void FormBuilt(QObject *Form);
    // Translates AClass's part; whether a section of it or of an ancestor was applied.
    bool TranslateClass(QObject *Component, const QMetaObject *AClass);
    void ApplySection(QObject *Component, const QString &Section);
    bool HasSection(const QString &Section) const;

    QString fLanguageFile;
    QList<TResForm> fResForms;
    // The file the form sections come from, and the place a report being made concerns.
    QString fSectionsFile;
    QString fReportFile;
    qsizetype fReportLine = 0;
    // The sections being applied, one inside another, and the indexes of the owners met.
    int fApplying = 0;
    QHash<const QObject *, std::shared_ptr<const TOwnedIndex>> fOwnedIndexes;
    std::atomic<bool> fAutoTranslate{false};
    TBeforeLoadEvent OnBeforeLoad;
    TAfterLoadEvent OnAfterLoad;
    QStringList fErrorList;
    // Forms inside InitInheritedComponent: their setupUi's end is not the end of their building.
    QList<QObject *> Building;
    // The forms of the resources that a form built by setupUi has matched.
    QStringList MatchedForms;
    QString fLanguageFolder;
    quint8 fErrorMode = emIgnore;
    std::unique_ptr<TResStringer> fStringer;
    std::unique_ptr<TTrTranslator> fTrTranslator;
};

// The runtime's one instance: created when the program starts and kept to the end of the
// process, since the program's threads may use it while the program exits.
extern TZariRavivivoz *ZariRavivivoz;

// The environment variable that names a language file by its path. A program started with it
// shows that file, whatever its own choice of language: a translator sees the translation at
// work whatever the desktop's language.
inline constexpr char ZelwinLanguageFileVariable[] = "ZELWIN_LANGUAGE_FILE";

// The start call for main(): switches on the translation of every form as it is built, and
// loads the program's language: the file named by ZELWIN_LANGUAGE_FILE when that variable is
// set and the file loads, else DefaultName (without a folder, as LoadLanguageFile takes it) from
// Folder; an empty DefaultName loads nothing. Later loads by name look in Folder.
void ZelwinStartLocalizer(const QString &Folder, const QString &DefaultName);

// The start call for main(), callable before the application object exists (see the top of
// this file). The language file is <folder of the executable>/lang/<ProgramName>.<code>.lng;
// ProgramName defaults to the executable's file name. The code is the one given with
// "--lang <code>" or "--lang=<code>"; without it, the first of the user's locale's languages
// (e.g. "ru_RU", then "ru") for which such a file exists; with neither, the program keeps its
// own texts. "--lang" takes precedence over ZELWIN_LANGUAGE_FILE, and that over the locale.
// The option is taken out of argc and argv, as QApplication takes out its own options, so
// that the program's parsing of its command line does not see it.
void ZelwinStart(int &argc, char *argv[], const QString &ProgramName = QString());

// Installs Qt's own catalogue (qtbase_<Language>.qm from Qt's translations folder) for the
// language code Language, replacing the one installed before; an empty code or one without a
// catalogue removes it. Done as soon as the application object exists. Loading a language file
// <name>.<code>.lng does this for <code>.
void ZelwinLoadQtTranslations(const QString &Language);

// Told of every resource string the program fetches and the text it gets, from any thread,
// while set: the channel to the workbench finds a picked text's string by it. Null: none.
using TResStringNote = void (*)(quint32 Identifier, const QString &Text);
void SetZelwinResStringNote(TResStringNote Note);

// The message box of error mode 1: Text with the caption "Z.E.L.W.I.N. Error", the error icon
// and an OK button.
std::unique_ptr<QMessageBox> ZelwinErrorBox(const QString &Text);
