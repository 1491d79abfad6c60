#pragma once

#include "platform/fileio.h"
#include "tools/common/exchangethreads.h"
#include "tools/common/trtable.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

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

// The units of an exchange file, made one at a time as a writer asks for them, so that a
// large file is never held as units. Unit and Texts may be called on two threads at once.
class ExchangeUnits
{
public:
    virtual ~ExchangeUnits() = default;
    virtual qsizetype Count() const = 0;
    // The state of unit I, known without making the unit.
    virtual ExchangeState StateOf(qsizetype I) const = 0;
    // The most forms a plural text has among the units; 0 when there is none.
    virtual int MostForms() const = 0;
    virtual ExchangeUnit Unit(qsizetype I) const = 0;
    // Unit I with its key, texts, context, disambiguation and forms; what is only written
    // (the translator's comment, the previous translation) may be left out.
    virtual ExchangeUnit Texts(qsizetype I) const { return Unit(I); }
};

// The units of a list, which must outlive this.
class ExchangeUnitList final : public ExchangeUnits
{
public:
    explicit ExchangeUnitList(const QList<ExchangeUnit> &Units) : m_units(Units) {}
    qsizetype Count() const override { return m_units.size(); }
    ExchangeState StateOf(qsizetype I) const override { return m_units.at(I).State; }
    int MostForms() const override;
    ExchangeUnit Unit(qsizetype I) const override { return m_units.at(I); }

private:
    const QList<ExchangeUnit> &m_units;
};

// Makes the units UnitAt(0), ..., UnitAt(Count - 1) of Units (their Texts where TextsOnly) and
// hands each to Take(K, Unit) in that order. The next units are made on two more threads while
// Take writes the ones before, a batch at a time, so that only two batches are ever held.
template <typename Index, typename Take>
void ForEachUnit(const ExchangeUnits &Units, qsizetype Count, Index UnitAt, Take TakeUnit, bool TextsOnly = false)
{
    constexpr qsizetype Batch = 2048;
    // Makes the units [From, To) into Out, which holds the batch that begins at Begin.
    const auto make = [&](qsizetype From, qsizetype To, qsizetype Begin, std::vector<ExchangeUnit> *Out) {
        for (qsizetype k = From; k < To; ++k)
            (*Out)[size_t(k - Begin)] = TextsOnly ? Units.Texts(UnitAt(k)) : Units.Unit(UnitAt(k));
    };
    std::vector<ExchangeUnit> ready(size_t(std::min(Count, Batch))), next;
    make(0, qsizetype(ready.size()), 0, &ready);
    for (qsizetype from = 0; from < Count; from += Batch) {
        const qsizetype after = from + Batch, end = std::min(Count, after + Batch), half = after + (end - after) / 2;
        next.assign(size_t(std::max<qsizetype>(end - after, 0)), ExchangeUnit());
        // Waited for before the batches go, also when Take throws.
        std::future<void> first, second;
        if (after < Count) {
            first = RunAside([&make, &next, after, half] { make(after, half, after, &next); });
            second = RunAside([&make, &next, after, half, end] { make(half, end, after, &next); });
        }
        for (size_t k = 0; k < ready.size(); ++k)
            TakeUnit(from + qsizetype(k), std::move(ready[k]));
        if (first.valid()) {
            first.get();
            second.get();
        }
        ready.swap(next);
    }
}

// Lines in UTF-8 as the writer encodes them (a mark, then each line and CR LF), but a lone
// surrogate, which UTF-8 cannot carry, as the three bytes of its code unit: the text of a file
// in another encoding (UTF-16 keeps lone surrogates) for LanguageExchange, which reads it back
// as it was.
QByteArray LangLinesUtf8(const QStringList &Lines);
// Decodes such UTF-8, a lone surrogate kept as LangLinesUtf8 wrote it.
QString DecodeLangUtf8(QByteArrayView Utf8);

// The exchange file of a language file with its head file and, when there is one, its backup
// (BackupUtf8 empty), each given as its text in UTF-8 (LangFileUtf8, or LangLinesUtf8 after the
// mark for a file in another encoding), which must outlive this:
// one unit per entry of the language file, the forms of a plural tr() text one unit. Only the
// places of the entries and what tells the units apart are held; each unit is made from the
// lines when it is asked for.
class LanguageExchange final : public ExchangeUnits
{
public:
    LanguageExchange(const QString &LanguageName, QByteArrayView LanguageUtf8, const QString &HeadName, QByteArrayView HeadUtf8,
                     QByteArrayView BackupUtf8);
    ~LanguageExchange() override;

    // What the file says of itself, without units.
    const ExchangeFile &File() const;
    qsizetype Count() const override;
    ExchangeState StateOf(qsizetype I) const override;
    int MostForms() const override;
    ExchangeUnit Unit(qsizetype I) const override;
    ExchangeUnit Texts(qsizetype I) const override;

private:
    struct Tables;
    std::unique_ptr<Tables> d;
};

// The template of a head file: every entry with an empty translation.
ExchangeFile BuildTemplate(const QString &HeadName, const QStringList &HeadLines);

// Where a reader hands the units of an exchange file, one at a time as it reads them, so that
// a large file is never held as units.
class ExchangeUnitSink
{
public:
    virtual ~ExchangeUnitSink() = default;
    virtual void Take(ExchangeUnit Unit) = 0;
    // Forgets every unit taken: the reader reads the file again from its start.
    virtual void StartOver() = 0;
};

// The units of a Qt translation (a .ts or .qm) for a language file of the head file HeadUtf8
// (its text in UTF-8, LangFileUtf8, which must outlive it): a tr() text goes to its entry by
// context, source text and disambiguation, a plural text with its forms; a form text, whose
// context is its form class (Designer's), to every entry of the class's section whose program
// text is its source text. "unfinished" is untranslated, "obsolete" and "vanished" deleted.
// Messages that match no entry of the head file are listed in Unkeyed.
class QtTranslationUnits
{
public:
    explicit QtTranslationUnits(QByteArrayView HeadUtf8);
    ~QtTranslationUnits();
    void Take(const QString &Context, const TrMessage &Message, ExchangeUnitSink *Units, QStringList *Unkeyed) const;

private:
    struct Index;
    std::unique_ptr<Index> d;
};

// The units of an exchange file as a writer makes them, each checked for a character the format
// cannot carry (XML carries fewer) the first time it is made, and counted.
class CheckedUnits final : public ExchangeUnits
{
public:
    CheckedUnits(const ExchangeUnits &Units, bool Xml);
    ~CheckedUnits() override;

    qsizetype Count() const override { return m_units.Count(); }
    ExchangeState StateOf(qsizetype I) const override { return m_units.StateOf(I); }
    int MostForms() const override { return m_units.MostForms(); }
    ExchangeUnit Unit(qsizetype I) const override;
    ExchangeUnit Texts(qsizetype I) const override { return m_units.Texts(I); }

    // Why File cannot be written: a text of the first unit, in their order, or of the header
    // with a character the format cannot carry. Units not made yet are made for it. Empty when
    // every text can be written.
    QString Unwritable(const ExchangeFile &File) const;
    // How many units have a previous translation, of those made.
    qsizetype WithPrevious() const;

private:
    const ExchangeUnits &m_units;
    const bool m_xml;
    struct Checks;
    std::unique_ptr<Checks> d;
};

struct ImportReport
{
    int Units = 0;
    int Changed = 0;
    int Unchanged = 0;
    QStringList NotPlaced; // one line per unit that was not written, with the reason
};

// The entries of a language file by their keys, ready for an import: the file's bytes, which
// its backup is made of, and an index of where each entry's line stands in them. It is made
// while the exchange file is read.
class ImportTarget
{
public:
    // Reads the language file at Path; throws EFOpenError as the readers of language files do.
    explicit ImportTarget(const QString &Path);
    ~ImportTarget();
    ImportTarget(ImportTarget &&) noexcept;
    ImportTarget &operator=(ImportTarget &&) noexcept;

    // The head file's text in UTF-8 (LangFileUtf8, which must outlive this), by which units
    // that name no key are found by their program text.
    void SetHead(QByteArrayView HeadUtf8);
    // The file as it was read.
    const QByteArray &Bytes() const;

private:
    friend class ExchangeImport;
    struct Index;
    std::unique_ptr<Index> d;
};

// Writes units of an exchange file into the entries of a language file as they are read: every
// entry whose key a unit names takes the unit's text and the marker of its state (each form of
// a plural text its own text, "<key>#<form>"); every other line stays as it is. Each unit is
// weighed against the entry as the file holds it, and where two units name one key the later
// one in the exchange file decides.
// Units for unknown keys, for entries whose program text changed since the export (another
// version suffix) and texts the file's encoding cannot hold are reported and not written, and
// so are the file's messages that name no entry. Only the changed lines are held, not the file.
class ExchangeImport : public ExchangeUnitSink
{
public:
    // Target may still be in the making: units that come before it are placed when it is there.
    explicit ExchangeImport(std::future<ImportTarget> Target);
    ~ExchangeImport() override;

    void Take(ExchangeUnit Unit) override;
    void StartOver() override;

    // Whether a unit named only by an id was taken (such units are placed by Finish).
    bool HasUnitsById() const;
    // The target, when it is needed before Finish (ImportTarget::SetHead).
    ImportTarget &Target();
    // Places what is left and reports every unit taken; Unkeyed are the messages of the file
    // that name no entry.
    ImportReport Finish(const QStringList &Unkeyed);
    // The language file with the changes, line for line as the file's writer writes lines.
    void Write(const ByteSink &Sink) const;
    qsizetype LineCount() const;

private:
    struct State;
    std::unique_ptr<State> d;
};
