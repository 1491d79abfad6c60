/*
 * Reads translation tables into lists of TrContext from two formats: the XML of Qt's TS files and
 * the binary of compiled .qm files. ReadTrContexts walks a TS document with QXmlStreamReader from
 * TS to context to message to its parts, using readText for element text and byteCharacter for
 * <byte/> elements, and hands each finished context to a callback. ReadTrTable runs it over an
 * in-memory buffer and collects the contexts, leaving the list empty on failure. ReadQmTable
 * checks the file's magic bytes, walks its tagged sections with QmCursor, and decodes the messages
 * section with readQmMessages.
 */
#include "tools/common/trtable.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <cstring>

namespace {

// The character of a <byte value="..."/> element: lupdate writes a control character that XML
// cannot carry (any below U+0020 but tab and line feed) that way, its value in hexadecimal
// after an "x" ("xd"); readers of the format take a plain decimal value too.
bool byteCharacter(QStringView Value, char32_t *Character)
{
    bool ok = false;
    // A value starting with "x" is read as hexadecimal after that letter, so "xd" gives 13;
    // anything else is read as decimal, so "13" also gives 13.
    const uint value = Value.startsWith(QLatin1Char('x')) ? Value.mid(1).toUInt(&ok, 16) : Value.toUInt(&ok, 10);
    // Zero, values above U+10FFFF and surrogate code points are refused, so QChar::fromUcs4 only
    // ever receives a Unicode scalar value.
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    *Character = value;
    return true;
}

// The text of the element just started, its <byte/> elements read as their characters. Any
// other element inside it is an error of the table.
QString readText(QXmlStreamReader &Xml)
{
    QString text;
    while (!Xml.atEnd()) {
        // The first EndElement met is the end of the element being read, because each <byte> is
        // consumed whole and any other child stops the loop with an error.
        switch (Xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += Xml.text();
            break;
        case QXmlStreamReader::StartElement: {
            char32_t character = 0;
            if (Xml.name() != QLatin1String("byte")) {
                // Raising an error makes atEnd() true, so the loop ends and the partial text is
                // returned; callers notice through hasError().
                Xml.raiseError(QStringLiteral("unexpected element <%1> in a text").arg(Xml.name()));
            } else if (!byteCharacter(Xml.attributes().value(QLatin1String("value")), &character)) {
                Xml.raiseError(QStringLiteral("<byte> without a character value"));
            } else {
                text += QStringView(QChar::fromUcs4(character));
                // This consumes the <byte>'s own end tag so that the EndElement case cannot
                // mistake it for the end of the enclosing text.
                Xml.skipCurrentElement();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            return text;
        default:
            break;
        }
    }
    return text;
}

// A <translation>: its text, or its <numerusform> elements, and its type.
void readTranslation(QXmlStreamReader &Xml, TrMessage *Message)
{
    // The type attribute must be read now, while the <translation> start element is still current;
    // readText moves past it.
    const QStringView type = Xml.attributes().value(QLatin1String("type"));
    Message->Unfinished = type == QLatin1String("unfinished");
    Message->Obsolete = type == QLatin1String("obsolete") || type == QLatin1String("vanished");
    // Plural comes from the message's numerus attribute, which is read before any child, so it is
    // already set here.
    if (!Message->Plural) {
        // A second <translation> of a singular message replaces the first, while plural forms are
        // appended.
        Message->Translations = QStringList{readText(Xml)};
        return;
    }
    while (Xml.readNextStartElement()) {
        if (Xml.name() == QLatin1String("numerusform"))
            Message->Translations.append(readText(Xml));
        else
            Xml.skipCurrentElement();
    }
}

} // namespace

bool ReadTrContexts(QIODevice *Ts, const std::function<void(TrContext)> &Take, QString *Error)
{
    QXmlStreamReader xml(Ts);
    // The root element must be <TS>; other elements at each level are skipped rather than refused.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("TS")) {
        *Error = QStringLiteral("the tr() table is no TS file");
        return false;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("context")) {
            xml.skipCurrentElement();
            continue;
        }
        TrContext context;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("name")) {
                context.Name = readText(xml);
            } else if (xml.name() == QLatin1String("message")) {
                TrMessage message;
                message.Plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("source"))
                        message.Source = readText(xml);
                    else if (xml.name() == QLatin1String("comment"))
                        message.Disambiguation = readText(xml);
                    else if (xml.name() == QLatin1String("extracomment"))
                        message.Comment = readText(xml);
                    else if (xml.name() == QLatin1String("translation"))
                        readTranslation(xml, &message);
                    else
                        xml.skipCurrentElement();
                }
                context.Messages.append(std::move(message));
            } else {
                xml.skipCurrentElement();
            }
        }
        // A context interrupted by an error is never handed to Take; only the contexts completed
        // before it are.
        if (xml.hasError())
            break;
        Take(std::move(context));
    }
    if (xml.hasError()) {
        *Error = QStringLiteral("the tr() table cannot be read: %1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    return true;
}

bool ReadTrTable(const QByteArray &Ts, QList<TrContext> *Contexts, QString *Error)
{
    // Clearing before and after the read means the caller gets either every context or none.
    Contexts->clear();
    QBuffer device;
    device.setData(Ts);
    device.open(QIODevice::ReadOnly);
    if (!ReadTrContexts(&device, [Contexts](TrContext Context) { Contexts->append(std::move(Context)); }, Error)) {
        Contexts->clear();
        return false;
    }
    return true;
}

namespace {

// The tags of a compiled translation, as Qt's QTranslator reads them.
constexpr uchar QmMagic[16] = {0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95, 0xCD, 0x21, 0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD};
// Only this section tag is decoded; sections with other tags are skipped by their length.
enum QmSection : quint8 { QmMessages = 0x69 };
enum QmTag : quint8 {
    TagEnd = 1,
    TagSourceText16 = 2,
    TagTranslation = 3,
    TagContext16 = 4,
    TagObsolete1 = 5,
    TagSourceText = 6,
    TagContext = 7,
    TagComment = 8,
    TagObsolete2 = 9,
};

// Reads big-endian numbers and length-prefixed strings from a byte range, never past its end.
class QmCursor
{
public:
    explicit QmCursor(QByteArrayView Bytes)
        : Bytes(Bytes)
    {
    }
    bool AtEnd() const { return At >= Bytes.size(); }
    bool Byte(quint8 *Value)
    {
        if (At + 1 > Bytes.size())
            return false;
        *Value = quint8(Bytes[At++]);
        return true;
    }
    bool Number(quint32 *Value)
    {
        // Four bytes are assembled most significant first, so 00 00 01 02 gives 258.
        if (At + 4 > Bytes.size())
            return false;
        *Value = quint32(quint8(Bytes[At])) << 24 | quint32(quint8(Bytes[At + 1])) << 16 | quint32(quint8(Bytes[At + 2])) << 8
               | quint32(quint8(Bytes[At + 3]));
        At += 4;
        return true;
    }
    // A length and that many bytes; 0xFFFFFFFF stands for no string.
    bool Block(QByteArrayView *Value)
    {
        quint32 length = 0;
        if (!Number(&length))
            return false;
        // The length 0xFFFFFFFF marks a missing string and is checked before the bounds check,
        // which it would fail.
        if (length == 0xFFFFFFFF) {
            *Value = {};
            return true;
        }
        // At never exceeds the size, so the subtraction stays non-negative and compares safely as
        // unsigned.
        if (length > quint32(Bytes.size() - At))
            return false;
        *Value = Bytes.sliced(At, length);
        At += length;
        return true;
    }

private:
    QByteArrayView Bytes;
    qsizetype At = 0;
};

QString utf16BigEndian(QByteArrayView Bytes)
{
    // Each pair of bytes becomes one UTF-16 unit, high byte first, so 00 41 00 42 gives "AB"; an
    // odd last byte is dropped.
    QString text(Bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(Bytes[2 * i]) << 8 | quint8(Bytes[2 * i + 1])));
    return text;
}

// The messages of the Messages section, in the contexts they name, in file order.
bool readQmMessages(QByteArrayView Section, QList<TrContext> *Contexts, QString *Error)
{
    QmCursor in(Section);
    while (!in.AtEnd()) {
        TrMessage message;
        QString context;
        bool hasSource = false;
        // A message is a run of tagged fields ended by TagEnd; running out of bytes before that
        // counts as a cut-off file.
        for (quint8 tag = 0; tag != TagEnd;) {
            QByteArrayView block;
            quint32 number = 0;
            if (!in.Byte(&tag))
                return false;
            switch (tag) {
            case TagEnd:
                break;
            case TagTranslation:
                // An odd byte count cannot be UTF-16, so such a translation counts as cut off.
                if (!in.Block(&block) || block.size() % 2 != 0)
                    return false;
                message.Translations.append(utf16BigEndian(block));
                break;
            case TagSourceText:
            case TagContext:
            case TagComment:
                if (!in.Block(&block))
                    return false;
                (tag == TagSourceText ? message.Source : tag == TagContext ? context : message.Disambiguation) = QString::fromUtf8(block);
                hasSource = hasSource || tag == TagSourceText;
                break;
            // The 16-bit forms of source and context are skipped over and not read.
            case TagSourceText16:
            case TagContext16:
                if (!in.Block(&block))
                    return false;
                break;
            case TagObsolete1:
            case TagObsolete2:
                // The obsolete tags carry a four-byte number that is read and discarded.
                if (!in.Number(&number))
                    return false;
                break;
            default:
                *Error = QStringLiteral("the message tag %1 is unknown").arg(tag);
                return false;
            }
        }
        if (!hasSource) {
            *Error = QStringLiteral("its messages carry no source texts, so they cannot be matched to texts");
            return false;
        }
        // lrelease writes a plural text's forms as several translations; one with a single form
        // is told by the head file.
        message.Plural = message.Translations.size() > 1;
        // Consecutive messages of one context share an entry; a context that comes back after
        // another starts a new one.
        if (Contexts->isEmpty() || Contexts->last().Name != context)
            Contexts->append({context, {}});
        Contexts->last().Messages.append(std::move(message));
    }
    return true;
}

} // namespace

bool ReadQmTable(const QByteArray &Qm, QList<TrContext> *Contexts, QString *Error)
{
    Contexts->clear();
    if (Qm.size() < qsizetype(sizeof QmMagic) || std::memcmp(Qm.constData(), QmMagic, sizeof QmMagic) != 0) {
        *Error = QStringLiteral("it is no compiled Qt translation");
        return false;
    }
    // The sections begin right after the 16 magic bytes.
    QmCursor in(QByteArrayView(Qm).sliced(sizeof QmMagic));
    bool hadMessages = false;
    while (!in.AtEnd()) {
        quint8 tag = 0;
        QByteArrayView section;
        // Each section is a tag byte followed by a length-prefixed block, so a short tail counts
        // as truncation.
        if (!in.Byte(&tag) || !in.Block(&section)) {
            *Error = QStringLiteral("it is cut off");
            Contexts->clear();
            return false;
        }
        if (tag != QmMessages)
            continue;
        hadMessages = true;
        // Clearing Error lets a bare false from the cursor be told apart from a failure that gave
        // its own reason.
        Error->clear();
        if (!readQmMessages(section, Contexts, Error)) {
            if (Error->isEmpty())
                *Error = QStringLiteral("its messages are cut off");
            Contexts->clear();
            return false;
        }
    }
    // A file without a messages section is refused; Contexts is already empty at this point.
    if (!hadMessages) {
        *Error = QStringLiteral("it holds no messages");
        return false;
    }
    return true;
}
