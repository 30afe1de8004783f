// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumCell.h"

#include "FittedPicture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace kelvora {

AlbumCell::AlbumCell(int index, QWidget *parent) : QWidget(parent), m_index(index)
{
    setObjectName(QStringLiteral("picViewer"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AlbumCell::setPicture(const QImage &picture, double ratio)
{
    m_picture = picture;
    m_ratio = ratio;
    update();
}

void AlbumCell::clear()
{
    m_picture = QImage();
    update();
}

void AlbumCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    DrawPictureFitted(painter, size(), m_picture, m_ratio);
}

void AlbumCell::mousePressEvent(QMouseEvent *event)
{
    m_pressAt = event->position().toPoint();
    emit pressed(m_index, event->button());
}

void AlbumCell::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - m_pressAt).manhattanLength() <
        QApplication::startDragDistance())
        return;
    emit dragStarted(m_index);
}

} // namespace kelvora
