// The recent-projects part of the main window: the two submenus "Открыть из последних..."
// and "Переоткрыть..." that show one most-recently-used list.
#include "app/Unit1.h"
#include "app/settings/RecentProjects.h"

void TForm1::AddLastProjInMenu(const QString &FileNameProject, bool FromSettings)
{
    m_recentProjects.Add(FileNameProject, FromSettings);
    syncRecentMenus();
}

void TForm1::DisableCurrentProgectItems(const QString &FileNameProject)
{
    m_recentProjects.DisableOnly(FileNameProject);
    syncRecentMenus();
}

void TForm1::EnableAllProgectItems()
{
    m_recentProjects.EnableAll();
    syncRecentMenus();
}

void TForm1::NewItemClick(QAction *Sender)
{
    const QString path = Sender->data().toString();
    if (LoadProject(path))
        DisableCurrentProgectItems(path);
}

void TForm1::NewItemClickReopen(QAction *Sender)
{
    const QString path = Sender->data().toString();
    P1Click();
    // Cancel in the close question keeps the open project and its unsaved changes.
    if (m_projectState != TProjectState::None)
        return;
    if (LoadProject(path))
        DisableCurrentProgectItems(path);
}

// The menus' items are reused rather than rebuilt: a choice made in a menu changes the list
// while the chosen item is still delivering its signal.
void TForm1::syncRecentMenus()
{
    const QList<TRecentProjects::Entry> &entries = m_recentProjects.Entries();
    for (QMenu *menu : {N12, G5}) {
        const QList<QAction *> items = menu->actions();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QAction *item = i < items.size() ? items[i] : menu->addAction(QString());
            item->setText(RecentItemText(int(i), entries[i].Path));
            item->setData(entries[i].Path);
            item->setEnabled(entries[i].Enabled);
        }
        for (qsizetype i = entries.size(); i < items.size(); ++i) {
            menu->removeAction(items[i]);
            items[i]->deleteLater();
        }
    }
}
