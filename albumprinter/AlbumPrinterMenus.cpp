// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumPrinterMenus.h"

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

// Adds a text-only entry to the menu and names it after the menu's control name, for example
// "mnuOpen". QMenu::addAction makes the menu the action's parent.
QAction *Item(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

// Creates an action that lives only on the toolbar. The same key picks the icon and becomes the
// object name, so each toolbar-only button is found by its icon key.
QAction *Button(QToolBar *bar, const QString &key, const QString &tip)
{
    QAction *action = bar->addAction(AlbumIcon(key), tip);
    action->setObjectName(key);
    action->setToolTip(tip);
    return action;
}

// A menu command on the toolbar as well: the same action, with the
// toolbar's icon and tip; the menu keeps showing it without the icon.
void AddToToolbar(QToolBar *bar, QAction *action, const QString &key, const QString &tip)
{
    action->setIcon(AlbumIcon(key));
    action->setIconVisibleInMenu(false);
    action->setToolTip(tip);
    bar->addAction(action);
}

QToolButton *DropDown(QToolBar *bar, QAction *action, QMenu *menu,
                      QToolButton::ToolButtonPopupMode mode)
{
    // The action must already be on bar, because widgetForAction finds the QToolButton that the
    // toolbar made for it. DropDown is therefore called right after Button or AddToToolbar has
    // placed that action.
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
    button->setMenu(menu);
    // With MenuButtonPopup the button is split: the main part triggers the action and the arrow
    // part opens the menu.
    button->setPopupMode(mode);
    return button;
}

} // namespace

// The order matters. buildToolbar reuses actions made by the menu builders (open, saveAs, preview,
// print, albumViewer, slideShowShow, loadSaveLayout, layoutWizard, content), so it has to run
// after all four of them.
AlbumPrinterMenus::AlbumPrinterMenus(QMainWindow *window)
{
    // QMainWindow::menuBar creates the window's menu bar on first call, so every menu below lands
    // on that one bar.
    QMenuBar *bar = window->menuBar();
    buildFileMenu(bar);
    buildEditMenu(bar);
    buildOptionMenu(bar);
    buildWindowMenus(bar);
    buildToolbar(window);
    buildPopups(window);
}

void AlbumPrinterMenus::buildFileMenu(QMenuBar *bar)
{
    // The "&" marks the mnemonic letter, so Alt+F opens this menu. The same holds for each caption
    // below.
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    open = Item(file, "mnuOpen", QStringLiteral("&Open"));
    // The standard key sequences take the platform's usual keys for Open, Save and Print, not
    // fixed combinations.
    open->setShortcut(QKeySequence::Open);
    save = Item(file, "mnuSave", QStringLiteral("Sa&ve"));
    save->setShortcut(QKeySequence::Save);
    saveAs = Item(file, "mnuSaveAs", QStringLiteral("Save &As...."));
    file->addSeparator();
    printerSetup = Item(file, "mnuPrinterSetup", QStringLiteral("Printer &Setup...."));
    print = Item(file, "mnuPrint", QStringLiteral("&Print"));
    print->setShortcut(QKeySequence::Print);
    preview = Item(file, "mnuPreview", QStringLiteral("P&review"));
    // Preview gets Ctrl+Shift+P next to Print's standard key.
    preview->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    file->addSeparator();
    refresh = Item(file, "mnuRefresh", QStringLiteral("Re&fresh"));
    refresh->setShortcut(Qt::Key_F5);
    // The file-type submenu goes in here, between the Refresh group and the Close group. Its menu,
    // its "all" entry and its per-type entries are copied into members so the window can reach
    // them.
    const FileTypesMenu types = AddFileTypesMenu(file);
    fileTypesMenu = types.menu;
    allFileTypes = types.all;
    fileTypes = types.types;
    file->addSeparator();
    close = Item(file, "mnuClose", QStringLiteral("&Close"));
    exit = Item(file, "mnuExit", QStringLiteral("E&xit"));
}

void AlbumPrinterMenus::buildEditMenu(QMenuBar *bar)
{
    // Among the top-level menus built here, only Edit is kept as a member; File, Option and the
    // window menus are reached only through their actions.
    editMenu = bar->addMenu(QStringLiteral("&Edit"));
    editMenu->setObjectName(QStringLiteral("mnuEdit"));
    undo = Item(editMenu, "mnuUndo", QStringLiteral("&Undo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo = Item(editMenu, "mnuRedo", QStringLiteral("&Redo"));
    // Redo is bound to Ctrl+Shift+Z explicitly, not to QKeySequence::Redo, whose keys differ
    // between platforms.
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    editMenu->addSeparator();
    insertBlank = Item(editMenu, "mnuInsertBlank", QStringLiteral("Insert &Blank"));
    insertBlank->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    deleteRows = Item(editMenu, "mnuDelete", QStringLiteral("&Delete"));
    deleteRows->setShortcut(QKeySequence::Delete);
    // Delete in the file list or a folder must not empty the print list.
    deleteRows->setShortcutContext(Qt::WidgetShortcut);
}

void AlbumPrinterMenus::buildOptionMenu(QMenuBar *bar)
{
    QMenu *option = bar->addMenu(QStringLiteral("&Option"));
    option->setObjectName(QStringLiteral("mnuOption"));
    // Scale is a submenu of Option and holds the two unit entries.
    QMenu *scale = option->addMenu(QStringLiteral("Scale"));
    scale->setObjectName(QStringLiteral("mnuScale"));
    inch = Item(scale, "mnuInch", QStringLiteral("Inch"));
    cm = Item(scale, "mnuCm", QStringLiteral("cm"));
    // Check marks, not radio marks: the commands set both themselves.
    inch->setCheckable(true);
    cm->setCheckable(true);
    option->addSeparator();
    layout = Item(option, "mnuLayout", QStringLiteral("Layout"));
    option->addSeparator();
    // This same action also becomes the toolbar's Load/Save Layout button, and that button's arrow
    // opens the templates menu.
    loadSaveLayout = Item(option, "mnuLoadSaveLayout", QStringLiteral("Load/Save &Layout"));
    setAllAsDefault = Item(option, "mnuSetAllAsDefault", QStringLiteral("Set All as Default"));
}

// Slide show, tools and help: the commands that reach other windows.
void AlbumPrinterMenus::buildWindowMenus(QMenuBar *bar)
{
    QMenu *slideShow = bar->addMenu(QStringLiteral("Slide&Show"));
    slideShow->setObjectName(QStringLiteral("mnuSlideShow"));
    slideShowSetting = Item(slideShow, "mnuSlideShowSetting", QStringLiteral("Se&tting...."));
    // slideShowShow is reused on the toolbar as the Slide Show button.
    slideShowShow = Item(slideShow, "mnuSlideShowShow", QStringLiteral("S&how"));

    QMenu *tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    albumToolbar = Item(tools, "mnuAlbumToolbar", QStringLiteral("Album Tool&bar"));
    albumViewer = Item(tools, "mnuAlbumViewer", QStringLiteral("Album &Viewer"));
    tools->addSeparator();
    layoutWizard = Item(tools, "mnuLayoutWizard", QStringLiteral("&Layout Wizard"));

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    content = Item(help, "mnuContent", QStringLiteral("&Content"));
    // F1 opens Content. The toolbar shows the same action under the icon key "Help".
    content->setShortcut(Qt::Key_F1);
    help->addSeparator();
    about = Item(help, "mnuAbout", QStringLiteral("&About Kelvora"));
}

void AlbumPrinterMenus::buildToolbar(QMainWindow *window)
{
    // The toolbar is parented to the window, so it is deleted with it.
    toolbar = new QToolBar(window);
    toolbar->setObjectName(QStringLiteral("Toolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    // The toggle-view action is the entry Qt offers for hiding the toolbar. Disabling it, together
    // with no moving and no floating, keeps the toolbar fixed and always shown.
    toolbar->toggleViewAction()->setEnabled(false);
    toolbar->setIconSize(QSize(16, 16));
    window->addToolBar(Qt::TopToolBarArea, toolbar);

    AddToToolbar(toolbar, open, QStringLiteral("OpenFile"), QStringLiteral("Open File"));
    AddToToolbar(toolbar, saveAs, QStringLiteral("SaveFileAs"), QStringLiteral("Save File As"));
    toolbar->addSeparator();
    AddToToolbar(toolbar, preview, QStringLiteral("Preview"), QStringLiteral("Preview"));
    AddToToolbar(toolbar, print, QStringLiteral("Print"), QStringLiteral("Print"));
    // This blank widget, 8 pixels wide, gives a gap between Print and the favourite buttons
    // without drawing a separator line.
    auto *spacer = new QWidget(toolbar);
    spacer->setFixedWidth(8);
    toolbar->addWidget(spacer);
    tbAddFavoriteFolders = Button(toolbar, QStringLiteral("AddFavoriteFolders"),
                                  QStringLiteral("Add Favorite Folder"));
    // The drop-down menus are created empty and parented to the toolbar; nothing here fills them.
    addFavoriteMenu = new QMenu(toolbar);
    addFavoriteButton =
        DropDown(toolbar, tbAddFavoriteFolders, addFavoriteMenu, QToolButton::MenuButtonPopup);
    tbRemoveFavoriteFolders = Button(toolbar, QStringLiteral("RemoveFavoriteFolders"),
                                     QStringLiteral("Remove Favorite Folder"));
    removeFavoriteMenu = new QMenu(toolbar);
    // A click does nothing; only the arrow offers the favourites to remove.
    removeFavoriteButton = DropDown(toolbar, tbRemoveFavoriteFolders, removeFavoriteMenu,
                                    QToolButton::MenuButtonPopup);
    toolbar->addSeparator();
    AddToToolbar(toolbar, albumViewer, QStringLiteral("AlbumViewer"),
                 QStringLiteral("Album Viewer"));
    AddToToolbar(toolbar, slideShowShow, QStringLiteral("SlideShow"), QStringLiteral("Slide Show"));
    toolbar->addSeparator();
    tbBitmap = Button(toolbar, QStringLiteral("Bitmap"), QStringLiteral("Bitmap"));
    tbGif = Button(toolbar, QStringLiteral("Gif"), QStringLiteral("Gif"));
    tbJpeg = Button(toolbar, QStringLiteral("Jpeg"), QStringLiteral("Jpeg"));
    tbIcon = Button(toolbar, QStringLiteral("Icon"), QStringLiteral("Icon"));
    // All four type toggles start pressed, which matches FileTypeButtons, where all four flags
    // default to true.
    for (QAction *toggle : {tbBitmap, tbGif, tbJpeg, tbIcon}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
    toolbar->addSeparator();
    AddToToolbar(toolbar, loadSaveLayout, QStringLiteral("LoadSaveLayout"),
                 QStringLiteral("Load / Save Layout"));
    templatesMenu = new QMenu(toolbar);
    // The button belongs to the shared loadSaveLayout action that AddToToolbar placed just above.
    // The menu command and the toolbar button therefore stay one action, and the arrow adds the
    // templates menu.
    loadSaveLayoutButton =
        DropDown(toolbar, loadSaveLayout, templatesMenu, QToolButton::MenuButtonPopup);
    AddToToolbar(toolbar, layoutWizard, QStringLiteral("LayoutWizard"),
                 QStringLiteral("Layout Wizard"));
    tbImageViewer = Button(toolbar, QStringLiteral("ImageViewer"), QStringLiteral("View Image"));
    AddToToolbar(toolbar, content, QStringLiteral("Help"), QStringLiteral("Help"));
}

// Print list pop-up and file list pop-up.
void AlbumPrinterMenus::buildPopups(QMainWindow *window)
{
    // Both pop-ups are parented to the window and attached to no menu bar; nothing here shows
    // them.
    listPopup = new QMenu(window);
    listPopup->setObjectName(QStringLiteral("mnupopup1"));
    // The two "View File" entries share a caption. Only their object names, mnuListViewFile and
    // mnuFileViewFile, tell them apart.
    listViewFile = Item(listPopup, "mnuListViewFile", QStringLiteral("View File"));
    listItemSetting = Item(listPopup, "mnuItemSetting", QStringLiteral("Item Setting...."));
    listPopup->addSeparator();
    listUp = Item(listPopup, "mnuUp", QStringLiteral("up"));
    listDown = Item(listPopup, "mnuDown", QStringLiteral("down"));
    listRemove = Item(listPopup, "mnuRemove", QStringLiteral("Remove"));
    listPopup->addSeparator();
    listRemoveAll = Item(listPopup, "mnuRemoveAll", QStringLiteral("Remove All"));
    listPopup->addSeparator();
    // This is a separate action from the Edit menu's insertBlank and has no shortcut of its own.
    listInsertBlank = Item(listPopup, "mnuListInsertBlank", QStringLiteral("Insert Blank"));

    filePopup = new QMenu(window);
    filePopup->setObjectName(QStringLiteral("mnupopup2"));
    fileViewFile = Item(filePopup, "mnuFileViewFile", QStringLiteral("View File"));
    filePopup->addSeparator();
    fileAdd = Item(filePopup, "mnuAdd", QStringLiteral("Add"));
    filePopup->addSeparator();
    fileAddAll = Item(filePopup, "mnuAddAll", QStringLiteral("Add All"));
}

} // namespace kelvora
