#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// The tr() texts that Qt's lupdate extracted from a program's sources, as its Zelwin
// resources carry them ("trtexts.ts").
struct TrMessage
{
    QString Source;
    QString Disambiguation;
    QString Comment; // the developer's comment for translators ("//:"), not part of the key
    bool Plural = false;
    // What a translation of the table holds: one translation, or one per plural form.
    QStringList Translations;
    bool Unfinished = false; // type "unfinished"
    bool Obsolete = false;   // type "obsolete" or "vanished": the text left the program
};

struct TrContext
{
    QString Name;
    QList<TrMessage> Messages; // in the table's order
};

// Reads a translation table in Qt's TS format: context names, source texts, disambiguations,
// the plural flag, the developer's comments for the translator and the translations with their
// type; locations and the translators' own comments are ignored. A text holds the control
// characters that lupdate writes as <byte value="..."/> elements.
// False with the reason in Error for text that is not a well-formed table.
bool ReadTrTable(const QByteArray &Ts, QList<TrContext> *Contexts, QString *Error);
// The same read from a device a block at a time, each context handed to Take as soon as it is
// read whole, so that a large table is never held; on an error, the contexts before it were
// taken.
bool ReadTrContexts(QIODevice *Ts, const std::function<void(TrContext)> &Take, QString *Error);

// Reads a compiled Qt translation (.qm) as lrelease writes it: every message with its context,
// source text, disambiguation and translations (one per plural form). A file whose messages
// carry only their hashes, no source texts, cannot be matched to texts and is refused.
bool ReadQmTable(const QByteArray &Qm, QList<TrContext> *Contexts, QString *Error);
