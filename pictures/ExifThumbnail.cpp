// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifThumbnail.h"

#include "FileTypes.h"
#include "JpegReducer.h"
#include "PictureLimits.h"
#include "PictureMetadata.h"

#include <QFileInfo>
#include <cmath>

namespace kelvora {

QImage ExifThumbnail(const QString &path, QSize box, QSize *sourceSize)
{
    if (!IsJpegExtension(QFileInfo(path).suffix().toLower()) || box.isEmpty())
        return {};
    const QByteArray bytes = ReadPictureMetadata(path).thumbnail;
    if (bytes.isEmpty())
        return {};
    const std::optional<JpegHeader> header = ReadJpegHeader(path);
    if (!header || header->sourceSize.isEmpty())
        return {};
    const QSize source = header->sourceSize;
    std::optional<ReducedJpeg> decoded = DecodeJpegReduced(bytes, QSize());
    if (!decoded)
        return {};
    // The thumbnail is stored as the camera held it, like the picture.
    const QImage thumb = ApplyExifOrientation(decoded->image, header->orientation);
    // Letterboxed thumbnails (black bars around a 3:2 photo) would show the
    // bars; they are left for a real decode.
    const double sourceRatio = double(source.width()) / source.height();
    const double thumbRatio = double(thumb.width()) / thumb.height();
    if (std::abs(thumbRatio / sourceRatio - 1.0) > 0.02)
        return {};
    const QSize needed = FitInside(source, box);
    if (thumb.width() < needed.width() || thumb.height() < needed.height())
        return {};
    if (sourceSize)
        *sourceSize = source;
    return thumb;
}

} // namespace kelvora
