#include "tools/common/sinkdevice.h"

SinkXmlWriter::SinkXmlWriter(const ByteSink &Sink)
    : m_sink(Sink)
{
}

void SinkXmlWriter::WriteStartDocument()
{
    // A writer on a string leaves the encoding out of the declaration; the bytes the sink
    // takes are UTF-8, and the declaration says so.
    m_writer.writeStartDocument();
    m_text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

bool SinkXmlWriter::handOverAll()
{
    if (!m_failed && !m_text.isEmpty()) {
        m_piece.resize(m_text.size() * 3);
        const char *end = m_encoder.appendToBuffer(m_piece.data(), m_text);
        m_piece.truncate(end - m_piece.constData());
        // A character UTF-8 cannot carry (a lone surrogate) fails the file as the writer's
        // own encoding would.
        m_failed = m_encoder.hasError() || !m_sink(m_piece);
    }
    m_text.resize(0);
    return !m_failed;
}
