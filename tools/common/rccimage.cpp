/*
 * Validates a Qt binary resource image before Qt's own reader sees it. Returns an empty string if
 * the image is sound, else a message for the first fault found. Image wraps the buffer with a
 * bounds test and big-endian readers. CheckRccImage checks the header, then walks the node tree
 * from the root through a work list, bounding each node, its name and each file's data, and
 * queuing each folder child once.
 */
#include "tools/common/rccimage.h"

#include <QSet>
#include <QtEndian>

#include <cstring>

namespace {

constexpr quint16 FlagCompressed = 0x01;
constexpr quint16 FlagDirectory = 0x02;
constexpr quint16 FlagCompressedZstd = 0x04;

class Image
{
public:
    explicit Image(const QByteArray &data) : m_data(data) {}

    // Avoids overflow: with 100 bytes, offset 90 and size 20 test 20 <= 10 and fail, where offset
    // + size could wrap.
    bool has(quint64 offset, quint64 size) const
    {
        const quint64 total = quint64(m_data.size());
        return offset <= total && size <= total - offset;
    }
    quint32 u32(quint64 offset) const { return qFromBigEndian<quint32>(m_data.constData() + offset); }
    quint16 u16(quint64 offset) const { return qFromBigEndian<quint16>(m_data.constData() + offset); }

private:
    // Holds a reference, so an Image must not outlive the array it was built from.
    const QByteArray &m_data;
};

} // namespace

QString CheckRccImage(const QByteArray &Data)
{
    const Image img(Data);
    if (!img.has(0, 20) || std::memcmp(Data.constData(), "qres", 4) != 0)
        return QStringLiteral("the section holds no Qt resource image");
    const quint32 version = img.u32(4);
    if (version < 1 || version > 3)
        return QStringLiteral("unknown resource image version %1").arg(version);
    const quint64 tree = img.u32(8);
    const quint64 data = img.u32(12);
    const quint64 names = img.u32(16);
    // Version 3 adds four header bytes after the first 20.
    if (version >= 3 && !img.has(20, 4))
        return QStringLiteral("the resource image header is cut off");
    const quint64 nodeSize = version >= 2 ? 22 : 14;

    // seen stops a node reached from several folders, or from its own subtree, from being queued
    // again, so a cyclic tree still ends.
    QSet<quint64> seen{0};
    QList<quint64> pending{0};
    while (!pending.isEmpty()) {
        const quint64 node = pending.takeLast();
        const quint64 at = tree + node * nodeSize;
        if (!img.has(at, nodeSize))
            return QStringLiteral("resource node %1 lies outside the image").arg(node);
        const quint64 nameAt = names + img.u32(at);
        // A name starts with a 6-byte head whose first 16 bits give its length in 2-byte
        // characters.
        if (!img.has(nameAt, 6) || !img.has(nameAt + 6, quint64(img.u16(nameAt)) * 2))
            return QStringLiteral("the name of resource node %1 lies outside the image").arg(node);
        const quint16 flags = img.u16(at + 4);
        if (flags & FlagDirectory) {
            const quint64 count = img.u32(at + 6);
            const quint64 first = img.u32(at + 10);
            if (!img.has(tree + first * nodeSize, count * nodeSize))
                return QStringLiteral("the entries of resource folder %1 lie outside the image").arg(node);
            for (quint64 child = first; child < first + count; ++child) {
                if (!seen.contains(child)) {
                    seen.insert(child);
                    pending.append(child);
                }
            }
        } else {
            if (flags & (FlagCompressed | FlagCompressedZstd))
                return QStringLiteral("resource node %1 is compressed").arg(node);
            // A data block is a 32-bit length followed by that many bytes.
            const quint64 blob = data + img.u32(at + 10);
            if (!img.has(blob, 4) || !img.has(blob + 4, img.u32(blob)))
                return QStringLiteral("the data of resource node %1 lies outside the image").arg(node);
        }
    }
    return {};
}
