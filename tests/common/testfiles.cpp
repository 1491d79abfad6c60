/*
 * File helpers for tests: reading bytes, writing fixtures, taking a snapshot of a folder tree, and
 * lowering the file size limit for a scope.
 */
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <csignal>

QByteArray ReadFileBytes(const QString &Path)
{
    QFile file(Path);
    // A missing or unreadable file gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WriteFileBytes(const QString &Path, const QByteArray &Bytes)
{
    QDir().mkpath(QFileInfo(Path).path());
    QFile file(Path);
    // A short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Bytes) != Bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(Path));
    return Path;
}

QHash<QString, QByteArray> FolderSnapshot(const QString &Dir)
{
    QHash<QString, QByteArray> files;
    // Keys are full paths, so snapshots of the same folder compare entry by entry.
    for (QDirIterator it(Dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files.insert(path, ReadFileBytes(path));
    }
    return files;
}

TFileSizeLimit::TFileSizeLimit(unsigned long long Limit)
{
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    m_savedCurrent = limit.rlim_cur;
    // SIGXFSZ is ignored before the limit drops, so a write past it fails with EFBIG instead of
    // killing the process.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(Limit);
    // Only the soft limit is lowered; the hard limit stays, so the destructor can raise it back.
    setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit()
{
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_savedCurrent);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_savedHandler);
}
