// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QSizeF>

class QImage;
class QPainter;

namespace kelvora {

// Where a picture of the width-to-height ratio goes in an area: as large as
// fits with its proportions kept, centred, touching two opposite sides, and
// never thinner than minSide (one screen pixel) either way.
QRectF FittedRect(QSizeF area, double ratio, double minSide = 1.0);

// Draws the picture scaled into FittedRect of the area, whose top left is the
// painter's origin. Small pictures are enlarged as well.
void DrawPictureFitted(QPainter &painter, QSizeF area, const QImage &picture, double ratio);

} // namespace kelvora
