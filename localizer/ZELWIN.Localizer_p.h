#pragma once

// The runtime behind ZELWIN.Localizer.h: the state of the one instance and the translation of
// resource strings. Used by the runtime's own sources and its tests; not installed.

#include "localizer/Published.h"
#include "localizer/ZELWIN.Localizer.h"

#include <QHash>
#include <QMetaObject>

#include <atomic>

class TFuncReplacement;
struct TKeptReport;
class TLangReader;
class TOwnedIndex;
class TPersistent;
class TStrings;
struct ValueEncoding;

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

    // Reads the entries of the resource-string section whose section line Reader gave last, up
    // to the next section line. A section without the mark is rejected as a whole; entries
    // naming a string this build lacks are reported and ignored.
    void LoadResStrings(TLangReader &Reader, const ValueEncoding &Encoding);
    // The translated text of this build's string Id.
    bool GetString(int Id, QString &S) const;
    // Whether a table has been loaded, and how many strings of this build it translates.
    bool HasTable() const { return fTable.Current() != nullptr; }
    qsizetype TableCount() const;

    // The replacement of LoadResString: the same signature, reached through the jump.
    static QString MyLoadResString(const TResStringRec *ResStringRec);

private:
    friend class TZariRavivivoz::TPrivate;
    explicit TResStringer(TZariRavivivoz::TPrivate &Owner);

    struct TItem
    {
        int Id; // the running build's identifier
        QString Text;
    };
    // Sorted by identifier, one item per identifier; never changed once published.
    using TTable = QList<TItem>;

    // Reports Text about line Line of the file being loaded (0: the file as a whole).
    void Report(qsizetype Line, const QString &Text);

    TZariRavivivoz::TPrivate &Owner;
    // Why the routine cannot be redirected, when it cannot.
    QString ReplacementError;
    TPublished<TTable> fTable;
    std::atomic<bool> fEnabled{false};
    // Wanted on but switched off because the last section was rejected or failed: a later
    // sound section switches the translation on again.
    bool Suspended = false;
};

class TZariRavivivoz::TPrivate
{
public:
    using TBeforeLoadEvent = TZariRavivivoz::TBeforeLoadEvent;
    using TAfterLoadEvent = TZariRavivivoz::TAfterLoadEvent;

    explicit TPrivate(TZariRavivivoz &Face);
    ~TPrivate();

    // The calls of TZariRavivivoz that do more than give or set a value.
    void LoadLanguageFile(const QString &Name);
    bool ReloadLanguageFile(const QString &Path);
    bool ShowLanguageLines(const QString &Path, const QStringList &Lines);
    bool AutoTranslate() const { return fAutoTranslate.load(std::memory_order_acquire); }
    void SetAutoTranslate(bool Value);
    void Translate(QObject *Component);
    void TranslateAs(QObject *Component, const QMetaObject *AClass);
    void TranslateScreen();
    void Error(const QString &Text);
    void ErrorAt(const QString &File, qsizetype Line, const QString &Text);
    void ClearResForms();
    TResStringer &Stringer() const { return *fStringer; }
    TTrTranslator &TrTranslator() const { return *fTrTranslator; }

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

    // The instance the program calls, which the load events name as their sender.
    TZariRavivivoz &Face;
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
    // While a file is read for its index: the reports its tr() sections give, kept.
    QList<TKeptReport> *fTrReports = nullptr;
    std::unique_ptr<TResStringer> fStringer;
    std::unique_ptr<TTrTranslator> fTrTranslator;
};
