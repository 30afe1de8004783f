// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace kelvora {

// The menu bar, the toolbar and the cell pop-up of the Album Viewer. Every
// action's object name is its menu control name or its toolbar key.
struct AlbumViewerMenus
{
    explicit AlbumViewerMenus(QMainWindow *window);

    // "&File"
    QAction *refresh;
    QMenu *fileTypesMenu;
    QAction *allFileTypes;
    QList<QAction *> fileTypes; // entry k of the file-type table is fileTypes[k - 1]
    QAction *close;
    QAction *exit;
    // "&Edit"
    QAction *copy;
    // "Option"
    QAction *viewAreaSetting;
    QAction *warningWhileError;
    // "&View"
    QAction *autoShow;
    QAction *autoShowSetting;
    // "&Tools"
    QAction *albumToolbar;
    QAction *albumPrinter;
    // "&Help"
    QAction *content;
    QAction *about;

    // Toolbar "Toolbar", left to right: the favourites, albumPrinter, the
    // four file types, the paging buttons, popAddToList, popViewFile,
    // popInformation and content (the same actions as their menu entries).
    QToolBar *toolbar;
    QAction *tbAddFavoriteFolders;
    QMenu *addFavoriteMenu;
    QAction *tbRemoveFavoriteFolders;
    QMenu *removeFavoriteMenu;
    QAction *tbBitmap;
    QAction *tbGif;
    QAction *tbJpeg;
    QAction *tbIcon;
    QAction *tbFirst;
    QAction *tbPrevN;
    QAction *tbPrev;
    QAction *tbNext;
    QAction *tbNextN;
    QAction *tbLast;

    // Cell pop-up.
    QMenu *cellPopup;
    QAction *popAddToList;
    QAction *popInformation;
    QAction *popViewFile;
    QAction *popCopy;
    QAction *popDelete;
};

} // namespace kelvora
