#pragma once

// A project's term list: how the project translates its words, with a note on each. It is kept
// beside the project as a CSV file, and is imported from the CSV and TBX files that
// spreadsheets and terminology tools write.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

struct TGlossaryTerm
{
    QString Source;      // the term in the program's language
    QString Translation; // how the project translates it
    QString Note;
};

// Where a term stands in a text.
struct TTermMatch
{
    qsizetype Begin = 0;
    qsizetype Length = 0;
    int Term = 0; // the index in Terms()
};

class TGlossary
{
public:
    // The largest glossary file read; no real term list comes near it.
    static constexpr qint64 MaxFileSize = qint64(16) << 20;

    const QList<TGlossaryTerm> &Terms() const { return m_terms; }
    bool IsEmpty() const { return m_terms.isEmpty(); }

    // Adds the terms; one whose source the list holds already (in any letter case) replaces
    // that one. Terms without a source or translation are passed over. Returns how many were
    // taken.
    int Add(const QList<TGlossaryTerm> &Terms);

    // The terms that stand in Text as whole words, in any letter case, from left to right; of
    // terms that overlap, the longest.
    QList<TTermMatch> Find(const QString &Text) const;

    // The terms found in Program whose translation Translation does not hold (in any letter
    // case): the translator translated them otherwise.
    QList<int> TranslatedOtherwise(const QString &Program, const QString &Translation) const;

    // The list as a CSV file with a header line (UTF-8, CR LF, RFC 4180), and back.
    QByteArray ToCsv() const;
    // Reads the list kept at Path; a missing file is an empty list. False with *Error.
    bool Load(const QString &Path, QString *Error);
    // Writes the list to Path in place of the file there, safely. False with *Error.
    bool Save(const QString &Path, QString *Error) const;

private:
    void index();

    QList<TGlossaryTerm> m_terms;
    // The terms by the case-folded word they begin with (or their first character when that is
    // no word character), so that Find looks only at the terms that can begin where a word does.
    QHash<QString, QList<int>> m_byLead;
};

// The terms of a CSV file (RFC 4180, UTF-8 with or without a byte-order mark, commas or
// semicolons): the columns source, translation and an optional note, under a header line that
// names them (in English or Russian) or without one. False with the reason and its line in
// *Error.
bool ReadGlossaryCsv(const QByteArray &Bytes, QList<TGlossaryTerm> *Terms, QString *Error);

// The terms of a TBX file (TBX-Basic: termEntry, langSet with xml:lang, tig or ntig with term,
// and a note or definition): from each entry, the first term of the language that
// SourceLanguage names and of TargetLanguage (a language matches its regional variants: "en"
// takes "en-US"). The file may declare no entities and no external document. False with the
// reason and its line in *Error.
bool ReadGlossaryTbx(const QByteArray &Bytes, const QString &SourceLanguage, const QString &TargetLanguage,
                     QList<TGlossaryTerm> *Terms, QString *Error);

// The file a project keeps its glossary for one language in: beside the project file, named
// after it, with the language code and ".glossary.csv".
QString GlossaryPath(const QString &ProjectFile, const QString &Language);

// Adds the terms of the CSV or TBX file ImportFile (told by its content) to the glossary kept
// at GlossaryPath and saves it there. For a TBX, the terms of SourceLanguage (empty: the first
// language of each entry that is not the target) and TargetLanguage. *Count is the number of
// terms taken. False with *Error, the glossary file unchanged.
bool ImportGlossary(const QString &GlossaryPath, const QString &ImportFile, const QString &SourceLanguage,
                    const QString &TargetLanguage, int *Count, QString *Error);

// The glossary kept at a path, read again only when the file there changes.
class TGlossaryFile
{
public:
    // The glossary at Path; an empty one when the file is missing or cannot be read (then
    // Error() says why until the file changes).
    std::shared_ptr<const TGlossary> Get(const QString &Path);
    const QString &Error() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    QDateTime m_modified;
    qint64 m_size = -1;
    std::shared_ptr<const TGlossary> m_glossary = std::make_shared<const TGlossary>();
};
