// SPDX-License-Identifier: GPL-3.0-or-later
#include "FavoriteMenus.h"

#include "DriveList.h"
#include "FavoriteFolders.h"
#include "FolderList.h"
#include "MenuEntries.h"

#include <QAction>
#include <QMenu>

namespace kelvora {

void FillFavoritesMenu(QMenu *menu)
{
    // Rebuilt from the store each time it is shown, so folders added or removed since then appear
    // at once.
    menu->clear();
    for (const QString &entry : FavoriteFolders::List())
        AddTextEntry(menu, entry);
}

void OpenFavoriteFolder(const QString &entry, DriveList *drives, FolderList *folders)
{
    // Empty when no file or folder of that name exists, so a vanished favourite opens nothing.
    const QString path = FavoriteFolders::ExistingFolder(entry);
    if (path.isEmpty())
        return;
    // The drive is set first and silently, so the folder list alone reacts to the new path.
    drives->setDriveFor(path);
    folders->setPath(path);
}

void ConnectFavoriteMenus(QAction *add, QMenu *addMenu, QMenu *removeMenu, DriveList *drives,
                          FolderList *folders)
{
    // The folder list is the connections' context: they end with the window
    // that owns it.
    QObject::connect(add, &QAction::triggered, folders,
                     [folders] { FavoriteFolders::Add(folders->path()); });
    QObject::connect(addMenu, &QMenu::aboutToShow, folders,
                     [addMenu] { FillFavoritesMenu(addMenu); });
    QObject::connect(removeMenu, &QMenu::aboutToShow, folders,
                     [removeMenu] { FillFavoritesMenu(removeMenu); });
    // Choosing an entry in the add menu opens that folder; choosing one in the remove menu deletes
    // it from the store.
    QObject::connect(addMenu, &QMenu::triggered, folders, [drives, folders](QAction *entry) {
        OpenFavoriteFolder(EntryText(entry), drives, folders);
    });
    QObject::connect(removeMenu, &QMenu::triggered, folders,
                     [](QAction *entry) { FavoriteFolders::Remove(EntryText(entry)); });
}

} // namespace kelvora
