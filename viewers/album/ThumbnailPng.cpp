// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailPng.h"

#include <QList>
#include <QStringList>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <png.h>
#include <vector>

namespace kelvora {
namespace {

// The largest width or height accepted when decoding; 1024-pixel thumbnails fit well within it.
constexpr png_uint_32 LargestSide = 4096;
// The most libpng may unpack from one compressed text chunk or profile.
constexpr png_alloc_size_t LargestChunk = 1 << 20;

// libpng's warnings are dropped.
void Silence(png_structp, png_const_charp)
{}

[[noreturn]] void JumpOnError(png_structp png, png_const_charp)
{
    // Jumps back to the setjmp in Decode or Encode. libpng requires that its error handler not
    // return.
    png_longjmp(png, 1);
}

// Everything libpng's jump out of an error may find half done lives here,
// behind one pointer, so that the jump leaves nothing in an unknown state.
struct ReadSession
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    QByteArray bytes;
    // The offset of the next unread byte in bytes.
    qsizetype at = 0;
    QImage image;
    std::vector<png_bytep> rows;

    // Frees both libpng structures however the decode ended, including after a jump.
    ~ReadSession() { png_destroy_read_struct(&png, &info, nullptr); }
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto *s = static_cast<ReadSession *>(png_get_io_ptr(png));
    // Asking past the end raises a libpng error, which jumps back to Decode's setjmp.
    if (length > png_size_t(s->bytes.size() - s->at))
        png_error(png, "truncated");
    std::memcpy(out, s->bytes.constData() + s->at, length);
    s->at += qsizetype(length);
}

void TakeText(png_structp png, png_infop info, QImage &image)
{
    png_textp text = nullptr;
    int count = 0;
    png_get_text(png, info, &text, &count);
    for (int i = 0; i < count; ++i) {
        const QString key = QString::fromLatin1(text[i].key);
        // Compression values from PNG_ITXT_COMPRESSION_NONE upward mark iTXt chunks, whose UTF-8
        // length is itxt_length. tEXt and zTXt are Latin-1 with text_length.
        const bool international = text[i].compression >= PNG_ITXT_COMPRESSION_NONE;
        const qsizetype length =
            qsizetype(international ? text[i].itxt_length : text[i].text_length);
        image.setText(key, international ? QString::fromUtf8(text[i].text, length)
                                         : QString::fromLatin1(text[i].text, length));
    }
}

// Whether every chunk up to IEND lies within the bytes. libpng trusts a
// chunk's stated length and allocates and clears that much (up to 2 GB for
// a text chunk) before it finds the file far shorter.
bool ChunksFit(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    // Starts after the 8-byte signature. Each chunk takes 12 bytes plus its data, so a 13-byte
    // IHDR moves at from 8 to 33.
    qsizetype at = 8;
    while (bytes.size() - at >= 12) {
        const quint32 length = png_get_uint_32(data + at);
        // The chunk's data and its 4-byte CRC must lie inside the bytes.
        if (length > quint32(bytes.size() - at - 12))
            return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + qsizetype(length);
    }
    return false;
}

bool Decode(ReadSession *s)
{
    // A nonzero return means an error jumped back. Whatever libpng had allocated is freed by the
    // session's destructor.
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_set_read_fn(s->png, s, ReadBytes);
    png_read_info(s->png, s->info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0;
    png_get_IHDR(s->png, s->info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    // Zero or over-large sides are rejected before any pixel memory is allocated.
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide)
        return false;

    // Decided before the transforms: an alpha channel or a tRNS transparency both count.
    const bool alpha =
        (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(s->png, s->info, PNG_INFO_tRNS);
    // Palette, low-depth grey and tRNS are expanded, 16 bits are cut to 8, and grey becomes RGB,
    // so every pixel comes out as 8-bit channels.
    png_set_expand(s->png);
    png_set_strip_16(s->png);
    png_set_gray_to_rgb(s->png);
    // QImage's 32-bit formats are 0xAARRGGBB words.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(s->png);
    if (!alpha)
        png_set_filler(s->png, 0xff, PNG_FILLER_AFTER);
#else
    if (alpha)
        png_set_swap_alpha(s->png);
    else
        png_set_filler(s->png, 0xff, PNG_FILLER_BEFORE);
#endif
    // Lets png_read_image run every interlace pass into the same rows.
    png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);
    // Confirms four bytes per pixel after the transforms; any other layout would not match the
    // QImage rows.
    if (png_get_rowbytes(s->png, s->info) != png_size_t(width) * 4)
        return false;

    s->image =
        QImage(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A null image here means the pixel memory could not be allocated.
    if (s->image.isNull())
        return false;
    s->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        s->rows[y] = s->image.scanLine(int(y));
    png_read_image(s->png, s->rows.data());
    // Text chunks after the pixels are collected into the same info.
    png_read_end(s->png, s->info);
    TakeText(s->png, s->info, s->image);
    return true;
}

struct WriteSession
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    QByteArray out;
    QImage image;
    std::vector<png_bytep> rows;
    // Keys and values stay alive until libpng has written them.
    QList<QByteArray> strings;
    std::vector<png_text> text;

    ~WriteSession() { png_destroy_write_struct(&png, &info); }
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *s = static_cast<WriteSession *>(png_get_io_ptr(png));
    // Every encoded byte is appended to out; the file is written elsewhere in one piece.
    s->out.append(reinterpret_cast<const char *>(data), qsizetype(length));
}

// Nothing to flush, since the output is memory.
void Flush(png_structp)
{}

void PrepareText(WriteSession *s)
{
    const QStringList keys = s->image.textKeys();
    s->strings.reserve(keys.size() * 2);
    s->text.reserve(size_t(keys.size()));
    for (const QString &key : keys) {
        // PNG keywords are limited to 79 Latin-1 bytes, so longer keys are cut and keys that
        // become empty are skipped.
        const QByteArray latinKey = key.toLatin1().left(79);
        if (latinKey.isEmpty())
            continue;
        const QString value = s->image.text(key);
        // A value that survives a Latin-1 round trip, such as "café", becomes tEXt. Any other
        // value becomes an uncompressed UTF-8 iTXt chunk.
        const bool latin = QString::fromLatin1(value.toLatin1()) == value;
        s->strings.append(latinKey);
        s->strings.append(latin ? value.toLatin1() : value.toUtf8());
        png_text chunk{};
        chunk.compression = latin ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
        // The chunk points into the bytes held by strings, which the session keeps until libpng is
        // done.
        chunk.key = s->strings[s->strings.size() - 2].data();
        chunk.text = s->strings.last().data();
        if (latin)
            chunk.text_length = size_t(s->strings.last().size());
        else
            chunk.itxt_length = size_t(s->strings.last().size());
        s->text.push_back(chunk);
    }
}

bool Encode(WriteSession *s)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_set_write_fn(s->png, s, WriteBytes, Flush);
    const bool alpha = s->image.hasAlphaChannel();
    // Always 8 bits per channel, RGB or RGBA, without interlacing.
    png_set_IHDR(s->png, s->info, png_uint_32(s->image.width()), png_uint_32(s->image.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A thumbnail is written once and read many times; the fastest zlib
    // level costs a little size and saves most of the writing time.
    png_set_compression_level(s->png, 1);
    // Set before png_write_info, so the text chunks are written ahead of the image data.
    if (!s->text.empty())
        png_set_text(s->png, s->info, s->text.data(), int(s->text.size()));
    png_write_info(s->png, s->info);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Mirrors the decode's layout. On writing, png_set_filler drops the unused fourth byte of each
    // RGB32 pixel, so its value does not matter.
    png_set_bgr(s->png);
    if (!alpha)
        png_set_filler(s->png, 0, PNG_FILLER_AFTER);
#else
    if (alpha)
        png_set_swap_alpha(s->png);
    else
        png_set_filler(s->png, 0, PNG_FILLER_BEFORE);
#endif
    const int height = s->image.height();
    s->rows.resize(size_t(height));
    for (int y = 0; y < height; ++y)
        s->rows[size_t(y)] = const_cast<png_bytep>(s->image.constScanLine(y));
    png_write_image(s->png, s->rows.data());
    png_write_end(s->png, s->info);
    return true;
}

} // namespace

QImage DecodeThumbnailPng(const QByteArray &bytes)
{
    // Short input, a wrong signature, or a chunk that overruns the bytes is rejected before libpng
    // allocates anything.
    if (bytes.size() < 8 ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, 8) ||
        !ChunksFit(bytes))
        return {};
    auto s = std::make_unique<ReadSession>();
    s->bytes = bytes;
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, Silence);
    if (!s->png)
        return {};
    // Caps what one compressed text chunk or profile may expand to, at 1 MiB.
    png_set_chunk_malloc_max(s->png, LargestChunk);
    s->info = png_create_info_struct(s->png);
    if (!s->info || !Decode(s.get()))
        return {};
    return std::move(s->image);
}

QByteArray EncodeThumbnailPng(const QImage &image)
{
    if (image.isNull())
        return {};
    auto s = std::make_unique<WriteSession>();
    // Only ARGB32 and RGB32 match the byte layout Encode sets up. The text is set on the converted
    // copy, because PrepareText reads it from s->image.
    s->image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_RGB32);
    for (const QString &key : image.textKeys())
        s->image.setText(key, image.text(key));
    // Runs before the write structure exists; the prepared chunks are handed over inside Encode.
    PrepareText(s.get());
    s->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, Silence);
    if (!s->png)
        return {};
    s->info = png_create_info_struct(s->png);
    if (!s->info || !Encode(s.get()))
        return {};
    return std::move(s->out);
}

} // namespace kelvora
