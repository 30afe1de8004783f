// SPDX-License-Identifier: GPL-3.0-or-later
#include "JxlBackend.h"

#include "ColorCount.h"
#include "PictureLimits.h"
#include "PictureScaling.h"

#include <QFile>
#include <QThread>
#include <jxl/decode_cxx.h>
#include <jxl/resizable_parallel_runner_cxx.h>
#include <optional>

namespace kelvora {
namespace {

// The picture's size as shown: orientations 5 to 8 turn it a quarter.
QSize UprightSize(const JxlBasicInfo &info)
{
    // Orientations from JXL_ORIENT_TRANSPOSE (5) upwards swap the sides, so a picture stored as
    // 4000 x 3000 with orientation 6 reports 3000 x 4000.
    const QSize stored(int(info.xsize), int(info.ysize));
    return info.orientation >= JXL_ORIENT_TRANSPOSE ? stored.transposed() : stored;
}

// The one failure used for every decoder setup error, refused buffer and cut-short stream; it
// carries no size.
DecodedPicture Damaged()
{
    return DecodedPicture::Failed(PictureFailure::Damaged, DamagedDataError());
}

// What the file's header says, read from its first bytes without decoding.
std::optional<JxlBasicInfo> ReadBasicInfo(const QByteArray &bytes)
{
    // Only the basic information is asked for, so the decoder stops as soon as it has the header
    // and decodes no pixels.
    const JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    if (!decoder ||
        JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t *>(bytes.constData()),
                           size_t(bytes.size())) != JXL_DEC_SUCCESS)
        return std::nullopt;
    // Closing the input says these bytes are all there is, so a header cut short ends in an event
    // other than JXL_DEC_BASIC_INFO, and nothing is returned.
    JxlDecoderCloseInput(decoder.get());
    JxlBasicInfo info;
    if (JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO ||
        JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
        return std::nullopt;
    return info;
}

} // namespace

QSize JxlBackend::headerSize(const QString &path) const
{
    // An unopenable file or an unreadable header gives an invalid size, which SizeFromHeaders
    // takes as "cannot say" before asking the next back end that claims the file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The basic information sits in the first bytes, after a container's
    // first boxes.
    const std::optional<JxlBasicInfo> info = ReadBasicInfo(file.read(64 * 1024));
    return info ? UprightSize(*info) : QSize();
}

QString JxlBackend::name() const
{
    return QStringLiteral("libjxl");
}

bool JxlBackend::canRead(const QString &extension, const QByteArray &head) const
{
    // The extension alone claims the file; the signature check lets a JPEG XL with any other name
    // be claimed by its first bytes.
    if (extension == u"jxl")
        return true;
    const JxlSignature signature =
        JxlSignatureCheck(reinterpret_cast<const uint8_t *>(head.constData()), size_t(head.size()));
    return signature == JXL_SIG_CODESTREAM || signature == JXL_SIG_CONTAINER;
}

DecodedPicture JxlBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DecodedPicture::Failed(PictureFailure::CannotOpen, file.errorString());
    // The whole file goes to libjxl in one piece and the input is then closed.
    const QByteArray bytes = file.readAll();
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    // Checked again because a ".jxl" name is claimed without looking at the content; other content
    // fails as NotAPicture, which DecodeWithBackends ranks below a more specific failure.
    const JxlSignature signature = JxlSignatureCheck(data, size_t(bytes.size()));
    if (signature != JXL_SIG_CODESTREAM && signature != JXL_SIG_CONTAINER)
        return DecodedPicture::Failed(PictureFailure::NotAPicture, UnknownFormatError());

    const JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    const JxlResizableParallelRunnerPtr runner = JxlResizableParallelRunnerMake(nullptr);
    if (!decoder || !runner ||
        JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSetParallelRunner(decoder.get(), JxlResizableParallelRunner, runner.get()) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), data, size_t(bytes.size())) != JXL_DEC_SUCCESS)
        return Damaged();
    JxlDecoderCloseInput(decoder.get());

    // Always four channels: the opaque ones get their alpha filled in.
    const JxlPixelFormat format = {4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    // Zeroed because the buffer request below reads its size from info, which relies on the
    // basic-information event coming first.
    JxlBasicInfo info = {};
    QImage image;
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_BASIC_INFO: {
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                return Damaged();
            const QSize size = UprightSize(info);
            if (size.isEmpty())
                return Damaged();
            // The cap is tested before any pixel buffer is allocated, and the size is passed on
            // for the failure text.
            if (ExceedsPixelCap(size))
                return DecodedPicture::Failed(PictureFailure::TooLarge, PixelCapError(size), size);
            // libjxl's suggestion for this size, at most the machine's ideal thread count and
            // never less than one.
            JxlResizableParallelRunnerSetThreads(
                runner.get(),
                std::min<size_t>(JxlResizableParallelRunnerSuggestThreads(info.xsize, info.ysize),
                                 size_t(std::max(1, QThread::idealThreadCount()))));
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            // RGBA8888 has the byte order R, G, B, A that matches the four 8-bit channels
            // requested, at the upright size.
            image = QImage(UprightSize(info), QImage::Format_RGBA8888);
            // A null image means the allocation failed, which is reported as too large.
            if (image.isNull())
                return DecodedPicture::Failed(PictureFailure::TooLarge,
                                              PixelCapError(UprightSize(info)), UprightSize(info));
            size_t needed = 0;
            // QImage rows of four bytes a pixel need no padding, so the sizes match; the
            // comparison still stops libjxl from writing past the buffer.
            if (JxlDecoderImageOutBufferSize(decoder.get(), &format, &needed) != JXL_DEC_SUCCESS ||
                needed > size_t(image.sizeInBytes()) ||
                JxlDecoderSetImageOutBuffer(decoder.get(), &format, image.bits(),
                                            size_t(image.sizeInBytes())) != JXL_DEC_SUCCESS)
                return Damaged();
            break;
        }
        case JXL_DEC_FULL_IMAGE: {
            // The first frame of an animation is the picture.
            DecodedPicture result;
            // The full upright size, kept before the picture is shrunk to maxSize.
            result.sourceSize = image.size();
            result.colors =
                ColorCountForDepth(int(info.bits_per_sample), info.num_color_channels == 1);
            // The alpha filled in for an opaque picture is all opaque, so RGB32 drops nothing.
            result.image = image.convertToFormat(info.alpha_bits > 0 ? QImage::Format_ARGB32
                                                                     : QImage::Format_RGB32);
            result.image = ShrunkToFit(result.image, maxSize);
            return result;
        }
        // With the input closed, a finished decoder or an error before the full image leaves no
        // picture to return.
        case JXL_DEC_SUCCESS:
        case JXL_DEC_NEED_MORE_INPUT:
        case JXL_DEC_ERROR:
        default:
            // The input is closed: wanting more means it was cut short.
            return Damaged();
        }
    }
}

} // namespace kelvora
