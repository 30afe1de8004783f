// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmAlbumViewer.h"

#include "AlbumCell.h"
#include "AlbumViewerMenus.h"
#include "CellPicture.h"
#include "DriveList.h"
#include "FavoriteMenus.h"
#include "FileTypesMenu.h"
#include "FolderList.h"
#include "LastFolder.h"
#include "Messages.h"
#include "PictureDecoder.h"
#include "PictureLimits.h"
#include "PictureLoader.h"
#include "SettingsStore.h"
#include "ThumbnailCache.h"
#include "ValueText.h"
#include "WindowPlacement.h"
#include "WindowRegistry.h"
#include "lvFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace kelvora {

namespace {

// The same section the settings dialogs use, so their stored grid size and flags are the ones read
// here.
const QString Section = QStringLiteral("AlbumViewer");

// Twips: the smallest sizes that still show every control.
constexpr int DriveWidth = 2535;
// Twip values are converted with ToPixels; MaxInterval is the largest auto-show interval in
// milliseconds.
constexpr int DriveTop = 840;
constexpr int DirTop = 1200;
constexpr int DirHeight = 1890;
constexpr int FileTop = 3120;
constexpr int FileWidth = 2532;
constexpr int MaxInterval = 65535;
// Pixels: the side of a thumbnail cell when the window opens the first time.
constexpr int FirstCellSide = 200;

// 1440 twips to the inch. At 96 dpi, 2535 twips give 2535 × 96 / 1440 = 169 pixels.
int ToPixels(int twips, double dpi)
{
    return int(std::lround(twips * dpi / 1440.0));
}

} // namespace

frmAlbumViewer::frmAlbumViewer(WindowRegistry *registry, std::function<bool()> printerInstalled,
                               QWidget *parent)
    : QMainWindow(parent), m_registry(registry), m_printerInstalled(std::move(printerInstalled)),
      m_cache(std::make_shared<ThumbnailCache>()), m_loader(new PictureLoader(this))
{
    setObjectName(QStringLiteral("frmAlbumViewer"));
    setWindowTitle(QStringLiteral("Album Viewer"));
    // The decode function holds its own reference to the cache, so the cache lives as long as that
    // function does.
    std::shared_ptr<const ThumbnailCache> cache = m_cache;
    m_loader->setDecode([cache](const QString &path, QSize size) {
        return LoadCellPicture(path, size, cache.get());
    });
    connect(m_loader, &PictureLoader::loaded, this, &frmAlbumViewer::pictureArrived);

    // The menus must exist before buildControls and connectCommands, and the lists built by
    // buildControls before connectCommands connects to them.
    m_menus = std::make_unique<AlbumViewerMenus>(this);
    buildControls();
    connectCommands();

    m_timerAutoShow.setObjectName(QStringLiteral("timerAutoShow"));
    connect(&m_timerAutoShow, &QTimer::timeout, this, &frmAlbumViewer::autoShowTick);
    // Resizing by hand sends a burst of sizes; the page follows the last one.
    m_redrawLater.setSingleShot(true);
    // Each resize restarts this single-shot timer, so redraw runs once, 60 ms after the last size
    // in a burst.
    m_redrawLater.setInterval(60);
    connect(&m_redrawLater, &QTimer::timeout, this, &frmAlbumViewer::redraw);

    // Fractions are kept: a stored "0.4" rounded to whole seconds would be
    // 0, and a show that never advances.
    const double seconds = ReadRealSetting(Section, QStringLiteral("AutoShowTimer"), 4);
    // The stored seconds go through the dialog's conversion, so a default of 4 becomes 4000 ms.
    setAutoShowInterval(frmAutoShowSetting::MillisecondsFrom(seconds));
    AutoShowLoop = ReadBoolSetting(Section, QStringLiteral("AutoShowLoop"), false);
    // The grid size must be read before buildGrid creates one cell per place.
    readGridSize(2);
    m_showNames = frmViewAreaSetting::ShowFileNames();
    m_warnOnError = ReadBoolSetting(Section, QStringLiteral("ErrorWarning"), false);
    // The menu check mirrors the stored flag; StopAutoShow later restores m_warnOnError from this
    // check.
    m_menus->warningWhileError->setChecked(m_warnOnError);
    buildGrid();
    // Triggering the all-types entry sets the file pattern through applyPattern, after the grid
    // exists so the first page has cells to draw into.
    m_menus->allFileTypes->trigger();
    // Placement comes last because the first-time size is taken from the menu bar, toolbar and
    // header size hints.
    restoreGeometry();
    // An application-wide filter sees key presses aimed at any child of this window; the
    // destructor removes it.
    qApp->installEventFilter(this);
    updateCommandStates();
}

frmAlbumViewer::~frmAlbumViewer()
{
    // Removed here so the application no longer passes events to this window after it is
    // destroyed.
    qApp->removeEventFilter(this);
}

// Creates the header bar and the drive, folder and file lists with fixed widths only; layOut
// places them on every resize.
void frmAlbumViewer::buildControls()
{
    const double dpiX = logicalDpiX();
    m_central = new QWidget(this);
    setCentralWidget(m_central);

    m_status = new QStatusBar(m_central);
    m_status->setObjectName(QStringLiteral("stsbarHeader"));
    m_status->setSizeGripEnabled(false);
    m_directory = new QLabel(QStringLiteral("Folder:"), m_status);
    m_directory->setObjectName(QStringLiteral("Directory"));
    m_pictures = new QLabel(QStringLiteral("Pictures:"), m_status);
    m_pictures->setObjectName(QStringLiteral("Pictures"));
    m_status->addWidget(m_directory);
    m_status->addWidget(m_pictures, 1);

    m_drives = new DriveList(m_central);
    m_drives->setObjectName(QStringLiteral("Drive1"));
    m_folders = new FolderList(m_central);
    // The order matters: the folder list opens the last folder, the file list takes whatever path
    // the folder list ended on, and the drive list follows that same path.
    m_folders->setPath(LastFolder());
    m_files = new lvFile(m_central);
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setPath(m_folders->path());
    m_drives->setDriveFor(m_folders->path());
    m_drives->setFixedWidth(ToPixels(DriveWidth, dpiX));
    m_folders->setFixedWidth(ToPixels(DriveWidth, dpiX));
    m_files->setFixedWidth(ToPixels(FileWidth, dpiX));
}

void frmAlbumViewer::connectCommands()
{
    AlbumViewerMenus &m = *m_menus;
    connect(m.tbFirst, &QAction::triggered, this, [this] { Page(PageCommand::First); });
    connect(m.tbPrevN, &QAction::triggered, this, [this] { Page(PageCommand::PrevN); });
    connect(m.tbPrev, &QAction::triggered, this, [this] { Page(PageCommand::Prev); });
    connect(m.tbNext, &QAction::triggered, this, [this] { Page(PageCommand::Next); });
    connect(m.tbNextN, &QAction::triggered, this, [this] { Page(PageCommand::NextN); });
    connect(m.tbLast, &QAction::triggered, this, [this] { Page(PageCommand::Last); });

    connect(m.refresh, &QAction::triggered, this, &frmAlbumViewer::Refresh);
    connect(m.close, &QAction::triggered, this, &QWidget::close);
    connect(m.exit, &QAction::triggered, this, &frmAlbumViewer::Exit);
    // The file-types menu reports the chosen pattern; an empty pattern disables the file list.
    ConnectFileTypesMenu({m.fileTypesMenu, m.allFileTypes, m.fileTypes}, this,
                         [this](const QString &pattern) { applyPattern(pattern); });

    connect(m.copy, &QAction::triggered, this, &frmAlbumViewer::Copy);
    connect(m.viewAreaSetting, &QAction::triggered, this, &frmAlbumViewer::ViewAreaSetting);
    // The choice is stored at once, without waiting for the window to close.
    connect(m.warningWhileError, &QAction::triggered, this, [this](bool checked) {
        m_warnOnError = checked;
        WriteBoolSetting(Section, QStringLiteral("ErrorWarning"), checked);
    });
    connect(m.autoShow, &QAction::triggered, this, &frmAlbumViewer::AutoShow);
    connect(m.autoShowSetting, &QAction::triggered, this, &frmAlbumViewer::AutoShowSetting);
    connect(m.albumToolbar, &QAction::triggered, this, [this] {
        if (m_registry)
            m_registry->show(WindowName::Toolbar);
    });
    connect(m.albumPrinter, &QAction::triggered, this, &frmAlbumViewer::openAlbumPrinter);
    connect(m.content, &QAction::triggered, this, &frmAlbumViewer::openHelp);
    connect(m.about, &QAction::triggered, this, [this] {
        if (auto *about = m_registry ? m_registry->loadAs<QDialog>(WindowName::About) : nullptr)
            about->exec();
    });

    // Favourites. The remove button adds nothing: only its list removes.
    ConnectFavoriteMenus(m.tbAddFavoriteFolders, m.addFavoriteMenu, m.removeFavoriteMenu, m_drives,
                         m_folders);

    connect(m.popAddToList, &QAction::triggered, this, &frmAlbumViewer::AddToAlbumPrintList);
    connect(m.popInformation, &QAction::triggered, this, &frmAlbumViewer::Information);
    connect(m.popViewFile, &QAction::triggered, this, &frmAlbumViewer::ViewFile);
    connect(m.popCopy, &QAction::triggered, this, &frmAlbumViewer::Copy);
    connect(m.popDelete, &QAction::triggered, this, &frmAlbumViewer::Delete);

    // Clicking a file draws the page that starts at it; path and listing changes only refresh the
    // header.
    connect(m_drives, &DriveList::driveChosen, this, &frmAlbumViewer::chooseDrive);
    connect(m_folders, &FolderList::changed, this, &frmAlbumViewer::changeFolder);
    connect(m_files, &lvFile::clicked, this, &frmAlbumViewer::drawPage);
    connect(m_files, &lvFile::pathChanged, this, &frmAlbumViewer::updateStatus);
    connect(m_files, &lvFile::listingFinished, this, &frmAlbumViewer::updateStatus);
    // Each menu refreshes command states just before it opens, because windows can be registered
    // after this one is built.
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, &frmAlbumViewer::updateCommandStates);
}

// An action is enabled only while its target window is registered; with no registry, all five are
// disabled.
void frmAlbumViewer::updateCommandStates()
{
    auto registered = [this](const QString &name) {
        return m_registry && m_registry->isRegistered(name);
    };
    // The toolbar shows these same actions.
    m_menus->popViewFile->setEnabled(registered(WindowName::ImageViewer));
    const bool printer = registered(WindowName::AlbumPrinter);
    m_menus->albumPrinter->setEnabled(printer);
    m_menus->popAddToList->setEnabled(printer);
    m_menus->albumToolbar->setEnabled(registered(WindowName::Toolbar));
    m_menus->about->setEnabled(registered(WindowName::About));
}

// Geometry ------------------------------------------------------------------

void frmAlbumViewer::restoreGeometry()
{
    // The first time: every toolbar button and menu shows, and the grid has
    // room for three by two cells of FirstCellSide pixels.
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    // A few pixels spare: the cells' sides are whole pixels.
    const int gridWidth = 3 * (FirstCellSide + 2 * m_marginX) + 2 * m_marginX + 4;
    // Two rows of first-time cells with their margins, plus a few spare pixels, as for the width.
    const int gridHeight = 2 * (FirstCellSide + 2 * m_marginY) + m_marginY + 4;
    const int width = std::max({menuBar()->sizeHint().width(), m_menus->toolbar->sizeHint().width(),
                                ToPixels(DriveWidth, dpiX) + gridWidth});
    // The lists need the distance from the drive list to the file list plus a cell's height. At 96
    // dpi that is (3120 − 840) twips = 152 pixels, plus 200.
    const int height = menuBar()->sizeHint().height() + m_menus->toolbar->sizeHint().height() +
                       m_status->sizeHint().height() +
                       std::max(gridHeight, ToPixels(FileTop - DriveTop, dpiY) + FirstCellSide);
    // The second size is the same minimum that resizeEvent enforces: 7605 × 5670 twips, or 507 ×
    // 378 pixels at 96 dpi.
    PlaceMainWindow(this, Section, QSize(width, height),
                    QSize(ToPixels(3 * DriveWidth, dpiX), ToPixels(3 * DirHeight, dpiY)));
}

void frmAlbumViewer::storeGeometry(bool sizeToo)
{
    StoredGeometry::Write(Section, this, sizeToo);
}

void frmAlbumViewer::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A minimized window keeps its stored geometry and its layout.
    if (isMinimized())
        return;
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    if (!isMaximized() && !isFullScreen()) {
        // Too small: snap, and let the next resize store the result.
        if (ToPixels(3 * DriveWidth, dpiX) > width()) {
            // resize triggers another resizeEvent; the early return keeps an undersized geometry
            // from ever being stored.
            resize(ToPixels(3 * DriveWidth, dpiX), height());
            return;
        }
        if (ToPixels(3 * DirHeight, dpiY) > height()) {
            resize(width(), ToPixels(3 * DirHeight, dpiY));
            return;
        }
    }
    // Layout follows at once, but the page redraw waits for m_redrawLater.
    storeGeometry(true);
    layOut();
    m_redrawLater.start();
}

// Places the header, the three lists and the cells by hand; the central widget has no layout.
void frmAlbumViewer::layOut()
{
    const double dpiY = logicalDpiY();
    const int innerWidth = m_central->width();
    const int innerHeight = m_central->height();
    m_status->setGeometry(0, 0, innerWidth, m_status->sizeHint().height());
    m_directory->setFixedWidth(m_drives->width());

    // The designed tops count from the top of the toolbar; here the lists
    // start under the header bar.
    const int driveTop = m_status->height();
    // At 96 dpi the folder list starts 24 pixels below the header and the file list 152 pixels
    // below it.
    const int dirTop = driveTop + ToPixels(DirTop - DriveTop, dpiY);
    const int fileTop = driveTop + ToPixels(FileTop - DriveTop, dpiY);
    const int dirHeight = ToPixels(DirHeight, dpiY);
    m_drives->move(0, driveTop);
    m_folders->setGeometry(0, dirTop, m_drives->width(), dirHeight);
    // The file list fills the rest of the height, and never gets a negative one.
    m_files->setGeometry(0, fileTop, m_files->width(), std::max(0, innerHeight - fileTop));

    // The grid takes everything right of the drive column, inside one margin on each side.
    const int x0 = m_drives->width() + m_marginX;
    const QRect area(x0, driveTop, innerWidth - x0 - m_marginX, innerHeight - driveTop - m_marginY);
    const QList<GridPlace> places = LayOutGrid(area, m_cols, m_rows, m_marginX, m_marginY);
    // Bounded by both sizes, so a grid that returns a different number of places from the number
    // of cells cannot index past either list.
    for (int e = 0; e < places.size() && e < m_cellWidgets.size(); ++e) {
        m_highlights[e]->setGeometry(places[e].highlight);
        m_cellWidgets[e]->setGeometry(places[e].cell);
    }
}

// Lays out and draws at once, not through the delayed redraw, so the window shows a full page when
// it first appears.
void frmAlbumViewer::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    updateCommandStates();
    layOut();
    redraw();
}

// The grid ------------------------------------------------------------------

void frmAlbumViewer::readGridSize(int fallback)
{
    // The dialog's rounding and 1-to-5 range also apply to the counts here.
    m_cols = frmViewAreaSetting::CountFrom(
        ReadSetting(AppName, Section, QStringLiteral("NumOfImageInCol")), fallback);
    m_rows = frmViewAreaSetting::CountFrom(
        ReadSetting(AppName, Section, QStringLiteral("NumOfImageInRow")), fallback);
}

// Requests for the old cells are cancelled before those cells are deleted.
void frmAlbumViewer::buildGrid()
{
    m_loader->cancelPage();
    qDeleteAll(m_cellWidgets);
    qDeleteAll(m_highlights);
    m_cellWidgets.clear();
    m_highlights.clear();
    const int count = cellCount();
    for (int i = 0; i < count; ++i) {
        auto *frame = new QFrame(m_central);
        frame->setObjectName(QStringLiteral("shpFocus"));
        frame->setFrameShape(QFrame::Box);
        frame->setAutoFillBackground(true);
        QPalette colours = frame->palette();
        // The frame fills with the highlight colour and sits behind the cell, showing as a
        // coloured border around it.
        colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
        colours.setColor(QPalette::WindowText, colours.color(QPalette::Button));
        frame->setPalette(colours);
        frame->hide();
        auto *cell = new AlbumCell(i, m_central);
        connect(cell, &AlbumCell::pressed, this, &frmAlbumViewer::cellPressed);
        connect(cell, &AlbumCell::dragStarted, this, &frmAlbumViewer::startDrag);
        // The file opens only when selecting took effect, that is, when the cell holds a file.
        connect(cell, &AlbumCell::activated, this, [this](int index) {
            SelectCell(index);
            if (m_selectedCell == index)
                ViewFile();
        });
        cell->show();
        m_highlights.append(frame);
        m_cellWidgets.append(cell);
    }
    // m_cells, m_pending, m_cellWidgets and m_highlights all have one entry per slot, with the
    // same index.
    m_cells = QList<CellInfo>(count);
    m_pending = QList<bool>(count, false);
    m_selectedCell = 0;
}

// With no file selected, selecting the first one happens only while the window is visible.
void frmAlbumViewer::redraw()
{
    // The first page waits for the whole folder, so it starts at its first
    // file.
    if (m_files->isListing()) {
        // Called again once the listing ends, so the decision is made on the full list.
        m_files->whenListed(this, [this] { redraw(); });
        return;
    }
    const int count = m_files->ListCount();
    if (count == 0)
        return;
    if (m_files->ListIndex() >= 0)
        drawPage();
    else if (isVisible())
        m_files->setListIndex(0);
}

int frmAlbumViewer::pendingCells() const
{
    return int(std::count(m_pending.begin(), m_pending.end(), true));
}

// Cell i shows file selected + i. For example, with 10 files, 6 cells and file 6 selected, cells 0
// to 3 show files 6 to 9 and cells 4 and 5 are empty. With no file selected, f equals count and
// every cell is empty.
void frmAlbumViewer::drawPage()
{
    // This draws now, so a redraw still pending from a resize is dropped.
    m_redrawLater.stop();
    // Warnings still waiting from the previous page are dropped.
    m_warnings.clear();
    const int count = m_files->ListCount();
    const QString path = folder();
    const qreal scale = devicePixelRatioF();
    QList<PictureLoader::PageRequest> requests;
    for (int i = 0; i < m_cells.size(); ++i) {
        CellInfo &info = m_cells[i];
        AlbumCell *cell = m_cellWidgets[i];
        const int selected = m_files->ListIndex();
        const int f = selected < 0 ? count : selected + i;
        cell->clear();
        if (f < count) {
            const QString name = m_files->List(f);
            const QFileInfo file(path + name);
            // This reads the slot's old info before it is reset, so a file that has gone keeps the
            // size this slot last held.
            const qint64 size = file.exists() ? file.size() : info.FileSize;
            info = CellInfo();
            info.FullPath = path + name;
            info.FileSize = size;
            info.Loaded = true;
            cell->setToolTip(name);
            cell->setCaption(m_showNames ? name : QString());
            m_pending[i] = true;
            // Sizes are asked for in device pixels: a 150 × 100 area at a ratio of 2 asks for 300
            // × 200.
            requests.append({info.FullPath, cell->pictureArea().size() * scale, i});
        } else {
            info = CellInfo();
            cell->setToolTip(QString());
            m_pending[i] = false;
        }
    }
    m_loader->requestPage(requests);
    // Every cell shows busy while any picture of the page is requested; pictureArrived restores
    // each cell as its picture lands.
    for (AlbumCell *cell : std::as_const(m_cellWidgets))
        cell->setCursor(requests.isEmpty() ? Qt::ArrowCursor : Qt::BusyCursor);
    // The highlight stays on its cell while paging, but never on an empty one.
    if (m_selectedCell >= m_cells.size() || !m_cells[m_selectedCell].Loaded)
        for (QFrame *frame : std::as_const(m_highlights))
            frame->hide();
    updateStatus();
}

void frmAlbumViewer::updateStatus()
{
    m_directory->setText(QStringLiteral("Folder: ") + QDir::toNativeSeparators(folder()));
    m_directory->setToolTip(m_directory->text());
    m_pictures->setText(
        PicturesText(m_files->ListIndex(), int(requestedCells()), m_files->ListCount()));
}

// Counts cells given a file on this page, whether or not their picture has arrived.
qsizetype frmAlbumViewer::requestedCells() const
{
    return std::count_if(m_cells.begin(), m_cells.end(),
                         [](const CellInfo &info) { return info.Loaded; });
}

void frmAlbumViewer::pictureArrived(int slot, const QString &path, const DecodedPicture &picture)
{
    // A picture is taken only if its slot still holds the same path, so one from an earlier page
    // that lands late in a reused slot is ignored.
    if (slot < 0 || slot >= m_cells.size() || m_cells[slot].FullPath != path)
        return;
    CellInfo &info = m_cells[slot];
    m_pending[slot] = false;
    m_cellWidgets[slot]->setCursor(Qt::ArrowCursor);
    if (picture.ok()) {
        info.Width = picture.sourceSize.width();
        info.Height = picture.sourceSize.height();
        info.ResolutionX = picture.dpiX;
        info.ResolutionY = picture.dpiY;
        info.Colors = picture.colors;
        // The ratio comes from the decoded image, not from the source size.
        info.Ratio = double(picture.image.width()) / picture.image.height();
        m_cellWidgets[slot]->setPicture(picture.image, info.Ratio);
        return;
    }
    const QImage error = FileErrorPicture();
    // On failure the file's dimensions and colours read as 0, and the cell shows the error picture
    // in their place.
    info.Width = info.Height = info.ResolutionX = info.ResolutionY = 0;
    info.Colors = 0;
    info.Ratio = double(error.width()) / error.height();
    m_cellWidgets[slot]->setPicture(error, info.Ratio);
    if (m_warnOnError) {
        m_warnings.append(
            QStringLiteral("%1: %2\nCan't load this file!")
                .arg(QDir::toNativeSeparators(info.FullPath), PictureFailureReason(picture)));
        showWarnings();
    }
}

// The flag stops a call that arrives while a box is open from opening a second one. The loop then
// goes on to show any message that call queued; drawPage's clear drops those of a page that was
// left.
void frmAlbumViewer::showWarnings()
{
    // One box at a time; those of a page left meanwhile are dropped.
    if (m_warningOpen)
        return;
    m_warningOpen = true;
    while (!m_warnings.isEmpty())
        ShowMessage(this, MessageIcon::Critical, m_warnings.takeFirst());
    m_warningOpen = false;
}

QString frmAlbumViewer::folder() const
{
    return m_files->Path();
}

// Selecting, paging and the automatic show -------------------------------------

void frmAlbumViewer::SelectCell(int index)
{
    // All highlights are hidden first, so an empty or out-of-range index leaves none shown and
    // m_selectedCell unchanged.
    for (QFrame *frame : std::as_const(m_highlights))
        frame->hide();
    if (index < 0 || index >= m_cells.size() || !m_cells[index].Loaded)
        return;
    m_highlights[index]->show();
    m_selectedCell = index;
}

void frmAlbumViewer::cellPressed(int index, Qt::MouseButton button)
{
    SelectCell(index);
    // The pop-up is offered only for a cell that holds a file.
    if (button == Qt::RightButton && m_cells[index].Loaded)
        m_menus->cellPopup->popup(QCursor::pos());
}

void frmAlbumViewer::Page(PageCommand command)
{
    // A negative target means the command cannot move from where the list is.
    const int target = PageTarget(command, m_files->ListCount(), m_files->ListIndex(), cellCount());
    if (target >= 0)
        m_files->setListIndex(target);
}

void frmAlbumViewer::setAutoShowInterval(int milliseconds)
{
    // For example, 70000 becomes 65535 and −5 becomes 0.
    m_interval = std::clamp(milliseconds, 0, MaxInterval);
    m_timerAutoShow.setInterval(m_interval);
    updateAutoShowTimer();
}

void frmAlbumViewer::updateAutoShowTimer()
{
    // An interval of 0 never ticks.
    if (m_autoShowRunning && m_interval > 0)
        m_timerAutoShow.start();
    else
        m_timerAutoShow.stop();
}

void frmAlbumViewer::AutoShow()
{
    if (m_autoShowRunning) {
        StopAutoShow();
        return;
    }
    // Error boxes are switched off for the show; StopAutoShow restores them from the menu check.
    m_autoShowRunning = true;
    m_menus->autoShow->setChecked(true);
    m_warnOnError = false;
    updateAutoShowTimer();
}

void frmAlbumViewer::StopAutoShow()
{
    m_autoShowRunning = false;
    m_menus->autoShow->setChecked(false);
    m_warnOnError = m_menus->warningWhileError->isChecked();
    updateAutoShowTimer();
}

void frmAlbumViewer::autoShowTick()
{
    const int count = m_files->ListCount();
    const int selected = m_files->ListIndex();
    switch (AutoShowTick(count, selected, cellCount(), AutoShowLoop)) {
    case AutoShowAction::Nothing:
        break;
    case AutoShowAction::NextPage:
        // NextPage moves the selection one whole page on, which the file list then draws.
        m_files->setListIndex(selected + cellCount());
        break;
    case AutoShowAction::Restart:
        m_files->setListIndex(0);
        break;
    case AutoShowAction::Stop:
        StopAutoShow();
        break;
    }
}

bool frmAlbumViewer::eventFilter(QObject *watched, QEvent *event)
{
    // Enter opens the selected picture, except where it opens a folder.
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter stays with the folder tree and drive list, where it opens a folder, and is used
        // only when a cell with a file is selected.
        if (enter && widget && widget->window() == this && !aboutFolders(widget) &&
            selectedLoaded()) {
            ViewFile();
            return true;
        }
        // Delete offers the highlighted picture to the trash, as a file
        // manager does, from a thumbnail or the file list only: a key the
        // folder tree leaves alone climbs to its parents, so what counts is
        // where the keyboard is.
        QWidget *origin = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
        // Only a plain Delete counts; a Delete with modifiers goes on as usual.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && widget &&
            widget->window() == this && aboutPictures(origin) && selectedLoaded()) {
            Delete();
            return true;
        }
    }
    // Esc stops the show wherever the focus is in this window.
    if (event->type() == QEvent::KeyPress && m_autoShowRunning) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Esc is taken only while the show runs, so otherwise it reaches the focused control.
        if (widget && widget->window() == this && key->key() == Qt::Key_Escape) {
            StopAutoShow();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmAlbumViewer::aboutFolders(const QWidget *widget) const
{
    return widget && (widget == m_folders || m_folders->isAncestorOf(widget) ||
                      widget == m_drives || m_drives->isAncestorOf(widget));
}

// Any album cell counts, as do the file list and its children.
bool frmAlbumViewer::aboutPictures(const QWidget *widget) const
{
    return widget && (qobject_cast<const AlbumCell *>(widget) || widget == m_files ||
                      m_files->isAncestorOf(widget));
}

// Browsing ------------------------------------------------------------------------

void frmAlbumViewer::chooseDrive(const QString &root)
{
    if (m_autoShowRunning)
        StopAutoShow();
    // When the drive cannot be opened, the drive list goes back to the drive of the current
    // folder.
    if (!m_folders->setPath(root))
        m_drives->setDriveFor(m_folders->path());
}

bool frmAlbumViewer::openFolder(const QString &path)
{
    return m_folders->setPath(path);
}

void frmAlbumViewer::changeFolder()
{
    if (m_autoShowRunning)
        StopAutoShow();
    // The folder is remembered as soon as it changes, not only when the window closes.
    RememberLastFolder(m_folders->path());
    m_files->setPath(m_folders->path());
    m_drives->setDriveFor(m_folders->path());
    // Once listed, a folder with no file chosen starts at its first file; otherwise the chosen
    // page is drawn.
    m_files->whenListed(this, [this] {
        // A file chosen while the list filled keeps its page, drawn again
        // from the whole list.
        if (m_files->ListCount() > 0 && m_files->ListIndex() < 0)
            m_files->setListIndex(0);
        else
            drawPage();
    });
}

void frmAlbumViewer::Refresh()
{
    // The page stays where it was: on the same file when it is still there,
    // else at the same place in the list.
    const int selected = m_files->ListIndex();
    // The name is taken before reloading, while the index still refers to the old list.
    const QString name = selected >= 0 ? m_files->List(selected) : QString();
    m_folders->reload();
    m_drives->reload();
    m_drives->setDriveFor(m_folders->path());
    m_files->Refresh();
    m_files->whenListed(this, [this, selected, name] { reselect(selected, name); });
}

// For example, if the 8th file (index 7) was removed and 5 files remain, the name is not found and
// the index becomes min(7, 4) = 4. With neither a name nor an index, the page is just redrawn.
void frmAlbumViewer::reselect(int selected, const QString &name)
{
    const int count = m_files->ListCount();
    int again = -1;
    for (int i = 0; i < count && !name.isEmpty(); ++i) {
        if (m_files->List(i) == name) {
            again = i;
            break;
        }
    }
    if (again < 0 && selected >= 0 && count > 0)
        again = std::min(selected, count - 1);
    if (again >= 0)
        m_files->setListIndex(again);
    else
        redraw();
}

void frmAlbumViewer::applyPattern(const QString &pattern)
{
    // An empty pattern only disables the file list; the page shown stays as it is.
    if (pattern.isEmpty()) {
        m_files->setEnabled(false);
        return;
    }
    m_files->setEnabled(true);
    m_files->setPattern(pattern);
    m_files->whenListed(this, [this] {
        // The first file is selected only while the window is visible; otherwise the current page
        // is drawn from the new list.
        if (m_files->ListCount() > 0 && m_files->ListIndex() < 0 && isVisible())
            m_files->setListIndex(0);
        else
            drawPage();
    });
}

// Closing ---------------------------------------------------------------------------

void frmAlbumViewer::closeEvent(QCloseEvent *event)
{
    StopAutoShow();
    // Pictures still being loaded for this window are cancelled.
    m_loader->cancelPage();
    // When every window goes at once, the window whose Exit did it has
    // already said which one starts next.
    if (!m_registry || !m_registry->isClosingAll())
        WriteSetting(AppName, AppName, QStringLiteral("Start"), QStringLiteral("AlbumViewer"));
    // Only the position is stored here; resizeEvent stores the size.
    if (!isMinimized())
        storeGeometry(false);
    if (m_registry)
        m_registry->closeOnlyThis(this);
    event->accept();
}

void frmAlbumViewer::Exit()
{
    // Written here because closeEvent skips it while all windows are closing.
    WriteSetting(AppName, AppName, QStringLiteral("Start"), QStringLiteral("AlbumViewer"));
    if (m_registry)
        m_registry->closeAllWindows();
    else
        close();
}

} // namespace kelvora
