#include "localizer/LangFileIndex.h"

#include "platform/fileio.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <bit>
#include <cstring>

#include <sys/mman.h>
#include <sys/stat.h>

// The parts of an index that QDataStream writes.
static QDataStream &operator<<(QDataStream &s, const TKeptReport &r)
{
    return s << qint64(r.Line) << r.Text;
}
static QDataStream &operator>>(QDataStream &s, TKeptReport &r)
{
    qint64 line = 0;
    s >> line >> r.Text;
    r.Line = qsizetype(line);
    return s;
}
static QDataStream &operator<<(QDataStream &s, const TTrRun &r)
{
    return s << r.Begin << r.End << qint64(r.LinesBefore) << qint64(r.LinesAfter) << r.Reports;
}
static QDataStream &operator>>(QDataStream &s, TTrRun &r)
{
    qint64 before = 0, after = 0;
    s >> r.Begin >> r.End >> before >> after >> r.Reports;
    r.LinesBefore = qsizetype(before);
    r.LinesAfter = qsizetype(after);
    return s;
}

namespace {

constexpr char Magic[8] = {'Z', 'W', 'T', 'R', 'I', 'D', 'X', '\n'};
// Written as it lies in memory: an index of a machine of the other byte order reads otherwise.
constexpr quint32 ByteOrder = 0x01020304;
constexpr quint32 Version = 1;
// The first bytes of a language file whose checksum the stamp holds: its header and more.
constexpr qint64 HeadBytes = 64 * 1024;
// An index's checksum is taken a block at a time, read, not mapped: checking it does not make
// the index part of the program's memory.
constexpr qint64 ChecksumBlock = 1 << 20;
// Far above the index of the largest language file the readers take.
constexpr qint64 MaxIndexSize = qint64(8) << 30;

struct THeader
{
    char Magic[8];
    quint32 ByteOrder;
    quint32 Version;
    quint64 Checksum; // of every byte after the header
    TLangFileStamp Stamp;
    quint64 ExtraSize; // the key lines and the runs, as QDataStream writes them
    quint64 SlotCount;
    quint64 FormCount;
    quint64 ValueCount;
};
static_assert(std::is_trivially_copyable_v<THeader>);

constexpr quint64 Aligned(quint64 n)
{
    return (n + 7) & ~quint64(7);
}

// Where each array begins, and the size of the whole index; none when the counts overflow.
struct TLayout
{
    quint64 Slots, Forms, Values, Size;
};
std::optional<TLayout> LayoutOf(const THeader &h)
{
    constexpr quint64 limit = quint64(MaxIndexSize);
    if (h.ExtraSize > limit || h.SlotCount > limit || h.FormCount > limit || h.ValueCount > limit)
        return std::nullopt;
    TLayout l;
    l.Slots = Aligned(sizeof(THeader) + h.ExtraSize);
    l.Forms = Aligned(l.Slots + h.SlotCount * sizeof(quint32));
    l.Values = l.Forms + h.FormCount * sizeof(TTrTextTable::TText);
    l.Size = l.Values + h.ValueCount * sizeof(QChar);
    if (l.Size > limit)
        return std::nullopt;
    return l;
}

// A checksum that is the same in every process (Qt's own hash of bytes is seeded afresh in each):
// four lanes of xxHash64's round over 8-byte words, then the bytes left.
quint64 Checksum(quint64 Seed, QByteArrayView Bytes)
{
    constexpr quint64 p1 = 0x9E3779B185EBCA87ULL, p2 = 0xC2B2AE3D27D4EB4FULL, p3 = 0x165667B19E3779F9ULL;
    const auto word = [](const char *At) {
        quint64 w;
        std::memcpy(&w, At, sizeof w);
        return w;
    };
    const auto round = [](quint64 Lane, quint64 Word) { return std::rotl(Lane + Word * p2, 31) * p1; };
    const char *at = Bytes.data();
    qsizetype left = Bytes.size();
    quint64 lanes[4] = {Seed + p1 + p2, Seed + p2, Seed, Seed - p1};
    for (; left >= 32; at += 32, left -= 32) {
        for (int k = 0; k < 4; ++k)
            lanes[k] = round(lanes[k], word(at + 8 * k));
    }
    quint64 h = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18)
        + quint64(Bytes.size());
    for (; left >= 8; at += 8, left -= 8)
        h = std::rotl(h ^ round(0, word(at)), 27) * p1 + p3;
    for (; left > 0; ++at, --left)
        h = std::rotl(h ^ (quint64(quint8(*at)) * p3), 11) * p1;
    h ^= h >> 33;
    h *= p2;
    h ^= h >> 29;
    h *= p3;
    return h ^ (h >> 32);
}

// Whether the runs lie in order inside a file of Size bytes.
bool RunsFit(const QList<TTrRun> &Runs, qint64 Size)
{
    qint64 end = 0;
    qsizetype lines = 0;
    for (const TTrRun &run : Runs) {
        if (run.Begin < end || run.End <= run.Begin || run.End > Size || run.LinesBefore < lines
            || run.LinesAfter <= run.LinesBefore)
            return false;
        for (const TKeptReport &report : run.Reports) {
            if (report.Line <= run.LinesBefore || report.Line > run.LinesAfter)
                return false;
        }
        end = run.End;
        lines = run.LinesAfter;
    }
    return true;
}

// A mapping of a whole file, unmapped when the last table over it is gone, on whatever thread
// lets go of it last.
struct TMapping
{
    void *At = MAP_FAILED;
    std::size_t Size = 0;

    TMapping(int File, std::size_t Size) : At(::mmap(nullptr, Size, PROT_READ, MAP_SHARED, File, 0)), Size(Size) {}
    ~TMapping()
    {
        if (At != MAP_FAILED)
            ::munmap(At, Size);
    }
    TMapping(const TMapping &) = delete;
    TMapping &operator=(const TMapping &) = delete;
};

bool ReadFully(QFile &File, qint64 At, char *Out, qint64 Size)
{
    return File.seek(At) && File.read(Out, Size) == Size;
}

} // namespace

quint64 LangFileIndexChecksum(QByteArrayView AfterHeader)
{
    quint64 sum = Version;
    for (qsizetype from = 0; from < AfterHeader.size(); from += ChecksumBlock)
        sum = Checksum(sum, AfterHeader.sliced(from, qMin<qsizetype>(ChecksumBlock, AfterHeader.size() - from)));
    return sum;
}

std::optional<TLangFileStamp> LangFileStampOf(const QString &Path)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, Path, MaxIndexSize, &reason))
        return std::nullopt;
    struct stat st;
    if (::fstat(file.handle(), &st) != 0)
        return std::nullopt;
    TLangFileStamp stamp;
    stamp.Size = st.st_size;
    stamp.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.Inode = st.st_ino;
    stamp.Device = st.st_dev;
    const QByteArray head = file.read(HeadBytes);
    stamp.HeadChecksum = Checksum(quint64(stamp.Size), head);
    return stamp;
}

QString LangFileIndexPath(const QString &Path)
{
    const QByteArray name =
        QCryptographicHash::hash(QFile::encodeName(QFileInfo(Path).absoluteFilePath()), QCryptographicHash::Sha1).toHex();
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/zelwin/")
        + QString::fromLatin1(name) + QStringLiteral(".trindex");
}

bool WriteLangFileIndex(const QString &IndexPath, const TLangFileIndex &Index, const TTrTextTable &Table, QString *Reason)
{
    const QFileInfo folder(QFileInfo(IndexPath).absolutePath());
    if (!folder.isDir()
        && !(QDir().mkpath(folder.absolutePath()) && QDir().mkdir(folder.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))) {
        *Reason = QStringLiteral("cannot make the folder ") + folder.absoluteFilePath();
        return false;
    }
    QByteArray extra;
    {
        QDataStream out(&extra, QIODevice::WriteOnly);
        out << Index.KeyLines << Index.Runs;
    }
    const TTrTextTable::TArrays a = Table.Arrays();
    THeader h{};
    std::memcpy(h.Magic, Magic, sizeof Magic);
    h.ByteOrder = ByteOrder;
    h.Version = Version;
    h.Stamp = Index.Stamp;
    h.ExtraSize = quint64(extra.size());
    h.SlotCount = a.SlotCount;
    h.FormCount = a.FormCount;
    h.ValueCount = a.ValueCount;
    const std::optional<TLayout> layout = LayoutOf(h);
    if (!layout) {
        *Reason = QStringLiteral("too large an index");
        return false;
    }
    QByteArray bytes(qsizetype(layout->Size), '\0');
    char *at = bytes.data();
    std::memcpy(at + sizeof(THeader), extra.constData(), std::size_t(extra.size()));
    if (a.SlotCount)
        std::memcpy(at + layout->Slots, a.Slots, a.SlotCount * sizeof(quint32));
    if (a.FormCount)
        std::memcpy(at + layout->Forms, a.Forms, a.FormCount * sizeof(TTrTextTable::TText));
    if (a.ValueCount)
        std::memcpy(at + layout->Values, a.Values, a.ValueCount * sizeof(QChar));
    h.Checksum = LangFileIndexChecksum(QByteArrayView(bytes).sliced(sizeof(THeader)));
    std::memcpy(at, &h, sizeof h);
    return WriteFileAtomically(IndexPath, bytes, Reason, WriteTarget::OwnFile);
}

bool ReadLangFileIndex(const QString &IndexPath, const TLangFileStamp &Stamp, TLangFileIndex *Index, TTrTextTable *Table)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, IndexPath, MaxIndexSize, &reason))
        return false;
    THeader h;
    const qint64 size = file.size();
    if (size < qint64(sizeof h) || !ReadFully(file, 0, reinterpret_cast<char *>(&h), sizeof h))
        return false;
    const std::optional<TLayout> layout = LayoutOf(h);
    if (std::memcmp(h.Magic, Magic, sizeof Magic) != 0 || h.ByteOrder != ByteOrder || h.Version != Version
        || !(h.Stamp == Stamp) || !layout || layout->Size != quint64(size))
        return false;

    // Whole: the checksum of every byte after the header.
    quint64 sum = Version;
    QByteArray block;
    for (qint64 from = sizeof h; from < size; from += ChecksumBlock) {
        block.resize(qMin<qint64>(ChecksumBlock, size - from));
        if (!ReadFully(file, from, block.data(), block.size()))
            return false;
        sum = Checksum(sum, block);
    }
    if (sum != h.Checksum)
        return false;

    TLangFileIndex index;
    index.Stamp = Stamp;
    QByteArray extra(qsizetype(h.ExtraSize), '\0');
    if (!ReadFully(file, sizeof h, extra.data(), extra.size()))
        return false;
    QDataStream in(extra);
    in >> index.KeyLines >> index.Runs;
    if (in.status() != QDataStream::Ok || !in.atEnd() || !RunsFit(index.Runs, Stamp.Size))
        return false;

    if (h.FormCount == 0 && h.SlotCount == 0 && h.ValueCount == 0) {
        *Index = std::move(index);
        *Table = TTrTextTable();
        return true;
    }
    // The mapping outlives the file's descriptor, which is closed on return.
    auto mapping = std::make_shared<TMapping>(file.handle(), std::size_t(size));
    if (mapping->At == MAP_FAILED)
        return false;
    const uchar *map = static_cast<const uchar *>(mapping->At);
    TTrTextTable::TArrays arrays;
    arrays.Slots = reinterpret_cast<const quint32 *>(map + layout->Slots);
    arrays.SlotCount = h.SlotCount;
    arrays.Forms = reinterpret_cast<const TTrTextTable::TText *>(map + layout->Forms);
    arrays.FormCount = h.FormCount;
    arrays.Values = reinterpret_cast<const QChar *>(map + layout->Values);
    arrays.ValueCount = h.ValueCount;
    std::optional<TTrTextTable> table = TTrTextTable::Over(arrays, mapping);
    if (!table)
        return false;
    *Index = std::move(index);
    *Table = std::move(*table);
    return true;
}
