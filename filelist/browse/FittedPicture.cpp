// SPDX-License-Identifier: GPL-3.0-or-later
#include "FittedPicture.h"

#include <QImage>
#include <QPainter>

namespace kelvora {

QRectF FittedRect(QSizeF area, double ratio, double minSide)
{
    const double W = area.width();
    const double H = area.height();
    // An empty area, or a ratio that is zero, negative or NaN (the negated test also catches NaN),
    // gives an empty rect.
    if (W <= 0 || H <= 0 || !(ratio > 0))
        return {};
    double w;
    double h;
    // Equal ratios take the second branch.
    if (W / H > ratio) {
        h = H;
        w = ratio * H;
    } else {
        w = W;
        h = W / ratio;
    }
    w = std::max(w, minSide);
    h = std::max(h, minSide);
    return QRectF((W - w) / 2, (H - h) / 2, w, h);
}

void DrawPictureFitted(QPainter &painter, QSizeF area, const QImage &picture, double ratio)
{
    if (picture.isNull())
        return;
    const QRectF target = FittedRect(area, ratio);
    if (target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.restore();
}

} // namespace kelvora
