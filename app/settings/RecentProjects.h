#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The most-recently-used list of project files behind the two recent-projects submenus.
// Paths are compared exactly, letter case included.
class TRecentProjects
{
public:
    struct Entry
    {
        QString Path;
        bool Enabled = true;

        bool operator==(const Entry &) const = default;
    };

    // Removes the first entry of Path, if any, and adds a new, enabled one: at the end when
    // it comes from the settings file (the stored order holds), else at the top.
    void Add(const QString &path, bool fromSettings);
    // Disables every entry of Path and enables every other one.
    void DisableOnly(const QString &path);
    void EnableAll();

    const QList<Entry> &Entries() const { return m_entries; }
    QStringList Paths() const;

private:
    QList<Entry> m_entries;
};

// The caption of the entry at Index (0 is the top) of a recent-projects menu: its number, the
// first ten with a mnemonic ("&1" to "&9", then "1&0"), and the path as it is.
QString RecentItemText(int Index, const QString &Path);
