#include "tools/common/exchangeformats.h"

#include "langfile/LangFile.h"
#include "platform/exceptions.h"
#include "tools/common/toolconsole.h"

#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString XliffNamespace = QStringLiteral("urn:oasis:names:tc:xliff:document:1.2");
// The source language is the program's own, which its files do not name.
const QString UnknownLanguage = QStringLiteral("und");
const QString DeletedState = QStringLiteral("x-deleted");
const QString PreviousNote = QStringLiteral("previous");
const QString HeaderNote = QStringLiteral("language-file-header");

QString stateName(ExchangeState State)
{
    switch (State) {
    case ExchangeState::Untranslated:
        return QStringLiteral("needs-translation");
    case ExchangeState::Deleted:
        return DeletedState;
    case ExchangeState::Translated:
        break;
    }
    return QStringLiteral("translated");
}

// XLIFF's states: those that ask for work are untranslated, the rest are translated.
ExchangeState stateOf(const QString &Name)
{
    if (Name == DeletedState)
        return ExchangeState::Deleted;
    if (Name == QLatin1String("new") || Name.startsWith(QLatin1String("needs-")))
        return ExchangeState::Untranslated;
    return ExchangeState::Translated;
}

[[noreturn]] void fail(const QString &Path, const QXmlStreamReader &Reader, const QString &Reason)
{
    throw EConvertError(QStringLiteral("\"%1\" is not a valid XLIFF file of a language file: line %2: %3")
                            .arg(Path).arg(Reader.lineNumber()).arg(Reason));
}

QString readText(const QString &Path, QXmlStreamReader &Reader)
{
    const QString text = Reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (Reader.hasError())
        fail(Path, Reader, Reader.errorString());
    return text;
}

ExchangeUnit readUnit(const QString &Path, QXmlStreamReader &Reader)
{
    ExchangeUnit u;
    u.Line = int(Reader.lineNumber());
    u.Key = Reader.attributes().value(QLatin1String("resname")).toString();
    if (u.Key.isEmpty())
        fail(Path, Reader, QStringLiteral("a trans-unit without resname"));
    bool hasTarget = false;
    while (Reader.readNextStartElement()) {
        const auto name = Reader.name();
        if (name == QLatin1String("source")) {
            u.Source = readText(Path, Reader);
        } else if (name == QLatin1String("target")) {
            hasTarget = true;
            const QString state = Reader.attributes().value(QLatin1String("state")).toString();
            u.State = stateOf(state);
            u.Target = readText(Path, Reader);
            u.HoldsTranslation = state != QLatin1String("new") && !u.Target.isEmpty();
        } else if (name == QLatin1String("note") && Reader.attributes().value(QLatin1String("from")) == PreviousNote) {
            u.HasPrevious = true;
            u.Previous = readText(Path, Reader);
        } else {
            Reader.skipCurrentElement();
        }
    }
    if (Reader.hasError())
        fail(Path, Reader, Reader.errorString());
    if (!hasTarget)
        throw EConvertError(QStringLiteral("\"%1\": line %2: the trans-unit \"%3\" has no target").arg(Path).arg(u.Line).arg(u.Key));
    return u;
}

} // namespace

QByteArray WriteXliff(const ExchangeFile &File)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeDefaultNamespace(XliffNamespace);
    w.writeStartElement(XliffNamespace, QStringLiteral("xliff"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    w.writeStartElement(XliffNamespace, QStringLiteral("file"));
    w.writeAttribute(QStringLiteral("original"), File.LanguageFile.isEmpty() ? File.HeadFile : File.LanguageFile);
    w.writeAttribute(QStringLiteral("source-language"), UnknownLanguage);
    if (!File.LanguageFile.isEmpty())
        w.writeAttribute(QStringLiteral("target-language"), File.Language.isEmpty() ? UnknownLanguage : File.Language);
    w.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
    w.writeStartElement(XliffNamespace, QStringLiteral("header"));
    w.writeEmptyElement(XliffNamespace, QStringLiteral("tool"));
    w.writeAttribute(QStringLiteral("tool-id"), QStringLiteral("zelwinconv"));
    w.writeAttribute(QStringLiteral("tool-name"), QStringLiteral("zelwinconv"));
    w.writeAttribute(QStringLiteral("tool-version"), ToolSuiteVersion);
    w.writeStartElement(XliffNamespace, QStringLiteral("note"));
    w.writeAttribute(QStringLiteral("from"), QString::fromLatin1(HeadFileField));
    w.writeCharacters(File.HeadFile);
    w.writeEndElement();
    for (const auto &[key, value] : File.HeaderKeys) {
        w.writeStartElement(XliffNamespace, QStringLiteral("note"));
        w.writeAttribute(QStringLiteral("from"), HeaderNote);
        w.writeCharacters(key + QLatin1Char('=') + value);
        w.writeEndElement();
    }
    w.writeEndElement(); // header
    w.writeStartElement(XliffNamespace, QStringLiteral("body"));
    int id = 0;
    for (const ExchangeUnit &u : File.Units) {
        w.writeStartElement(XliffNamespace, QStringLiteral("trans-unit"));
        w.writeAttribute(QStringLiteral("id"), QString::number(++id));
        w.writeAttribute(QStringLiteral("resname"), u.Key);
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeTextElement(XliffNamespace, QStringLiteral("source"), u.Source);
        if (!File.LanguageFile.isEmpty()) {
            w.writeStartElement(XliffNamespace, QStringLiteral("target"));
            w.writeAttribute(QStringLiteral("state"), stateName(u.State));
            w.writeCharacters(u.Target);
            w.writeEndElement();
        }
        if (u.HasPrevious) {
            w.writeStartElement(XliffNamespace, QStringLiteral("note"));
            w.writeAttribute(QStringLiteral("from"), PreviousNote);
            w.writeCharacters(u.Previous);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndDocument();
    if (w.hasError())
        throw EFCreateError(QStringLiteral("The XLIFF file could not be written"));
    return bytes;
}

ExchangeFile ReadXliff(const QString &Path)
{
    const QByteArray bytes = ReadLangFileBytes(Path);
    QXmlStreamReader r(bytes);
    ExchangeFile result;
    if (!r.readNextStartElement())
        fail(Path, r, r.hasError() ? r.errorString() : QStringLiteral("no element"));
    if (r.name() != QLatin1String("xliff") || r.namespaceUri() != XliffNamespace
        || r.attributes().value(QLatin1String("version")) != QLatin1String("1.2"))
        fail(Path, r, QStringLiteral("the document is no XLIFF 1.2"));
    bool hadFile = false;
    QSet<QString> keys;
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("file")) {
            r.skipCurrentElement();
            continue;
        }
        if (hadFile)
            fail(Path, r, QStringLiteral("a second <file>: one language file goes into one XLIFF file"));
        hadFile = true;
        result.LanguageFile = r.attributes().value(QLatin1String("original")).toString();
        result.Language = r.attributes().value(QLatin1String("target-language")).toString();
        if (!r.attributes().hasAttribute(QLatin1String("target-language")))
            result.LanguageFile.clear(); // a template of a head file
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("header")) {
                while (r.readNextStartElement()) {
                    if (r.name() == QLatin1String("note") && r.attributes().value(QLatin1String("from")) == QLatin1String(HeadFileField))
                        result.HeadFile = readText(Path, r);
                    else
                        r.skipCurrentElement();
                }
            } else if (r.name() == QLatin1String("body")) {
                // Units may stand in groups of any depth.
                int depth = 0;
                while (!r.atEnd()) {
                    const auto token = r.readNext();
                    if (token == QXmlStreamReader::StartElement) {
                        if (r.name() == QLatin1String("trans-unit")) {
                            const int line = int(r.lineNumber());
                            result.Units.append(readUnit(Path, r));
                            if (keys.contains(result.Units.last().Key))
                                throw EConvertError(QStringLiteral("\"%1\" is not a valid XLIFF file of a language file: line %2: "
                                                                   "a second trans-unit with the resname \"%3\"")
                                                        .arg(Path).arg(line).arg(result.Units.last().Key));
                            keys.insert(result.Units.last().Key);
                        }
                        else if (r.name() == QLatin1String("group"))
                            ++depth;
                        else
                            r.skipCurrentElement();
                    } else if (token == QXmlStreamReader::EndElement) {
                        if (depth == 0)
                            break; // </body>
                        --depth;
                    }
                }
            } else {
                r.skipCurrentElement();
            }
        }
    }
    // The rest of the document must be well formed too.
    while (!r.atEnd() && !r.hasError())
        r.readNext();
    if (r.hasError())
        fail(Path, r, r.errorString());
    if (!hadFile)
        fail(Path, r, QStringLiteral("no <file>"));
    return result;
}
