// SPDX-License-Identifier: GPL-3.0-or-later
#include "DxfBackend.h"

#include "DxfReader.h"
#include "FormatLimits.h"

#include <QPainter>

namespace kelvora {

using namespace formats;

bool DxfBackend::canRead(const QString &extension, const QByteArray &) const
{
    // Only the extension decides; the head bytes are not looked at.
    return extension == u"dxf";
}

DecodedPicture DxfBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    DecodedPicture out;
    QByteArray data;
    PictureError error;
    DxfDrawing drawing;
    if (!readWholeFile(path, &data, &error) || !DxfReader().read(data, &drawing, &error))
        return DecodedPicture::Failed(error);

    const QRectF box = drawing.paddedExtents();
    // The padded extents are stretched so that their longer side is kDefaultLongSide with the
    // aspect kept: a 200 × 100 box becomes 1024 × 512.
    const QSizeF natural =
        QSizeF(box.size()).scaled(QSizeF(kDefaultLongSide, kDefaultLongSide), Qt::KeepAspectRatio);
    const QSize target = vectorTargetSize(natural, maxSize);
    // A null image means the memory for target could not be had.
    QImage image(target, QImage::Format_RGB32);
    if (image.isNull())
        return DecodedPicture::Failed(PictureFailure::TooLarge,
                                      QStringLiteral("Not enough memory for the picture."), target);
    // The drawing paints only in black, so this fill is its white background.
    image.fill(Qt::white);
    QPainter painter(&image);
    drawing.paint(painter, target);
    painter.end();

    out.image = image;
    // sourceSize is what an empty maxSize would give, whatever size was asked for.
    out.sourceSize = vectorTargetSize(natural, {});
    // Reported as two colours, black and white.
    out.colors = 2;
    return out;
}

} // namespace kelvora
