// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AlbumPaging.h"
#include "ViewerSettingDialogs.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QMimeData;
class QStatusBar;

namespace kelvora {

class AlbumCell;
class AlbumViewerMenus;
class DriveList;
class FolderList;
class PictureLoader;
class ThumbnailCache;
class WindowRegistry;
class lvFile;
struct DecodedPicture;

// The Album Viewer: a folder as pages of thumbnails. The page always starts
// at the file selected in the file list; paging and the automatic show move
// that selection. Pictures are decoded on worker threads in the order the
// cells are drawn; this window only draws them.
class frmAlbumViewer : public QMainWindow, public AutoShowHost
{
    Q_OBJECT

public:
    // registry: where the other windows are reached (none disables those
    // commands). printerInstalled: asked before the Album Printer opens.
    explicit frmAlbumViewer(WindowRegistry *registry = nullptr,
                            std::function<bool()> printerInstalled = {}, QWidget *parent = nullptr);
    ~frmAlbumViewer() override;

    // AutoShowHost
    int autoShowInterval() const override { return m_interval; }
    void setAutoShowInterval(int milliseconds) override;
    bool autoShowLoop() const override { return AutoShowLoop; }
    void setAutoShowLoop(bool loop) override { AutoShowLoop = loop; }

    bool AutoShowLoop = false;

    int NumOfImageInCol() const { return m_cols; }
    int NumOfImageInRow() const { return m_rows; }
    int cellCount() const { return m_cols * m_rows; }
    int SelectedCell() const { return m_selectedCell; }
    bool WarnOnError() const { return m_warnOnError; }
    bool isAutoShowRunning() const { return m_autoShowRunning; }
    bool isAutoShowTimerActive() const { return m_timerAutoShow.isActive(); }
    const CellInfo &cellInfo(int index) const { return m_cells.at(index); }
    AlbumCell *cell(int index) const { return m_cellWidgets.at(index); }
    QFrame *highlight(int index) const { return m_highlights.at(index); }
    // Cells whose picture has not arrived yet.
    int pendingCells() const;
    lvFile *fileList() const { return m_files; }
    DriveList *driveList() const { return m_drives; }
    FolderList *folderList() const { return m_folders; }
    const AlbumViewerMenus &menus() const { return *m_menus; }
    // The thumbnail cache the cells use.
    ThumbnailCache &thumbnails() const { return *m_cache; }

    // Makes the folder current, as choosing it in the folder list does.
    bool openFolder(const QString &path);

    // What dragging a cell out hands over: the cell's file as a URL, to be
    // copied, never moved (the folder shown here must not lose files).
    struct CellDrag
    {
        std::unique_ptr<QMimeData> data; // null: the cell shows no picture
        Qt::DropActions actions = Qt::IgnoreAction;
        Qt::DropAction defaultAction = Qt::IgnoreAction;
    };
    CellDrag cellDrag(int index) const;

public slots:
    void Page(kelvora::PageCommand command);
    void AutoShow();
    void StopAutoShow();
    void ViewAreaSetting();
    void AutoShowSetting();
    void Refresh();
    void Exit();
    void SelectCell(int index);
    // Cell commands, on the selected cell.
    void AddToAlbumPrintList();
    void Information();
    void ViewFile();
    void Copy();
    void Delete();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True for the drive list, the folder tree and what they hold.
    bool aboutFolders(const QWidget *widget) const;
    // True for a thumbnail and the file list.
    bool aboutPictures(const QWidget *widget) const;
    void buildControls();
    void connectCommands();
    void restoreGeometry();
    void storeGeometry(bool sizeToo);
    void readGridSize(int fallback);
    void buildGrid();
    void layOut();
    void redraw();
    // After a refresh: the same file when it is still there, else the same
    // place in the list.
    void reselect(int selected, const QString &name);
    void drawPage();
    void pictureArrived(int slot, const QString &path, const DecodedPicture &picture);
    void showWarnings();
    void updateStatus();
    qsizetype requestedCells() const;
    void autoShowTick();
    void updateAutoShowTimer();
    QString folder() const;
    const CellInfo *selectedLoaded() const;
    void cellPressed(int index, Qt::MouseButton button);
    void startDrag(int index);

    void chooseDrive(const QString &root);
    void changeFolder();
    void applyPattern(const QString &pattern);
    void openHelp();
    void openAlbumPrinter();
    void updateCommandStates();

    WindowRegistry *m_registry;
    std::function<bool()> m_printerInstalled;
    std::unique_ptr<AlbumViewerMenus> m_menus;
    // Shared with the decodes still running on the pool when the window goes.
    std::shared_ptr<ThumbnailCache> m_cache;
    PictureLoader *m_loader;
    QWidget *m_central = nullptr;
    QStatusBar *m_status = nullptr;
    QLabel *m_directory = nullptr;
    QLabel *m_pictures = nullptr;
    DriveList *m_drives = nullptr;
    FolderList *m_folders = nullptr;
    lvFile *m_files = nullptr;
    QList<AlbumCell *> m_cellWidgets;
    QList<QFrame *> m_highlights;
    QList<CellInfo> m_cells;
    QList<bool> m_pending;
    QTimer m_timerAutoShow;
    QTimer m_redrawLater;
    int m_interval = 4000;
    bool m_autoShowRunning = false;
    int m_cols = 2;
    int m_rows = 2;
    int m_selectedCell = 0;
    bool m_warnOnError = false;
    bool m_showNames = true;
    QStringList m_warnings;
    bool m_warningOpen = false;
    int m_marginX = 4;
    int m_marginY = 4;
};

} // namespace kelvora
