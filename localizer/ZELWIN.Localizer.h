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

#include "platform/exceptions.h"
#include "platform/resstrings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QMessageBox;
class QObject;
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

// Serves the program's resource strings from the loaded file (ZELWIN.Localizer_p.h).
class TResStringer;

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
    QString LanguageFile() const;
    void SetLanguageFile(const QString &Name);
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

    bool AutoTranslate() const;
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
    void ClearResForms();

    const QList<TResForm> &ResForms() const;
    TResStringer &Stringer() const;
    // Answers the program's tr() texts from the file's "[tr <context>]" sections.
    TTrTranslator &TrTranslator() const;

    void SetOnBeforeLoad(TBeforeLoadEvent Handler);
    void SetOnAfterLoad(TAfterLoadEvent Handler);
    // The reports collected in error mode 4.
    QStringList &ErrorList();
    // Prefix of the names given to LoadLanguageFile; empty: the current folder.
    QString LanguageFolder() const;
    void SetLanguageFolder(const QString &Folder);
    quint8 ErrorMode() const;
    void SetErrorMode(quint8 Mode);

private:
    friend class TLocalizerUnit;
    TZariRavivivoz();

public:
    // What the runtime keeps and does behind these calls (ZELWIN.Localizer_p.h).
    class TPrivate;

private:
    std::unique_ptr<TPrivate> d;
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
