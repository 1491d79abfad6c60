#include "tools/common/trtable.h"

#include <QXmlStreamReader>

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
                context.Name = xml.readElementText();
            } else if (xml.name() == QLatin1String("message")) {
                TrMessage message;
                message.Plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("source"))
                        message.Source = xml.readElementText();
                    else if (xml.name() == QLatin1String("comment"))
                        message.Disambiguation = xml.readElementText();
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
