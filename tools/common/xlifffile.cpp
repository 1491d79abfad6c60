#include "tools/common/exchangeformats.h"

#include "langfile/LangFile.h"
#include "platform/exceptions.h"
#include "tools/common/seenhashes.h"
#include "tools/common/sinkdevice.h"
#include "tools/common/toolconsole.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString XliffNamespace = QStringLiteral("urn:oasis:names:tc:xliff:document:1.2");
// XLIFF 1.1, which po2xliff writes, differs in nothing this reader takes.
const QString Xliff11Namespace = QStringLiteral("urn:oasis:names:tc:xliff:document:1.1");
// The source language is the program's own, which its files do not name.
const QString UnknownLanguage = QStringLiteral("und");
const QString DeletedState = QStringLiteral("x-deleted");
const QString PreviousNote = QStringLiteral("previous");
// Whose note the comment for translators is, as gettext's and Qt's converters name it.
const QString DeveloperNote = QStringLiteral("developer");
const QString HeaderNote = QStringLiteral("language-file-header");
// What gettext's converters call a plural message, its context and its header.
const QString PluralGroup = QStringLiteral("x-gettext-plurals");
const QString GettextContext = QStringLiteral("x-gettext-msgctxt");
const QString GettextHeader = QStringLiteral("x-gettext-domain-header");
// lconvert keeps a PO file's header fields as elements of its own beside <file>.
const QString LconvertHeaderPrefix = QStringLiteral("po-header-");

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

// XLIFF's states: those that ask for work are untranslated, the rest are translated. Without a
// state, a unit that says it is not approved is untranslated.
ExchangeState stateOf(const QString &Name, QStringView Approved)
{
    if (Name == DeletedState)
        return ExchangeState::Deleted;
    if (Name == QLatin1String("new") || Name.startsWith(QLatin1String("needs-")))
        return ExchangeState::Untranslated;
    if (Name.isEmpty() && Approved == QLatin1String("no"))
        return ExchangeState::Untranslated;
    return ExchangeState::Translated;
}

[[noreturn]] void fail(const QString &Path, const QXmlStreamReader &Reader, const QString &Reason)
{
    throw EConvertError(QStringLiteral("\"%1\" is not a valid XLIFF file of a language file: line %2: %3")
                            .arg(Path).arg(Reader.lineNumber()).arg(Reason));
}

// The text of the current element. CAT tools cut a text into segments (<mrk mtype="seg">), whose
// texts together are the text; any other markup has no place in a language file.
QString readText(const QString &Path, QXmlStreamReader &Reader)
{
    QString text;
    for (int depth = 0;;) {
        switch (Reader.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += Reader.text();
            break;
        case QXmlStreamReader::StartElement:
            if (Reader.name() != QLatin1String("mrk"))
                fail(Path, Reader, QStringLiteral("the element <%1> in a text, which a language file cannot hold").arg(Reader.name()));
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 0)
                return text;
            --depth;
            break;
        case QXmlStreamReader::Invalid:
            fail(Path, Reader, Reader.errorString());
        default:
            break;
        }
    }
}

// The msgctxt that gettext's converters keep in a context group; empty when there is none.
QString readContextGroup(const QString &Path, QXmlStreamReader &Reader)
{
    QString context;
    while (Reader.readNextStartElement()) {
        if (Reader.name() == QLatin1String("context") && Reader.attributes().value(QLatin1String("context-type")) == GettextContext)
            context = readText(Path, Reader);
        else
            Reader.skipCurrentElement();
    }
    return context;
}

// The key of a unit or group: its resname, else the msgctxt of its context group, else its id.
void setKey(ExchangeUnit *U, const QString &Resname, const QString &Context, const QString &Id)
{
    U->Key = !Resname.isEmpty() ? Resname : !Context.isEmpty() ? Context : Id;
    U->KeyIsId = Resname.isEmpty() && Context.isEmpty();
}

struct XliffUnit
{
    ExchangeUnit Unit;
    bool Header = false; // the PO header that po2xliff keeps as a unit
};

XliffUnit readUnit(const QString &Path, QXmlStreamReader &Reader)
{
    XliffUnit x;
    ExchangeUnit &u = x.Unit;
    u.Line = int(Reader.lineNumber());
    const QXmlStreamAttributes attributes = Reader.attributes();
    x.Header = attributes.value(QLatin1String("restype")) == GettextHeader;
    const QString approved = attributes.value(QLatin1String("approved")).toString();
    QString context;
    u.State = stateOf(QString(), approved);
    u.HoldsTranslation = false;
    while (Reader.readNextStartElement()) {
        const auto name = Reader.name();
        if (name == QLatin1String("source")) {
            u.Source = readText(Path, Reader);
        } else if (name == QLatin1String("target")) {
            const QString state = Reader.attributes().value(QLatin1String("state")).toString();
            u.State = stateOf(state, approved);
            u.Target = readText(Path, Reader);
            u.HoldsTranslation = state != QLatin1String("new") && !u.Target.isEmpty();
        } else if (name == QLatin1String("note") && Reader.attributes().value(QLatin1String("from")) == PreviousNote) {
            u.HasPrevious = true;
            u.Previous = readText(Path, Reader);
        } else if (name == QLatin1String("context-group")) {
            context = readContextGroup(Path, Reader);
        } else {
            Reader.skipCurrentElement();
        }
    }
    if (Reader.hasError())
        fail(Path, Reader, Reader.errorString());
    setKey(&u, attributes.value(QLatin1String("resname")).toString(), context, attributes.value(QLatin1String("id")).toString());
    if (u.Key.isEmpty() && !x.Header)
        fail(Path, Reader, QStringLiteral("a trans-unit without resname, context and id"));
    return x;
}

// A plural message as gettext's converters write it: a group of one unit per form. The message
// is translated when each form is.
ExchangeUnit readPluralGroup(const QString &Path, QXmlStreamReader &Reader)
{
    ExchangeUnit plural;
    plural.Line = int(Reader.lineNumber());
    const QXmlStreamAttributes attributes = Reader.attributes();
    QString context;
    plural.HoldsTranslation = false;
    bool first = true;
    while (Reader.readNextStartElement()) {
        if (Reader.name() == QLatin1String("context-group")) {
            context = readContextGroup(Path, Reader);
        } else if (Reader.name() == QLatin1String("trans-unit")) {
            const ExchangeUnit form = readUnit(Path, Reader).Unit;
            if (first) {
                plural.Source = form.Source;
                plural.State = form.State;
                first = false;
            } else if (form.State != ExchangeState::Translated && plural.State == ExchangeState::Translated) {
                plural.State = form.State;
            }
            plural.HasPrevious = plural.HasPrevious || form.HasPrevious;
            plural.Forms.append(form.HoldsTranslation ? form.Target : QString());
            plural.PreviousForms.append(form.HasPrevious ? form.Previous : form.Target);
            plural.HoldsTranslation = plural.HoldsTranslation || form.HoldsTranslation;
        } else {
            Reader.skipCurrentElement();
        }
    }
    if (Reader.hasError())
        fail(Path, Reader, Reader.errorString());
    if (plural.Forms.isEmpty())
        fail(Path, Reader, QStringLiteral("a plural group without trans-units"));
    plural.Target = plural.Forms.constFirst();
    plural.Previous = plural.PreviousForms.constFirst();
    if (!plural.HasPrevious)
        plural.PreviousForms.clear();
    setKey(&plural, attributes.value(QLatin1String("resname")).toString(), context, attributes.value(QLatin1String("id")).toString());
    if (plural.Key.isEmpty())
        fail(Path, Reader, QStringLiteral("a plural group without resname, context and id"));
    return plural;
}

// The value of a field "Name: value" of a PO header; empty when there is none.
QString gettextHeaderField(const QString &Header, const QString &Name)
{
    const QString prefix = Name + QStringLiteral(": ");
    for (const QString &line : Header.split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}

void writeNote(QXmlStreamWriter &W, const QString &From, const QString &Text)
{
    W.writeStartElement(XliffNamespace, QStringLiteral("note"));
    W.writeAttribute(QStringLiteral("from"), From);
    W.writeCharacters(Text);
    W.writeEndElement();
}

// One trans-unit. A translated unit is approved: XLIFF's readers take any other as unfinished.
void writeUnit(QXmlStreamWriter &W, const QString &Id, const QString &Key, const QString &Source, const QString *Target,
               ExchangeState State, const QString *Previous, const QString &TranslatorComment)
{
    W.writeStartElement(XliffNamespace, QStringLiteral("trans-unit"));
    W.writeAttribute(QStringLiteral("id"), Id);
    W.writeAttribute(QStringLiteral("resname"), Key);
    if (Target && State == ExchangeState::Translated)
        W.writeAttribute(QStringLiteral("approved"), QStringLiteral("yes"));
    W.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    W.writeTextElement(XliffNamespace, QStringLiteral("source"), Source);
    if (Target) {
        W.writeStartElement(XliffNamespace, QStringLiteral("target"));
        W.writeAttribute(QStringLiteral("state"), stateName(State));
        W.writeCharacters(*Target);
        W.writeEndElement();
    }
    if (!TranslatorComment.isEmpty())
        writeNote(W, DeveloperNote, TranslatorComment);
    if (Previous)
        writeNote(W, PreviousNote, *Previous);
    W.writeEndElement();
}

} // namespace

void WriteXliff(const ExchangeFile &File, const ExchangeUnits &Units, const ByteSink &Write)
{
    SinkXmlWriter sink(Write);
    QXmlStreamWriter &w = sink.Writer();
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    sink.WriteStartDocument();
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
    writeNote(w, QString::fromLatin1(HeadFileField), File.HeadFile);
    for (const auto &[key, value] : File.HeaderKeys)
        writeNote(w, HeaderNote, key + QLatin1Char('=') + value);
    w.writeEndElement(); // header
    w.writeStartElement(XliffNamespace, QStringLiteral("body"));
    const bool withTargets = !File.LanguageFile.isEmpty();
    const auto failed = [] { return EFCreateError(QStringLiteral("The XLIFF file could not be written")); };
    ForEachUnit(Units, Units.Count(), [](qsizetype K) { return K; }, [&](qsizetype I, const ExchangeUnit &u) {
        if (!sink.HandOver())
            throw failed();
        const QString unitId = QString::number(I + 1);
        if (u.Forms.isEmpty()) {
            writeUnit(w, unitId, u.Key, u.Source, withTargets ? &u.Target : nullptr, u.State, u.HasPrevious ? &u.Previous : nullptr,
                      u.TranslatorComment);
            return;
        }
        // A plural text as gettext's converters write a plural message: a group of one unit
        // per form, each named by the key of its form's entry.
        w.writeStartElement(XliffNamespace, QStringLiteral("group"));
        w.writeAttribute(QStringLiteral("id"), unitId);
        w.writeAttribute(QStringLiteral("resname"), u.Key);
        w.writeAttribute(QStringLiteral("restype"), PluralGroup);
        for (qsizetype f = 0; f < u.Forms.size(); ++f) {
            writeUnit(w, QStringLiteral("%1[%2]").arg(unitId).arg(f), u.Key + QLatin1Char('#') + QString::number(f), u.Source,
                      withTargets ? &u.Forms.at(f) : nullptr, u.State, u.HasPrevious ? &u.PreviousForms.at(f) : nullptr,
                      u.TranslatorComment);
        }
        w.writeEndElement();
    });
    w.writeEndDocument();
    if (!sink.Finish())
        throw failed();
}

namespace {

// A key seen twice where the hashes alone were looked at: the file is read again with the keys.
struct KeyHashSeenTwice
{
};

// One XLIFF document read into the exchange file of a language file, its units handed on as
// they are read.
class XliffReader
{
public:
    XliffReader(const QString &Path, QIODevice *Device, ExchangeUnitSink *Units, bool KeepKeys)
        : m_path(Path), m_r(Device), m_units(Units), m_keepKeys(KeepKeys)
    {
    }

    void Read(ExchangeFile *Result)
    {
        readRoot();
        while (m_r.readNextStartElement()) {
            if (m_r.name().startsWith(LconvertHeaderPrefix))
                readLconvertHeaderField();
            else if (m_r.name() == QLatin1String("file"))
                readFile();
            else
                m_r.skipCurrentElement();
        }
        // The rest of the document must be well formed too.
        while (!m_r.atEnd() && !m_r.hasError())
            m_r.readNext();
        if (m_r.hasError())
            fail(m_path, m_r, m_r.errorString());
        if (!m_hadFile)
            fail(m_path, m_r, QStringLiteral("no <file>"));
        if (m_result.LanguageFile.isEmpty())
            m_result.LanguageFile = gettextHeaderField(m_gettextHeader, QString::fromLatin1(LanguageFileField));
        if (m_result.HeadFile.isEmpty())
            m_result.HeadFile = gettextHeaderField(m_gettextHeader, QString::fromLatin1(HeadFileField));
        *Result = std::move(m_result);
    }

private:
    void readRoot()
    {
        if (!m_r.readNextStartElement())
            fail(m_path, m_r, m_r.hasError() ? m_r.errorString() : QStringLiteral("no element"));
        const QStringView version = m_r.attributes().value(QLatin1String("version"));
        if (m_r.name() != QLatin1String("xliff")
            || !((m_r.namespaceUri() == XliffNamespace && version == QLatin1String("1.2"))
                 || (m_r.namespaceUri() == Xliff11Namespace && version == QLatin1String("1.1"))))
            fail(m_path, m_r, QStringLiteral("the document is no XLIFF 1.2 (nor 1.1)"));
    }

    // A field of the PO header as lconvert writes it, an element of its own.
    void readLconvertHeaderField()
    {
        m_gettextHeader += m_r.name().mid(LconvertHeaderPrefix.size()).toString().replace(QLatin1Char('_'), QLatin1Char('-'))
                         + QStringLiteral(": ") + readText(m_path, m_r) + QLatin1Char('\n');
    }

    void readFile()
    {
        if (m_hadFile)
            fail(m_path, m_r, QStringLiteral("a second <file>: one language file goes into one XLIFF file"));
        m_hadFile = true;
        m_result.LanguageFile = m_r.attributes().value(QLatin1String("original")).toString();
        m_result.Language = m_r.attributes().value(QLatin1String("target-language")).toString();
        if (!m_r.attributes().hasAttribute(QLatin1String("target-language")))
            m_result.LanguageFile.clear(); // a template of a head file
        while (m_r.readNextStartElement()) {
            if (m_r.name() == QLatin1String("header"))
                readHeader();
            else if (m_r.name() == QLatin1String("body"))
                readBody();
            else
                m_r.skipCurrentElement();
        }
    }

    void readHeader()
    {
        while (m_r.readNextStartElement()) {
            if (m_r.name() == QLatin1String("note") && m_r.attributes().value(QLatin1String("from")) == QLatin1String(HeadFileField))
                m_result.HeadFile = readText(m_path, m_r);
            else
                m_r.skipCurrentElement();
        }
    }

    // Units may stand in groups of any depth.
    void readBody()
    {
        int depth = 0;
        while (!m_r.atEnd()) {
            const auto token = m_r.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const int line = int(m_r.lineNumber());
                if (m_r.name() == QLatin1String("trans-unit")) {
                    XliffUnit unit = readUnit(m_path, m_r);
                    if (unit.Header)
                        m_gettextHeader += unit.Unit.Source + QLatin1Char('\n');
                    else
                        addUnit(std::move(unit.Unit), line);
                } else if (m_r.name() == QLatin1String("group")
                           && m_r.attributes().value(QLatin1String("restype")) == PluralGroup) {
                    addUnit(readPluralGroup(m_path, m_r), line);
                } else if (m_r.name() == QLatin1String("group")) {
                    ++depth;
                } else {
                    m_r.skipCurrentElement();
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (depth == 0)
                    return; // </body>
                --depth;
            }
        }
    }

    void addUnit(ExchangeUnit Unit, int Line)
    {
        const bool seen = m_keepKeys ? !addKey(Unit.Key) : !m_keyHashes.Insert(qHash(Unit.Key, 0x71F));
        if (seen && !m_keepKeys)
            throw KeyHashSeenTwice();
        if (seen)
            throw EConvertError(QStringLiteral("\"%1\" is not a valid XLIFF file of a language file: line %2: "
                                               "a second trans-unit with the resname \"%3\"")
                                    .arg(m_path).arg(Line).arg(Unit.Key));
        m_units->Take(std::move(Unit));
    }
    bool addKey(const QString &Key)
    {
        const qsizetype before = m_keys.size();
        m_keys.insert(Key);
        return m_keys.size() != before;
    }

    const QString &m_path;
    QXmlStreamReader m_r;
    ExchangeUnitSink *m_units;
    ExchangeFile m_result;
    // The files of a PO file converted by gettext's converters name the language file in the
    // PO header they keep.
    QString m_gettextHeader;
    bool m_hadFile = false;
    // The keys named so far: their hashes, or, when a hash came twice, the keys themselves.
    bool m_keepKeys;
    SeenHashes m_keyHashes;
    QSet<QString> m_keys;
};

// Reads the file at Path through the reader; the file is read a block at a time.
void readXliffFile(const QString &Path, ExchangeFile *File, ExchangeUnitSink *Units, bool KeepKeys)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, Path, MaxLangFileSize, &reason))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(Path, reason));
    XliffReader(Path, &file, Units, KeepKeys).Read(File);
    // A file that grew while it was read is refused as a file that large would have been.
    if (file.pos() > MaxLangFileSize)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(Path, FileTooLargeText(MaxLangFileSize)));
}

} // namespace

void ReadXliff(const QString &Path, ExchangeFile *File, ExchangeUnitSink *Units)
{
    try {
        readXliffFile(Path, File, Units, false);
    } catch (const KeyHashSeenTwice &) {
        Units->StartOver();
        readXliffFile(Path, File, Units, true);
    }
}
