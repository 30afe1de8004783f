// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingTarget.h"

#include "PictureGeometry.h"
#include "UnitConversion.h"

namespace kelvora {

// Converts through inches: the length becomes inches in the current drawing unit, then is
// multiplied by the device's pixels per inch, with no rounding.
double DrawingTarget::toPixelsX(double length) const
{
    return UnitToInches(length, m_unit) * dpiX();
}

double DrawingTarget::toPixelsY(double length) const
{
    return UnitToInches(length, m_unit) * dpiY();
}

double DrawingTarget::fromPixelsX(double pixels) const
{
    // A device that reports no resolution, or a negative one, gives 0 here rather than dividing by
    // zero.
    return dpiX() > 0 ? InchesToUnit(pixels / dpiX(), m_unit) : 0;
}

double DrawingTarget::fromPixelsY(double pixels) const
{
    return dpiY() > 0 ? InchesToUnit(pixels / dpiY(), m_unit) : 0;
}

QRect DrawingTarget::pixelRect(const QRectF &rect) const
{
    // Position and size are converted separately and left unrounded, so PixelRect rounds each of
    // the four values once.
    return PictureLayout::PixelRect(toPixelsX(rect.x()), toPixelsY(rect.y()),
                                    toPixelsX(rect.width()), toPixelsY(rect.height()));
}

QRectF DrawingTarget::extent() const
{
    // The device's whole pixel size is turned back into the drawing unit, with the origin at 0,0.
    const QSize px = pixelExtent();
    return QRectF(0, 0, fromPixelsX(px.width()), fromPixelsY(px.height()));
}

void DrawingTarget::drawJpeg(const QByteArray &jpeg, QSize, const QRectF &rect)
{
    // The pixel size is not used here, because decoding finds it. If decoding fails, a null image
    // goes on to drawPicture.
    drawPicture(QImage::fromData(jpeg, "JPEG"), rect);
}

QColor ColorFromValue(qint64 value)
{
    // Red is the lowest byte, green the next and blue the third; higher bits are dropped. For
    // example, 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

} // namespace kelvora
