// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureDecoder.h"
#include "WindowCommands.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>

class QAction;
class QMenu;

namespace kelvora {

class ImageCanvas;
class PictureLoader;
class WindowRegistry;

// Shows one picture file at a fixed set of zoom levels. A new viewer opens
// for every picture; each closes on its own (Esc or "&Close").
class frmImageViewer : public QMainWindow, public ImageViewerCommands
{
    Q_OBJECT

public:
    explicit frmImageViewer(WindowRegistry *registry = nullptr, QWidget *parent = nullptr);
    ~frmImageViewer() override;

    // Loads and shows the picture at 100 %. When it cannot be read the user
    // is told why and the viewer closes itself.
    bool LoadImage(const QString &path) override;
    void chooseZoom(int item);
    int checkedZoom() const;
    // Recomputes the scroll steps and returns to the top-left corner.
    void GetScale();

    ImageCanvas *canvas() const { return m_canvas; }
    QList<QAction *> zoomItems() const { return m_zoomItems; }
    // The picture's size in screen pixels at 100 %.
    QSizeF pictureScreenSize() const { return m_screenSize; }
    // True while a sharper decoding for the current zoom is on its way.
    bool isDecoding() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void placeWindow();
    void buildMenus();
    void requestDecodeForZoom();
    void updateToolCommands();

    QPointer<WindowRegistry> m_registry;
    ImageCanvas *m_canvas;
    PictureLoader *m_loader;
    PictureDecoder m_imgM;
    QList<QAction *> m_zoomItems;
    QMenu *m_tools = nullptr;
    QAction *m_toolbarItem = nullptr;
    QAction *m_printerItem = nullptr;
    QAction *m_viewerItem = nullptr;
    QString m_path;
    QSize m_sourceSize;
    QSize m_requested;
    QSizeF m_screenSize;
};

} // namespace kelvora
