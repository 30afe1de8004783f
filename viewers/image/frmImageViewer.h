// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"
#include "WindowCommands.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;

namespace kelvora {

class FolderPicturesListing;
class ImageCanvas;
class PictureLoader;
class WindowRegistry;
enum class PictureStep;

// Shows one picture file at a time: fitted to the window, pixel for pixel,
// at the fixed physical-size zoom steps or anywhere between with + and -.
// Right / Left (and Page Down / Page Up, Home, End) walk the pictures of the
// folder. Pictures are decoded on worker threads: a reduced picture sized to
// the window first, the pixels a zoom needs afterwards, and the neighbours
// ahead of time. A new viewer opens for every picture it is asked to show;
// each closes on its own (Esc or "&Close").
class frmImageViewer : public QMainWindow, public ImageViewerCommands
{
    Q_OBJECT

public:
    enum class ZoomMode
    {
        Fit,
        ActualPixels,
        Step,
        Free
    };

    explicit frmImageViewer(WindowRegistry *registry = nullptr, QWidget *parent = nullptr);
    ~frmImageViewer() override;

    // Starts showing the picture; the window never waits for the decoding.
    // A file that does not exist is refused at once (false); one that turns
    // out unreadable is reported when its decoding fails, and the viewer
    // then closes itself.
    bool LoadImage(const QString &path) override;
    void setFolderPictures(const QStringList &paths) override;

    // The zoom menu's fixed steps ("400%" ... "25%"), the picture's physical size.
    void chooseZoom(int item);
    int checkedZoom() const;
    void fitToWindow();
    void actualPixels();
    // + and -: the next step of the zoom ladder, about a viewport point
    // (the viewport's centre when none is given).
    void zoomBy(int steps, QPointF anchor = QPointF(-1, -1));
    ZoomMode zoomMode() const { return m_mode; }
    // Recomputes the scroll steps and returns to the top-left corner.
    void GetScale();

    // Next / previous / first / last picture of the folder.
    void step(PictureStep step);
    QString currentPath() const { return m_path; }
    QStringList folderPictures() const { return m_pictures; }
    // The neighbour pictures decoded ahead and waiting.
    QStringList decodedAhead() const { return m_ahead.keys(); }

    ImageCanvas *canvas() const { return m_canvas; }
    QList<QAction *> zoomItems() const { return m_zoomItems; }
    QAction *fitItem() const { return m_fitItem; }
    QAction *actualPixelsItem() const { return m_actualItem; }
    // The picture's size in screen pixels at 100 %.
    QSizeF pictureScreenSize() const { return m_screenSize; }
    // The picture's size in pixels, once its first decoding arrived.
    QSize pictureSize() const { return m_sourceSize; }
    // True while a decoding of the current picture is on its way.
    bool isDecoding() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void placeWindow();
    void buildMenus();
    QMenu *buildZoomMenu();
    void buildGoMenu();
    void updateToolCommands();
    void openPicture(const QString &path, const QString &caption);
    void pictureDecoded(int slot, const QString &path, const DecodedPicture &picture);
    void showDecoded(const DecodedPicture &picture);
    void decodingFailed(const QString &reason);
    void applyZoom(QPointF anchor);
    void setMode(ZoomMode mode, QAction *checked);
    void requestDecodeForZoom();
    void decodeNeighbours();
    bool folderListed();
    void folderPicturesArrived(const QStringList &pictures);
    QSize windowBox() const;
    QPointF centre() const;

    QPointer<WindowRegistry> m_registry;
    ImageCanvas *m_canvas;
    PictureLoader *m_loader;
    FolderPicturesListing *m_listing;
    QActionGroup *m_zoomGroup = nullptr;
    QList<QAction *> m_zoomItems;
    QAction *m_fitItem = nullptr;
    QAction *m_actualItem = nullptr;
    QMenu *m_tools = nullptr;
    QAction *m_toolbarItem = nullptr;
    QAction *m_printerItem = nullptr;
    QAction *m_viewerItem = nullptr;
    QAction *m_aboutItem = nullptr;

    ZoomMode m_mode = ZoomMode::Fit;
    int m_stepItem = -1;
    double m_freeScale = 1;

    QString m_path;
    QString m_caption;
    bool m_shownOnce = false;
    QSize m_sourceSize;
    QSize m_requested;
    QSizeF m_screenSize;
    QStringList m_pictures;
    // A step asked for while the folder was still being listed.
    std::optional<PictureStep> m_pendingStep;
    // Neighbours decoded ahead, by path, at the window's size.
    QHash<QString, DecodedPicture> m_ahead;
};

} // namespace kelvora
