// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureRotation.h"

#include "PictureLimits.h"

#include <QPainter>
#include <QTransform>
#include <cmath>
#include <numbers>

namespace kelvora {
namespace {

// Brings any angle into the range 0 to 35999 hundredths. C++ % keeps the sign of its left operand,
// so -9000 stays -9000 and then becomes 27000.
int Normalised(int hundredths)
{
    const int angle = hundredths % 36000;
    return angle < 0 ? angle + 36000 : angle;
}

} // namespace

QSize RotatedSize(QSize size, int hundredthsOfDegree)
{
    const int angle = Normalised(hundredthsOfDegree);
    if (angle == 0 || angle == 18000)
        return size;
    if (angle == 9000 || angle == 27000)
        return size.transposed();
    // A W x H rectangle turned by angle a has a bounding box W|cos a| + H|sin a| wide and W|sin a|
    // + H|cos a| high. For 100 x 50 at 4500, both sides are 106.07, and each rounds to 106.
    const double radians = angle / 100.0 * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    // A hair below .5 so that float noise does not add a pixel.
    const auto side = [](double v) {
        return std::max(1, int(std::ceil(v - 0.5001)));
    };
    return QSize(side(size.width() * c + size.height() * s),
                 side(size.width() * s + size.height() * c));
}

QImage RotatePicture(const QImage &image, int hundredthsOfDegree, const QColor &fill)
{
    const int angle = Normalised(hundredthsOfDegree);
    if (image.isNull() || angle == 0)
        return image;
    // Qt turns clockwise for positive angles on a y-down screen.
    const qreal degrees = -angle / 100.0;
    // Multiples of 90 degrees go through QImage::transformed, which moves whole pixels and leaves
    // no corners to fill.
    if (angle % 9000 == 0)
        return image.transformed(QTransform().rotate(degrees));

    QSize outSize = RotatedSize(image.size(), angle);
    qreal shrink = 1.0;
    // shrink is the square root of the ratio of the cap to the area, so scaling both sides by it
    // scales the area by that ratio. At 20000 x 20000 it is 0.8, giving 16000 x 16000.
    if (ExceedsPixelCap(outSize)) {
        // Stay under the cap by turning a slightly smaller copy.
        shrink = std::sqrt(double(MaxPicturePixels) /
                           (double(outSize.width()) * double(outSize.height())));
        outSize = QSize(int(outSize.width() * shrink), int(outSize.height() * shrink));
    }
    const bool alpha = image.hasAlphaChannel() || fill.alpha() < 255;
    QImage out(outSize, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // If the output buffer cannot be allocated, the picture comes back unturned.
    if (out.isNull())
        return image;
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    out.fill(fill);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The transforms act on the drawn picture in reverse order: it is centred on the origin,
    // shrunk, turned, and then moved to the centre of out.
    painter.translate(outSize.width() / 2.0, outSize.height() / 2.0);
    painter.rotate(degrees);
    painter.scale(shrink, shrink);
    painter.drawImage(QPointF(-image.width() / 2.0, -image.height() / 2.0), image);
    painter.end();
    return out;
}

} // namespace kelvora
