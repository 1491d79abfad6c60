/*
 * Keeps the listed files as they are now in a hidden temporary folder inside Folder, then puts
 * them back on demand. The constructor records the folder's file names and keeps each path that is
 * a file under its list index. Restore renames each kept entry back, removes a path that has no
 * kept entry, and deletes leftover ".tmp" files that were not there at construction. The kept
 * folder goes with the object.
 */
#include "project/FileSnapshot.h"

#include "platform/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

QStringList FolderEntries(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A temporary file of a write cut short: ".<name>.<digits>.tmp", the writers' own pattern.
bool IsLeftTemporary(const QString &Name)
{
    return Name.startsWith(QLatin1Char('.')) && Name.endsWith(QStringLiteral(".tmp"));
}

} // namespace

TFileSnapshot::TFileSnapshot(const QString &Folder, const QStringList &Paths)
    : m_folder(Folder),
      m_paths(Paths),
      m_entriesBefore(FolderEntries(Folder)),
      // Beside the files, on their file system, where links can be made and renamed back.
      m_kept(std::make_unique<QTemporaryDir>(Folder + QStringLiteral(".zelwin-kept-XXXXXX")))
{
    // A duplicate would take two index slots for one file; removing duplicates first gives each
    // path one kept entry.
    m_paths.removeDuplicates();
    if (!m_kept->isValid()) {
        m_ok = false;
        return;
    }
    for (int i = 0; i < m_paths.size(); ++i) {
        const QString &path = m_paths[i];
        if (!QFileInfo(path).isFile())
            continue;
        // Kept entries are named by the path's index, so Restore finds the copy of path i under
        // "i" without a stored map.
        const QString kept = m_kept->filePath(QString::number(i));
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) != 0
            && !QFile::copy(path, kept))
            m_ok = false;
    }
}

TFileSnapshot::~TFileSnapshot() = default;

bool TFileSnapshot::Restore(QString *Reason)
{
    bool restored = true;
    for (int i = 0; i < m_paths.size(); ++i) {
        const QString &path = m_paths[i];
        const QString kept = m_kept->filePath(QString::number(i));
        if (QFileInfo(kept).isFile()) {
            // The rename puts the old contents back in one step and takes the kept entry away, so
            // a second Restore would find no kept file and remove the path.
            if (std::rename(QFile::encodeName(kept).constData(), QFile::encodeName(path).constData()) != 0) {
                *Reason = SystemErrorText(errno) + QStringLiteral(": ") + path;
                restored = false;
            }
        } else if (QFileInfo::exists(path) && !QFile::remove(path)) {
            *Reason = path;
            restored = false;
        }
    }
    for (const QString &name : FolderEntries(m_folder)) {
        if (IsLeftTemporary(name) && !m_entriesBefore.contains(name))
            QFile::remove(m_folder + name);
    }
    return restored;
}
