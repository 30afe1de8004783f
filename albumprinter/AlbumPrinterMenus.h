// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace kelvora {

// The menu bar, the toolbar and the two pop-up menus of the Album Printer
// window. Built once; the window connects the actions to its commands.
// Every action's object name is its control name (menus) or its key
// (toolbar buttons).
struct AlbumPrinterMenus
{
    explicit AlbumPrinterMenus(QMainWindow *window);

    // "&File"
    QAction *open;
    QAction *save;
    QAction *saveAs;
    QAction *printerSetup;
    QAction *print;
    QAction *preview;
    QAction *refresh;
    QMenu *fileTypesMenu;
    QAction *allFileTypes;
    QList<QAction *> fileTypes; // entry k of the file-type table is fileTypes[k - 1]
    QAction *close;
    QAction *exit;
    // "&Edit"
    QMenu *editMenu;
    QAction *undo;
    QAction *redo;
    QAction *insertBlank;
    QAction *deleteRows; // its key works where the print list has the focus
    // "&Option"
    QAction *inch;
    QAction *cm;
    QAction *layout;
    QAction *loadSaveLayout;
    QAction *setAllAsDefault;
    // "Slide&Show"
    QAction *slideShowSetting;
    QAction *slideShowShow;
    // "&Tools"
    QAction *albumToolbar;
    QAction *albumViewer;
    QAction *layoutWizard;
    // "&Help"
    QAction *content;
    QAction *about;

    // Toolbar, left to right.
    QToolBar *toolbar;
    QAction *tbOpenFile;
    QAction *tbSaveFileAs;
    QAction *tbPreview;
    QAction *tbPrint;
    QAction *tbAddFavoriteFolders;
    QToolButton *addFavoriteButton;
    QMenu *addFavoriteMenu;
    QAction *tbRemoveFavoriteFolders;
    QToolButton *removeFavoriteButton;
    QMenu *removeFavoriteMenu;
    QAction *tbAlbumViewer;
    QAction *tbSlideShow;
    QAction *tbBitmap;
    QAction *tbGif;
    QAction *tbJpeg;
    QAction *tbIcon;
    QAction *tbLoadSaveLayout;
    QToolButton *loadSaveLayoutButton;
    QMenu *templatesMenu;
    QAction *tbLayoutWizard;
    QAction *tbImageViewer;
    QAction *tbHelp;

    // Print list pop-up ("mnupopup1") and file list pop-up ("mnupopup2").
    QMenu *listPopup;
    QAction *listViewFile;
    QAction *listItemSetting;
    QAction *listUp;
    QAction *listDown;
    QAction *listRemove;
    QAction *listRemoveAll;
    QAction *listInsertBlank;
    QMenu *filePopup;
    QAction *fileViewFile;
    QAction *fileAdd;
    QAction *fileAddAll;
};

} // namespace kelvora
