// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellPicture.h"

#include "ColorCount.h"
#include "ExifThumbnail.h"
#include "FileTypes.h"
#include "JpegReducer.h"
#include "PictureBackends.h"
#include "PictureDecoder.h"
#include "PictureLimits.h"
#include "PictureMetadata.h"
#include "PictureScaling.h"
#include "RawBackend.h"
#include "ResolutionProbe.h"
#include "ThumbnailCache.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <memory>

namespace kelvora {

DecodedPicture ProbePicture(const QString &path)
{
    DecodedPicture info;
    // JPEGs, most of any album, without Qt's reader and its plugin scan.
    if (const std::optional<JpegHeader> jpeg = ReadJpegHeader(path)) {
        info.sourceSize = jpeg->sourceSize;
        info.colors =
            ColorCountForFormat(jpeg->grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        const Resolution resolution = ProbeResolution(path);
        info.dpiX = resolution.dpiX;
        info.dpiY = resolution.dpiY;
        return info;
    }
    if (IsCameraRawExtension(PictureExtension(path))) {
        // Qt would read the TIFF preview's size: the preview's decode names the sensor's.
        DecodedPicture small = LoadPictureScaled(path, QSize(64, 64));
        small.image = QImage();
        return small;
    }
    QImageReader reader(path);
    // Auto-transform is off, so size() is the stored size. The quarter turn is applied by hand: a
    // stored 4000 x 3000 picture whose orientation turns it sideways reports 3000 x 4000.
    reader.setAutoTransform(false);
    if (reader.canRead()) {
        QSize size = reader.size();
        if (OrientationTurnsSideways(ReadPictureMetadata(path).orientation))
            size.transpose();
        info.sourceSize = size;
        // An unknown pixel format leaves colors at its default.
        if (reader.imageFormat() != QImage::Format_Invalid)
            info.colors = ColorCountForFormat(reader.imageFormat());
    }
    // Resolution is probed even when Qt cannot read the file.
    const Resolution resolution = ProbeResolution(path);
    info.dpiX = resolution.dpiX;
    info.dpiY = resolution.dpiY;
    return info;
}

namespace {

// The cell's picture at the cache's size (the bucket that covers the cell).
DecodedPicture LoadBucketPicture(const QString &path, QSize cell, const ThumbnailCache *cache)
{
    const QFileInfo info(path);
    // The bucket follows the cell's longer side. A 200 x 150 cell gives 200, which is the Large
    // bucket of 256 pixels.
    const int longest = std::max(cell.width(), cell.height());
    const ThumbnailCache::Bucket bucket = ThumbnailCache::BucketFor(longest);
    const int side = ThumbnailCache::Side(bucket);
    // The cache is used only when the bucket covers the cell, the file is readable and the file is
    // not inside the cache. A cell over 1024 pixels never uses it.
    const bool cacheable =
        cache && longest <= side && info.isFile() && info.isReadable() && !cache->contains(path);

    if (cacheable) {
        QString error;
        // A failure on record for the unchanged file ends the load without decoding. An empty
        // recorded reason becomes DamagedDataError.
        if (cache->hasFailure(path, &error)) {
            DecodedPicture failed;
            failed.error = error.isEmpty() ? DamagedDataError() : error;
            return failed;
        }
        ThumbnailCache::Entry entry = cache->lookup(path, bucket);
        if (entry.ok()) {
            DecodedPicture picture;
            // An entry that lacks colours or size was written without these keys. In that case the
            // file's headers supply colours and dpi, and any recorded size still wins.
            if (entry.colors < 0 || !entry.sourceSize.isValid()) {
                // Another program's thumbnail: the headers tell the rest.
                picture = ProbePicture(path);
                if (entry.sourceSize.isValid())
                    picture.sourceSize = entry.sourceSize;
            } else {
                picture.sourceSize = entry.sourceSize;
                picture.colors = entry.colors;
                picture.dpiX = entry.dpiX;
                picture.dpiY = entry.dpiY;
            }
            // The thumbnail's own size is the last fallback.
            if (!picture.sourceSize.isValid())
                picture.sourceSize = entry.image.size();
            picture.image = std::move(entry.image);
            return picture;
        }
    }

    QSize source;
    // Second choice: the file's embedded EXIF thumbnail, chosen for the cell. It fills source with
    // the file's size, and ProbePicture supplies colours and dpi.
    QImage thumb = ExifThumbnail(path, cell, &source);
    if (!thumb.isNull()) {
        DecodedPicture picture = ProbePicture(path);
        picture.sourceSize = source;
        picture.image = std::move(thumb);
        return picture;
    }

    // The decode fills the whole bucket square rather than the cell, so the stored result fits any
    // cell of that bucket. Cells beyond 1024 decode at their own size and are not cached.
    const QSize box = longest <= side ? QSize(side, side) : cell;
    DecodedPicture picture = LoadPictureScaled(path, box);
    if (!cacheable)
        return picture;
    if (!picture.ok()) {
        // Recorded so that later loads skip the decode until the file's modification time changes.
        cache->recordFailure(path, PictureFailureReason(picture));
        return picture;
    }
    // Small pictures are as quick to read as their thumbnail would be.
    const QSize full = picture.sourceSize;
    // A picture within the bucket on both sides, such as 100 x 80 for Normal, is not stored.
    if (full.width() > side || full.height() > side) {
        ThumbnailCache::Entry entry;
        entry.image = picture.image;
        entry.sourceSize = full;
        entry.colors = picture.colors;
        entry.dpiX = picture.dpiX;
        entry.dpiY = picture.dpiY;
        cache->store(path, bucket, entry);
    }
    return picture;
}

} // namespace

DecodedPicture LoadCellPicture(const QString &path, QSize cell, const ThumbnailCache *cache)
{
    DecodedPicture picture = LoadBucketPicture(path, cell, cache);
    if (!picture.ok())
        return picture;
    // Fitted here, on the worker, so the cell draws it without filtering;
    // the proportions come from the file, not from the rounded thumbnail.
    const QSize image = picture.image.size();
    // The file's proportions set the fitted size; the thumbnail's own size is used only when the
    // file's is unknown.
    const QSize source = picture.sourceSize.isValid() ? picture.sourceSize : image;
    const QSize fitted = FitInside(source, cell);
    // The image is only ever shrunk. When it is smaller than the fitted size on either side, it is
    // left as decoded.
    if (fitted.width() <= image.width() && fitted.height() <= image.height())
        picture.image = ScaledPicture(picture.image, fitted);
    return picture;
}

} // namespace kelvora
