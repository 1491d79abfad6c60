#pragma once

#include "platform/fileio.h"

#include <QByteArray>
#include <QIODevice>

// A write-only device that hands what is written to a sink in large pieces, so that a writer
// made for devices (QXmlStreamWriter) makes a file without holding it whole. A write fails
// once the sink could not take a piece.
class SinkDevice : public QIODevice
{
public:
    explicit SinkDevice(const ByteSink &Sink);
    // Hands the rest to the sink; false when it, or any piece before, could not be taken.
    bool Finish();

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *Data, qint64 Size) override;

private:
    bool handOver();

    const ByteSink &m_sink;
    QByteArray m_piece;
    bool m_failed = false;
};
