#pragma once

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
    int Line = 0;     // where the unit stands in the exchange file that was read (0: unknown)
};

struct ExchangeFile
{
    QString LanguageFile; // file name of the language file; empty for a template of the head file
    QString HeadFile;     // file name of the head file
    QString Language;     // language code taken from the language file's name; empty when unknown
    QList<QPair<QString, QString>> HeaderKeys; // the Key=Value lines of the file's header
    QList<ExchangeUnit> Units;
};


// The exchange file of a language file with its head file and, when there is one, its backup
// (BackupLines empty). The names are file names without folders.
ExchangeFile BuildExchange(const QString &LanguageName, const QStringList &LanguageLines, const QString &HeadName,
                           const QStringList &HeadLines, const QStringList &BackupLines);
// The template of a head file: every entry with an empty translation.
ExchangeFile BuildTemplate(const QString &HeadName, const QStringList &HeadLines);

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
    ImportTarget(ImportTarget &&) noexcept;
    ImportTarget &operator=(ImportTarget &&) noexcept;

private:
    friend QStringList ImportExchange(const ImportTarget &Target, const ExchangeFile &Exchange, ImportReport *Report);
    struct Index;
    std::unique_ptr<const Index> d;
};

// Writes the units of Exchange into the lines of a language file: every entry whose key a unit
// names takes the unit's text and the marker of its state; every other line stays as it is.
// Units for unknown keys, for entries whose program text changed since the export (another
// version suffix) and texts the file's encoding cannot hold are reported and not written.
QStringList ImportExchange(const ImportTarget &Target, const ExchangeFile &Exchange, ImportReport *Report);
