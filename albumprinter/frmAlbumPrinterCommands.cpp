// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the Album Printer window: print list editing, the file
// and view commands, the filters, favourites and templates.
#include "AlbumPrinterMenus.h"
#include "BrowsePane.h"
#include "Doc.h"
#include "DocControl.h"
#include "DocumentFiles.h"
#include "DriveList.h"
#include "FavoriteMenus.h"
#include "FileTypeButtons.h"
#include "FileTypesMenu.h"
#include "FolderList.h"
#include "LayoutCommands.h"
#include "LayoutStore.h"
#include "MenuEntries.h"
#include "Messages.h"
#include "PicturePreview.h"
#include "PrintCommands.h"
#include "PrintListBox.h"
#include "PrintListModel.h"
#include "PrintListPane.h"
#include "PrinterChoice.h"
#include "PrinterSetupDialog.h"
#include "ProgramFiles.h"
#include "SettingsStore.h"
#include "SplitRegion.h"
#include "Units.h"
#include "WindowRegistry.h"
#include "frmAlbumPrinter.h"
#include "frmItemSet.h"
#include "lvFile.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUndoStack>

namespace kelvora {

void frmAlbumPrinter::connectCommands()
{
    // Each step reads the panes and menus, so this runs only after buildPanes and the menus exist.
    connectPanes();
    connectEditCommands();
    connectFileCommands();
    connectFilters();
    connectLayoutCommands();
    connectOtherWindows();
    // findChildren is recursive, so every menu and submenu rechecks its commands' states each time
    // it opens, picking up windows registered since.
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, &frmAlbumPrinter::updateCommandStates);
}

void frmAlbumPrinter::connectPanes()
{
    const AlbumPrinterMenus &m = *m_menus;
    connect(m_browse, &BrowsePane::addRequested, this, &frmAlbumPrinter::Add);
    connect(m_browse, &BrowsePane::addAllRequested, this, &frmAlbumPrinter::AddAll);
    // A chosen file goes straight to the model; the count and title still follow through the
    // changed signal connected below.
    connect(m_browse, &BrowsePane::fileChosen, m_model, &PrintListModel::appendFromFolder);
    connect(m_browse, &BrowsePane::listingChanged, this, &frmAlbumPrinter::updateFilesOnDisk);
    // The popup opens at the mouse cursor, wherever the pane asked for it.
    connect(m_browse, &BrowsePane::menuRequested, this,
            [this] { m_menus->filePopup->popup(QCursor::pos()); });
    connect(m.fileAdd, &QAction::triggered, this, &frmAlbumPrinter::Add);
    connect(m.fileAddAll, &QAction::triggered, this, &frmAlbumPrinter::AddAll);
    connect(m.fileViewFile, &QAction::triggered, this, &frmAlbumPrinter::ViewSelectedFile);

    connect(m_printList, &PrintListPane::nothingRemoved, this,
            &frmAlbumPrinter::updateSelectedFiles);
    // A double-click edits the selected row, not necessarily the clicked one.
    connect(m_printList->list(), &QAbstractItemView::doubleClicked, this,
            &frmAlbumPrinter::ItemSetting);
    connect(m.listViewFile, &QAction::triggered, this, &frmAlbumPrinter::ViewListFile);
    connect(m.listItemSetting, &QAction::triggered, this, &frmAlbumPrinter::ItemSetting);
    connect(m.listUp, &QAction::triggered, this, &frmAlbumPrinter::Up);
    connect(m.listDown, &QAction::triggered, this, &frmAlbumPrinter::Down);
    connect(m.listRemove, &QAction::triggered, this, &frmAlbumPrinter::Remove);
    connect(m.listRemoveAll, &QAction::triggered, this, &frmAlbumPrinter::RemoveAll);
    connect(m.listInsertBlank, &QAction::triggered, this, &frmAlbumPrinter::InsertBlank);

    connect(m_model, &PrintListModel::changed, this, &frmAlbumPrinter::updateSelectedFiles);
    // Every change of the list refreshes the title, whose modified mark comes from the model.
    connect(m_model, &PrintListModel::changed, this, &frmAlbumPrinter::updateTitle);
    // The stored default layout is the one the dialogs last left; an undone
    // layout change takes it back too.
    connect(m_model, &PrintListModel::layoutRestored, this, [this] { m_dc->SaveSetting(); });

    // These writes use the same section and keys that restoreGeometry reads, so a released drag is
    // stored at once instead of waiting for the next resize.
    connect(m_region, &SplitRegion::dragFinished, this, [](int position) {
        WriteIntSetting(QStringLiteral("AlbumPrinter"), QStringLiteral("SplitterLeft"), position);
    });
    connect(m_regionRight, &SplitRegion::dragFinished, this, [](int position) {
        WriteIntSetting(QStringLiteral("AlbumPrinter"), QStringLiteral("SplitterTop"), position);
    });
}

void frmAlbumPrinter::connectEditCommands()
{
    const AlbumPrinterMenus &m = *m_menus;
    QUndoStack *steps = m_model->undoStack();
    // The undo stack only restores the list; followUndoStack brings the scale marks and previews
    // into line with it.
    connect(m.undo, &QAction::triggered, this, [this, steps] {
        steps->undo();
        followUndoStack();
    });
    connect(m.redo, &QAction::triggered, this, [this, steps] {
        steps->redo();
        followUndoStack();
    });
    // The stack only signals when its state changes, so the starting disabled state is set here by
    // hand.
    m.undo->setEnabled(false);
    m.redo->setEnabled(false);
    connect(steps, &QUndoStack::canUndoChanged, m.undo, &QAction::setEnabled);
    connect(steps, &QUndoStack::canRedoChanged, m.redo, &QAction::setEnabled);
    // Reaching or leaving the stack's clean state changes whether the title shows the list as
    // modified.
    connect(steps, &QUndoStack::cleanChanged, this, &frmAlbumPrinter::updateTitle);
    connect(m.insertBlank, &QAction::triggered, this, &frmAlbumPrinter::InsertBlank);
    connect(m.deleteRows, &QAction::triggered, this, &frmAlbumPrinter::Remove);
}

void frmAlbumPrinter::connectFileCommands()
{
    const AlbumPrinterMenus &m = *m_menus;
    // The toolbar shows the same actions, so a button and its menu entry
    // are one command with one state.
    connect(m.open, &QAction::triggered, this, &frmAlbumPrinter::Open);
    connect(m.save, &QAction::triggered, this, &frmAlbumPrinter::Save);
    connect(m.saveAs, &QAction::triggered, this, &frmAlbumPrinter::SaveAs);
    connect(m.printerSetup, &QAction::triggered, this, &frmAlbumPrinter::PrinterSetup);
    connect(m.print, &QAction::triggered, this, &frmAlbumPrinter::Print);
    connect(m.preview, &QAction::triggered, this, &frmAlbumPrinter::Preview);
    connect(m.refresh, &QAction::triggered, this, &frmAlbumPrinter::Refresh);
    // Close goes through closeEvent, which asks about unsaved changes; Exit also closes the other
    // windows.
    connect(m.close, &QAction::triggered, this, &QWidget::close);
    connect(m.exit, &QAction::triggered, this, &frmAlbumPrinter::Exit);
}

void frmAlbumPrinter::connectFilters()
{
    const AlbumPrinterMenus &m = *m_menus;
    // The menu reports its pattern through this callback, which filters the browsed folder.
    ConnectFileTypesMenu({m.fileTypesMenu, m.allFileTypes, m.fileTypes}, this,
                         [this](const QString &pattern) { m_browse->applyPattern(pattern); });
    // Each toggle rebuilds the pattern from all four buttons' checked states, not only the one
    // clicked.
    for (QAction *toggle : {m.tbBitmap, m.tbGif, m.tbJpeg, m.tbIcon})
        connect(toggle, &QAction::triggered, this, &frmAlbumPrinter::applyFileTypeButtons);
    ConnectFavoriteMenus(m.tbAddFavoriteFolders, m.addFavoriteMenu, m.removeFavoriteMenu,
                         m_browse->drives(), m_browse->folders());
}

void frmAlbumPrinter::connectLayoutCommands()
{
    const AlbumPrinterMenus &m = *m_menus;
    connect(m.inch, &QAction::triggered, this, [this] { SetScale(Unit::Inch); });
    connect(m.cm, &QAction::triggered, this, [this] { SetScale(Unit::Centimetre); });
    // Runs outside openLayoutDialog, so the previews are redrawn here after the defaults reach
    // every row.
    connect(m.setAllAsDefault, &QAction::triggered, this, [this] {
        m_model->applyDefaultsToAll();
        layoutChanged();
    });
    // Each dialog command is run inside the model's change step, so its edits are undone as one.
    connect(m.layout, &QAction::triggered, this, [this] { openLayoutDialog(SetDefaultLayout); });
    connect(m.loadSaveLayout, &QAction::triggered, this,
            [this] { openLayoutDialog(LoadSaveLayout); });
    connect(m.layoutWizard, &QAction::triggered, this,
            [this] { openLayoutDialog(SetViaLayoutWizard); });
    // Refilled on every opening, so templates stored since the last look appear; a chosen entry's
    // text is the template name.
    connect(m.templatesMenu, &QMenu::aboutToShow, this, &frmAlbumPrinter::fillTemplates);
    connect(m.templatesMenu, &QMenu::triggered, this,
            [this](QAction *entry) { applyTemplate(EntryText(entry)); });
}

void frmAlbumPrinter::connectOtherWindows()
{
    const AlbumPrinterMenus &m = *m_menus;
    connect(m.slideShowShow, &QAction::triggered, this, &frmAlbumPrinter::showSlideShow);
    connect(m.slideShowSetting, &QAction::triggered, this, &frmAlbumPrinter::showSlideShowSetting);
    connect(m.albumViewer, &QAction::triggered, this,
            [this] { showWindow(WindowName::AlbumViewer); });
    connect(m.albumToolbar, &QAction::triggered, this, [this] { showWindow(WindowName::Toolbar); });
    connect(m.content, &QAction::triggered, this, &frmAlbumPrinter::openHelp);
    connect(m.about, &QAction::triggered, this, [this] {
        // Without a registry, or if it cannot load the dialog, the command does nothing.
        if (auto *about = m_registry ? m_registry->loadAs<QDialog>(WindowName::About) : nullptr)
            about->exec();
    });
    connect(m.tbImageViewer, &QAction::triggered, this, [this] {
        // The toolbar button views the print list's picture while the list has focus, otherwise
        // the file list's.
        if (focusWidget() == m_printList->list())
            ViewListFile();
        else
            ViewSelectedFile();
    });
}

void frmAlbumPrinter::updateCommandStates()
{
    AlbumPrinterMenus &m = *m_menus;
    // Without a registry every window-dependent command reports unregistered and is disabled.
    auto registered = [this](const QString &name) {
        return m_registry && m_registry->isRegistered(name);
    };
    const bool viewer = registered(WindowName::ImageViewer);
    m.listViewFile->setEnabled(viewer);
    m.fileViewFile->setEnabled(viewer);
    m.tbImageViewer->setEnabled(viewer);
    m.albumViewer->setEnabled(registered(WindowName::AlbumViewer));
    m.slideShowShow->setEnabled(registered(WindowName::SlideShow));
    m.slideShowSetting->setEnabled(registered(WindowName::SlideShowSetting));
    m.albumToolbar->setEnabled(registered(WindowName::Toolbar));

    m.about->setEnabled(registered(WindowName::About));
    // Always enabled; the model decides what the selected row allows.
    m.listItemSetting->setEnabled(true);
}

// Print list commands ---------------------------------------------------------

void frmAlbumPrinter::Add()
{
    m_printList->add(m_browse->folder(), m_browse->selectedNames());
    // The count is refreshed directly after adding the browsed selection.
    updateSelectedFiles();
}

void frmAlbumPrinter::AddAll()
{
    // The whole folder, once listed; in one step, so a single undo takes it
    // back out.
    m_browse->whenListed([this] {
        m_printList->add(m_browse->folder(), m_browse->allNames());
        updateSelectedFiles();
    });
}

void frmAlbumPrinter::AddBlank()
{
    m_printList->addBlank();
}

void frmAlbumPrinter::InsertBlank()
{
    m_printList->insertBlank();
}

void frmAlbumPrinter::Remove()
{
    if (!m_printList->remove())
        updateSelectedFiles();
}

void frmAlbumPrinter::RemoveAll()
{
    m_printList->removeAll();
}

void frmAlbumPrinter::Up()
{
    m_printList->up();
}

void frmAlbumPrinter::Down()
{
    m_printList->down();
}

void frmAlbumPrinter::ItemSetting()
{
    // The model edits the selected row through this callback and gets the dialog's result back.
    m_model->editItem(m_printList->list()->selectedRow(), [this](Doc &doc, int position) {
        return ShowItemSetting(this, doc, position);
    });
}

void frmAlbumPrinter::ViewListFile()
{
    const QString picture = m_printList->selectedPicture();
    if (!picture.isEmpty())
        openViewer(picture);
}

void frmAlbumPrinter::ViewSelectedFile()
{
    const lvFile *files = m_browse->files();
    // A negative index means no file is selected. The folder text is joined to the name without a
    // separator, so it must already end in one.
    if (files->ListIndex() >= 0)
        openViewer((m_browse->folder() + files->FileName()).trimmed());
}

void frmAlbumPrinter::Refresh()
{
    m_browse->refresh();
}

void frmAlbumPrinter::AppendPicture(const QString &folder, const QString &fileName)
{
    // Goes straight to the model; the count and title follow through its changed signal.
    m_model->appendFromFolder(folder, fileName);
}

// File commands -------------------------------------------------------------------

bool frmAlbumPrinter::OpenFile(const QString &path)
{
    // Unsaved changes are settled first; cancelling them leaves the current list open.
    if (!maySaveChanges())
        return false;
    const QString file = DocumentFiles::Load(this, *m_model, path);
    // An empty result means nothing was loaded, so the path and title stay as they were.
    if (file.isEmpty())
        return false;
    m_documentPath = file;
    updateTitle();
    return true;
}

void frmAlbumPrinter::updateTitle()
{
    // Called from the constructor before the panes exist, hence the check that the model is there.
    const QString name = m_documentPath.isEmpty() ? QStringLiteral("Untitled")
                                                  : QFileInfo(m_documentPath).fileName();
    // Qt shows the [*] placeholder only while the window is marked modified.
    setWindowTitle(name + QStringLiteral("[*] \u2014 Album Printer"));
    setWindowModified(m_model && m_model->isModified());
}

bool frmAlbumPrinter::maySaveChanges()
{
    // An unchanged list is discarded without asking.
    if (!m_model->isModified())
        return true;
    QMessageBox box(QMessageBox::Question, AppName,
                    QStringLiteral("Save changes to the print list?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return saveDocument();
    case QMessageBox::No:
        return true;
    default:
        // Cancel, or closing the box, keeps the list.
        return false;
    }
}

bool frmAlbumPrinter::saveDocument()
{
    QString file = m_documentPath;
    // Without a path the user names the file; a failed save clears it, so the list stays modified
    // and false is returned.
    if (file.isEmpty())
        file = DocumentFiles::SaveAs(this, *m_doc);
    else if (!DocumentFiles::Save(this, *m_doc, file))
        file.clear();
    if (file.isEmpty())
        return false;
    m_documentPath = file;
    // Only a completed save marks the list clean and refreshes the title.
    m_model->setModified(false);
    updateTitle();
    return true;
}

void frmAlbumPrinter::Open()
{
    OpenFile(QString());
}

void frmAlbumPrinter::Save()
{
    saveDocument();
}

void frmAlbumPrinter::SaveAs()
{
    // Always asks for a name; cancelling keeps the old path and modified state.
    const QString file = DocumentFiles::SaveAs(this, *m_doc);
    if (file.isEmpty())
        return;
    m_documentPath = file;
    m_model->setModified(false);
    updateTitle();
}

void frmAlbumPrinter::Exit()
{
    if (!maySaveChanges())
        return;
    // Records this window as the one to start next; closeEvent skips that write while every window
    // closes together.
    WriteSetting(AppName, AppName, QStringLiteral("Start"), QStringLiteral("AlbumPrinter"));
    // Set so closeEvent does not ask about the changes again during the close.
    m_changesSettled = true;
    if (m_registry)
        m_registry->closeAllWindows();
    else
        close();
    // Another window may have refused to close; this one then stays open.
    m_changesSettled = false;
}

void frmAlbumPrinter::PrinterSetup()
{
    // The dialog opens on the current printers and orientation; only an accepted dialog changes
    // anything.
    PrinterSetupDialog dialog(m_dc->Printers(), m_dc->Orientation(), this);
    dialog.setCuttingMarks(m_dc->CuttingMarks());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_dc->setPrinterChoice(dialog.printerName(), dialog.paperSize(), dialog.orientation());
    m_dc->setCuttingMarks(dialog.cuttingMarks());
    // Cutting marks go to the document and to the stored choice for later sessions.
    PrinterChoice::StoreCuttingMarks(dialog.cuttingMarks());
}

void frmAlbumPrinter::Print()
{
    // Nothing else of this window may start while the job runs.
    setEnabled(false);
    // PrintOut runs to completion before the window is enabled again.
    PrintOut(*m_dc, this);
    setEnabled(true);
}

void frmAlbumPrinter::Preview()
{
    // Qualified because this member's own name hides the free function.
    kelvora::Preview(*m_dc, this);
}

void frmAlbumPrinter::SetScale(Unit unit)
{
    // The two marks act as one exclusive choice, kept by hand.
    m_menus->inch->setChecked(unit == Unit::Inch);
    m_menus->cm->setChecked(unit != Unit::Inch);
    m_dc->setPrintScale(unit);
    // The chosen scale becomes part of the stored default layout.
    LayoutStore::SaveSetting(*m_doc);
}

// File-type filters -------------------------------------------------------------

void frmAlbumPrinter::applyFileTypeButtons()
{
    const AlbumPrinterMenus &m = *m_menus;
    FileTypeButtons buttons;
    buttons.bitmap = m.tbBitmap->isChecked();
    buttons.gif = m.tbGif->isChecked();
    buttons.jpeg = m.tbJpeg->isChecked();
    buttons.icon = m.tbIcon->isChecked();
    // A button combination builds a pattern that replaces the file-type menu's pattern on the
    // browsed folder.
    m_browse->applyPattern(buttons.pattern());
}

// Favourites and templates ---------------------------------------------------------

void frmAlbumPrinter::fillTemplates()
{
    QMenu *menu = m_menus->templatesMenu;
    // Cleared first, so entries from the last opening do not pile up.
    menu->clear();
    for (const QString &name : LayoutStore::TemplateNames())
        AddTextEntry(menu, name);
}

void frmAlbumPrinter::applyTemplate(const QString &name)
{
    QStringList reset;
    // Runs as one undoable "Load Layout" step; the template becomes the stored default, and keys
    // it could not read are collected.
    m_model->changeDocument(tr("Load Layout"), [this, &name, &reset](Doc &) {
        reset = m_dc->GetSetting(LayoutStore::TemplatePrefix(name));
        m_dc->SaveSetting();
        return true;
    });
    // The message about reset keys waits until the change step has ended.
    if (!reset.isEmpty())
        ShowMessage(this, MessageIcon::Information, LayoutStore::ResetKeysMessage(reset));
    layoutChanged();
}

void frmAlbumPrinter::openLayoutDialog(bool (*command)(DocControl &, QWidget *))
{
    // The previews are redrawn only when the dialog's command reports a change.
    if (m_model->changeDocument(tr("Layout"),
                                [this, command](Doc &) { return command(*m_dc, this); }))
        layoutChanged();
}

void frmAlbumPrinter::layoutChanged()
{
    // Previews are drawn from the items, which now carry the layout; the
    // rows were told by the list itself.
    m_browse->preview()->update();
    m_printList->preview()->update();
}

void frmAlbumPrinter::followUndoStack()
{
    const bool inches = m_doc->PrintScale() == Unit::Inch;
    m_menus->inch->setChecked(inches);
    m_menus->cm->setChecked(!inches);
    // The print-list preview is redrawn from the row now selected, which the undo may have
    // changed.
    m_printList->showRowPreview(m_printList->list()->selectedRow());
    layoutChanged();
}

// Other windows ---------------------------------------------------------------------

void frmAlbumPrinter::showWindow(const QString &name)
{
    if (m_registry)
        m_registry->show(name);
}

void frmAlbumPrinter::showSlideShow()
{
    // Without a registry, or with an empty list, there is nothing to show.
    if (!m_registry || m_model->rowCount() == 0)
        return;
    auto *show = dynamic_cast<SlideShowCommands *>(m_registry->load(WindowName::SlideShow));
    if (!show)
        return;
    // The show's list is replaced, one entry per row text in list order, before it is shown.
    show->ClearList();
    for (const QString &row : m_model->rowTexts())
        show->AddToList(row);
    m_registry->show(WindowName::SlideShow);
}

void frmAlbumPrinter::openViewer(const QString &path)
{
    if (!m_registry)
        return;
    // Every use opens another viewer window, shown before it loads: a
    // picture it cannot read closes it again.
    auto *viewer = dynamic_cast<ImageViewerCommands *>(m_registry->show(WindowName::ImageViewer));
    if (viewer)
        viewer->LoadImage(path);
}

void frmAlbumPrinter::showSlideShowSetting()
{
    auto *dialog = m_registry
                       ? qobject_cast<QDialog *>(m_registry->load(WindowName::SlideShowSetting))
                       : nullptr;
    if (!dialog)
        return;
    // The dialog's own flags are passed so that, parented to this window, it stays a separate
    // dialog for the modal run.
    dialog->setParent(this, dialog->windowFlags());
    dialog->exec();
}

void frmAlbumPrinter::openHelp()
{
    // The help is a file among the program's files.
    OpenProgramFile(this, QStringLiteral("readme.htm"));
}

} // namespace kelvora
