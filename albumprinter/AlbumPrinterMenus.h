// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace kelvora {

// The menu bar, the toolbar and the two pop-up menus of the Album Printer
// window. Built once; the window connects the actions to its commands.
// A toolbar button that gives a menu command shows that menu's action, so
// the two share one state; the action's object name is its control name
// (menus) or, for the toolbar's own buttons, its key.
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

    // Toolbar, left to right: open, saveAs, preview, print, the favourites,
    // albumViewer, slideShowShow, the four file types, loadSaveLayout,
    // layoutWizard, the image viewer and content.
    QToolBar *toolbar;
    QAction *tbAddFavoriteFolders;
    QToolButton *addFavoriteButton;
    QMenu *addFavoriteMenu;
    QAction *tbRemoveFavoriteFolders;
    QToolButton *removeFavoriteButton;
    QMenu *removeFavoriteMenu;
    QAction *tbBitmap;
    QAction *tbGif;
    QAction *tbJpeg;
    QAction *tbIcon;
    QToolButton *loadSaveLayoutButton;
    QMenu *templatesMenu;
    // Views the file of whichever list has the focus; no menu entry does.
    QAction *tbImageViewer;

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

private:
    void buildFileMenu(QMenuBar *bar);
    void buildEditMenu(QMenuBar *bar);
    void buildOptionMenu(QMenuBar *bar);
    void buildWindowMenus(QMenuBar *bar);
    void buildToolbar(QMainWindow *window);
    void buildPopups(QMainWindow *window);
};

} // namespace kelvora
