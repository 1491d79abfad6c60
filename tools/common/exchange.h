#pragma once

#include "tools/common/trtable.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

// A language file as translators' exchange formats carry it: one unit per entry, named by its
// section and path, with the program's text, the translation and the entry's state. Texts are
// decoded values in which every line break is a plain LF.

enum class ExchangeState {
    Translated,   // no marker, or a marker other than "(!)" and "(x)"
    Untranslated, // "(!)"
    Deleted,      // "(x)"
};

struct ExchangeUnit
{
    QString Key;      // section, ".", path and version suffix; unique in its file
    QString Source;   // the program's text
    QString Target;   // the translation
    ExchangeState State = ExchangeState::Translated;
    // False where the format could not say: PO keeps no fuzzy mark on an empty translation, so
    // such a unit leaves the entry's state as it is.
    bool StateKnown = true;
    // False for a message not translated yet (PO: an empty msgstr; XLIFF: state "new" or an
    // empty target), as merges of new messages bring them: it leaves the entry's text as it is,
    // and its state too unless the message left the program.
    bool HoldsTranslation = true;
    bool HasPrevious = false;
    QString Previous; // the backup's translation when it differs from the translation
    // The program's text before the last update, where the backup still holds it: an entry the
    // updater marked "(!)" holds the program's text it was given. Empty when not known.
    QString PreviousSource;
    // A plural tr() text: Key names the text without its form ("tr <context>.<key>"), Forms
    // holds one translation per plural form of the language and Target the first of them;
    // PreviousForms the backup's translation of each form where HasPrevious. Empty for any
    // other text.
    QStringList Forms;
    QStringList PreviousForms;
    // The exchange file named the unit only by an id that may be no key of the language file
    // (XLIFF without resname or context, as po2xliff writes it): where no entry has that key,
    // the unit goes by its source to an entry of the head file with that program text (the
    // n-th such unit to the n-th such entry, where there are as many of each).
    bool KeyIsId = false;
    // Where Qt's translation files put the text: its context (a tr() text's, or the section of
    // a form text) and a tr() text's disambiguation (the head file's comment before it).
    QString Context;
    QString Disambiguation;
    // What the program's sources tell the translator about the text (lines by LF), from the
    // head file; empty when they tell nothing.
    QString TranslatorComment;
    int Line = 0; // where the unit stands in the exchange file that was read (0: unknown)
};

struct ExchangeFile
{
    QString LanguageFile; // file name of the language file; empty for a template of the head file
    QString HeadFile;     // file name of the head file
    QString Language;     // language code taken from the language file's name; empty when unknown
    QList<QPair<QString, QString>> HeaderKeys; // the Key=Value lines of the file's header
    QList<ExchangeUnit> Units;
    // Messages of a file that was read which name no entry at all (a PO message without
    // msgctxt): one line each, with the reason, for the import's report.
    QStringList Unkeyed;
};

// The plural forms header of gettext for a language: "nplurals=N; plural=EXPRESSION;", with
// Forms forms where the language is not known.
QString PluralFormsHeader(const QString &Language, int Forms);

// The exchange file of a language file with its head file and, when there is one, its backup
// (BackupLines empty). The names are file names without folders. The lines are taken, and let
// go as soon as they are read: handed over with std::move, they take no memory beyond that.
ExchangeFile BuildExchange(const QString &LanguageName, QStringList LanguageLines, const QString &HeadName,
                           QStringList HeadLines, QStringList BackupLines);
// The template of a head file: every entry with an empty translation.
ExchangeFile BuildTemplate(const QString &HeadName, const QStringList &HeadLines);

// The exchange file of a Qt translation (a .ts or .qm read into Contexts) for a language file of
// the head file HeadLines: a tr() text goes to its entry by context, source text and
// disambiguation, a plural text with its forms; a form text, whose context is its form class
// (Designer's), to every entry of the class's section whose program text is its source text.
// "unfinished" is untranslated, "obsolete" and "vanished" deleted. Messages that match no
// entry of the head file are listed in Unkeyed.
ExchangeFile ExchangeOfQtTranslation(const QList<TrContext> &Contexts, const QStringList &HeadLines);

// Why an exchange file cannot go into a language file: a text with a character the format
// cannot carry. Empty when every text can be written.
QString UnwritableText(const ExchangeFile &File, bool Xml);

struct ImportReport
{
    int Units = 0;
    int Changed = 0;
    int Unchanged = 0;
    QStringList NotPlaced; // one line per unit that was not written, with the reason
};

// The entries of a language file by their keys, ready for an import. It is made from the
// lines alone, so that it can be made while the exchange file is read.
class ImportTarget
{
public:
    explicit ImportTarget(const QStringList &LanguageLines);
    ~ImportTarget();
    // The head file's lines, by which units that name no key are found by their program text.
    void SetHead(const QStringList &HeadLines);
    ImportTarget(ImportTarget &&) noexcept;
    ImportTarget &operator=(ImportTarget &&) noexcept;

private:
    friend QStringList ImportExchange(const ImportTarget &Target, const ExchangeFile &Exchange, ImportReport *Report);
    struct Index;
    std::unique_ptr<Index> d;
};

// Writes the units of Exchange into the lines of a language file: every entry whose key a unit
// names takes the unit's text and the marker of its state (each form of a plural text its own
// text, "<key>#<form>"); every other line stays as it is.
// Units for unknown keys, for entries whose program text changed since the export (another
// version suffix) and texts the file's encoding cannot hold are reported and not written, and
// so are the file's messages that name no entry.
QStringList ImportExchange(const ImportTarget &Target, const ExchangeFile &Exchange, ImportReport *Report);
