// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplitRegion.h"

#include "Twips.h"

#include <QMouseEvent>
#include <QPalette>

namespace kelvora {

namespace {
// Twips cut from the bar's length along the handle when a drag starts, converted with this
// region's own axis scale.
constexpr int BarInsetTwips = 20;
}

// The panes stay null until setPanes, and place skips null widgets, so layout may run before then.
// The filter on the handle sends its mouse events to eventFilter.
SplitRegion::SplitRegion(Qt::Orientation orientation, int minFirst, int minSecond, int handleTwips,
                         QWidget *parent)
    : QWidget(parent), m_orientation(orientation), m_minFirst(minFirst), m_minSecond(minSecond),
      m_handleTwips(handleTwips), m_handle(new QWidget(this)), m_bar(new QWidget(this))
{
    m_handle->setObjectName(orientation == Qt::Horizontal ? QStringLiteral("imgSplitterH")
                                                          : QStringLiteral("imgSplitterV"));
    m_handle->setCursor(orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    m_handle->installEventFilter(this);

    m_bar->setObjectName(orientation == Qt::Horizontal ? QStringLiteral("picSplitterH")
                                                       : QStringLiteral("picSplitterV"));
    m_bar->setAutoFillBackground(true);
    // With auto-fill on, the Window colour of this palette paints the bar as a solid mid grey.
    QPalette grey = m_bar->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    m_bar->setPalette(grey);
    m_bar->hide();
}

void SplitRegion::setPanes(QWidget *first, QWidget *second)
{
    m_first = first;
    m_second = second;
    first->setParent(this);
    second->setParent(this);
    // The panes were just reparented and would otherwise stack over the handle and bar; raising
    // both keeps the handle reachable and the bar visible during a drag.
    m_handle->raise();
    m_bar->raise();
    place();
}

// Checks the lower limit first, so it wins when both cannot hold: extent 6000, minFirst 2000,
// minSecond 4500 and handle 60 give upper 1440, and position 1800 returns 2000.
int SplitRegion::Clamp(int position, int extent, int minFirst, int minSecond, int handle)
{
    if (position < minFirst)
        return minFirst;
    const int upper = extent - minSecond - handle;
    if (position > upper)
        return upper;
    return position;
}

int SplitRegion::toPixels(int twips) const
{
    const TwipScale scale = TwipScale::of(this);
    return m_orientation == Qt::Horizontal ? scale.toPixelsX(twips) : scale.toPixelsY(twips);
}

int SplitRegion::toTwips(int pixels) const
{
    const TwipScale scale = TwipScale::of(this);
    return m_orientation == Qt::Horizontal ? scale.toTwipsX(pixels) : scale.toTwipsY(pixels);
}

int SplitRegion::extentTwips() const
{
    return toTwips(m_orientation == Qt::Horizontal ? width() : height());
}

void SplitRegion::relayout()
{
    // Before it is shown the pane does not have its size yet.
    if (!isVisible()) {
        // Hidden, the region's size is not final, so the stored position stays unclamped and is
        // only placed.
        place();
        return;
    }
    // Unlike place, this writes the clamped value back, so the position itself shrinks to the
    // current size.
    m_position = Clamp(m_position, extentTwips(), m_minFirst, m_minSecond, m_handleTwips);
    place();
}

void SplitRegion::place()
{
    // Clamps a copy only, so a passing small size moves the panes while m_position keeps its value
    // for when the region grows again.
    const int fitted = Clamp(m_position, extentTwips(), m_minFirst, m_minSecond, m_handleTwips);
    const int at = toPixels(fitted);
    const int thickness = toPixels(m_handleTwips);
    const int extent = m_orientation == Qt::Horizontal ? width() : height();
    const int across = m_orientation == Qt::Horizontal ? height() : width();
    auto place = [this](QWidget *w, int along, int length, int across) {
        // A pane that would get a negative size keeps its old place.
        if (!w || length < 0 || across < 0)
            return;
        if (m_orientation == Qt::Horizontal)
            w->setGeometry(along, 0, length, across);
        else
            w->setGeometry(0, along, across, length);
    };
    // At 96 dpi and width 600, fitted 2000 gives at 133 and the handle 60 gives 4, so the first
    // pane spans 133 pixels and the second starts at 137 with 463.
    place(m_handle, at, thickness, across);
    place(m_first, 0, at, across);
    place(m_second, at + thickness, extent - at - thickness, across);
}

void SplitRegion::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool SplitRegion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle)
        return QWidget::eventFilter(watched, event);
    const bool horizontal = m_orientation == Qt::Horizontal;
    switch (event->type()) {
    // The bar covers half the handle's thickness and starts at the current position, so a release
    // without a move keeps it.
    case QEvent::MouseButtonPress: {
        const QRect h = m_handle->geometry();
        const int inset = toPixels(BarInsetTwips);
        if (horizontal)
            m_bar->setGeometry(h.x(), h.y(), h.width() / 2, h.height() - inset);
        else
            m_bar->setGeometry(h.x(), h.y(), h.width() - inset, h.height() / 2);
        m_bar->show();
        m_bar->raise();
        m_barTwips = m_position;
        m_dragging = true;
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint p = mouse->position().toPoint();
        // The point is relative to the handle, so it is added as an offset to the stored position,
        // then clamped like the panes.
        const int candidate = m_position + toTwips(horizontal ? p.x() : p.y());
        const int place = Clamp(candidate, extentTwips(), m_minFirst, m_minSecond, m_handleTwips);
        if (horizontal)
            m_bar->move(toPixels(place), m_bar->y());
        else
            m_bar->move(m_bar->x(), toPixels(place));
        m_barTwips = place;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_dragging)
            return false;
        // Commits the bar's place, which relayout clamps once more and applies to the panes before
        // the signal reports it.
        m_position = m_barTwips;
        relayout();
        m_bar->hide();
        m_dragging = false;
        emit dragFinished(m_position);
        return true;
    }
    default:
        return false;
    }
}

} // namespace kelvora
