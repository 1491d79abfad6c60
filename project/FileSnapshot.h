#pragma once

// The files a command of the window lets the tools replace, kept as they were, so that a
// cancelled command puts every one of them back. An existing file is kept as a hard link in a
// hidden folder beside it: the tools replace a file by renaming a new one over it, which leaves
// the kept link with the old contents at no cost. Where links cannot be made, a copy is kept.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TFileSnapshot
{
public:
    // Keeps Paths, all in Folder (ending with "/"), as they are now; Ok() tells whether every
    // one was kept.
    TFileSnapshot(const QString &Folder, const QStringList &Paths);
    ~TFileSnapshot();
    TFileSnapshot(const TFileSnapshot &) = delete;
    TFileSnapshot &operator=(const TFileSnapshot &) = delete;

    bool Ok() const { return m_ok; }
    // Every kept file back in its place, every one that was missing removed, and the
    // temporary files a cut-short write left in the folder removed. False with *Reason when a
    // file could not be put back.
    bool Restore(QString *Reason);

private:
    QString m_folder;
    QStringList m_paths;
    QStringList m_entriesBefore;
    std::unique_ptr<QTemporaryDir> m_kept;
    bool m_ok = true;
};
