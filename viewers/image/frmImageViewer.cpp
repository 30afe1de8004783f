// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmImageViewer.h"

#include "FolderPictures.h"
#include "ImageCanvas.h"
#include "Messages.h"
#include "PictureLimits.h"
#include "PictureLoader.h"
#include "ProgramFiles.h"
#include "RecentImages.h"
#include "WindowPlacement.h"
#include "WindowRegistry.h"
#include "ZoomGeometry.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <cmath>
#include <utility>

namespace kelvora {
namespace {

// The smallest window: 3000 twips each way.
constexpr int MinimumTwips = 3000;
// With 3000 twips and 1440 per inch, a 96-dpi screen gives a minimum of 200 pixels each way.
constexpr int TwipsPerInch = 1440;
// The viewer's place sits beside the recent pictures' keys "1" to "9".
const QString PlaceSection = QStringLiteral("ImageViewer");

// The loader's slots: the picture on screen and its two neighbours.
constexpr int SlotCurrent = 0;
constexpr int SlotNext = 1;
constexpr int SlotPrevious = 2;

// Window context lets the keys act while this window is active, not only while a menu is open; the
// action is returned so calls can be nested.
QAction *Shortcuts(QAction *item, const QList<QKeySequence> &keys)
{
    item->setShortcuts(keys);
    item->setShortcutContext(Qt::WindowShortcut);
    return item;
}

} // namespace

frmImageViewer::frmImageViewer(WindowRegistry *registry, QWidget *parent)
    : QMainWindow(parent), m_registry(registry), m_canvas(new ImageCanvas(this)),
      m_loader(new PictureLoader(this)), m_listing(new FolderPicturesListing(this))
{
    setObjectName(QStringLiteral("frmImageViewer"));
    setCentralWidget(m_canvas);
    setMinimumSize(MinimumTwips * logicalDpiX() / TwipsPerInch,
                   MinimumTwips * logicalDpiY() / TwipsPerInch);
    // Menus are built before the window is placed, because the first size takes the menu bar's
    // size hint.
    buildMenus();
    placeWindow();

    // The window sees Esc before any of its controls.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Decoded pictures, the folder's listing and the canvas's zoom and resize requests all come
    // back as signals; the listing's folder argument is not used.
    connect(m_loader, &PictureLoader::loaded, this, &frmImageViewer::pictureDecoded);
    connect(
        m_listing, &FolderPicturesListing::listed, this,
        [this](const QString &, const QStringList &pictures) { folderPicturesArrived(pictures); });
    connect(m_canvas, &ImageCanvas::zoomAsked, this,
            [this](int steps, QPointF at) { zoomBy(steps, at); });
    connect(m_canvas, &ImageCanvas::viewportResized, this, [this] {
        // Only a fitted picture follows the window's size; before any picture is decoded the
        // source size is invalid and nothing happens.
        if (m_mode == ZoomMode::Fit && m_sourceSize.isValid())
            applyZoom(centre());
    });
}

frmImageViewer::~frmImageViewer() = default;

void frmImageViewer::buildMenus()
{
    QMenuBar *bar = menuBar();
    QAction *close = bar->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("mnuClose"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    bar->addMenu(buildZoomMenu());
    buildGoMenu();

    m_tools = bar->addMenu(QStringLiteral("&Tools"));
    m_tools->setObjectName(QStringLiteral("mnuTools"));
    // Each tool item opens its window through the registry by name, captured by value; without a
    // registry the command does nothing.
    const auto tool = [this](const char *name, const QString &caption, const QString &window) {
        QAction *item = m_tools->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, [this, window] {
            if (m_registry)
                m_registry->show(window);
        });
        return item;
    };
    m_toolbarItem = tool("mnuAlbumToolbar", QStringLiteral("Album Tool&bar"), WindowName::Toolbar);
    m_printerItem =
        tool("mnuAlbumPrinter", QStringLiteral("Album &Printer"), WindowName::AlbumPrinter);
    m_viewerItem = tool("mnuAlbumViewer", QStringLiteral("Album &Viewer"), WindowName::AlbumViewer);

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction *content = help->addAction(QStringLiteral("&Content"));
    content->setObjectName(QStringLiteral("mnuContent"));
    connect(content, &QAction::triggered, this,
            [this] { OpenProgramFile(this, QStringLiteral("readme.htm")); });
    help->addSeparator();
    m_aboutItem = help->addAction(QStringLiteral("&About Kelvora"));
    m_aboutItem->setObjectName(QStringLiteral("mnuAbout"));
    connect(m_aboutItem, &QAction::triggered, this, [this] {
        // No registry, or a null result from loadAs, leaves the command without effect.
        if (auto *about = m_registry ? m_registry->loadAs<QDialog>(WindowName::About) : nullptr)
            about->exec();
    });
    // Enablement is rechecked each time either menu opens, so it follows windows registered after
    // this viewer was built.
    for (QMenu *menu : {m_tools, help})
        connect(menu, &QMenu::aboutToShow, this, &frmImageViewer::updateToolCommands);
    updateToolCommands();
}

QMenu *frmImageViewer::buildZoomMenu()
{
    auto *zoom = new QMenu(QStringLiteral("&Zoom"), this);
    zoom->setObjectName(QStringLiteral("mnuZoom"));
    m_zoomGroup = new QActionGroup(this);
    // Zooming with + and - lands between the items: then none is checked.
    m_zoomGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const auto item = [this, zoom](const char *name, const QString &caption) {
        QAction *action = zoom->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        m_zoomGroup->addAction(action);
        return action;
    };
    // Fit and Actual Pixels are in the same group as the percentages, so choosing one unchecks the
    // others.
    m_fitItem = Shortcuts(item("mnuFitToWindow", QStringLiteral("&Fit to Window")),
                          {QKeySequence(Qt::Key_0)});
    connect(m_fitItem, &QAction::triggered, this, &frmImageViewer::fitToWindow);
    m_actualItem = Shortcuts(item("mnuActualPixels", QStringLiteral("&Actual Pixels")),
                             {QKeySequence(Qt::Key_1)});
    connect(m_actualItem, &QAction::triggered, this, &frmImageViewer::actualPixels);
    zoom->addSeparator();
    const QStringList captions = ZoomGeometry::ZoomCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        // Items are named mnuZoomScale0 to mnuZoomScale5 and carry their index, which chooseZoom
        // keeps so applyZoom can read the factor back from the caption.
        QAction *step = item("mnuZoomScaleN", captions.at(i));
        step->setObjectName(QStringLiteral("mnuZoomScale%1").arg(i));
        connect(step, &QAction::triggered, this, [this, i] { chooseZoom(i); });
        m_zoomItems.append(step);
    }
    zoom->addSeparator();
    QAction *in =
        Shortcuts(zoom->addAction(QStringLiteral("Zoom &In")),
                  {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence::ZoomIn});
    in->setObjectName(QStringLiteral("mnuZoomIn"));
    connect(in, &QAction::triggered, this, [this] { zoomBy(1); });
    QAction *out = Shortcuts(zoom->addAction(QStringLiteral("Zoom &Out")),
                             {QKeySequence(Qt::Key_Minus), QKeySequence::ZoomOut});
    out->setObjectName(QStringLiteral("mnuZoomOut"));
    connect(out, &QAction::triggered, this, [this] { zoomBy(-1); });
    // The menu starts on Fit to Window, the zoom a new viewer opens with.
    m_fitItem->setChecked(true);
    return zoom;
}

void frmImageViewer::buildGoMenu()
{
    QMenu *go = menuBar()->addMenu(QStringLiteral("&Go"));
    go->setObjectName(QStringLiteral("mnuGo"));
    const auto item = [this, go](const char *name, const QString &caption,
                                 const QList<QKeySequence> &keys, PictureStep to) {
        QAction *action = Shortcuts(go->addAction(caption), keys);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, to] { step(to); });
    };
    item("mnuNextPicture", QStringLiteral("&Next Picture"),
         {QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_PageDown)}, PictureStep::Next);
    item("mnuPreviousPicture", QStringLiteral("&Previous Picture"),
         {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_PageUp)}, PictureStep::Previous);
    item("mnuFirstPicture", QStringLiteral("&First Picture"), {QKeySequence(Qt::Key_Home)},
         PictureStep::First);
    item("mnuLastPicture", QStringLiteral("&Last Picture"), {QKeySequence(Qt::Key_End)},
         PictureStep::Last);
}

void frmImageViewer::placeWindow()
{
    // The first time a large window that leaves the other windows' menus in
    // sight; afterwards the size and place the last viewer had.
    const QSize firstSize = (AvailableArea(this).size() * 3 / 4).expandedTo(menuBar()->sizeHint());
    PlaceMainWindow(this, PlaceSection, firstSize, minimumSize());
}

void frmImageViewer::updateToolCommands()
{
    const auto registered = [this](const QString &name) {
        return m_registry && m_registry->isRegistered(name);
    };
    m_toolbarItem->setEnabled(registered(WindowName::Toolbar));
    m_printerItem->setEnabled(registered(WindowName::AlbumPrinter));
    m_viewerItem->setEnabled(registered(WindowName::AlbumViewer));
    m_aboutItem->setEnabled(registered(WindowName::About));
}

// Opening and walking the folder ---------------------------------------------

bool frmImageViewer::LoadImage(const QString &path)
{
    // The trimmed path is checked and opened; the path as given becomes the title and the
    // recent-list entry.
    const QString trimmed = path.trimmed();
    if (!QFileInfo(trimmed).isFile()) {
        ShowMessage(this, MessageIcon::Critical,
                    QStringLiteral("%1 does not exist.\nCan't load this file!").arg(trimmed));
        // A missing file closes the window straight after the message, and the caller learns it
        // from false.
        close();
        return false;
    }
    openPicture(trimmed, path);
    return true;
}

void frmImageViewer::setFolderPictures(const QStringList &paths)
{
    // A caller that already has the folder's list saves a listing: folderListed accepts it as long
    // as it contains the current path.
    m_pictures = paths;
}

void frmImageViewer::openPicture(const QString &path, const QString &caption)
{
    m_path = path;
    m_caption = caption;
    // Clearing the source size makes the next decoded picture count as the first, so the zoom is
    // worked out afresh for its size.
    m_sourceSize = {};
    m_requested = {};
    setWindowTitle(caption);
    // Whatever the current slot was decoding is no longer wanted; a result that still arrives is
    // dropped by the path check in pictureDecoded.
    m_loader->cancel(SlotCurrent);
    // take removes the neighbour from the cache, so a picture decoded ahead shows at once and
    // leaves the cache.
    const DecodedPicture ahead = m_ahead.take(path);
    if (ahead.ok()) {
        showDecoded(ahead);
        return;
    }
    // Until the picture arrives the window shows nothing of the last one.
    m_canvas->setPicture(QImage());
    // The first decode is sized to the window box; requestDecodeForZoom asks for another size once
    // the zoom is known.
    m_requested = windowBox();
    m_loader->request(path, m_requested, SlotCurrent);
}

void frmImageViewer::step(PictureStep to)
{
    if (m_path.isEmpty())
        return;
    if (!folderListed()) {
        // Only the latest step waits; folderPicturesArrived replays it once the list arrives.
        m_pendingStep = to;
        return;
    }
    const int target = SteppedIndex(to, int(m_pictures.indexOf(m_path)), int(m_pictures.size()));
    // A negative index from SteppedIndex leaves the picture as it is.
    if (target < 0)
        return;
    const QString path = m_pictures.at(target);
    openPicture(path, path);
}

void frmImageViewer::pictureDecoded(int slot, const QString &path, const DecodedPicture &picture)
{
    // Results from the neighbour slots only fill the cache, and only while the picture is one
    // place from the current one, since the user may have moved on meanwhile.
    if (slot != SlotCurrent) {
        // Kept only while it is still a neighbour of the picture on screen.
        const int here = int(m_pictures.indexOf(m_path));
        const int at = int(m_pictures.indexOf(path));
        if (picture.ok() && here >= 0 && at >= 0 && std::abs(at - here) == 1)
            m_ahead.insert(path, picture);
        return;
    }
    // A result for a picture the viewer has since left is dropped.
    if (path != m_path)
        return;
    if (!picture.ok()) {
        decodingFailed(PictureFailureReason(picture));
        return;
    }
    showDecoded(picture);
}

void frmImageViewer::showDecoded(const DecodedPicture &picture)
{
    // True after openPicture cleared the source size; false when a sharper decode of the same
    // picture arrives.
    const bool first = !m_sourceSize.isValid();
    if (first) {
        m_sourceSize = picture.sourceSize.isValid() ? picture.sourceSize : picture.image.size();
        m_screenSize = ZoomGeometry::ScreenSize(m_sourceSize, picture.dpiX, picture.dpiY,
                                                logicalDpiX(), logicalDpiY());
        // Only the picture the viewer was opened on joins the recent list
        // (walking a folder would push everything else out), and only once
        // it is on screen: the settings store may wait for the disk.
        if (!m_shownOnce)
            QTimer::singleShot(
                0, this, [caption = m_caption] { RecentImages::RememberViewedImage(caption); });
    }
    m_canvas->setPicture(picture.image);
    if (first) {
        // A viewer starts fitted; a zoom chosen since stays from picture to
        // picture.
        m_shownOnce = true;
        // A negative anchor puts the view at the top left; neighbours are decoded only once the
        // current picture is up.
        applyZoom(QPointF(-1, -1));
        decodeNeighbours();
    } else {
        // The zoom may have changed while this decode ran, so whether it still serves the canvas
        // is checked again.
        requestDecodeForZoom();
    }
}

void frmImageViewer::decodingFailed(const QString &reason)
{
    ShowMessage(this, MessageIcon::Critical,
                QStringLiteral("%1: %2\nCan't load this file!").arg(m_path, reason));
    // A viewer that never showed a picture has nothing left to show; one
    // walking a folder stays, so the user can go on to the next picture.
    if (!m_shownOnce)
        close();
}

// True when the folder's pictures are at hand; otherwise they are being
// listed, and decodeNeighbours runs again when they arrive.
bool frmImageViewer::folderListed()
{
    // A list holding the current path is reused; otherwise one listing is started, and calls made
    // while it runs start no other.
    if (m_pictures.contains(m_path))
        return true;
    if (!m_listing->isListing())
        m_listing->list(m_path);
    return false;
}

void frmImageViewer::folderPicturesArrived(const QStringList &pictures)
{
    // A list without the current path is not kept; the current picture's folder is listed instead.
    if (!pictures.contains(m_path)) {
        // Listed for a picture this viewer has since left.
        m_listing->list(m_path);
        return;
    }
    m_pictures = pictures;
    // exchange clears the pending step before it runs, so step cannot find it again; without one,
    // the neighbours are decoded.
    if (const std::optional<PictureStep> pending = std::exchange(m_pendingStep, std::nullopt))
        step(*pending);
    else
        decodeNeighbours();
}

void frmImageViewer::decodeNeighbours()
{
    if (!folderListed())
        return;
    const int here = int(m_pictures.indexOf(m_path));
    const QSize box = windowBox();
    QHash<QString, DecodedPicture> kept;
    // For each neighbour: past either end its slot is cancelled, one already cached is carried
    // over, and any other is requested at the window box, the same size a first decode uses.
    const auto ahead = [&](int slot, int index) {
        if (index < 0 || index >= m_pictures.size()) {
            m_loader->cancel(slot);
            return;
        }
        const QString &path = m_pictures.at(index);
        if (m_ahead.contains(path)) {
            kept.insert(path, m_ahead.value(path));
            return;
        }
        m_loader->request(path, box, slot);
    };
    ahead(SlotNext, here + 1);
    ahead(SlotPrevious, here - 1);
    // Pictures that are no longer neighbours give their memory back.
    m_ahead = kept;
}

// Zooming ---------------------------------------------------------------------

void frmImageViewer::setMode(ZoomMode mode, QAction *checked)
{
    // With no action given the checked one is cleared, which the group's optional exclusion
    // allows.
    m_mode = mode;
    if (checked) {
        checked->setChecked(true);
    } else if (QAction *was = m_zoomGroup->checkedAction()) {
        was->setChecked(false);
    }
}

void frmImageViewer::chooseZoom(int item)
{
    // An index outside the menu's items is ignored.
    if (item < 0 || item >= m_zoomItems.size())
        return;
    m_stepItem = item;
    setMode(ZoomMode::Step, m_zoomItems.at(item));
    applyZoom(QPointF(-1, -1));
}

// Returns -1 when no percentage is checked: in Fit, Actual Pixels or a zoom from + and -.
int frmImageViewer::checkedZoom() const
{
    for (int i = 0; i < m_zoomItems.size(); ++i) {
        if (m_zoomItems.at(i)->isChecked())
            return i;
    }
    return -1;
}

void frmImageViewer::fitToWindow()
{
    setMode(ZoomMode::Fit, m_fitItem);
    applyZoom(QPointF(-1, -1));
}

void frmImageViewer::actualPixels()
{
    setMode(ZoomMode::ActualPixels, m_actualItem);
    // Actual Pixels keeps the point at the viewport's centre still, while Fit above returns the
    // view to the top left.
    applyZoom(centre());
}

void frmImageViewer::zoomBy(int steps, QPointF anchor)
{
    if (!m_sourceSize.isValid() || steps == 0)
        return;
    // The present scale is read off the canvas, so zooming works from whatever mode is on; e.g. a
    // 1000-wide canvas of a 4000-pixel picture is 0.25, and + gives 1/3.
    double scale = double(m_canvas->canvasSize().width()) / m_sourceSize.width();
    for (int i = 0; i < std::abs(steps); ++i)
        scale = ZoomGeometry::NextScale(scale, steps > 0 ? 1 : -1);
    m_freeScale = scale;
    setMode(ZoomMode::Free, nullptr);
    // A negative anchor zooms about the viewport's centre instead.
    applyZoom(anchor.x() < 0 ? centre() : anchor);
}

QPointF frmImageViewer::centre() const
{
    const QSize view = m_canvas->viewportSize();
    return {view.width() / 2.0, view.height() / 2.0};
}

void frmImageViewer::applyZoom(QPointF anchor)
{
    if (!m_sourceSize.isValid())
        return;
    // Device pixels per viewport unit, used by Fit and Actual Pixels.
    const double ratio = devicePixelRatioF();
    QSize canvas;
    switch (m_mode) {
    case ZoomMode::Fit:
        // A fitted picture needs no bars, so it may take their room too.
        canvas = ZoomGeometry::FitCanvas(m_sourceSize, m_canvas->availableSize(), ratio);
        break;
    case ZoomMode::ActualPixels:
        canvas = ZoomGeometry::ActualPixelsCanvas(m_sourceSize, ratio);
        break;
    case ZoomMode::Step:
        // Percentages scale the DPI-aware screen size, while a free zoom scales raw picture
        // pixels, matching how zoomBy measured it.
        canvas = ZoomGeometry::CanvasSize(
            m_screenSize, ZoomGeometry::ZoomFactor(m_zoomItems.at(m_stepItem)->text()));
        break;
    case ZoomMode::Free:
        canvas = ZoomGeometry::CanvasSize(QSizeF(m_sourceSize), m_freeScale);
        break;
    }
    // A negative anchor resets the view to the top left; otherwise the point under the anchor
    // stays where it is.
    if (anchor.x() < 0)
        m_canvas->setCanvasSize(canvas);
    else
        m_canvas->setCanvasSizeAbout(canvas, anchor);
    // A new canvas size may need a sharper or a smaller decode.
    requestDecodeForZoom();
}

void frmImageViewer::GetScale()
{
    m_canvas->GetScale();
}

QSize frmImageViewer::windowBox() const
{
    // Before the window is up its viewport is not yet its final size; the
    // maximised window will take about the screen's free area.
    QSize view = m_canvas->availableSize();
    // A hidden window, or a viewport under 64 units either way, is taken as not yet laid out; 1920
    // x 1080 is used only when no screen is found.
    if (!isVisible() || view.width() < 64 || view.height() < 64) {
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        view = screen ? screen->availableSize() : QSize(1920, 1080);
    }
    // Scaled to device pixels, as the zoom's own requests are.
    return view * devicePixelRatioF();
}

void frmImageViewer::requestDecodeForZoom()
{
    if (m_path.isEmpty() || !m_sourceSize.isValid())
        return;
    // The canvas in device pixels, capped at the file's size.
    const QSize need =
        ZoomGeometry::DecodeSize(m_canvas->canvasSize() * devicePixelRatioF(), m_sourceSize);
    const QSize have = m_canvas->picture().size();
    // The full picture is in hand and the canvas wants all of it: nothing to do.
    if (have == m_sourceSize && need == m_sourceSize)
        return;
    if (ZoomGeometry::DecodeServes(have, need)) {
        // The picture in hand is good enough, so a sharper decode still pending is cancelled.
        m_loader->cancel(SlotCurrent);
        return;
    }
    // A decoding under way cannot be stopped; starting the same one again
    // would hold the picture twice.
    if (m_loader->isPending(SlotCurrent) && m_requested == need)
        return;
    // Until the sharper picture arrives the one in hand is stretched.
    m_requested = need;
    m_loader->request(m_path, need, SlotCurrent);
}

bool frmImageViewer::isDecoding() const
{
    return m_loader->isPending(SlotCurrent);
}

void frmImageViewer::closeEvent(QCloseEvent *event)
{
    // Pending decodes are cancelled and cached neighbours freed before the window goes.
    for (int slot : {SlotCurrent, SlotNext, SlotPrevious})
        m_loader->cancel(slot);
    m_ahead.clear();
    // Only a normal window's place and size are stored; a minimised, maximised or full-screen one
    // leaves the last stored ones as they were.
    if (!isMinimized() && !isMaximized() && !isFullScreen())
        StoredGeometry::Write(PlaceSection, this, true);
    if (m_registry)
        m_registry->closeOnlyThis(this);
    event->accept();
}

} // namespace kelvora
