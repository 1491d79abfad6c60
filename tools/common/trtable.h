#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The tr() texts that Qt's lupdate extracted from a program's sources, as its Zelwin
// resources carry them ("trtexts.ts").
struct TrMessage
{
    QString Source;
    QString Disambiguation;
    bool Plural = false;
};

struct TrContext
{
    QString Name;
    QList<TrMessage> Messages; // in the table's order
};

// Reads a translation table in Qt's TS format. Only context names, source texts,
// disambiguations and the plural flag are read; translations and locations are ignored. A text
// holds the control characters that lupdate writes as <byte value="..."/> elements.
// False with the reason in Error for text that is not a well-formed table.
bool ReadTrTable(const QByteArray &Ts, QList<TrContext> *Contexts, QString *Error);
