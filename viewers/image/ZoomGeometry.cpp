// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZoomGeometry.h"

#include <algorithm>
#include <cmath>

namespace kelvora::ZoomGeometry {

QStringList ZoomCaptions()
{
    return {QStringLiteral("400%"), QStringLiteral("200%"), QStringLiteral("100%"),
            QStringLiteral("75%"),  QStringLiteral("50%"),  QStringLiteral("25%")};
}

double ZoomFactor(const QString &caption)
{
    qsizetype digits = 0;
    while (digits < caption.size() && caption.at(digits).isDigit())
        ++digits;
    return caption.left(digits).toDouble() / 100.0;
}

QSizeF ScreenSize(QSize pixels, int dpiX, int dpiY, double screenDpiX, double screenDpiY)
{
    const double w = dpiX > 0 ? pixels.width() * screenDpiX / dpiX : pixels.width();
    const double h = dpiY > 0 ? pixels.height() * screenDpiY / dpiY : pixels.height();
    return {w, h};
}

QSize CanvasSize(QSizeF screenSize, double factor)
{
    const auto side = [factor](double extent) {
        return std::max(1, int(std::lround(extent * factor)));
    };
    return {side(screenSize.width()), side(screenSize.height())};
}

double ScrollStep(int canvasExtent, int viewportExtent)
{
    return std::abs(canvasExtent - viewportExtent) / double(ScrollMaximum);
}

double CanvasOffset(int value, double step, int canvasExtent, int viewportExtent)
{
    const double travel = value * step;
    return canvasExtent >= viewportExtent ? -travel : travel;
}

QSize DecodeSize(QSize canvas, QSize source)
{
    if (canvas.width() >= source.width() || canvas.height() >= source.height())
        return source;
    return canvas;
}

bool DecodeServes(QSize have, QSize need)
{
    if (have.isEmpty() || need.isEmpty())
        return false;
    // One pixel of rounding either way is the same picture.
    // A picture fitted into the box matches it on one side at least.
    const bool fineEnough = have.width() + 1 >= need.width() || have.height() + 1 >= need.height();
    const bool notWasteful = have.width() <= 2 * need.width() + 1;
    return fineEnough && notWasteful;
}

QRectF SourceRect(QRectF visible, QSize canvas, QSize decoded)
{
    if (canvas.isEmpty())
        return {};
    const double sx = double(decoded.width()) / canvas.width();
    const double sy = double(decoded.height()) / canvas.height();
    return {visible.x() * sx, visible.y() * sy, visible.width() * sx, visible.height() * sy};
}

} // namespace kelvora::ZoomGeometry
