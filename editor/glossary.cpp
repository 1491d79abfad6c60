/*
 * Keeps a project's term list, at most one term for each source text in any letter case, and finds
 * those terms as whole words in a text. Find relies on an index from each term's case-folded first
 * word, so at each word start it compares only the terms that can begin there. Every change goes
 * through Add, which rebuilds that index. The list is read from and written to CSV. ImportGlossary
 * tells a TBX file from a CSV by its first non-space byte, then loads, adds and saves the
 * project's file. TGlossaryFile keeps one glossary per path and reads it again only when the
 * file's modification time or size changes.
 */
#include "editor/glossary.h"

#include "platform/fileio.h"

#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

bool isWordChar(QChar c)
{
    // Non-spacing marks count as word characters, so a combining accent does not split a word.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.category() == QChar::Mark_NonSpacing;
}

bool wholeWordAt(const QString &Text, qsizetype Begin, qsizetype Length)
{
    // A whole word has, on each side, either the edge of the text or a character that is no word
    // character.
    return (Begin == 0 || !isWordChar(Text.at(Begin - 1)))
           && (Begin + Length == Text.size() || !isWordChar(Text.at(Begin + Length)));
}

QString csvField(const QString &Text)
{
    // A field is quoted when it holds a separator of either kind, a quote, a line break, or space
    // at either end, which the reader would otherwise trim: " a" is written as "\" a\"".
    const bool quoted = Text.contains(QLatin1Char(',')) || Text.contains(QLatin1Char('"')) || Text.contains(QLatin1Char('\n'))
                        || Text.contains(QLatin1Char('\r')) || Text.contains(QLatin1Char(';')) || Text.trimmed() != Text;
    if (!quoted)
        return Text;
    // Inner quotes are doubled: a"b is written as "a""b".
    return QLatin1Char('"') + QString(Text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The records of a CSV text with the line each begins on.
struct CsvRecord
{
    QStringList Fields;
    int Line = 0;
};

bool splitCsv(const QString &Text, QChar Separator, QList<CsvRecord> *Records, QString *Error)
{
    CsvRecord record{{}, 1};
    QString field;
    bool inQuotes = false;
    bool wasQuoted = false;
    // line counts every line break, including those inside quoted fields; quoteLine is where the
    // open quote began, for the error message.
    int line = 1, quoteLine = 0;
    const auto endField = [&] {
        // Unquoted fields are trimmed; quoted ones are kept as written.
        record.Fields.append(wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    const auto endRecord = [&] {
        endField();
        // A line with nothing on it is no record.
        if (record.Fields.size() > 1 || !record.Fields.constFirst().isEmpty())
            Records->append(record);
        // line has already moved past the break, so the next record is numbered from the line it
        // begins on.
        record = CsvRecord{{}, line};
    };
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one quote and does not close the field.
                if (i + 1 < Text.size() && Text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a field only when nothing but spaces came before it in that field. In
        // unquoted text such as 5" it is an ordinary character.
        if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            inQuotes = wasQuoted = true;
            quoteLine = line;
        } else if (c == Separator) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one line break; a lone CR or LF counts as one too.
            if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++line;
            endRecord();
        } else if (wasQuoted && !c.isSpace()) {
            *Error = QStringLiteral("line %1: text after the closing quote of a field").arg(line);
            return false;
        } else {
            field += c;
        }
    }
    if (inQuotes) {
        *Error = QStringLiteral("line %1: a quote that is never closed").arg(quoteLine);
        return false;
    }
    // Ends the last record, which need not end with a line break.
    endRecord();
    return true;
}

// The separator of the first line: a semicolon where the line has semicolons and no commas
// outside quotes (as spreadsheets of locales with a decimal comma write), else a comma.
QChar csvSeparator(const QString &Text)
{
    int commas = 0, semicolons = 0;
    bool inQuotes = false;
    // Only the first line is scanned. Quotes switch counting off, so separators and line breaks
    // inside quoted text do not count.
    for (const QChar c : Text) {
        if (c == QLatin1Char('"'))
            inQuotes = !inQuotes;
        else if (!inQuotes && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!inQuotes && c == QLatin1Char(','))
            ++commas;
        else if (!inQuotes && c == QLatin1Char(';'))
            ++semicolons;
    }
    // "a;b;c" gives ';'; "a;b,c" gives ','.
    return semicolons > 0 && commas == 0 ? QLatin1Char(';') : QLatin1Char(',');
}

enum class Column { Source, Translation, Note, Other };

Column columnNamed(const QString &Name)
{
    static const QHash<QString, Column> names{
        {QStringLiteral("source"), Column::Source},         {QStringLiteral("term"), Column::Source},
        {QStringLiteral("source term"), Column::Source},    {QStringLiteral("термин"), Column::Source},
        {QStringLiteral("исходный"), Column::Source},       {QStringLiteral("оригинал"), Column::Source},
        {QStringLiteral("translation"), Column::Translation}, {QStringLiteral("target"), Column::Translation},
        {QStringLiteral("target term"), Column::Translation}, {QStringLiteral("перевод"), Column::Translation},
        {QStringLiteral("note"), Column::Note},             {QStringLiteral("comment"), Column::Note},
        {QStringLiteral("description"), Column::Note},      {QStringLiteral("примечание"), Column::Note},
        {QStringLiteral("комментарий"), Column::Note},
    };
    // Header names are trimmed and case-folded, so " Source " is taken as the source column.
    return names.value(Name.trimmed().toCaseFolded(), Column::Other);
}

// Whether a TBX language code names Wanted: the same language, a regional variant of it, or
// it a variant of the code.
bool sameLanguage(QString Code, QString Wanted)
{
    // "en_US" becomes "en-US" and then "en"; "EN" becomes "en".
    const auto primary = [](QString c) {
        c.replace(QLatin1Char('_'), QLatin1Char('-'));
        return c.section(QLatin1Char('-'), 0, 0).toLower();
    };
    // An empty Wanted matches nothing, so an empty target language never takes a term.
    return !Wanted.isEmpty() && primary(std::move(Code)) == primary(std::move(Wanted));
}

// The text a term beginning at Begin must start with to be found there: the word that begins
// at Begin, or its one character when that is no word character; case-folded.
QString leadAt(QStringView Text, qsizetype Begin)
{
    // "Save file" at 0 gives "save"; "&Open" at 0 gives "&".
    qsizetype end = Begin + 1;
    if (isWordChar(Text.at(Begin))) {
        while (end < Text.size() && isWordChar(Text.at(end)))
            ++end;
    }
    return Text.sliced(Begin, end - Begin).toString().toCaseFolded();
}

} // namespace

int TGlossary::Add(const QList<TGlossaryTerm> &Terms)
{
    // Maps each case-folded source to its index, so replacements keep the term's place in the
    // list. Keys added below also let a later duplicate within Terms replace an earlier one.
    QHash<QString, qsizetype> bySource;
    for (qsizetype i = 0; i < m_terms.size(); ++i)
        bySource.insert(m_terms.at(i).Source.toCaseFolded(), i);
    int taken = 0;
    for (TGlossaryTerm term : Terms) {
        // simplified trims the ends and collapses inner runs of white space: "  Save   file "
        // becomes "Save file", so spacing variants meet under one key.
        term.Source = term.Source.simplified();
        term.Translation = term.Translation.simplified();
        if (term.Source.isEmpty() || term.Translation.isEmpty())
            continue;
        // The count includes terms that replace an existing one.
        ++taken;
        const QString key = term.Source.toCaseFolded();
        if (const auto it = bySource.constFind(key); it != bySource.cend()) {
            m_terms[*it] = term;
            continue;
        }
        bySource.insert(key, m_terms.size());
        m_terms.append(term);
    }
    // Rebuilt once after all additions.
    index();
    return taken;
}

QList<TTermMatch> TGlossary::Find(const QString &Text) const
{
    QList<TTermMatch> found;
    if (m_byLead.isEmpty())
        return found;
    for (qsizetype at = 0; at < Text.size(); ++at) {
        // A position that follows a word character is inside a word and is skipped.
        if (at > 0 && isWordChar(Text.at(at - 1)))
            continue; // a term stands only where a word begins
        // The lookup key is the whole word at this position. A term led by "save" is tried only
        // where the text's word is exactly "save" in any case, never at "saved".
        const auto it = m_byLead.constFind(leadAt(Text, at));
        if (it == m_byLead.cend())
            continue;
        for (int t : *it) {
            const QString &source = m_terms.at(t).Source;
            if (QStringView(Text).sliced(at).startsWith(source, Qt::CaseInsensitive) && wholeWordAt(Text, at, source.size()))
                found.append({at, source.size(), t});
        }
    }
    // Sorted by position, and at the same position longest first, so the loop below keeps the
    // longest term.
    std::sort(found.begin(), found.end(), [](const TTermMatch &a, const TTermMatch &b) {
        return a.Begin != b.Begin ? a.Begin < b.Begin : a.Length > b.Length;
    });
    QList<TTermMatch> kept;
    for (const TTermMatch &m : found) {
        // With "save file" at 0 (length 9) and "file" at 5, the second begins at 5 < 9 and is
        // dropped.
        if (!kept.isEmpty() && m.Begin < kept.constLast().Begin + kept.constLast().Length)
            continue; // inside a longer term found at the same place or before
        kept.append(m);
    }
    return kept;
}

QList<int> TGlossary::TranslatedOtherwise(const QString &Program, const QString &Translation) const
{
    QList<int> otherwise;
    for (const TTermMatch &m : Find(Program)) {
        // Each term is listed once. Its translation counts as present when it appears anywhere in
        // Translation, even inside a longer word.
        if (!otherwise.contains(m.Term) && !Translation.contains(m_terms.at(m.Term).Translation, Qt::CaseInsensitive))
            otherwise.append(m.Term);
    }
    return otherwise;
}

QByteArray TGlossary::ToCsv() const
{
    // The header names the columns, so ReadGlossaryCsv takes them by name when reading back.
    QString text = QStringLiteral("source,translation,note\r\n");
    for (const TGlossaryTerm &t : m_terms)
        text += csvField(t.Source) + QLatin1Char(',') + csvField(t.Translation) + QLatin1Char(',') + csvField(t.Note)
                + QStringLiteral("\r\n");
    return text.toUtf8();
}

void TGlossary::index()
{
    m_byLead.clear();
    for (int t = 0; t < m_terms.size(); ++t)
        m_byLead[leadAt(m_terms.at(t).Source, 0)].append(t);
}

bool TGlossary::Load(const QString &Path, QString *Error)
{
    // Cleared first, so a failed read leaves an empty list.
    m_terms.clear();
    m_byLead.clear();
    QByteArray bytes;
    if (!ReadFileIfPresent(Path, MaxFileSize, &bytes, Error))
        return false;
    QString reason;
    QList<TGlossaryTerm> terms;
    if (!ReadGlossaryCsv(bytes, &terms, &reason)) {
        *Error = QStringLiteral("\"%1\": %2").arg(Path, reason);
        return false;
    }
    // Add also simplifies the read terms and drops those without a source or translation.
    Add(terms);
    return true;
}

bool TGlossary::Save(const QString &Path, QString *Error) const
{
    QString reason;
    if (WriteFileAtomically(Path, ToCsv(), &reason))
        return true;
    *Error = QStringLiteral("\"%1\": %2").arg(Path, reason);
    return false;
}

bool ReadGlossaryCsv(const QByteArray &Bytes, QList<TGlossaryTerm> *Terms, QString *Error)
{
    Terms->clear();
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArrayView bytes = Bytes;
    // A UTF-8 byte-order mark is skipped before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
        *Error = QStringLiteral("line %1: the file is not UTF-8 text").arg(text.left(qMax<qsizetype>(bad, 0)).count(QLatin1Char('\n')) + 1);
        return false;
    }
    QList<CsvRecord> records;
    if (!splitCsv(text, csvSeparator(text), &records, Error))
        return false;
    // Without a header line the columns are taken in the order source, translation, note.
    int source = 0, translation = 1, note = 2;
    if (!records.isEmpty()) {
        QList<Column> header;
        for (const QString &name : records.constFirst().Fields)
            header.append(columnNamed(name));
        // The first record counts as a header only when it names both a source and a translation
        // column. Otherwise it is read as a term. A missing note column gives -1.
        if (header.contains(Column::Source) && header.contains(Column::Translation)) {
            source = int(header.indexOf(Column::Source));
            translation = int(header.indexOf(Column::Translation));
            note = int(header.indexOf(Column::Note));
            records.removeFirst();
        }
    }
    for (const CsvRecord &r : std::as_const(records)) {
        // Every record must reach both needed columns. A short note column gives an empty note
        // through value().
        if (r.Fields.size() <= qMax(source, translation)) {
            *Error = QStringLiteral("line %1: a term without its translation").arg(r.Line);
            Terms->clear();
            return false;
        }
        Terms->append({r.Fields.at(source), r.Fields.at(translation), note >= 0 ? r.Fields.value(note) : QString()});
    }
    return true;
}

bool ReadGlossaryTbx(const QByteArray &Bytes, const QString &SourceLanguage, const QString &TargetLanguage,
                     QList<TGlossaryTerm> *Terms, QString *Error)
{
    Terms->clear();
    if (Bytes.size() > TGlossary::MaxFileSize) {
        *Error = FileTooLargeText(TGlossary::MaxFileSize);
        return false;
    }
    QXmlStreamReader xml(Bytes);
    // Clears Terms, so a failure never returns a partial list.
    const auto fail = [&](const QString &Reason) {
        *Error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(Reason);
        Terms->clear();
        return false;
    };
    bool sawRoot = false;
    TGlossaryTerm term;
    QString language, sourceLanguage;
    bool inEntry = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities are how a hostile file grows without bound; an external DTD, as
            // terminology tools name one, is never fetched.
            if (!xml.entityDeclarations().isEmpty())
                return fail(QStringLiteral("the file declares entities, which a term list does not need"));
            break;
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("the file refers to an entity"));
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.name();
            // The first element decides: only martif or tbx is taken as the root.
            if (!sawRoot) {
                sawRoot = true;
                if (name != QLatin1String("martif") && name != QLatin1String("tbx"))
                    return fail(QStringLiteral("not a TBX file: the root element is <%1>").arg(name));
                break;
            }
            // Each entry starts with an empty term and no source language.
            if (name == QLatin1String("termEntry") || name == QLatin1String("conceptEntry")) {
                inEntry = true;
                term = {};
                sourceLanguage.clear();
            } else if (inEntry && (name == QLatin1String("langSet") || name == QLatin1String("langSec"))) {
                // The language holds for every term up to the next langSet or langSec.
                language = xml.attributes().value(QLatin1String("xml:lang")).toString();
            } else if (inEntry && name == QLatin1String("term")) {
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                // The error is reported after the loop through hasError.
                if (xml.hasError())
                    break;
                const bool isTarget = sameLanguage(language, TargetLanguage);
                // With no SourceLanguage, the source is the first term of an entry that is not in
                // the target language, and only that term's language counts after it. Given de, en
                // (target) and fr, de is the source and fr is ignored.
                const bool isSource = SourceLanguage.isEmpty() ? !isTarget && (sourceLanguage.isEmpty() || sourceLanguage == language)
                                                               : sameLanguage(language, SourceLanguage);
                // Only the first source and the first translation of an entry are taken.
                if (isSource && term.Source.isEmpty()) {
                    term.Source = text;
                    sourceLanguage = language;
                } else if (isTarget && term.Translation.isEmpty()) {
                    term.Translation = text;
                }
            } else if (inEntry && term.Note.isEmpty()
                       && (name == QLatin1String("note")
                           || (name == QLatin1String("descrip") && xml.attributes().value(QLatin1String("type")) == QLatin1String("definition")))) {
                term.Note = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (xml.name() == QLatin1String("termEntry") || xml.name() == QLatin1String("conceptEntry")) {
                inEntry = false;
                // An entry is kept only with both a source and a translation.
                if (!term.Source.isEmpty() && !term.Translation.isEmpty())
                    Terms->append(term);
            }
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return fail(xml.errorString());
    if (!sawRoot)
        return fail(QStringLiteral("not a TBX file: no element"));
    return true;
}

QString GlossaryPath(const QString &ProjectFile, const QString &Language)
{
    const QFileInfo project(ProjectFile);
    // "/work/app.proj" with "de" gives "/work/app.de.glossary.csv".
    return project.path() + QLatin1Char('/') + project.completeBaseName() + QLatin1Char('.') + Language
           + QStringLiteral(".glossary.csv");
}

bool ImportGlossary(const QString &GlossaryPath, const QString &ImportFile, const QString &SourceLanguage,
                    const QString &TargetLanguage, int *Count, QString *Error)
{
    QByteArray bytes;
    QString reason;
    if (!ReadRegularFile(ImportFile, TGlossary::MaxFileSize, &bytes, &reason)) {
        *Error = QStringLiteral("\"%1\": %2").arg(ImportFile, reason);
        return false;
    }
    // Term lists in XML are TBX; spreadsheets write CSV.
    QByteArrayView start = QByteArrayView(bytes).trimmed();
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.sliced(3).trimmed();
    QList<TGlossaryTerm> terms;
    const bool read = start.startsWith('<') ? ReadGlossaryTbx(bytes, SourceLanguage, TargetLanguage, &terms, &reason)
                                            : ReadGlossaryCsv(bytes, &terms, &reason);
    if (!read) {
        *Error = QStringLiteral("\"%1\": %2").arg(ImportFile, reason);
        return false;
    }
    TGlossary glossary;
    // The import is parsed before the glossary is touched, so a file that cannot be read changes
    // nothing.
    if (!glossary.Load(GlossaryPath, Error))
        return false;
    *Count = glossary.Add(terms);
    return glossary.Save(GlossaryPath, Error);
}

std::shared_ptr<const TGlossary> TGlossaryFile::Get(const QString &Path)
{
    const QFileInfo info(Path);
    // A missing file gives a null time and size -1, so a file that appears later counts as a
    // change.
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    // Same path, time and size: the glossary read before is returned, with no reading.
    if (Path == m_path && modified == m_modified && size == m_size)
        return m_glossary;
    m_path = Path;
    m_modified = modified;
    m_size = size;
    m_error.clear();
    auto glossary = std::make_shared<TGlossary>();
    // An empty path gives an empty glossary with no error. On failure a fresh empty glossary is
    // kept, and m_error holds the reason until the file changes.
    if (!Path.isEmpty() && !glossary->Load(Path, &m_error))
        glossary = std::make_shared<TGlossary>();
    m_glossary = std::move(glossary);
    return m_glossary;
}
