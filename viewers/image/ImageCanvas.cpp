// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageCanvas.h"

#include "ZoomGeometry.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace kelvora {

ImageCanvas::ImageCanvas(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("Picture2"));
    setFrameShape(QFrame::NoFrame);
    viewport()->setObjectName(QStringLiteral("Picture1"));
    viewport()->setCursor(Qt::CrossCursor);
    viewport()->setAutoFillBackground(false);
    // Painting covers the whole viewport; nothing needs erasing first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setRange(0, ZoomGeometry::ScrollMaximum);
        bar->setSingleStep(10);
        bar->setPageStep(100);
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void ImageCanvas::setPicture(const QImage &picture)
{
    m_picture = picture;
    viewport()->update();
}

void ImageCanvas::setCanvasSize(QSize size)
{
    m_canvas = size.expandedTo(QSize(1, 1));
    GetScale();
}

QSize ImageCanvas::viewportSize() const
{
    return viewport()->size();
}

void ImageCanvas::GetScale()
{
    const QSize view = viewportSize();
    m_stepX = ZoomGeometry::ScrollStep(m_canvas.width(), view.width());
    m_stepY = ZoomGeometry::ScrollStep(m_canvas.height(), view.height());
    // QAbstractScrollArea resets a range it thinks unneeded; ours is fixed.
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setRange(0, ZoomGeometry::ScrollMaximum);
        bar->setValue(0);
    }
    viewport()->update();
}

QPointF ImageCanvas::canvasOffset() const
{
    const QSize view = viewportSize();
    return {ZoomGeometry::CanvasOffset(horizontalScrollBar()->value(), m_stepX, m_canvas.width(),
                                       view.width()),
            ZoomGeometry::CanvasOffset(verticalScrollBar()->value(), m_stepY, m_canvas.height(),
                                       view.height())};
}

void ImageCanvas::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ImageCanvas::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    GetScale();
}

void ImageCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRectF dirty = event->rect();
    painter.fillRect(dirty, Qt::white);
    if (m_picture.isNull())
        return;
    const QRectF canvas(canvasOffset(), QSizeF(m_canvas));
    const QRectF shown = canvas.intersected(dirty);
    if (shown.isEmpty())
        return;
    // Only the visible piece of the picture is scaled; the canvas as a whole
    // never exists in memory.
    const QRectF source =
        ZoomGeometry::SourceRect(shown.translated(-canvas.topLeft()), m_canvas, m_picture.size());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(shown, m_picture, source);
}

} // namespace kelvora
