#include "tools/common/trtable.h"

#include <QXmlStreamReader>

namespace {

// The character of a <byte value="..."/> element: lupdate writes a control character that XML
// cannot carry (any below U+0020 but tab and line feed) that way, its value in hexadecimal
// after an "x" ("xd"); readers of the format take a plain decimal value too.
bool byteCharacter(QStringView Value, char32_t *Character)
{
    bool ok = false;
    const uint value = Value.startsWith(QLatin1Char('x')) ? Value.mid(1).toUInt(&ok, 16) : Value.toUInt(&ok, 10);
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
        switch (Xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += Xml.text();
            break;
        case QXmlStreamReader::StartElement: {
            char32_t character = 0;
            if (Xml.name() != QLatin1String("byte")) {
                Xml.raiseError(QStringLiteral("unexpected element <%1> in a text").arg(Xml.name()));
            } else if (!byteCharacter(Xml.attributes().value(QLatin1String("value")), &character)) {
                Xml.raiseError(QStringLiteral("<byte> without a character value"));
            } else {
                text += QStringView(QChar::fromUcs4(character));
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

} // namespace

bool ReadTrTable(const QByteArray &Ts, QList<TrContext> *Contexts, QString *Error)
{
    Contexts->clear();
    QXmlStreamReader xml(Ts);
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
                    else
                        xml.skipCurrentElement();
                }
                context.Messages.append(message);
            } else {
                xml.skipCurrentElement();
            }
        }
        Contexts->append(context);
    }
    if (xml.hasError()) {
        *Error = QStringLiteral("the tr() table cannot be read: %1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
        Contexts->clear();
        return false;
    }
    return true;
}
