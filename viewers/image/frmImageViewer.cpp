// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmImageViewer.h"

#include "ImageCanvas.h"
#include "Messages.h"
#include "PictureLoader.h"
#include "ProgramFiles.h"
#include "RecentImages.h"
#include "WindowPlacement.h"
#include "WindowRegistry.h"
#include "ZoomGeometry.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>

namespace kelvora {
namespace {

// The smallest window, as designed: 3000 twips each way.
constexpr int MinimumTwips = 3000;
constexpr int TwipsPerInch = 1440;
// The viewer's place sits beside the recent pictures' keys "1" to "9".
const QString PlaceSection = QStringLiteral("ImageViewer");

// The first decoding only has to fill a screen; a sharper one follows when
// the zoom needs it.
QSize ScreenBox(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {1920, 1080};
    return screen->size() * screen->devicePixelRatio();
}

} // namespace

frmImageViewer::frmImageViewer(WindowRegistry *registry, QWidget *parent)
    : QMainWindow(parent), m_registry(registry), m_canvas(new ImageCanvas(this)),
      m_loader(new PictureLoader(this))
{
    setObjectName(QStringLiteral("frmImageViewer"));
    setCentralWidget(m_canvas);
    setMinimumSize(MinimumTwips * logicalDpiX() / TwipsPerInch,
                   MinimumTwips * logicalDpiY() / TwipsPerInch);
    buildMenus();
    placeWindow();

    // The window sees Esc before any of its controls.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connect(m_loader, &PictureLoader::loaded, this,
            [this](int, const QString &, const DecodedPicture &picture) {
                // A file that vanished meanwhile leaves the coarser picture up.
                if (picture.ok())
                    m_canvas->setPicture(picture.image);
            });
}

frmImageViewer::~frmImageViewer() = default;

void frmImageViewer::buildMenus()
{
    QMenuBar *bar = menuBar();
    QAction *close = bar->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("mnuClose"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    QMenu *zoom = bar->addMenu(QStringLiteral("&Zoom"));
    zoom->setObjectName(QStringLiteral("mnuZoom"));
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    const QStringList captions = ZoomGeometry::ZoomCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        QAction *item = zoom->addAction(captions.at(i));
        item->setObjectName(QStringLiteral("mnuZoomScale%1").arg(i));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { chooseZoom(i); });
        m_zoomItems.append(item);
    }
    m_zoomItems.at(ZoomGeometry::DefaultZoomItem)->setChecked(true);

    m_tools = bar->addMenu(QStringLiteral("&Tools"));
    m_tools->setObjectName(QStringLiteral("mnuTools"));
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
    connect(m_tools, &QMenu::aboutToShow, this, &frmImageViewer::updateToolCommands);
    updateToolCommands();

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction *content = help->addAction(QStringLiteral("&Content"));
    content->setObjectName(QStringLiteral("mnuContent"));
    connect(content, &QAction::triggered, this,
            [this] { OpenProgramFile(this, QStringLiteral("readme.htm")); });
    help->addSeparator();
    QAction *about = help->addAction(QStringLiteral("&About Kelvora"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    // The about box is not part of the program yet.
    about->setEnabled(false);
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
}

bool frmImageViewer::LoadImage(const QString &path)
{
    QString error;
    if (!LoadPictureFile(m_imgM, path.trimmed(), &error, ScreenBox(this))) {
        ShowMessage(this, MessageIcon::Critical, error + QStringLiteral("\nCan't load this file!"));
        close();
        return false;
    }
    const DecodedPicture &decoded = m_imgM.decoded();
    m_path = path.trimmed();
    m_sourceSize = decoded.sourceSize.isValid() ? decoded.sourceSize : decoded.image.size();
    m_screenSize = ZoomGeometry::ScreenSize(m_sourceSize, decoded.dpiX, decoded.dpiY, logicalDpiX(),
                                            logicalDpiY());
    m_canvas->setPicture(decoded.image);
    // The canvas keeps the picture; the decoder need not hold a second reference.
    m_imgM.release();

    setWindowTitle(path);
    RecentImages::RememberViewedImage(path);
    chooseZoom(ZoomGeometry::DefaultZoomItem);
    return true;
}

void frmImageViewer::chooseZoom(int item)
{
    if (item < 0 || item >= m_zoomItems.size())
        return;
    m_zoomItems.at(item)->setChecked(true);
    const double factor = ZoomGeometry::ZoomFactor(m_zoomItems.at(item)->text());
    m_canvas->setCanvasSize(ZoomGeometry::CanvasSize(m_screenSize, factor));
    requestDecodeForZoom();
}

int frmImageViewer::checkedZoom() const
{
    for (int i = 0; i < m_zoomItems.size(); ++i) {
        if (m_zoomItems.at(i)->isChecked())
            return i;
    }
    return -1;
}

void frmImageViewer::GetScale()
{
    m_canvas->GetScale();
}

void frmImageViewer::requestDecodeForZoom()
{
    if (m_path.isEmpty())
        return;
    const QSize need =
        ZoomGeometry::DecodeSize(m_canvas->canvasSize() * devicePixelRatio(), m_sourceSize);
    const QSize have = m_canvas->picture().size();
    if (have == m_sourceSize && need == m_sourceSize)
        return;
    if (ZoomGeometry::DecodeServes(have, need)) {
        m_loader->cancel();
        return;
    }
    // A decoding under way cannot be stopped; starting the same one again
    // would hold the picture twice.
    if (m_loader->isPending() && m_requested == need)
        return;
    // Until the sharper picture arrives the one in hand is stretched.
    m_requested = need;
    m_loader->request(m_path, need);
}

bool frmImageViewer::isDecoding() const
{
    return m_loader->isPending();
}

void frmImageViewer::closeEvent(QCloseEvent *event)
{
    m_loader->cancel();
    if (!isMinimized() && !isMaximized() && !isFullScreen())
        StoredGeometry::Write(PlaceSection, this, true);
    if (m_registry)
        m_registry->closeOnlyThis(this);
    event->accept();
}

} // namespace kelvora
