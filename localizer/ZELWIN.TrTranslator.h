#pragma once

// Answers the tr() texts of a Qt program (QObject::tr, QCoreApplication::translate) from the
// "[tr <context>]" sections of the loaded language file. Texts the file does not translate
// (absent, marked, empty) get no answer, so Qt shows the program's own text.
//
// Answering is safe from any number of threads at once; loading and publishing belong to the
// user-interface thread and must not overlap an answer.

#include "langfile/TrTexts.h"

#include <QHash>
#include <QStringList>
#include <QTranslator>

#include <functional>

class TTrTranslator : public QTranslator
{
public:
    using TReport = std::function<void(const QString &Text)>;

    explicit TTrTranslator(TReport Report, QObject *Parent = nullptr);
    ~TTrTranslator() override;

    // Starts reading a language file of the language Language; the texts in force stay until
    // Publish.
    void BeginLoad(const QString &Language);
    // Reads the entries of one tr() section from List, starting at line Index; on return Index
    // is the next section line or the line count.
    void LoadSection(const QStringList &List, qsizetype &Index, bool Humanize, const QString &CRSeq,
                     const QString &CRLFSeq, const QString &LFSeq);
    // Puts the texts read since BeginLoad in force and, when tr() texts are or were in force,
    // lets every window know (LanguageChange), so that programs that retranslate their texts
    // follow; the events are delivered before this returns (or, before the application object
    // exists, as soon as it is made).
    void Publish();

    QString translate(const char *Context, const char *SourceText, const char *Disambiguation = nullptr,
                      int N = -1) const override;
    bool isEmpty() const override { return fTexts.isEmpty(); }
    qsizetype TextCount() const { return fTexts.size(); }

private:
    // Installs or removes the translator as its texts say and sends LanguageChange; before the
    // application object exists, waits for it.
    void Announce();
    static void InstallAtStart();

    // The translation of each form; one form for a text without plural.
    using TForms = QStringList;

    TReport Report;
    QHash<quint64, TForms> fTexts;
    TPluralRule fRule = TPluralRule::NotOne;
    QHash<quint64, TForms> Loading;
    TPluralRule LoadingRule = TPluralRule::NotOne;
    bool Installed = false;
};
