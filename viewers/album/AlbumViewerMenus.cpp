// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumViewerMenus.h"

#include "AlbumIcons.h"
#include "FileTypesMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace kelvora {

namespace {

// The object name is the menu control name, so the window can look the action up by that name; the
// caption carries the mnemonic ampersand.
QAction *Item(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

// Both the object name and the text are the key, and the icon is the image when one is given, else
// the key: "PrevN" keeps its name but shows the "Prev4" icon.
QAction *Button(QToolBar *bar, const QString &key, const QString &tip,
                const QString &image = QString())
{
    QAction *action = bar->addAction(AlbumIcon(image.isEmpty() ? key : image), key);
    action->setObjectName(key);
    action->setToolTip(tip);
    return action;
}

// A menu command on the toolbar as well: the same action, so one state
// serves both; the menu keeps showing it without the icon.
void Share(QToolBar *bar, QAction *action, const QString &key, const QString &tip)
{
    action->setIcon(AlbumIcon(key));
    action->setIconVisibleInMenu(false);
    action->setToolTip(tip);
    bar->addAction(action);
}

// The key is both the icon name and the tooltip. The action starts checked.
QAction *Toggle(QToolBar *bar, const QString &key)
{
    QAction *action = Button(bar, key, key);
    action->setCheckable(true);
    action->setChecked(true);
    return action;
}

// Makes the action's button a split button: a click triggers the action and the arrow opens the
// returned menu. The action must already be on the bar, because widgetForAction finds its button
// only then. The bar is the menu's parent and owns it.
QMenu *DropDown(QToolBar *bar, QAction *action, const char *name)
{
    auto *menu = new QMenu(bar);
    menu->setObjectName(QLatin1String(name));
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return menu;
}

} // namespace

AlbumViewerMenus::AlbumViewerMenus(QMainWindow *window)
{
    // Builds the menus, then the cell pop-up, then the toolbar, setting every pointer field of the
    // struct; all the menus and the toolbar hang off the window.
    QMenuBar *bar = window->menuBar();

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    refresh = Item(file, "mnuRefresh", QStringLiteral("&Refresh"));
    refresh->setShortcut(Qt::Key_F5);
    // The file-type submenu sits between Refresh and the separator. Its "all" entry and its
    // per-type entries are kept so the window can wire them up.
    const FileTypesMenu types = AddFileTypesMenu(file);
    fileTypesMenu = types.menu;
    allFileTypes = types.all;
    fileTypes = types.types;
    file->addSeparator();
    close = Item(file, "mnuClose", QStringLiteral("&Close"));
    exit = Item(file, "mnuExit", QStringLiteral("E&xit"));

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    copy = Item(edit, "mnuCopy", QStringLiteral("&Copy"));

    QMenu *option = bar->addMenu(QStringLiteral("Option"));
    option->setObjectName(QStringLiteral("mnuOption"));
    viewAreaSetting = Item(option, "mnuViewAreaSetting", QStringLiteral("View Area Setting..."));
    warningWhileError = Item(option, "mnuWarningWhileError", QStringLiteral("Warning while Error"));
    // Only made checkable here; it starts unchecked.
    warningWhileError->setCheckable(true);

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    autoShow = Item(view, "mnuAutoShow", QStringLiteral("&Auto Show"));
    // A checkable entry that starts unchecked, so the show is off until the user turns it on.
    autoShow->setCheckable(true);
    autoShowSetting = Item(view, "mnuAutoShowSetting", QStringLiteral("Auto Show &Setting..."));

    QMenu *tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    albumToolbar = Item(tools, "mnuAlbumToolbar", QStringLiteral("Album Tool&bar"));
    albumPrinter = Item(tools, "mnuAlbumPrinter", QStringLiteral("Album &Printer"));

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    content = Item(help, "mnuContent", QStringLiteral("&Content"));
    content->setShortcut(Qt::Key_F1);
    help->addSeparator();
    about = Item(help, "mnuAbout", QStringLiteral("&About Kelvora"));

    // Before the toolbar, which shows three of its commands.
    cellPopup = new QMenu(window);
    cellPopup->setObjectName(QStringLiteral("mnuCellPopup"));
    popAddToList = Item(cellPopup, "mnuAddToList", QStringLiteral("&Add to Album Print List"));
    popInformation = Item(cellPopup, "mnuInformation", QStringLiteral("&Information"));
    popViewFile = Item(cellPopup, "mnuViewFile", QStringLiteral("&View File"));
    popCopy = Item(cellPopup, "mnuPopCopy", QStringLiteral("&Copy"));
    cellPopup->addSeparator();
    popDelete = Item(cellPopup, "mnuDelete", QStringLiteral("&Delete"));

    // The object name matches the title, and the bar is fixed in place.
    toolbar = window->addToolBar(QStringLiteral("Toolbar"));
    toolbar->setObjectName(QStringLiteral("Toolbar"));
    toolbar->setMovable(false);
    tbAddFavoriteFolders = Button(toolbar, QStringLiteral("AddFavoriteFolders"),
                                  QStringLiteral("Add Favorite Folder"));
    // The drop-down is attached right after its button is added, because DropDown needs that
    // button to exist.
    addFavoriteMenu = DropDown(toolbar, tbAddFavoriteFolders, "mnuAddFavoriteFolders");
    tbRemoveFavoriteFolders = Button(toolbar, QStringLiteral("RemoveFavoriteFolders"),
                                     QStringLiteral("Remove Favorite Folder"));
    removeFavoriteMenu = DropDown(toolbar, tbRemoveFavoriteFolders, "mnuRemoveFavoriteFolders");
    toolbar->addSeparator();
    // The toolbar button is the menu entry's own action, so enabling, disabling or triggering it
    // is one state for both places.
    Share(toolbar, albumPrinter, QStringLiteral("AlbumPrinter"), QStringLiteral("Album Printer"));
    toolbar->addSeparator();
    // The four toggles are separate from the File menu's file-type entries; this constructor does
    // not link them.
    tbBitmap = Toggle(toolbar, QStringLiteral("Bitmap"));
    tbGif = Toggle(toolbar, QStringLiteral("Gif"));
    tbJpeg = Toggle(toolbar, QStringLiteral("Jpeg"));
    tbIcon = Toggle(toolbar, QStringLiteral("Icon"));
    toolbar->addSeparator();
    // Only the two page buttons name an icon of their own. First, Prev, Next and Last use their
    // keys as icon names.
    tbFirst = Button(toolbar, QStringLiteral("First"), QStringLiteral("First Picture"),
                     QStringLiteral("First"));
    tbPrevN = Button(toolbar, QStringLiteral("PrevN"), QStringLiteral("Previous Page"),
                     QStringLiteral("Prev4"));
    tbPrev = Button(toolbar, QStringLiteral("Prev"), QStringLiteral("Previous Picture"));
    tbNext = Button(toolbar, QStringLiteral("Next"), QStringLiteral("Next Picture"));
    tbNextN = Button(toolbar, QStringLiteral("NextN"), QStringLiteral("Next Page"),
                     QStringLiteral("Next4"));
    tbLast = Button(toolbar, QStringLiteral("Last"), QStringLiteral("Last Picture"));
    toolbar->addSeparator();
    // These three actions come from the cell pop-up, which is why the pop-up is built first. They
    // show icons on the toolbar but stay without icons in the pop-up.
    Share(toolbar, popAddToList, QStringLiteral("AddToList"),
          QStringLiteral("Add to Album Printer's Print List"));
    Share(toolbar, popViewFile, QStringLiteral("ImageViewer"), QStringLiteral("View Image"));
    Share(toolbar, popInformation, QStringLiteral("Information"), QStringLiteral("Information"));
    // Help's Content entry, with its F1 shortcut, is also the toolbar's Help button.
    Share(toolbar, content, QStringLiteral("Help"), QStringLiteral("Help"));
}

} // namespace kelvora
