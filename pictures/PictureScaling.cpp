// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureScaling.h"

#include "AreaShrinker.h"
#include "PictureLimits.h"

namespace kelvora {

QImage TrueColourPicture(const QImage &image)
{
    // Only the one-bit and palette formats are converted, with alpha kept when the palette has
    // transparent entries. Every other format is returned without conversion.
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_RGB32);
    default:
        return image;
    }
}

QImage ScaledPicture(const QImage &image, QSize size)
{
    const QImage source = TrueColourPicture(image);
    if (source.isNull() || size.isEmpty() || source.size() == size)
        return source;
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage ShrunkToFit(const QImage &image, QSize box)
{
    const QSize size = FitInside(image.size(), box);
    // Area averaging is used only for an RGB32 source that actually shrinks and that AreaShrinker
    // accepts. Everything else, including an unchanged size, goes through ScaledPicture.
    if (image.format() != QImage::Format_RGB32 || size == image.size() ||
        !AreaShrinker::CanShrink(image.size(), size))
        return ScaledPicture(image, size);
    AreaShrinker shrinker(image.size(), size);
    // The shrinker is fed every scan line in order, from top to bottom, before its result is
    // taken.
    for (int y = 0; y < image.height(); ++y)
        shrinker.addRow(image.constScanLine(y));
    return shrinker.result();
}

} // namespace kelvora
