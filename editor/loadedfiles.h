#pragma once

// What the editor remembers of the files a translation was loaded from, so that it can tell
// when another program changed them: a save must not overwrite newer work unasked, and the
// user is offered to reload.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// The state of one file on disk: whether it exists, its size, modification time and the hash
// of its bytes. Two stamps are equal when all of these are.
class TFileStamp
{
public:
    // The stamp of Path as it is now; a file that cannot be read counts as missing.
    static TFileStamp Of(const QString &Path);

    bool Exists() const { return m_exists; }
    bool operator==(const TFileStamp &Other) const = default;

private:
    bool m_exists = false;
    qint64 m_size = 0;
    QDateTime m_modified;
    size_t m_hash = 0;
};

// The files of the loaded translation — the language file, its backup and the head file —
// with their stamps as loaded or last saved by this program.
class TLoadedTranslation
{
public:
    // Remembers Language as the loaded language file and stamps it together with Others.
    void Loaded(const QString &Language, const QStringList &Others);
    // Nothing is loaded any more.
    void Clear();
    // This program has just written Path: its new state is its own.
    void Saved(const QString &Path);

    // The loaded language file; empty when none is loaded.
    QString Language() const { return m_language; }
    bool IsLoaded() const { return !m_language.isEmpty(); }
    // Every remembered file.
    QStringList Paths() const { return m_order; }

    // True when Path differs on disk from its remembered stamp.
    bool ChangedOnDisk(const QString &Path) const;
    // The remembered files that differ on disk from their stamps and whose present state has
    // not been offered yet; each is then counted as offered, so that one change is offered
    // once.
    QStringList TakeNewChanges();

private:
    QString m_language;
    QStringList m_order;
    QHash<QString, TFileStamp> m_stamps;
    QHash<QString, TFileStamp> m_offered;
};
