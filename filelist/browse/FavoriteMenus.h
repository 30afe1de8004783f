// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QMenu;
class QString;

namespace kelvora {

class DriveList;
class FolderList;

// The favourite-folder drop-downs of the browsing windows' toolbars.

// Replaces the menu's entries with the stored favourites.
void FillFavoritesMenu(QMenu *menu);

// Moves the drive and folder lists to the entry's folder; an entry whose
// folder no longer exists changes nothing.
void OpenFavoriteFolder(const QString &entry, DriveList *drives, FolderList *folders);

// Wires the "Add Favorite Folder" button (stores the current folder), its
// drop-down (opens the chosen favourite) and the "Remove Favorite Folder"
// drop-down (removes the chosen one) to the window's drive and folder lists.
void ConnectFavoriteMenus(QAction *add, QMenu *addMenu, QMenu *removeMenu, DriveList *drives,
                          FolderList *folders);

} // namespace kelvora
