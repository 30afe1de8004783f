// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageCanvas.h"

#include "ZoomGeometry.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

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
    // The canvas position in pixels is a bar's value times that axis's step.
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setRange(0, ZoomGeometry::ScrollMaximum);
        bar->setSingleStep(10);
        bar->setPageStep(100);
    }
    // The bars' range stays 0 to 1000 whatever the canvas, so Qt's own
    // "as needed" (a range of nothing) cannot tell; showBarsAsNeeded does.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ImageCanvas::setPicture(const QImage &picture)
{
    m_picture = picture;
    viewport()->update();
}

void ImageCanvas::setCanvasSize(QSize size)
{
    // At least 1 x 1, so setCanvasSizeAbout never divides by a zero width or height; the position
    // then returns to the top left.
    m_canvas = size.expandedTo(QSize(1, 1));
    GetScale();
}

void ImageCanvas::setCanvasSizeAbout(QSize size, QPointF anchor)
{
    // Keeps the fraction of the canvas under the anchor: with offset 0, anchor x 100 and old width
    // 400 the fraction is 0.25; at width 800 the travel becomes 0.25 * 800 - 100 = 100.
    const QPointF before = canvasOffset();
    const QSizeF old(m_canvas);
    const QPointF fraction((anchor.x() - before.x()) / old.width(),
                           (anchor.y() - before.y()) / old.height());
    m_canvas = size.expandedTo(QSize(1, 1));
    // Before setTravel: bars may come or go here, changing the viewport size and the steps
    // setTravel uses.
    updateSteps();
    setTravel(QPointF(fraction.x() * m_canvas.width() - anchor.x(),
                      fraction.y() * m_canvas.height() - anchor.y()));
}

QSize ImageCanvas::viewportSize() const
{
    return viewport()->size();
}

QSize ImageCanvas::availableSize() const
{
    return contentsRect().size();
}

void ImageCanvas::showBarsAsNeeded()
{
    const ZoomGeometry::NeededBars needed = ZoomGeometry::BarsNeeded(
        m_canvas, availableSize(),
        QSize(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height()));
    const auto policy = [](bool on) {
        return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    };
    // Set so the resize caused by bars appearing or vanishing does not reset the position in
    // resizeEvent.
    m_placingBars = true;
    setHorizontalScrollBarPolicy(policy(needed.horizontal));
    setVerticalScrollBarPolicy(policy(needed.vertical));
    m_placingBars = false;
}

void ImageCanvas::updateSteps()
{
    showBarsAsNeeded();
    const QSize view = viewportSize();
    m_stepX = ZoomGeometry::ScrollStep(m_canvas.width(), view.width());
    m_stepY = ZoomGeometry::ScrollStep(m_canvas.height(), view.height());
    // QAbstractScrollArea resets a range it thinks unneeded; ours is fixed.
    m_settingBars = true;
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()})
        bar->setRange(0, ZoomGeometry::ScrollMaximum);
    m_settingBars = false;
}

void ImageCanvas::GetScale()
{
    updateSteps();
    setTravel(QPointF(0, 0));
}

QPointF ImageCanvas::maximumTravel() const
{
    const QSize view = viewportSize();
    // Per axis, the canvas minus the viewport, never below zero: a 1200 canvas in an 800 view
    // allows 400.
    return {double(std::max(0, m_canvas.width() - view.width())),
            double(std::max(0, m_canvas.height() - view.height()))};
}

void ImageCanvas::setTravel(QPointF travel)
{
    const QPointF most = maximumTravel();
    m_travel =
        QPointF(std::clamp(travel.x(), 0.0, most.x()), std::clamp(travel.y(), 0.0, most.y()));
    // Guarded so scrollContentsBy does not overwrite the exact travel with the rounded bar value.
    m_settingBars = true;
    horizontalScrollBar()->setValue(m_stepX > 0 ? int(std::lround(m_travel.x() / m_stepX)) : 0);
    verticalScrollBar()->setValue(m_stepY > 0 ? int(std::lround(m_travel.y() / m_stepY)) : 0);
    m_settingBars = false;
    viewport()->update();
}

QPointF ImageCanvas::canvasOffset() const
{
    const QSize view = viewportSize();
    return {ZoomGeometry::CanvasOffset(m_travel.x(), m_canvas.width(), view.width()),
            ZoomGeometry::CanvasOffset(m_travel.y(), m_canvas.height(), view.height())};
}

void ImageCanvas::panBy(QPointF delta)
{
    // Subtracted: a drag 10 pixels right lowers the travel by 10, so the picture follows the
    // mouse.
    setTravel(m_travel - delta);
}

void ImageCanvas::scrollContentsBy(int, int)
{
    // The bars moved by the user: their value is the position.
    if (!m_settingBars)
        m_travel = QPointF(horizontalScrollBar()->value() * m_stepX,
                           verticalScrollBar()->value() * m_stepY);
    viewport()->update();
}

void ImageCanvas::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Bars that come or go resize the viewport in the middle of a zoom;
    // the zoom goes on with the new size and keeps its own place.
    if (m_placingBars)
        return;
    // Any other resize returns the view to the top left and tells listeners.
    GetScale();
    emit viewportResized();
}

void ImageCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One notch is 120; touch pads send less at a time.
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / 120;
    m_wheelRest -= steps * 120;
    if (steps != 0)
        emit zoomAsked(steps, event->position());
    event->accept();
}

void ImageCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_dragFrom = event->position();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void ImageCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    panBy(event->position() - m_dragFrom);
    m_dragFrom = event->position();
}

void ImageCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        viewport()->setCursor(Qt::CrossCursor);
    }
}

void ImageCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRectF dirty = event->rect();
    // The dirty area is filled first; with WA_OpaquePaintEvent nothing else erases it.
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
