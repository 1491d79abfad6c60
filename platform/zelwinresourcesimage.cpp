#include "platform/zelwinresourcesimage.h"

#include <QList>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

// Node flags of the image format.
constexpr quint16 FlagCompressed = 0x01;
constexpr quint16 FlagDirectory = 0x02;
constexpr quint16 FlagCompressedZstd = 0x04;

// Deeper than any real resource tree; keeps whatever walks the tree bounded.
constexpr int MaxDepth = 64;

class Image
{
public:
    Image(const uchar *data, quint64 size) : m_data(data), m_size(size) {}

    bool has(quint64 offset, quint64 size) const { return offset <= m_size && size <= m_size - offset; }
    quint32 u32(quint64 offset) const { return qFromBigEndian<quint32>(m_data + offset); }
    quint16 u16(quint64 offset) const { return qFromBigEndian<quint16>(m_data + offset); }
    quint64 size() const { return m_size; }

    // Whether the name at Offset (length, hash, UTF-16 characters) names one entry of a
    // folder: not empty, not "." or "..", and without "/", which would make a path of it
    // that leads elsewhere, or back into the same folder without end.
    bool isPlainName(quint64 offset) const
    {
        const quint16 length = u16(offset);
        bool dotsOnly = true;
        for (quint16 i = 0; i < length; ++i) {
            const quint16 c = u16(offset + 6 + quint64(i) * 2);
            if (c == '/')
                return false;
            dotsOnly = dotsOnly && c == '.';
        }
        return length > 2 || !dotsOnly;
    }

private:
    const uchar *m_data;
    quint64 m_size;
};

} // namespace

QString CheckZelwinResourceImage(const uchar *Data, qsizetype Size)
{
    if (!Data || Size < 20 || std::memcmp(Data, "qres", 4) != 0)
        return QStringLiteral("the section holds no Qt resource image");
    // Qt reads every offset and count as a signed 32-bit number: an image that fits in that
    // range keeps every offset checked below meaningful to Qt as well.
    if (quint64(Size) > quint64(std::numeric_limits<qint32>::max()))
        return QStringLiteral("the resource image is too large");
    const Image img(Data, quint64(Size));
    const quint32 version = img.u32(4);
    if (version < 1 || version > 3)
        return QStringLiteral("unknown resource image version %1").arg(version);
    const quint64 tree = img.u32(8);
    const quint64 data = img.u32(12);
    const quint64 names = img.u32(16);
    if (version >= 3) {
        if (!img.has(20, 4))
            return QStringLiteral("the resource image header is cut off");
        if (img.u32(20) & ~quint32(FlagCompressed | FlagCompressedZstd))
            return QStringLiteral("the resource image has unknown flags");
    }
    const quint64 nodeSize = version >= 2 ? 22 : 14;
    if (!img.has(tree, nodeSize))
        return QStringLiteral("the resource tree lies outside the image");
    const quint64 nodeCount = (img.size() - tree) / nodeSize;

    // Breadth first from the root; a folder's entries always follow it, which rules out cycles.
    QList<bool> reached(qsizetype(nodeCount), false);
    QList<QPair<quint64, int>> pending{{0, 0}};
    reached[0] = true;
    for (qsizetype next = 0; next < pending.size(); ++next) {
        const auto [node, depth] = pending.at(next);
        const quint64 at = tree + node * nodeSize;
        const quint64 nameAt = names + img.u32(at);
        if (!img.has(nameAt, 6) || !img.has(nameAt + 6, quint64(img.u16(nameAt)) * 2))
            return QStringLiteral("the name of resource node %1 lies outside the image").arg(node);
        if (node != 0 && !img.isPlainName(nameAt))
            return QStringLiteral("resource node %1 has a name that is no file name").arg(node);
        const quint16 flags = img.u16(at + 4);
        if (flags & ~(FlagCompressed | FlagDirectory | FlagCompressedZstd))
            return QStringLiteral("resource node %1 has unknown flags").arg(node);
        if (node == 0 && !(flags & FlagDirectory))
            return QStringLiteral("the root of the resource tree is no folder");
        if (flags & (FlagCompressed | FlagCompressedZstd))
            return QStringLiteral("resource node %1 is compressed").arg(node);
        if (flags & FlagDirectory) {
            const quint64 count = img.u32(at + 6);
            const quint64 first = img.u32(at + 10);
            if (count == 0)
                continue;
            if (first <= node || first > nodeCount || count > nodeCount - first)
                return QStringLiteral("the entries of resource folder %1 lie outside the tree").arg(node);
            if (depth + 1 > MaxDepth)
                return QStringLiteral("the resource tree is nested too deeply");
            for (quint64 child = first; child < first + count; ++child) {
                if (reached[qsizetype(child)])
                    return QStringLiteral("resource node %1 belongs to more than one folder").arg(child);
                reached[qsizetype(child)] = true;
                pending.append({child, depth + 1});
            }
        } else {
            const quint64 blob = data + img.u32(at + 10);
            if (!img.has(blob, 4) || !img.has(blob + 4, img.u32(blob)))
                return QStringLiteral("the data of resource node %1 lies outside the image").arg(node);
        }
    }
    return {};
}

QString CheckZelwinResourceImage(const QByteArray &Data)
{
    return CheckZelwinResourceImage(reinterpret_cast<const uchar *>(Data.constData()), Data.size());
}
