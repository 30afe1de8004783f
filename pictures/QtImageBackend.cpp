// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtImageBackend.h"

#include "ColorCount.h"
#include "FileTypes.h"
#include "JpegReducer.h"
#include "PictureLimits.h"
#include "PictureMetadata.h"
#include "PictureScaling.h"
#include "ResolutionProbe.h"

#include <QFile>
#include <QImageReader>
#include <mutex>

namespace kelvora {
namespace {

bool IsIndexed(QImage::Format format)
{
    return format == QImage::Format_Indexed8 || format == QImage::Format_Mono ||
           format == QImage::Format_MonoLSB;
}

// The Qt format names to try for an extension, most likely first. Content
// detection comes after them in decode().
QList<QByteArray> FormatsFor(const QString &extension, const QByteArray &head)
{
    if (extension == u"dib") {
        // A .dib is either headerless or a complete "BM" bitmap.
        if (head.startsWith("BM"))
            return {"bmp", "dib"};
        return {"dib", "bmp"};
    }
    if (extension == u"rle" || extension == u"bmp")
        return {"bmp"};
    if (IsJpegExtension(extension))
        return {"jpeg"};
    if (extension == u"tif" || extension == u"tiff")
        return {"tiff"};
    return {extension.toLatin1()};
}

// Qt hands GIFs over in true colour; the file's own palette is in its header.
qint64 GifPaletteSize(const QByteArray &head)
{
    if (!head.startsWith("GIF8") || head.size() < 11)
        return 0;
    const uchar flags = uchar(head[10]);
    return (flags & 0x80) ? qint64(2) << (flags & 7) : 256;
}

DecodedPicture ReaderFailure(const QImageReader &reader)
{
    switch (reader.error()) {
    case QImageReader::FileNotFoundError:
        return DecodedPicture::Failed(PictureFailure::CannotOpen, reader.errorString());
    case QImageReader::DeviceError:
    case QImageReader::InvalidDataError:
        return DecodedPicture::Failed(PictureFailure::Damaged, DamagedDataError());
    default:
        return DecodedPicture::Failed(PictureFailure::NotAPicture, UnknownFormatError());
    }
}

} // namespace

QString QtImageBackend::name() const
{
    return QStringLiteral("Qt image readers");
}

bool QtImageBackend::canRead(const QString &extension, const QByteArray &) const
{
    static const QStringList extensions = [] {
        QStringList all;
        for (QStringView type : {u"Windows Bitmap", u"JPEG", u"Portable Network Graphic", u"GIF",
                                 u"Tagged Image File Format"})
            all += FileTypeNamed(type).extensions();
        return all;
    }();
    return extensions.contains(extension);
}

void QtImageBackend::setUpLimits()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Qt counts megabytes of the decoded image; four bytes a pixel at the cap.
        QImageReader::setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)) + 1);
    });
}

DecodedPicture QtImageBackend::read(QImageReader &reader, QSize maxSize, int orientation)
{
    setUpLimits();
    DecodedPicture result;
    // Qt reads orientation itself for some formats only; every format takes
    // it from the one metadata reader instead.
    reader.setAutoTransform(false);

    if (!reader.canRead())
        return ReaderFailure(reader);
    const QSize stored = reader.size();
    if (stored.isValid() && ExceedsPixelCap(stored))
        return DecodedPicture::Failed(PictureFailure::TooLarge, PixelCapError(stored), stored);
    const bool turned = OrientationTurnsSideways(orientation);
    const QSize upright = turned ? stored.transposed() : stored;
    const QImage::Format storedFormat = reader.imageFormat();

    // Indexed pictures are read whole: Qt's readers shrink them while reading
    // without regard to their palette. They are cheap to decode.
    if (!maxSize.isEmpty() && stored.isValid() && !IsIndexed(storedFormat)) {
        const QSize target = FitInside(upright, maxSize);
        if (target != upright)
            reader.setScaledSize(turned ? target.transposed() : target);
    }

    QImage image;
    if (!reader.read(&image))
        return ReaderFailure(reader);
    result.sourceSize = upright.isValid() ? upright : image.size();
    if (ExceedsPixelCap(result.sourceSize))
        return DecodedPicture::Failed(PictureFailure::TooLarge, PixelCapError(result.sourceSize),
                                      result.sourceSize);
    result.colors = IsIndexed(image.format()) || storedFormat == QImage::Format_Invalid
                        ? ColorCountOf(image)
                        : ColorCountForFormat(storedFormat);
    image = ApplyExifOrientation(image, orientation);
    result.image = ScaledPicture(image, FitInside(image.size(), maxSize));
    return result;
}

DecodedPicture QtImageBackend::decode(const QString &path, const QString &extension,
                                      QSize maxSize) const
{
    // A reduced JPEG is decoded at the smallest DCT scale that still covers
    // the size asked for: several times faster than Qt's reader, which always
    // decodes at full scale first.
    if (!maxSize.isEmpty() && IsJpegExtension(extension)) {
        if (std::optional<ReducedJpeg> jpeg = ReadJpegReduced(path, maxSize)) {
            DecodedPicture result;
            result.image = std::move(jpeg->image);
            result.sourceSize = jpeg->sourceSize;
            result.damaged = jpeg->damaged;
            result.colors =
                ColorCountForFormat(jpeg->grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
            const Resolution resolution = ProbeResolution(path);
            result.dpiX = resolution.dpiX;
            result.dpiY = resolution.dpiY;
            return result;
        }
    }

    QFile probe(path);
    const QByteArray head = probe.open(QIODevice::ReadOnly) ? probe.read(16) : QByteArray();
    probe.close();

    // Only the reader the extension names (both bitmap readers for .dib): a
    // file whose content disagrees with its name is left to the system
    // loader's content detection.
    DecodedPicture result;
    for (const QByteArray &format : FormatsFor(extension, head)) {
        QImageReader reader(path, format);
        reader.setAutoDetectImageFormat(false);
        if (!reader.canRead()) {
            if (result.error.isEmpty())
                result = DecodedPicture::Failed(PictureFailure::NotAPicture, UnknownFormatError());
            continue;
        }
        result = read(reader, maxSize, ReadPictureMetadata(path).orientation);
        break;
    }
    if (!result.ok())
        return result;
    if (const qint64 palette = GifPaletteSize(head))
        result.colors = palette;
    const Resolution resolution = ProbeResolution(path);
    result.dpiX = resolution.dpiX;
    result.dpiY = resolution.dpiY;
    return result;
}

} // namespace kelvora
