/*
 * Keeps the recent-projects list as ordered path entries, each with an enabled flag, and builds
 * each menu caption from an entry's position and path.
 */
#include "app/settings/RecentProjects.h"

#include <algorithm>

void TRecentProjects::Add(const QString &path, bool fromSettings)
{
    const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                   [&path](const Entry &entry) { return entry.Path == path; });
    if (same != m_entries.end())
        m_entries.erase(same);
    // Settings paths read in the order A, B stay A, B; opening C afterwards gives C, A, B.
    if (fromSettings)
        m_entries.append({path, true});
    else
        m_entries.prepend({path, true});
}

void TRecentProjects::DisableOnly(const QString &path)
{
    for (Entry &entry : m_entries)
        entry.Enabled = entry.Path != path;
}

void TRecentProjects::EnableAll()
{
    for (Entry &entry : m_entries)
        entry.Enabled = true;
}

QStringList TRecentProjects::Paths() const
{
    QStringList paths;
    for (const Entry &entry : m_entries)
        paths.append(entry.Path);
    return paths;
}

QString RecentItemText(int Index, const QString &Path)
{
    // Index 0 gives "&1 path", index 9 gives "1&0 path", and index 10 gives "11 path" with no
    // mnemonic.
    const int number = Index + 1;
    QString key = QString::number(number);
    if (number < 10)
        key.prepend(QLatin1Char('&'));
    else if (number == 10)
        key = QStringLiteral("1&0");
    // Doubling each "&" shows it literally instead of making it a mnemonic.
    return key + QLatin1Char(' ') + QString(Path).replace(QLatin1Char('&'), QLatin1String("&&"));
}
