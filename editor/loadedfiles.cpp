#include "editor/loadedfiles.h"

#include "langfile/LangFile.h"

#include <QFileInfo>
#include <QHashFunctions>

TFileStamp TFileStamp::Of(const QString &Path)
{
    TFileStamp stamp;
    QByteArray bytes;
    QString reason;
    if (!ReadLangFileBytes(Path, &bytes, &reason))
        return stamp;
    const QFileInfo info(Path);
    stamp.m_exists = true;
    stamp.m_size = bytes.size();
    stamp.m_modified = info.lastModified().toUTC();
    // The stamps are compared only within this process and guard against other programs'
    // writes, not against forgery: a fast 64-bit hash of the bytes does, at memory speed
    // where a cryptographic one would take a large file's load time again.
    stamp.m_hash = qHashBits(bytes.constData(), size_t(bytes.size()));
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
