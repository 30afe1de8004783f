// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointF>
#include <QSize>

namespace kelvora {

// The image viewer's viewport with its two scroll bars (0 to 1000 each).
// The canvas, the zoomed picture, is virtual: it has a size but no pixels of
// its own. Painting stretches only the visible part of the decoded picture,
// so a photo at 400 % costs no more memory than the decoded picture itself.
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
    QSize canvasSize() const { return m_canvas; }
    QSize viewportSize() const;

    // Recomputes the scroll steps and puts the view back at the top left.
    void GetScale();
    double horizontalStep() const { return m_stepX; }
    double verticalStep() const { return m_stepY; }
    // The canvas's top-left corner in viewport coordinates.
    QPointF canvasOffset() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QImage m_picture;
    QSize m_canvas{1, 1};
    double m_stepX = 0;
    double m_stepY = 0;
};

} // namespace kelvora
