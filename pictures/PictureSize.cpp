// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureSize.h"

#include "JpegReducer.h"
#include "PictureBackends.h"
#include "PictureDecoder.h"

#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>

namespace kelvora {

namespace {

bool IsDrawingExtension(const QString &extension)
{
    static const QStringList drawings{
        QStringLiteral("eps"), QStringLiteral("ps"),  QStringLiteral("wmf"), QStringLiteral("emf"),
        QStringLiteral("dxf"), QStringLiteral("wpg"), QStringLiteral("svg")};
    return drawings.contains(extension);
}

} // namespace

bool IsScalableDrawing(const QString &path)
{
    return IsDrawingExtension(PictureExtension(path));
}

PicturePixels ReadPicturePixels(const QString &path)
{
    PicturePixels out;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return out;
    if (IsScalableDrawing(path)) {
        out.kind = PicturePixels::Kind::Drawing;
        return out;
    }
    if (const std::optional<JpegHeader> jpeg = ReadJpegHeader(path);
        jpeg && !jpeg->sourceSize.isEmpty()) {
        out.kind = PicturePixels::Kind::Raster;
        out.size = jpeg->sourceSize;
        return out;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        QSize size = reader.size();
        if (size.isValid() && !size.isEmpty()) {
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                size.transpose();
            out.kind = PicturePixels::Kind::Raster;
            out.size = size;
            return out;
        }
    }
    // The old formats only our decoders know: a small decode still names the
    // full size.
    const DecodedPicture decoded = LoadPictureScaled(path, QSize(64, 64));
    if (decoded.ok()) {
        out.kind = PicturePixels::Kind::Raster;
        out.size = decoded.sourceSize.isEmpty() ? decoded.image.size() : decoded.sourceSize;
    }
    return out;
}

} // namespace kelvora
