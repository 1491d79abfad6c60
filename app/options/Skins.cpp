#include "app/options/Skins.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString SkinSuffix = QStringLiteral(".qss");

} // namespace

TSkinManager::TSkinManager(const QString &SkinDirectory)
    : m_directory(SkinDirectory)
{
}

QStringList TSkinManager::SkinNames() const
{
    QStringList names;
    const QFileInfoList files = QDir(m_directory).entryInfoList({QLatin1Char('*') + SkinSuffix}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files)
        names << file.completeBaseName();
    return names;
}

void TSkinManager::SetSkinName(const QString &Name)
{
    if (Name == m_skinName)
        return;
    m_skinName = Name;
    if (m_active)
        apply();
}

void TSkinManager::SetActive(bool Active)
{
    if (Active == m_active)
        return;
    m_active = Active;
    apply();
}

QString TSkinManager::StyleSheet(const QString &Name) const
{
    if (Name.isEmpty())
        return {};
    QFile file(QDir(m_directory).filePath(Name + SkinSuffix));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void TSkinManager::apply() const
{
    // A skin whose file is gone leaves the plain style rather than a half-styled window.
    qApp->setStyleSheet(m_active ? StyleSheet(m_skinName) : QString());
}
