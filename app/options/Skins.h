#pragma once

#include <QString>
#include <QStringList>

// The skins are the style sheets "<name>.qss" of one folder. While the manager is active the
// chosen skin styles the whole application, every open window at once; inactive, the
// platform's plain style is used.
class TSkinManager
{
public:
    explicit TSkinManager(const QString &SkinDirectory);

    // The names of the skins found in the folder, sorted.
    QStringList SkinNames() const;

    QString SkinName() const { return m_skinName; }
    void SetSkinName(const QString &Name);
    bool Active() const { return m_active; }
    void SetActive(bool Active);

    // The style sheet of a skin; empty when the skin has no readable file.
    QString StyleSheet(const QString &Name) const;

private:
    void apply() const;

    QString m_directory;
    QString m_skinName;
    bool m_active = false;
};
