// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlinePictures.h"

#include <QPainter>

namespace kelvora::OutlinePictures {

namespace {

// Makes a transparent canvas of 32x24 logical pixels scaled by the ratio. For example, a ratio of
// 2 gives 64x48 device pixels, so the drawing code can use logical coordinates at any ratio.
QPixmap Canvas(qreal devicePixelRatio)
{
    const QSize size = PictureSize();
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QSize PictureSize()
{
    return {32, 24};
}

QPixmap Shape(std::int32_t clipShape, const QColor &ink, qreal devicePixelRatio)
{
    QPixmap pixmap = Canvas(devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1.5));
    // The 25x17 rectangle leaves 3.5 on each side of the 32x24 canvas (3.5 + 25 + 3.5 = 32, 3.5 +
    // 17 + 3.5 = 24).
    const QRectF wide(3.5, 3.5, 25, 17);
    switch (clipShape) {
    case 1:
        painter.drawRoundedRect(wide, 5, 5);
        break;
    case 2:
        painter.drawEllipse(QRectF(7.5, 2.5, 19, 19));
        break;
    case 3:
        painter.drawEllipse(wide);
        break;
    // Codes outside 1..3 draw the plain rectangle, the same as code 0.
    default:
        painter.drawRect(wide);
        break;
    }
    return pixmap;
}

QPixmap Shadow(std::int32_t direction, const QColor &ink, qreal devicePixelRatio)
{
    QPixmap pixmap = Canvas(devicePixelRatio);
    QPainter painter(&pixmap);
    const QRect card(8, 5, 16, 12);
    // Codes 1 and 3 shift the shadow right and codes 2 and 3 shift it down. Code 0, like any other
    // code, gives (-4, -4), up and to the left.
    const int dx = (direction == 1 || direction == 3) ? 4 : -4;
    const int dy = (direction == 2 || direction == 3) ? 4 : -4;
    QColor shade = ink;
    shade.setAlphaF(0.45f);
    // The shadow is painted first so the white card covers where they overlap. The outline is
    // shrunk by one pixel so it stays inside the 16x12 card.
    painter.fillRect(card.translated(dx, dy), shade);
    painter.fillRect(card, QColor(Qt::white));
    painter.setPen(ink);
    painter.drawRect(card.adjusted(0, 0, -1, -1));
    return pixmap;
}

namespace {

using Drawing = QPixmap (*)(std::int32_t, const QColor &, qreal);

// Gives the icon a normal pixmap in the active text colour and a disabled one in the disabled text
// colour. Buttons greyed out with their frame then show matching ink.
QIcon Icon(Drawing draw, std::int32_t value, const QPalette &palette, qreal devicePixelRatio)
{
    QIcon icon;
    icon.addPixmap(
        draw(value, palette.color(QPalette::Active, QPalette::WindowText), devicePixelRatio),
        QIcon::Normal);
    icon.addPixmap(
        draw(value, palette.color(QPalette::Disabled, QPalette::WindowText), devicePixelRatio),
        QIcon::Disabled);
    return icon;
}

} // namespace

QIcon ShapeIcon(std::int32_t clipShape, const QPalette &palette, qreal devicePixelRatio)
{
    return Icon(&Shape, clipShape, palette, devicePixelRatio);
}

QIcon ShadowIcon(std::int32_t direction, const QPalette &palette, qreal devicePixelRatio)
{
    return Icon(&Shadow, direction, palette, devicePixelRatio);
}

} // namespace kelvora::OutlinePictures
