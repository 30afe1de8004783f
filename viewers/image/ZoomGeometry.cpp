// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZoomGeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kelvora::ZoomGeometry {

QStringList ZoomCaptions()
{
    return {QStringLiteral("400%"), QStringLiteral("200%"), QStringLiteral("100%"),
            QStringLiteral("75%"),  QStringLiteral("50%"),  QStringLiteral("25%")};
}

// Reads only the leading digits: "400%" gives 4.0 and "75%" gives 0.75; a caption with no leading
// digit gives 0.
double ZoomFactor(const QString &caption)
{
    qsizetype digits = 0;
    while (digits < caption.size() && caption.at(digits).isDigit())
        ++digits;
    return caption.left(digits).toDouble() / 100.0;
}

QSizeF ScreenSize(QSize pixels, int dpiX, int dpiY, double screenDpiX, double screenDpiY)
{
    // E.g. 3000 pixels stored at 300 dpi on a 96-dpi screen gives 960; a zero or negative dpi
    // leaves the pixel count as it is.
    const double w = dpiX > 0 ? pixels.width() * screenDpiX / dpiX : pixels.width();
    const double h = dpiY > 0 ? pixels.height() * screenDpiY / dpiY : pixels.height();
    return {w, h};
}

QSize CanvasSize(QSizeF screenSize, double factor)
{
    const auto side = [factor](double extent) {
        // Rounded to the nearest pixel and never below 1, so a tiny factor still leaves a drawable
        // canvas.
        return std::max(1, int(std::lround(extent * factor)));
    };
    return {side(screenSize.width()), side(screenSize.height())};
}

double ScrollStep(int canvasExtent, int viewportExtent)
{
    // The absolute difference, so it holds either way round; e.g. a canvas of 3000 in a viewport
    // of 1000 gives 2 canvas pixels per bar unit.
    return std::abs(canvasExtent - viewportExtent) / double(ScrollMaximum);
}

NeededBars BarsNeeded(QSize canvas, QSize area, QSize bars)
{
    const bool wide = canvas.width() > area.width();
    const bool tall = canvas.height() > area.height();
    // E.g. an 800 x 600 area with 16-pixel bars and a 790 x 700 canvas: it is tall, the vertical
    // bar leaves only 784 across, so the horizontal bar comes too.
    return {wide || (tall && canvas.width() > area.width() - bars.width()),
            tall || (wide && canvas.height() > area.height() - bars.height())};
}

double CanvasOffset(double travel, int canvasExtent, int viewportExtent)
{
    // E.g. a 600-pixel canvas in a 1000-pixel viewport starts at 200, whatever the travel.
    return canvasExtent >= viewportExtent ? -travel : (viewportExtent - canvasExtent) / 2.0;
}

QSize FitCanvas(QSize source, QSize viewport, double devicePixelRatio)
{
    if (source.isEmpty() || viewport.isEmpty())
        return source.expandedTo(QSize(1, 1));
    const double actual = 1.0 / devicePixelRatio;
    // The smallest of the three; e.g. 4000 x 3000 in 1000 x 800 at ratio 1 gives min(1, 0.25,
    // 0.267) = 0.25, so the canvas is 1000 x 750.
    const double scale = std::min({actual, double(viewport.width()) / source.width(),
                                   double(viewport.height()) / source.height()});
    // The small addition keeps a product that should be whole, but lands a hair below it, from
    // losing a pixel to floor.
    return {std::max(1, int(std::floor(source.width() * scale + 1e-6))),
            std::max(1, int(std::floor(source.height() * scale + 1e-6)))};
}

QSize ActualPixelsCanvas(QSize source, double devicePixelRatio)
{
    // E.g. 4000 pixels at a device pixel ratio of 2 give a 2000-unit canvas.
    return {std::max(1, int(std::lround(source.width() / devicePixelRatio))),
            std::max(1, int(std::lround(source.height() / devicePixelRatio)))};
}

double NextScale(double scale, int direction)
{
    static constexpr double Ladder[] = {0.05,    0.0625, 1.0 / 12, 0.1,  0.125, 1.0 / 6, 0.25,
                                        1.0 / 3, 0.5,    2.0 / 3,  1.0,  1.5,   2.0,     3.0,
                                        4.0,     6.0,    8.0,      12.0, 16.0};
    // A step within 1 % of the present scale is the present scale.
    if (direction > 0) {
        for (double step : Ladder) {
            // E.g. from 1.0 or from 0.995, the step 1.0 lies within 1 % and is skipped, so + gives
            // 1.5.
            if (step > scale * 1.01)
                return step;
        }
        // E.g. 15.9 goes up to 16, and 20 stays 20.
        return std::max(scale, Ladder[std::size(Ladder) - 1]);
    }
    for (auto it = std::rbegin(Ladder); it != std::rend(Ladder); ++it) {
        if (*it < scale / 1.01)
            return *it;
    }
    // Likewise 0.0501 goes down to 0.05, and 0.04 stays 0.04.
    return std::min(scale, Ladder[0]);
}

QSize DecodeSize(QSize canvas, QSize source)
{
    // Once the canvas reaches the file's size on either side, the whole file is decoded.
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
    // E.g. for a need 400 wide a 1000-wide decode is refused as wasteful and an 801-wide one still
    // serves; 1000 x 750 serves a need of 1001 x 751.
    const bool notWasteful = have.width() <= 2 * need.width() + 1;
    return fineEnough && notWasteful;
}

QRectF SourceRect(QRectF visible, QSize canvas, QSize decoded)
{
    if (canvas.isEmpty())
        return {};
    // Canvas units to decoded pixels, e.g. a 1000-pixel decode stretched over a 2000 canvas halves
    // every coordinate; an empty canvas gives a null rectangle.
    const double sx = double(decoded.width()) / canvas.width();
    const double sy = double(decoded.height()) / canvas.height();
    return {visible.x() * sx, visible.y() * sy, visible.width() * sx, visible.height() * sy};
}

} // namespace kelvora::ZoomGeometry
