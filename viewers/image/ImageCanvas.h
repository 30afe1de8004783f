// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointF>
#include <QSize>

namespace kelvora {

// The image viewer's viewport with its two scroll bars (0 to 1000 each),
// each shown only while the canvas overflows the viewport that way.
// The canvas, the zoomed picture, is virtual: it has a size but no pixels of
// its own. Painting stretches only the visible part of the decoded picture,
// so a photo at 400 % costs no more memory than the decoded picture itself.
// A canvas smaller than the viewport is centred; a larger one is moved by
// the bars, the wheel or dragging with the left button.
class ImageCanvas : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit ImageCanvas(QWidget *parent = nullptr);

    // The picture drawn over the whole canvas (any size: it is stretched).
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // Changes the canvas size and returns the view to the top-left corner.
    void setCanvasSize(QSize size);
    // Changes the canvas size keeping the picture point under `anchor`
    // (viewport coordinates) where it is.
    void setCanvasSizeAbout(QSize size, QPointF anchor);
    QSize canvasSize() const { return m_canvas; }
    QSize viewportSize() const;
    // The viewport's size without scroll bars: what a fitted picture may fill.
    QSize availableSize() const;

    // Recomputes the scroll steps and puts the view back at the top left.
    void GetScale();
    double horizontalStep() const { return m_stepX; }
    double verticalStep() const { return m_stepY; }
    // The canvas's top-left corner in viewport coordinates.
    QPointF canvasOffset() const;
    // Moves the view by delta viewport pixels (as dragging the picture does).
    void panBy(QPointF delta);

signals:
    // Ctrl + wheel: steps up (positive) or down about a viewport point.
    void zoomAsked(int steps, QPointF at);
    void viewportResized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateSteps();
    void showBarsAsNeeded();
    void setTravel(QPointF travel);
    QPointF maximumTravel() const;

    QImage m_picture;
    QSize m_canvas{1, 1};
    double m_stepX = 0;
    double m_stepY = 0;
    // How far the canvas is moved up and left, in viewport pixels; finer than
    // the bars' 1000 steps, so dragging moves the picture smoothly.
    QPointF m_travel;
    bool m_settingBars = false;
    // The bars are coming or going: the viewport's resize is not the window's.
    bool m_placingBars = false;
    QPointF m_dragFrom;
    bool m_dragging = false;
    int m_wheelRest = 0;
};

} // namespace kelvora
