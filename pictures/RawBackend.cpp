// SPDX-License-Identifier: GPL-3.0-or-later
#include "RawBackend.h"

#include "ColorCount.h"
#include "JpegReducer.h"
#include "PictureLimits.h"
#include "PictureMetadata.h"
#include "PictureScaling.h"

#include <QFile>
#include <cmath>
#include <libraw/libraw.h>
#include <memory>

namespace kelvora {
namespace {

// A preview whose proportions differ more than this from the sensor's is
// letterboxed or cropped, and would not show the picture as it prints.
constexpr double PreviewRatioTolerance = 0.02;

QString RawError(int code)
{
    switch (code) {
    case LIBRAW_FILE_UNSUPPORTED:
        return UnknownFormatError();
    case LIBRAW_IO_ERROR:
    case LIBRAW_DATA_ERROR:
    case LIBRAW_REQUEST_FOR_NONEXISTENT_IMAGE:
        return DamagedDataError();
    default:
        return QString::fromLatin1(libraw_strerror(code));
    }
}

bool SameProportions(QSize a, QSize b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const double ratio = (double(a.width()) / a.height()) / (double(b.width()) / b.height());
    return std::abs(ratio - 1.0) <= PreviewRatioTolerance;
}

bool Covers(QSize have, QSize need)
{
    return have.width() >= need.width() && have.height() >= need.height();
}

// The embedded preview, upright, when it is large enough to give `need`
// (upright) and shows the same picture; null otherwise.
QImage PreviewFor(LibRaw &raw, QSize upright, QSize need, int orientation)
{
    const libraw_thumbnail_t &thumb = raw.imgdata.thumbnail;
    QSize stored(thumb.twidth, thumb.theight);
    // The listed size alone is enough to pass over a small preview unread.
    if (stored.isValid() && !stored.isEmpty() &&
        !Covers(OrientationTurnsSideways(orientation) ? stored.transposed() : stored, need) &&
        !Covers(stored, need))
        return {};
    // The preview's format is known once it is unpacked.
    if (raw.unpack_thumb() != LIBRAW_SUCCESS || !thumb.thumb || thumb.tlength == 0)
        return {};
    if (thumb.tformat != LIBRAW_THUMBNAIL_JPEG && thumb.tformat != LIBRAW_THUMBNAIL_BITMAP)
        return {};

    QImage image;
    if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG) {
        const QByteArray bytes = QByteArray::fromRawData(thumb.thumb, qsizetype(thumb.tlength));
        const std::optional<JpegHeader> header = ReadJpegHeader(bytes);
        if (!header)
            return {};
        // A preview that states its own orientation is turned by it already.
        const bool ownOrientation = header->orientation != 1;
        const QSize previewUpright = ownOrientation || !OrientationTurnsSideways(orientation)
                                         ? header->sourceSize
                                         : header->sourceSize.transposed();
        if (!Covers(previewUpright, need) || !SameProportions(previewUpright, upright))
            return {};
        const QSize box = FitInside(previewUpright, need);
        std::optional<ReducedJpeg> jpeg = DecodeJpegReduced(
            bytes,
            ownOrientation || !OrientationTurnsSideways(orientation) ? box : box.transposed());
        if (!jpeg || jpeg->damaged)
            return {};
        return ownOrientation ? jpeg->image : ApplyExifOrientation(jpeg->image, orientation);
    }
    // A bitmap preview: 8-bit RGB rows, as stored.
    if (thumb.tcolors != 3 || qint64(thumb.tlength) < qint64(stored.width()) * stored.height() * 3)
        return {};
    image = QImage(reinterpret_cast<const uchar *>(thumb.thumb), stored.width(), stored.height(),
                   stored.width() * 3, QImage::Format_RGB888)
                .convertToFormat(QImage::Format_RGB32);
    image = ApplyExifOrientation(image, orientation);
    if (!Covers(image.size(), need) || !SameProportions(image.size(), upright))
        return {};
    return ScaledPicture(image, FitInside(image.size(), need));
}

// The demosaiced sensor picture as stored (not turned), at half size when
// that still gives `storedNeed`.
DecodedPicture Demosaiced(LibRaw &raw, QSize storedNeed)
{
    DecodedPicture result;
    libraw_output_params_t &params = raw.imgdata.params;
    const QSize stored(raw.imgdata.sizes.width, raw.imgdata.sizes.height);
    params.half_size = !storedNeed.isEmpty() && Covers(stored / 2, storedNeed) ? 1 : 0;
    params.use_camera_wb = 1;
    params.output_bps = 8;
    params.user_flip = 0; // turned upright by the one orientation the metadata gives
    // The exposure as the camera made it, not stretched to the brightest pixel.
    params.no_auto_bright = 1;
    // The sRGB tone curve, which is what the picture is shown and printed as.
    params.gamm[0] = 1 / 2.4;
    params.gamm[1] = 12.92;

    int code = raw.unpack();
    if (code == LIBRAW_SUCCESS)
        code = raw.dcraw_process();
    if (code != LIBRAW_SUCCESS) {
        result.error = RawError(code);
        return result;
    }
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t *)> processed(
        raw.dcraw_make_mem_image(&code), LibRaw::dcraw_clear_mem);
    if (!processed || code != LIBRAW_SUCCESS) {
        result.error = RawError(code);
        return result;
    }
    const libraw_processed_image_t &p = *processed;
    if (p.type != LIBRAW_IMAGE_BITMAP || p.colors != 3 || p.bits != 8) {
        result.error = DamagedDataError();
        return result;
    }
    const QImage view(p.data, p.width, p.height, p.width * 3, QImage::Format_RGB888);
    result.image = ScaledPicture(view.convertToFormat(QImage::Format_RGB32),
                                 FitInside(view.size(), storedNeed));
    if (result.image.isNull())
        result.error = PixelCapError(QSize(p.width, p.height));
    return result;
}

} // namespace

QString RawBackend::name() const
{
    return QStringLiteral("LibRaw");
}

bool IsCameraRawExtension(const QString &extension)
{
    static const QStringList extensions = {
        QStringLiteral("dng"), QStringLiteral("cr2"), QStringLiteral("cr3"),
        QStringLiteral("nef"), QStringLiteral("arw"), QStringLiteral("orf"),
        QStringLiteral("rw2"), QStringLiteral("raf"), QStringLiteral("pef")};
    return extensions.contains(extension);
}

bool RawBackend::canRead(const QString &extension, const QByteArray &) const
{
    return IsCameraRawExtension(extension);
}

DecodedPicture RawBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    DecodedPicture result;
    // LibRaw's object holds large tables: on the heap, one per decode, so
    // that threads never share one.
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    // LibRaw reads on past missing data and only calls this.
    bool broken = false;
    raw->set_dataerror_handler(
        [](void *flag, const char *, const int) { *static_cast<bool *>(flag) = true; }, &broken);
    int code = raw->open_file(QFile::encodeName(path).constData());
    if (code != LIBRAW_SUCCESS) {
        result.error = RawError(code);
        return result;
    }
    const libraw_image_sizes_t &sizes = raw->imgdata.sizes;
    const QSize sensor(sizes.raw_width, sizes.raw_height);
    const QSize stored(sizes.width, sizes.height);
    if (ExceedsPixelCap(sensor) || ExceedsPixelCap(stored)) {
        result.error = PixelCapError(ExceedsPixelCap(sensor) ? sensor : stored);
        return result;
    }
    if (stored.isEmpty()) {
        result.error = DamagedDataError();
        return result;
    }

    const PictureMetadata metadata = ReadPictureMetadata(path);
    const int orientation = metadata.orientation;
    const bool sideways = OrientationTurnsSideways(orientation);
    const QSize upright = sideways ? stored.transposed() : stored;
    const QSize need = maxSize.isEmpty() ? QSize() : FitInside(upright, maxSize);

    result.sourceSize = upright;
    result.colors = ColorCountForFormat(QImage::Format_RGB32);
    result.dpiX = metadata.dpiX;
    result.dpiY = metadata.dpiY;
    if (!need.isEmpty()) {
        QImage preview = PreviewFor(*raw, upright, need, orientation);
        if (!preview.isNull()) {
            result.image = std::move(preview);
            return result;
        }
    }
    DecodedPicture sensorPicture = Demosaiced(*raw, sideways ? need.transposed() : need);
    if (!sensorPicture.ok()) {
        result.error = sensorPicture.error;
        return result;
    }
    result.image = ApplyExifOrientation(sensorPicture.image, orientation);
    result.damaged = broken;
    return result;
}

} // namespace kelvora
