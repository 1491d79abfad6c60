#pragma once

#include "platform/fileio.h"

#include <QString>
#include <QStringEncoder>
#include <QXmlStreamWriter>

// An XML writer that hands the document to a sink in large pieces of UTF-8, so that a file is
// made without holding it whole. The writer writes into a string, which takes its many small
// pieces far faster than a device would; the string goes to the sink whenever it has grown
// large and is begun anew.
class SinkXmlWriter
{
public:
    explicit SinkXmlWriter(const ByteSink &Sink);
    SinkXmlWriter(const SinkXmlWriter &) = delete;
    SinkXmlWriter &operator=(const SinkXmlWriter &) = delete;

    QXmlStreamWriter &Writer() { return m_writer; }
    // The XML declaration, with the encoding, as a writer on a device writes it.
    void WriteStartDocument();
    // Hands what was written to the sink once it is a large piece; false when the sink could
    // not take it, or any piece before.
    bool HandOver() { return m_text.size() < PieceSize || handOverAll(); }
    // Hands the rest; false when it, or any piece before, could not be taken, or the writer
    // met a character it cannot write.
    bool Finish() { return handOverAll() && !m_writer.hasError(); }

private:
    // Large enough that the sink's writes cost nothing beside the making.
    static constexpr qsizetype PieceSize = qsizetype(1) << 19;

    bool handOverAll();

    const ByteSink &m_sink;
    QString m_text;
    QXmlStreamWriter m_writer{&m_text};
    QStringEncoder m_encoder{QStringConverter::Utf8};
    QByteArray m_piece;
    bool m_failed = false;
};
