// SPDX-License-Identifier: GPL-3.0-or-later
#include "PicturePreparer.h"

#include "ColorCount.h"
#include "ExifThumbnail.h"
#include "JpegEncoder.h"
#include "PictureDecoder.h"
#include "PictureLimits.h"
#include "PictureScaling.h"
#include "PictureSize.h"
#include "PrintResolution.h"
#include "UnitConversion.h"

#include <QColor>
#include <cmath>

namespace kelvora {

bool PictureRequest::operator==(const PictureRequest &o) const
{
    return path == o.path && image.cacheKey() == o.image.cacheKey() && cell == o.cell &&
           effects == o.effects && rotation == o.rotation && frame == o.frame &&
           shadow == o.shadow && shadowDirection == o.shadowDirection && zoom == o.zoom &&
           unit == o.unit && dpiX == o.dpiX && dpiY == o.dpiY && encodeJpeg == o.encodeJpeg &&
           thumbnailWillDo == o.thumbnailWillDo;
}

QSizeF PictureRequest::cellPixels() const
{
    const QRectF px = toPixels(cell);
    return QSizeF(std::abs(px.width()), std::abs(px.height()));
}

QSize PictureRequest::decodeBox() const
{
    const QSizeF px = cellPixels();
    const int w = qMax(1, int(std::ceil(px.width())));
    const int h = qMax(1, int(std::ceil(px.height())));
    switch (rotation.kind) {
    case RotationKind::UserAngle: {
        // Any angle: nothing of the turned picture can be longer than the diagonal.
        const int d = int(std::ceil(std::hypot(px.width(), px.height())));
        return QSize(qMax(1, d), qMax(1, d));
    }
    case RotationKind::Auto: {
        const int side = qMax(w, h);
        return QSize(side, side);
    }
    case RotationKind::Rotate90:
    case RotationKind::RotateMinus90:
        return QSize(h, w);
    default:
        return QSize(w, h);
    }
}

QRectF PictureRequest::toPixels(const QRectF &rect) const
{
    return QRectF(UnitToInches(rect.x() * zoom, unit) * dpiX,
                  UnitToInches(rect.y() * zoom, unit) * dpiY,
                  UnitToInches(rect.width() * zoom, unit) * dpiX,
                  UnitToInches(rect.height() * zoom, unit) * dpiY);
}

namespace {

// The picture reduced to fit the box: the EXIF thumbnail when the request
// allows it and it is large enough, else the file decoded at a reduced size.
DecodedPicture LoadReduced(const PictureRequest &request, QSize box)
{
    if (request.thumbnailWillDo) {
        QSize source;
        const QImage thumb = ExifThumbnail(request.path, box, &source);
        if (!thumb.isNull()) {
            DecodedPicture decoded;
            decoded.image = ShrunkToFit(thumb, box);
            decoded.sourceSize = source;
            decoded.colors = ColorCountForFormat(QImage::Format_RGB32);
            return decoded;
        }
    }
    return LoadPictureScaled(request.path, box);
}

} // namespace

PreparedPicture PreparePicture(const PictureRequest &request)
{
    PreparedPicture out;
    PictureDecoder decoder;
    const QSize box = request.decodeBox();
    if (!request.image.isNull()) {
        decoder.setPicture(request.image);
    } else {
        DecodedPicture decoded = LoadReduced(request, box);
        if (!decoded.ok()) {
            // Printing names the file with the short reason.
            out.error = PictureFailureReason(decoded);
            return out;
        }
        decoder.setDecoded(std::move(decoded));
    }
    out.sourceSize = decoder.sourceSize();
    if (decoder.width() <= 0 || decoder.height() <= 0) {
        out.error = decoder.error();
        return out;
    }

    // The aspect comes from the file's own size: a reduced picture has lost
    // a fraction of a pixel to rounding.
    const QSize source = out.sourceSize.isValid() && !out.sourceSize.isEmpty()
                             ? out.sourceSize
                             : QSize(decoder.width(), decoder.height());
    const PrintResolution::Placement placed = PrintResolution::Place(request, source);
    if (placed.angle != 0)
        decoder.rotate(placed.angle * 100, QColor(255, 255, 255));
    out.geometry = placed.geometry;
    if (request.path.isEmpty() || !IsScalableDrawing(request.path))
        out.ppi = PrintResolution::EffectivePpi(source, placed.angle, placed.geometry.picture,
                                                request.unit);
    out.damaged = decoder.decoded().damaged;
    QImage image = decoder.picture();
    decoder.release();

    // Hand the target no more pixels than the picture covers on it.
    const QRectF q = request.toPixels(out.geometry.picture);
    const QSize covered = PictureLayout::PixelRect(q.x(), q.y(), q.width(), q.height()).size();
    if (covered.width() > 0 && covered.height() > 0 &&
        (image.width() > covered.width() || image.height() > covered.height()))
        image = image.scaled(covered, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.pixelSize = image.size();
    // Encoded here, on the worker, so that the printing thread only places it.
    if (request.encodeJpeg)
        out.jpeg = EncodeJpeg(image);
    if (out.jpeg.isEmpty())
        out.image = std::move(image);
    out.ok = true;
    return out;
}

} // namespace kelvora
