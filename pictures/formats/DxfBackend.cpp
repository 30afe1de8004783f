// SPDX-License-Identifier: GPL-3.0-or-later
#include "DxfBackend.h"

#include "DxfReader.h"
#include "FormatLimits.h"

#include <QPainter>

namespace kelvora {

using namespace formats;

bool DxfBackend::canRead(const QString &extension, const QByteArray &) const
{
    return extension == u"dxf";
}

DecodedPicture DxfBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    DecodedPicture out;
    QByteArray data;
    if (!readWholeFile(path, &data, &out.error))
        return out;
    DxfDrawing drawing;
    if (!DxfReader().read(data, &drawing, &out.error))
        return out;

    const QRectF box = drawing.paddedExtents();
    const QSizeF natural =
        QSizeF(box.size()).scaled(QSizeF(kDefaultLongSide, kDefaultLongSide), Qt::KeepAspectRatio);
    const QSize target = vectorTargetSize(natural, maxSize);
    QImage image(target, QImage::Format_RGB32);
    if (image.isNull()) {
        out.error = QStringLiteral("Not enough memory for the picture.");
        return out;
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    drawing.paint(painter, target);
    painter.end();

    out.image = image;
    out.sourceSize = vectorTargetSize(natural, {});
    out.colors = 2;
    return out;
}

} // namespace kelvora
