// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumCell.h"

#include "FittedPicture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace kelvora {

AlbumCell::AlbumCell(int index, QWidget *parent) : QWidget(parent), m_index(index)
{
    setObjectName(QStringLiteral("picViewer"));
    // paintEvent fills the whole rect itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A clicked thumbnail takes the keyboard, so Enter and Delete are about it.
    setFocusPolicy(Qt::ClickFocus);
}

void AlbumCell::setPicture(const QImage &picture, double ratio)
{
    // The ratio goes unchanged to DrawPictureFitted at the next paint.
    m_picture = picture;
    m_ratio = ratio;
    update();
}

void AlbumCell::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

QRect AlbumCell::pictureArea() const
{
    if (m_caption.isEmpty())
        return rect();
    // One line of text, and the picture above it.
    const int line = fontMetrics().height() + 2;
    return QRect(0, 0, width(), std::max(1, height() - line));
}

void AlbumCell::clear()
{
    m_picture = QImage();
    m_caption.clear();
    update();
}

void AlbumCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Filling first is what makes WA_OpaquePaintEvent hold.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QRect area = pictureArea();
    painter.save();
    // Translating lets DrawPictureFitted work from 0,0 in the area. restore() undoes the shift
    // before the caption is drawn.
    painter.translate(area.topLeft());
    DrawPictureFitted(painter, area.size(), m_picture, m_ratio);
    painter.restore();
    if (m_caption.isEmpty())
        return;
    // A long name keeps its start and its extension.
    const QRect line(0, area.bottom() + 1, width(), height() - area.height());
    painter.setPen(palette().color(QPalette::Text));
    // Eliding to width() - 4 leaves 2 pixels free on each side.
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_caption, Qt::ElideMiddle, width() - 4));
}

void AlbumCell::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only a left double click activates the cell.
    if (event->button() == Qt::LeftButton)
        emit activated(m_index);
}

void AlbumCell::mousePressEvent(QMouseEvent *event)
{
    // The press point is remembered for the drag distance test; pressed is emitted for every
    // button.
    m_pressAt = event->position().toPoint();
    emit pressed(m_index, event->button());
}

void AlbumCell::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Measured as a Manhattan distance. dragStarted is emitted on each move past the threshold
    // while the left button stays down.
    if ((event->position().toPoint() - m_pressAt).manhattanLength() <
        QApplication::startDragDistance())
        return;
    emit dragStarted(m_index);
}

} // namespace kelvora
