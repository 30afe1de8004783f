// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureScaling.h"

namespace kelvora {

QImage TrueColourPicture(const QImage &image)
{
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

} // namespace kelvora
