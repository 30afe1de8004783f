// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WindowCommands.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>

class QLabel;
class QStatusBar;

namespace kelvora {

class PrinterSystem;

class AlbumPrinterMenus;
class BrowsePane;
class Doc;
class DocControl;
class DriveList;
class FolderList;
class ListPane;
class PicturePreview;
class PrintListModel;
class PrintListBox;
class PrintListPane;
class SplitRegion;
class WindowRegistry;
enum class Unit : std::int32_t;
class lvFile;

// The Album Printer: drives and folders on the left, the chosen folder's
// pictures on the upper right (BrowsePane) and the print list on the lower
// right (PrintListPane), each with a preview. The window arranges the panes,
// keeps its geometry and runs the commands of its menus and toolbar
// (frmAlbumPrinterCommands.cpp). The print list and the document change
// together.
class frmAlbumPrinter : public QMainWindow, public AlbumPrinterCommands
{
    Q_OBJECT

public:
    // printers: the machine's printers, handed in by the program's start;
    // registry: where the other windows are reached; none disables those
    // commands.
    explicit frmAlbumPrinter(PrinterSystem &printers, WindowRegistry *registry = nullptr,
                             QWidget *parent = nullptr);
    ~frmAlbumPrinter() override;

    void AppendPicture(const QString &folder, const QString &fileName) override;
    bool OpenFile(const QString &path) override;

    DocControl &DC() { return *m_dc; }
    Doc &document() { return *m_doc; }
    lvFile *fileList() const;
    PrintListBox *printListBox() const;
    PrintListModel *printList() const;
    DriveList *driveList() const;
    FolderList *folderList() const;
    PicturePreview *filePreview() const;
    PicturePreview *listPreview() const;
    SplitRegion *leftRightSplitter() const { return m_region; }
    SplitRegion *upDownSplitter() const { return m_regionRight; }
    const AlbumPrinterMenus &menus() const { return *m_menus; }
    QString filesOnDiskText() const;
    QString selectedFilesText() const;

public slots:
    // Print list commands.
    void Add();
    void AddAll();
    void AddBlank();
    // A blank row after the last selected row (at the end without one).
    void InsertBlank();
    void Remove();
    void RemoveAll();
    void Up();
    void Down();
    void ItemSetting();
    void ViewListFile();
    void ViewSelectedFile();
    // Window commands.
    void Open();
    void Save();
    void SaveAs();
    void Refresh();
    void Exit();
    void SetScale(Unit unit);
    void PrinterSetup();
    void Print();
    void Preview();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildPanes();
    QStatusBar *buildStatusBar(QWidget *parent);
    // The steps of wiring the commands, one per group of controls.
    void connectCommands();
    void connectPanes();
    void connectEditCommands();
    void connectFileCommands();
    void connectFilters();
    void connectLayoutCommands();
    void connectOtherWindows();
    void restoreGeometry();
    // "name.kvd — Album Printer", marked while the list differs from the file.
    void updateTitle();
    void storeGeometry(bool sizeToo);
    // Asks whether to save a modified print list before it is discarded;
    // false when the user cancelled (or saving failed).
    bool maySaveChanges();
    bool saveDocument();
    // Refuses a drag that started in the file list; true when it did.
    bool fromFileList(QDropEvent *event) const;

    void updateFilesOnDisk();
    void updateSelectedFiles();
    void updateCommandStates();

    void applyFileTypeButtons();

    void fillTemplates();
    // The layout dialogs; the list and previews follow what they change.
    void openLayoutDialog(bool (*command)(DocControl &, QWidget *));
    void layoutChanged();
    void applyTemplate(const QString &name);
    // After undo and redo: the count, the scale marks and the previews
    // follow the restored list.
    void followUndoStack();
    void showSlideShow();
    void showSlideShowSetting();
    void showWindow(const QString &name);
    void openViewer(const QString &path);
    void openHelp();

    WindowRegistry *m_registry;
    std::unique_ptr<DocControl> m_dc;
    Doc *m_doc;
    std::unique_ptr<AlbumPrinterMenus> m_menus;
    QStatusBar *m_status = nullptr;
    QLabel *m_filesOnDisk = nullptr;
    QLabel *m_selectedFiles = nullptr;
    SplitRegion *m_region = nullptr;
    SplitRegion *m_regionRight = nullptr;
    BrowsePane *m_browse = nullptr;
    PrintListPane *m_printList = nullptr;
    PrintListModel *m_model = nullptr; // m_printList's
    // The document file the list was read from or last saved to.
    QString m_documentPath;
    // Exit already asked about the changes; closing must not ask again.
    bool m_changesSettled = false;
};

} // namespace kelvora
