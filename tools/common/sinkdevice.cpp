#include "tools/common/sinkdevice.h"

namespace {
// Large enough that the sink's writes cost nothing beside the making.
constexpr qsizetype PieceSize = qsizetype(1) << 20;
}

SinkDevice::SinkDevice(const ByteSink &Sink)
    : m_sink(Sink)
{
    m_piece.reserve(PieceSize);
    open(QIODevice::WriteOnly);
}

bool SinkDevice::Finish()
{
    return handOver() && !m_failed;
}

qint64 SinkDevice::writeData(const char *Data, qint64 Size)
{
    if (m_failed)
        return -1;
    m_piece.append(Data, Size);
    if (m_piece.size() >= PieceSize && !handOver())
        return -1;
    return Size;
}

bool SinkDevice::handOver()
{
    if (!m_failed && !m_piece.isEmpty())
        m_failed = !m_sink(m_piece);
    m_piece.resize(0);
    return !m_failed;
}
