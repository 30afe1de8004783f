// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeifBackend.h"

#include "ColorCount.h"
#include "PictureLimits.h"
#include "PictureScaling.h"

#include <QFile>
#include <libheif/heif.h>
#include <memory>
#include <variant>
#include <vector>

namespace kelvora {
namespace {

// One deleter type with an overload for each libheif object, so the unique_ptr aliases below each
// release their object through the matching libheif call.
struct HeifDeleter
{
    void operator()(heif_context *context) const { heif_context_free(context); }
    void operator()(const heif_image_handle *handle) const { heif_image_handle_release(handle); }
    void operator()(const heif_image *image) const { heif_image_release(image); }
    void operator()(heif_decoding_options *options) const { heif_decoding_options_free(options); }
};
using Context = std::unique_ptr<heif_context, HeifDeleter>;
using Handle = std::unique_ptr<const heif_image_handle, HeifDeleter>;
using Image = std::unique_ptr<const heif_image, HeifDeleter>;

// libheif's error is sorted into the program's failure kinds. Allocation failure counts as too
// large, and any code not listed here counts as damaged. The library's message is kept as the
// failure text.
DecodedPicture Failure(const heif_error &error)
{
    const QString text = QString::fromUtf8(error.message);
    // An unknown item type is a coding this libheif does not know at all.
    if (error.code == heif_error_Unsupported_feature &&
        (error.subcode == heif_suberror_Unsupported_codec ||
         error.subcode == heif_suberror_Unsupported_image_type))
        return DecodedPicture::Failed(PictureFailure::UnsupportedCodec, text);
    if (error.code == heif_error_Unsupported_filetype)
        return DecodedPicture::Failed(PictureFailure::NotAPicture, text);
    if (error.code == heif_error_Memory_allocation_error)
        return DecodedPicture::Failed(PictureFailure::TooLarge, text);
    return DecodedPicture::Failed(PictureFailure::Damaged, text);
}

// The smallest of the picture's thumbnails that still covers box, upright
// like the picture; nothing when none does.
Handle CoveringThumbnail(const heif_image_handle *primary, QSize box)
{
    // With no thumbnails or an empty box, the empty Handle sends the caller to the primary
    // picture.
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0 || box.isEmpty())
        return {};
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    Handle best;
    qint64 bestPixels = 0;
    for (const heif_item_id id : ids) {
        heif_image_handle *thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary, id, &thumbnail).code != heif_error_Ok)
            continue;
        // Ownership is taken at once, so a thumbnail that is skipped or loses to a smaller one is
        // released at the end of its iteration.
        Handle owned(thumbnail);
        const QSize size(heif_image_handle_get_width(thumbnail),
                         heif_image_handle_get_height(thumbnail));
        // A thumbnail is kept only when FitInside gives it the same size in box as it gives the
        // primary picture.
        if (FitInside(size, box) != FitInside(QSize(heif_image_handle_get_width(primary),
                                                    heif_image_handle_get_height(primary)),
                                              box))
            continue;
        // The product is taken in 64 bits so that large sizes do not overflow int.
        const qint64 pixels = qint64(size.width()) * size.height();
        // The first accepted thumbnail always becomes best. After that, only a strictly smaller
        // one replaces it, so on a tie the earlier one in the list stays.
        if (!best || pixels < bestPixels) {
            best = std::move(owned);
            bestPixels = pixels;
        }
    }
    return best;
}

// Decodes one picture of the file (rotation and mirroring applied) into 32-bit pixels.
DecodedPicture DecodeHandle(const heif_image_handle *handle)
{
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    std::unique_ptr<heif_decoding_options, HeifDeleter> options(heif_decoding_options_alloc());
    // HDR is brought down to 8 bits per channel, which is the one-byte-per-channel layout the
    // RGB888 and RGBA8888 wrapping below expects.
    options->convert_hdr_to_8bit = 1;
    // A broken file is refused rather than shown with made-up parts.
    options->strict_decoding = 1;
    heif_image *decoded = nullptr;
    const heif_error error = heif_decode_image(
        handle, &decoded, heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    if (error.code != heif_error_Ok)
        return Failure(error);
    // The libheif image owns the plane, so it must stay alive until the conversion below has made
    // its own copy.
    const Image image(decoded);
    int stride = 0;
    const uint8_t *plane =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const QSize size(heif_image_get_width(decoded, heif_channel_interleaved),
                     heif_image_get_height(decoded, heif_channel_interleaved));
    if (!plane || size.isEmpty())
        return DecodedPicture::Failed(PictureFailure::Damaged, DamagedDataError());
    // The wrapper reads libheif's pixels in place. Only convertToFormat yields an image that owns
    // its pixels and outlives the function.
    const QImage wrapped(plane, size.width(), size.height(), stride,
                         alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    DecodedPicture result;
    result.image = wrapped.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A null result after conversion is treated as an allocation that failed, hence TooLarge.
    if (result.image.isNull())
        return DecodedPicture::Failed(PictureFailure::TooLarge, PixelCapError(size), size);
    return result;
}

// The file read into memory and its primary picture; the bytes must outlive
// the context, which reads them in place.
struct OpenedHeif
{
    // Members are destroyed in reverse order of declaration, so primary goes first, then context,
    // then bytes, which keeps the bytes alive as long as the context reads them.
    QByteArray bytes;
    Context context;
    Handle primary;
};

std::variant<OpenedHeif, DecodedPicture> OpenHeif(const QString &path)
{
    QFile file(path);
    // An open failure reports the file's own error text.
    if (!file.open(QIODevice::ReadOnly))
        return DecodedPicture::Failed(PictureFailure::CannotOpen, file.errorString());
    OpenedHeif opened;
    opened.bytes = file.readAll();
    const QByteArray &bytes = opened.bytes;
    // Every HEIF file opens with its file-type box; libheif only says
    // "maybe" to a few bytes of anything.
    if (bytes.mid(4, 4) != "ftyp")
        return DecodedPicture::Failed(PictureFailure::NotAPicture, UnknownFormatError());
    // At most the first 4096 bytes are shown to the check. The "supported" and "maybe" answers
    // both go on to a full parse.
    switch (heif_check_filetype(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                int(std::min<qsizetype>(bytes.size(), 4096)))) {
    case heif_filetype_no:
        return DecodedPicture::Failed(PictureFailure::NotAPicture, UnknownFormatError());
    case heif_filetype_yes_unsupported:
        return DecodedPicture::Failed(PictureFailure::UnsupportedCodec,
                                      QStringLiteral("The HEIF file's coding is not supported"));
    default:
        break;
    }
    // The maximum size limit must be set before reading so that it applies while the file is
    // parsed.
    opened.context.reset(heif_context_alloc());
    // libheif's own size check, before any pixels are allocated.
    heif_context_set_maximum_image_size_limit(opened.context.get(), 65535);
    heif_error error = heif_context_read_from_memory_without_copy(
        opened.context.get(), bytes.constData(), size_t(bytes.size()), nullptr);
    if (error.code != heif_error_Ok)
        return Failure(error);
    // The handle becomes owned only once it is known to be valid. An error returns before anything
    // needs releasing.
    heif_image_handle *primary = nullptr;
    error = heif_context_get_primary_image_handle(opened.context.get(), &primary);
    if (error.code != heif_error_Ok)
        return Failure(error);
    opened.primary.reset(primary);
    return opened;
}

// The size after rotation, as the picture is shown.
QSize UprightSize(const heif_image_handle *handle)
{
    return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

} // namespace

QString HeifBackend::name() const
{
    return QStringLiteral("libheif");
}

bool HeifBackend::canRead(const QString &extension, const QByteArray &head) const
{
    // The extension is compared exactly, so callers pass it in lower case. For any other
    // extension, the file is accepted only when libheif answers a firm "supported" for the head
    // bytes; a "maybe" is not enough.
    if (extension == u"heic" || extension == u"heif" || extension == u"hif" || extension == u"avif")
        return true;
    // A phone's picture renamed to .jpg is still read by what it holds.
    return heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()),
                               int(head.size())) == heif_filetype_yes_supported;
}

QSize HeifBackend::headerSize(const QString &path) const
{
    // The whole file is read and parsed just for its size. Any failure gives an empty QSize.
    const auto opened = OpenHeif(path);
    if (const auto *heif = std::get_if<OpenedHeif>(&opened))
        return UprightSize(heif->primary.get());
    return {};
}

DecodedPicture HeifBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    auto opened = OpenHeif(path);
    // The failure built by OpenHeif is moved out unchanged.
    if (auto *failed = std::get_if<DecodedPicture>(&opened))
        return std::move(*failed);
    const heif_image_handle *primary = std::get<OpenedHeif>(opened).primary.get();
    const QSize size = UprightSize(primary);
    // The pixel cap is checked on the primary picture's size before either the primary or a
    // thumbnail is decoded.
    if (ExceedsPixelCap(size))
        return DecodedPicture::Failed(PictureFailure::TooLarge, PixelCapError(size), size);

    // An empty maxSize finds no thumbnail, so the primary is decoded.
    const Handle thumbnail = CoveringThumbnail(primary, maxSize);
    DecodedPicture result = DecodeHandle(thumbnail ? thumbnail.get() : primary);
    if (!result.ok())
        return result;
    // sourceSize is the primary picture's size even when a thumbnail supplied the pixels.
    result.sourceSize = size;
    const int bits = heif_image_handle_get_luma_bits_per_pixel(primary);
    // A non-positive bit depth from libheif falls back to 8.
    result.colors = ColorCountForDepth(bits > 0 ? bits : 8, false);
    result.image = ShrunkToFit(result.image, maxSize);
    return result;
}

} // namespace kelvora
