#include "editor/loadedfiles.h"

#include "langfile/LangFile.h"
#include "platform/fileio.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

namespace {

// The bytes hashed at a time: a large file is never held whole for its stamp.
constexpr qsizetype StampBlock = qsizetype(1) << 20;

// Fills Block from File unless the file ends first; the bytes read, -1 on a read error. Blocks
// are always whole before the end, so that the same bytes give the same hash however the
// system hands them out.
qint64 ReadBlock(QFile &File, QByteArray &Block)
{
    qint64 have = 0;
    while (have < Block.size()) {
        const qint64 n = File.read(Block.data() + have, Block.size() - have);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        have += n;
    }
    return have;
}

} // namespace

TFileStamp TFileStamp::Of(const QString &Path)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, Path, MaxLangFileSize, &reason))
        return {};
    // The stamps are compared only within this process and guard against other programs'
    // writes, not against forgery: a fast 64-bit hash of the bytes does, at memory speed
    // where a cryptographic one would take a large file's load time again.
    QByteArray block(StampBlock, Qt::Uninitialized);
    size_t hash = 0;
    qint64 size = 0;
    for (;;) {
        const qint64 n = ReadBlock(file, block);
        // A file that cannot be read, or grew past the limit of what is read, counts as missing.
        if (n < 0 || size + n > MaxLangFileSize)
            return {};
        if (n == 0)
            break;
        size += n;
        hash = qHashBits(block.constData(), size_t(n), hash);
    }
    TFileStamp stamp;
    stamp.m_exists = true;
    stamp.m_size = size;
    stamp.m_modified = QFileInfo(Path).lastModified().toUTC();
    stamp.m_hash = hash;
    return stamp;
}

void TLoadedTranslation::Loaded(const QString &Language, const QStringList &Others)
{
    Clear();
    m_language = Language;
    for (const QString &path : QStringList{Language} + Others) {
        if (m_stamps.contains(path))
            continue;
        m_order.append(path);
        m_stamps.insert(path, TFileStamp::Of(path));
    }
}

void TLoadedTranslation::Clear()
{
    m_language.clear();
    m_order.clear();
    m_stamps.clear();
    m_offered.clear();
}

void TLoadedTranslation::Saved(const QString &Path)
{
    if (!m_stamps.contains(Path))
        return;
    m_stamps.insert(Path, TFileStamp::Of(Path));
    m_offered.remove(Path);
}

bool TLoadedTranslation::ChangedOnDisk(const QString &Path) const
{
    const auto stamp = m_stamps.constFind(Path);
    return stamp != m_stamps.cend() && !(TFileStamp::Of(Path) == *stamp);
}

QStringList TLoadedTranslation::TakeNewChanges()
{
    QStringList changed;
    for (const QString &path : std::as_const(m_order)) {
        const TFileStamp now = TFileStamp::Of(path);
        if (now == m_stamps.value(path)) {
            m_offered.remove(path);
            continue;
        }
        const auto offered = m_offered.constFind(path);
        if (offered != m_offered.cend() && *offered == now)
            continue;
        m_offered.insert(path, now);
        changed.append(path);
    }
    return changed;
}
