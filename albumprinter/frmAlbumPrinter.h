// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WindowCommands.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>

class QLabel;
class QStatusBar;
class QToolButton;

namespace kelvora {

class PrinterSystem;

class AlbumPrinterMenus;
class Doc;
class DocControl;
class DriveList;
class FolderList;
class ListPane;
class PicturePreview;
class PrintListModel;
class PrintListBox;
class SplitRegion;
class WindowRegistry;
enum class Unit : std::int32_t;
class lvFile;

// The Album Printer: drives and folders on the left, the chosen folder's
// pictures on the upper right and the print list on the lower right, each
// with a preview. The print list and the document change together.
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
    lvFile *fileList() const { return m_files; }
    PrintListBox *printListBox() const { return m_list; }
    PrintListModel *printList() const { return m_model; }
    DriveList *driveList() const { return m_drives; }
    FolderList *folderList() const { return m_folders; }
    PicturePreview *filePreview() const { return m_filePreview; }
    PicturePreview *listPreview() const { return m_listPreview; }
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanes();
    void connectCommands();
    void restoreGeometry();
    // "name.kvd — Album Printer", marked while the list differs from the file.
    void updateTitle();
    void storeGeometry(bool sizeToo);
    QString folder() const;
    // Asks whether to save a modified print list before it is discarded;
    // false when the user cancelled (or saving failed).
    bool maySaveChanges();
    bool saveDocument();
    // Refuses a drag that started in the file list; true when it did.
    bool fromFileList(QDropEvent *event) const;

    void changeFolder();
    void chooseDrive(const QString &root);
    void showSelectedFilePreview();
    void showListRowPreview(int row);
    void updateFilesOnDisk();
    void updateSelectedFiles();
    void updateCommandStates();

    void applyFileTypeButtons();
    void applyPattern(const QString &pattern);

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
    DriveList *m_drives = nullptr;
    FolderList *m_folders = nullptr;
    lvFile *m_files = nullptr;
    PicturePreview *m_filePreview = nullptr;
    PicturePreview *m_listPreview = nullptr;
    PrintListBox *m_list = nullptr;
    PrintListModel *m_model = nullptr;
    // The document file the list was read from or last saved to.
    QString m_documentPath;
    // Exit already asked about the changes; closing must not ask again.
    bool m_changesSettled = false;
    // The buttons beside the two lists.
    QToolButton *m_addAllButton = nullptr;
    QToolButton *m_addButton = nullptr;
    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    QToolButton *m_removeAllButton = nullptr;
    QToolButton *m_removeButton = nullptr;
    QToolButton *m_addBlankButton = nullptr;
};

} // namespace kelvora
