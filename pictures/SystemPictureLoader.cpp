// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemPictureLoader.h"

#include "ColorCount.h"
#include "PictureLimits.h"
#include "PictureMetadata.h"
#include "PictureScaling.h"
#include "QtImageBackend.h"
#include "ResolutionProbe.h"

#include <QImageReader>
#include <QPainter>

namespace kelvora {
namespace {

// An icon file may list many images; a hostile one must not make us read
// thousands.
constexpr int MaxIconImages = 64;

// Opaque pictures are returned as they are; the new picture is given the source's dots per metre,
// which it would otherwise not have.
QImage OnWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    // Painted over the white fill so that transparent parts come out white.
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

} // namespace

DecodedPicture SystemPictureLoader::loadIcon(const QString &path, QSize maxSize)
{
    // Called before the first read, as QtImageBackend requires.
    QtImageBackend::setUpLimits();
    DecodedPicture result;
    // The icon format is forced and detection turned off, so a file that the icon reader cannot
    // read fails as NotAPicture.
    QImageReader reader(path, "ico");
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead())
        return DecodedPicture::Failed(PictureFailure::NotAPicture, UnknownFormatError());
    // The largest image of the icon, the deepest of equal sizes.
    QImage best;
    // A count of 0 or less still gives one attempt; a large one is cut to MaxIconImages.
    const int count = std::min(std::max(reader.imageCount(), 1), MaxIconImages);
    for (int i = 0; i < count; ++i) {
        // Image 0 is current without a jump; a failed jump ends the walk, and a failed read only
        // skips that image.
        if (i > 0 && !reader.jumpToImage(i))
            break;
        QImage candidate;
        if (!reader.read(&candidate))
            continue;
        const qint64 area = qint64(candidate.width()) * candidate.height();
        const qint64 bestArea = qint64(best.width()) * best.height();
        // Of two 48×48 images, the one with the larger ColorCountOf wins; a strictly larger area
        // always wins.
        if (best.isNull() || area > bestArea ||
            (area == bestArea && ColorCountOf(candidate) > ColorCountOf(best)))
            best = candidate;
    }
    if (best.isNull())
        return DecodedPicture::Failed(PictureFailure::Damaged, DamagedDataError());
    // The chosen image's own size, before any reduction to maxSize.
    result.sourceSize = best.size();
    result.colors = ColorCountOf(best);
    result.image = OnWhite(ScaledPicture(best, FitInside(best.size(), maxSize)));
    return result;
}

DecodedPicture SystemPictureLoader::load(const QString &path, QSize maxSize)
{
    QImageReader reader(path);
    // The content decides the reader, whatever the extension says.
    reader.setDecideFormatFromContent(true);
    DecodedPicture result =
        QtImageBackend::read(reader, maxSize, ReadPictureMetadata(path).orientation);
    if (!result.ok())
        return result;
    // read leaves resolution unset, so it is taken from the file's headers.
    const Resolution resolution = ProbeResolution(path);
    result.dpiX = resolution.dpiX;
    result.dpiY = resolution.dpiY;
    // Flattened last, after reading and turning, so transparent parts come back on white.
    result.image = OnWhite(result.image);
    return result;
}

} // namespace kelvora
