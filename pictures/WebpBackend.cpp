// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebpBackend.h"

#include "ColorCount.h"
#include "PictureLimits.h"
#include "PictureMetadata.h"
#include "PictureScaling.h"

#include <QFile>
#include <memory>
#include <webp/decode.h>
#include <webp/demux.h>

namespace kelvora {
namespace {

// Bytes in memory order blue, green, red, alpha: Qt's 32-bit formats on a
// little-endian machine.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

// A RIFF header is "RIFF", a 4-byte size and then the form type at byte 8; a shorter array fails
// the comparison.
bool IsWebp(const QByteArray &head)
{
    return head.startsWith("RIFF") && head.mid(8, 4) == "WEBP";
}

// Callers pass INVALID_PARAM and BITSTREAM_ERROR for their own failures; those and every other
// code end as Damaged.
DecodedPicture Failure(VP8StatusCode status)
{
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return DecodedPicture::Failed(PictureFailure::TooLarge,
                                      QStringLiteral("Not enough memory for the picture"));
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return DecodedPicture::Failed(PictureFailure::Other,
                                      QStringLiteral("The WebP file uses a feature not supported"));
    default:
        return DecodedPicture::Failed(PictureFailure::Damaged, DamagedDataError());
    }
}

// The first frame of an animation as it is shown: the whole canvas.
DecodedPicture FirstFrame(const QByteArray &bytes)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return Failure(VP8_STATUS_INVALID_PARAM);
    // BGRA byte order matches Format_ARGB32 on the little-endian machines the static assertion
    // requires.
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const WebPData data = {reinterpret_cast<const uint8_t *>(bytes.constData()),
                           size_t(bytes.size())};
    // The deleter frees the decoder on every return below, together with the canvas it owns.
    const std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder *)> decoder(
        WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info))
        return Failure(VP8_STATUS_BITSTREAM_ERROR);
    uint8_t *pixels = nullptr;
    int timestamp = 0;
    // Only one frame is taken, composed on the full canvas, and no reduction happens here.
    if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &timestamp))
        return Failure(VP8_STATUS_BITSTREAM_ERROR);
    DecodedPicture result;
    // The decoder owns the canvas: copy it out.
    result.image =
        QImage(pixels, int(info.canvas_width), int(info.canvas_height), QImage::Format_ARGB32)
            .copy();
    return result;
}

DecodedPicture Still(const QByteArray &bytes, const WebPBitstreamFeatures &features, QSize box)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return Failure(VP8_STATUS_INVALID_PARAM);
    const QSize size(features.width, features.height);
    const QSize target = FitInside(size, box);
    // libwebp is asked to scale only when the fitted size differs, so that the decoder itself
    // produces the reduced pixels.
    if (target != size) {
        config.options.use_scaling = 1;
        config.options.scaled_width = target.width();
        config.options.scaled_height = target.height();
    }
    // Decode straight into the picture the caller gets.
    QImage image(target, features.has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A null picture means its pixels could not be allocated, which is reported as too large.
    if (image.isNull())
        return DecodedPicture::Failed(PictureFailure::TooLarge, PixelCapError(size), size);
    config.output.colorspace = MODE_BGRA;
    // External memory makes libwebp write into the picture's own rows, so WebPFreeDecBuffer below
    // does not free them.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = int(image.bytesPerLine());
    // The buffer must hold stride × height bytes, which sizeInBytes gives for the picture as made.
    config.output.u.RGBA.size = size_t(image.sizeInBytes());
    const VP8StatusCode status = WebPDecode(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                            size_t(bytes.size()), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        return Failure(status);
    DecodedPicture result;
    result.image = std::move(image);
    return result;
}

} // namespace

QString WebpBackend::name() const
{
    return QStringLiteral("libwebp");
}

bool WebpBackend::canRead(const QString &extension, const QByteArray &head) const
{
    // Either the extension or the content is enough to accept the file here.
    return extension == u"webp" || IsWebp(head);
}

DecodedPicture WebpBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DecodedPicture::Failed(PictureFailure::CannotOpen, file.errorString());
    // The whole file is read into memory because both the feature query and the decoders work on a
    // complete buffer.
    const QByteArray bytes = file.readAll();

    // Checked again because canRead may have accepted the file by its extension alone.
    if (!IsWebp(bytes))
        return DecodedPicture::Failed(PictureFailure::NotAPicture, UnknownFormatError());
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(
        reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), &features);
    if (status != VP8_STATUS_OK)
        return Failure(status);
    const QSize size(features.width, features.height);
    // The cap is checked on the stated size before any pixel memory is taken.
    if (ExceedsPixelCap(size))
        return DecodedPicture::Failed(PictureFailure::TooLarge, PixelCapError(size), size);

    // The stored pixels are turned upright by the EXIF orientation, so the
    // box they are reduced into is turned the other way first.
    const int orientation = ReadPictureMetadata(bytes).orientation;
    const bool sideways = OrientationTurnsSideways(orientation);
    // A sideways orientation turns a box of 800×600 into 600×800 for the stored pixels, so that
    // the upright result still fits 800×600.
    const QSize storedBox = sideways ? maxSize.transposed() : maxSize;
    DecodedPicture result =
        features.has_animation ? FirstFrame(bytes) : Still(bytes, features, storedBox);
    if (!result.ok())
        return result;
    // Reported upright, with width and height swapped for a sideways orientation.
    result.sourceSize = sideways ? size.transposed() : size;
    result.colors = ColorCountForFormat(QImage::Format_RGB32);
    // The animated path was decoded at full canvas size, so this is its only reduction to maxSize.
    result.image = ShrunkToFit(ApplyExifOrientation(result.image, orientation), maxSize);
    return result;
}

} // namespace kelvora
