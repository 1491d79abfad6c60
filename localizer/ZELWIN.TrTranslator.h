#pragma once

// Answers the tr() texts of a Qt program (QObject::tr, QCoreApplication::translate) from the
// "[tr <context>]" sections of the loaded language file. Texts the file does not translate
// (absent, marked, empty) get no answer, so Qt shows the program's own text.
//
// Answering is safe from any number of threads at once, also while a file is loaded and
// published: an answer comes wholly from the texts and plural rule in force before a
// publication or wholly from those after it. Loading and publishing belong to the
// user-interface thread.

#include "langfile/LangReader.h"
#include "langfile/TrTexts.h"
#include "langfile/ValueEncoding.h"
#include "localizer/Published.h"
#include "localizer/TrTextTable.h"

#include <QStringList>
#include <QTranslator>

#include <atomic>
#include <functional>

// The report of an entry that repeats one read before it: of every kind of entry (form, tr()
// text, resource string) the first one counts.
QString DuplicateLineReport(const QString &Line);
// The report of a marked entry in a language file in use: the line of an entry that left the
// program ("(x)", with ObsoleteAdvice) or of one not translated ("(!)"); empty for any other
// marker, which is passed over silently.
QString MarkedLineReport(QStringView Line, const TLangEntry &Entry, const QString &ObsoleteAdvice);

class TTrTranslator : public QTranslator
{
public:
    // Reports Text about a line of the file being loaded.
    using TReport = std::function<void(qsizetype Line, const QString &Text)>;

    explicit TTrTranslator(TReport Report, QObject *Parent = nullptr);
    ~TTrTranslator() override;

    // Starts reading a language file of the language Language; the texts in force stay until
    // Publish.
    void BeginLoad(const QString &Language);
    // Reads the entries of the tr() section whose section line Reader gave last, up to the next
    // section line.
    void LoadSection(TLangReader &Reader, const ValueEncoding &Encoding);
    // The texts read since BeginLoad, and the texts to put in force instead: those of the same
    // file, read earlier and kept (LangFileIndex.h), their values written in Encoding.
    const TTrTextTable &LoadedTable() const { return Loading.Table; }
    void UseTable(TTrTextTable Table, const ValueEncoding &Encoding);
    // Puts the texts read since BeginLoad in force and, when tr() texts are or were in force,
    // lets every window know (LanguageChange), so that programs that retranslate their texts
    // follow; the events are delivered before this returns (or, before the application object
    // exists, as soon as it is made).
    void Publish();

    QString translate(const char *Context, const char *SourceText, const char *Disambiguation = nullptr,
                      int N = -1) const override;
    bool isEmpty() const override;

    // Told of every text asked for (its context and key) and the text the program shows for it (the translation, or
    // the program's own text), from any thread; while one is set, the translator stays
    // installed also without texts, so that it hears of them all. Null: none.
    using TShownNote = void (*)(const char *Context, quint64 Key, const QString &Shown);
    void SetShownNote(TShownNote Note);

private:
    // Installs or removes the translator as its texts say and sends LanguageChange; before the
    // application object exists, waits for it.
    void Announce();
    static void InstallAtStart();

    // What one file says; never changed once published. The values stay as written in the file
    // and are decoded with the file's encoding when a text is asked for.
    struct TTexts
    {
        TTrTextTable Table;
        TPluralRule Rule = TPluralRule::NotOne;
        ValueEncoding Encoding;
    };

    // Whether the translator is wanted among the application's.
    bool Wanted() const { return !isEmpty() || fShownNote.load(std::memory_order_acquire); }
    QString Translation(quint64 Key, int N) const;

    TReport Report;
    std::atomic<TShownNote> fShownNote{nullptr};
    TPublished<TTexts> fTexts;
    TTexts Loading;
    bool Installed = false;
};
