// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegReducer.h"

#include "AreaShrinker.h"
#include "FileTypes.h"
#include "PictureLimits.h"
#include "PictureMetadata.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// after jpeglib.h, which it needs
#include <jerror.h>
#include <memory>

namespace kelvora {
namespace {

bool HasJpegExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return IsJpegExtension(path.mid(dot + 1).toLower());
}

struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool damaged = false; // the data ended or broke off before the picture did
};

[[noreturn]] void JumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// Warnings stay quiet; the ones that mean lost pixels are remembered.
void Silence(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC)
        reinterpret_cast<ErrorManager *>(info->err)->damaged = true;
}

// Streams a file to libjpeg in large reads. libjpeg's own stdio source
// reads 4 KB at a time, and its Huffman decoder takes its fast path only
// while a few KB are waiting, so most of a picture was decoded the slow way.
struct FileSource
{
    static constexpr std::size_t Size = 1 << 16;
    jpeg_source_mgr pub{};
    std::FILE *file = nullptr;
    bool started = false;
    JOCTET buffer[Size];

    static FileSource *Of(j_decompress_ptr info)
    {
        return reinterpret_cast<FileSource *>(info->src);
    }
    static void Init(j_decompress_ptr info) { Of(info)->started = false; }
    static boolean Fill(j_decompress_ptr info)
    {
        FileSource *s = Of(info);
        std::size_t got = std::fread(s->buffer, 1, Size, s->file);
        if (got == 0) {
            if (!s->started)
                ERREXIT(info, JERR_INPUT_EMPTY);
            // A file cut short decodes as far as it goes, as libjpeg's own sources do.
            WARNMS(info, JWRN_JPEG_EOF);
            s->buffer[0] = 0xff;
            s->buffer[1] = JPEG_EOI;
            got = 2;
        }
        s->pub.next_input_byte = s->buffer;
        s->pub.bytes_in_buffer = got;
        s->started = true;
        return TRUE;
    }
    static void Skip(j_decompress_ptr info, long count)
    {
        if (count <= 0)
            return;
        jpeg_source_mgr &pub = *info->src;
        while (std::size_t(count) > pub.bytes_in_buffer) {
            count -= long(pub.bytes_in_buffer);
            Fill(info);
        }
        pub.next_input_byte += count;
        pub.bytes_in_buffer -= std::size_t(count);
    }
    static void Term(j_decompress_ptr) {}

    void attach(j_decompress_ptr info)
    {
        pub.init_source = Init;
        pub.fill_input_buffer = Fill;
        pub.skip_input_data = Skip;
        pub.resync_to_restart = jpeg_resync_to_restart;
        pub.term_source = Term;
        pub.bytes_in_buffer = 0;
        pub.next_input_byte = nullptr;
        info->src = &pub;
    }
};

// Everything the decoding touches lives here, behind one pointer, so that a
// jump back out of libjpeg finds it as it was left.
struct Session
{
    jpeg_decompress_struct info{};
    ErrorManager error{};
    QSize box;
    QImage image;
    QSize stored;
    int orientation = 1;
    bool grey = false;
    std::FILE *file = nullptr; // streamed from here when set, else from memory
    FileSource source;
    QImage strip; // a few decoded rows on their way into the shrinker
    std::optional<AreaShrinker> shrinker;

    ~Session()
    {
        if (file)
            std::fclose(file);
    }
};

// The reduction 1/d, d in 1, 2, 4, 8, that still gives at least `need`.
int ScaleDenominator(QSize stored, QSize need)
{
    for (int d = 8; d > 1; d /= 2) {
        const int w = (stored.width() + d - 1) / d;
        const int h = (stored.height() + d - 1) / d;
        if (w >= need.width() && h >= need.height())
            return d;
    }
    return 1;
}

bool Decode(Session *s, const uchar *data, qsizetype size)
{
    jpeg_decompress_struct &info = s->info;
    info.err = jpeg_std_error(&s->error.pub);
    s->error.pub.error_exit = JumpOnError;
    s->error.pub.emit_message = Silence;
    if (setjmp(s->error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    if (s->file) {
        s->source.file = s->file;
        s->source.attach(&info);
    } else
        jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_GRAYSCALE) {
        jpeg_destroy_decompress(&info); // CMYK and friends take the general way
        return false;
    }
    s->grey = info.jpeg_color_space == JCS_GRAYSCALE;
    s->stored = QSize(int(info.image_width), int(info.image_height));
    if (ExceedsPixelCap(s->stored)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            s->orientation = ExifOrientation(QByteArray::fromRawData(
                reinterpret_cast<const char *>(m->data), qsizetype(m->data_length)));
            break;
        }
    }
    const QSize box = OrientationTurnsSideways(s->orientation) ? s->box.transposed() : s->box;
    const QSize need = FitInside(s->stored, box);
    const int denominator = ScaleDenominator(s->stored, need);
    info.scale_num = 1;
    info.scale_denom = unsigned(denominator);
    info.out_color_space = JCS_EXT_BGRA;
    // Smooth chroma only matters when the decoded pixels are the printed ones;
    // a reduced picture is averaged down afterwards anyway.
    info.do_fancy_upsampling = denominator == 1 ? TRUE : FALSE;
    jpeg_start_decompress(&info);
    const QSize decoded(int(info.output_width), int(info.output_height));
    // A whole row of blocks per call: libjpeg hands out at most that many.
    constexpr int Batch = 16;
    JSAMPROW rows[Batch];
    if (need != decoded && AreaShrinker::CanShrink(decoded, need)) {
        // Shrunk as it comes: the decoded picture never exists whole, which
        // spares writing and reading back a camera picture's worth of memory.
        s->strip = QImage(decoded.width(), Batch, QImage::Format_RGB32);
        s->shrinker.emplace(decoded, need);
        if (s->strip.isNull() || s->shrinker->result().isNull()) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        for (int i = 0; i < Batch; ++i)
            rows[i] = s->strip.scanLine(i);
        while (info.output_scanline < info.output_height) {
            const JDIMENSION got = jpeg_read_scanlines(&info, rows, Batch);
            for (JDIMENSION i = 0; i < got; ++i)
                s->shrinker->addRow(rows[i]);
        }
        s->image = s->shrinker->result();
    } else {
        s->image = QImage(decoded, QImage::Format_RGB32);
        if (s->image.isNull()) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        while (info.output_scanline < info.output_height) {
            const int first = int(info.output_scanline);
            const int count = qMin(Batch, decoded.height() - first);
            for (int i = 0; i < count; ++i)
                rows[i] = s->image.scanLine(first + i);
            jpeg_read_scanlines(&info, rows, JDIMENSION(count));
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

struct HeaderSession
{
    jpeg_decompress_struct info{};
    ErrorManager error{};
    std::FILE *file = nullptr; // read from here when set, else from bytes
    QByteArray bytes;
    JpegHeader header;

    ~HeaderSession()
    {
        if (file)
            std::fclose(file);
    }
};

bool ReadHeader(HeaderSession *s)
{
    jpeg_decompress_struct &info = s->info;
    info.err = jpeg_std_error(&s->error.pub);
    s->error.pub.error_exit = JumpOnError;
    s->error.pub.emit_message = Silence;
    if (setjmp(s->error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    if (s->file)
        jpeg_stdio_src(&info, s->file);
    else
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(s->bytes.constData()),
                     static_cast<unsigned long>(s->bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&info, TRUE);
    const bool plain = info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_GRAYSCALE;
    s->header.grey = info.jpeg_color_space == JCS_GRAYSCALE;
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            s->header.orientation = ExifOrientation(QByteArray::fromRawData(
                reinterpret_cast<const char *>(m->data), qsizetype(m->data_length)));
            break;
        }
    }
    const QSize stored(int(info.image_width), int(info.image_height));
    s->header.sourceSize =
        OrientationTurnsSideways(s->header.orientation) ? stored.transposed() : stored;
    jpeg_destroy_decompress(&info);
    return plain && !stored.isEmpty();
}

// The file, when it starts like a JPEG, buffered in large reads.
std::FILE *OpenJpeg(const QString &path)
{
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return nullptr;
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
    unsigned char magic[3] = {};
    if (std::fread(magic, 1, 3, file) != 3 || magic[0] != 0xff || magic[1] != 0xd8 ||
        magic[2] != 0xff) {
        std::fclose(file);
        return nullptr;
    }
    std::rewind(file);
    return file;
}

ReducedJpeg Finish(Session &session, QSize box);

} // namespace

int ExifOrientation(const QByteArray &app1)
{
    static const char exifHead[] = {'E', 'x', 'i', 'f', 0, 0};
    if (!app1.startsWith(QByteArray::fromRawData(exifHead, 6)))
        return 1;
    return MetadataFromExif(app1).orientation;
}

std::optional<ReducedJpeg> ReadJpegReduced(const QString &path, QSize box)
{
    if (!HasJpegExtension(path))
        return std::nullopt;
    // Streamed, not mapped: a file cut short by someone else while it is
    // being decoded must not take the program down; nor read whole, since
    // faulting in a fresh buffer of a camera file's size costs more than the
    // copies of a small one.
    auto session = std::make_unique<Session>();
    session->box = box;
    session->file = OpenJpeg(path);
    if (!session->file || !Decode(session.get(), nullptr, 0))
        return std::nullopt;
    return Finish(*session, box);
}

std::optional<JpegHeader> ReadJpegHeader(const QString &path)
{
    if (!HasJpegExtension(path))
        return std::nullopt;
    auto session = std::make_unique<HeaderSession>();
    session->file = OpenJpeg(path);
    if (!session->file || !ReadHeader(session.get()))
        return std::nullopt;
    return session->header;
}

std::optional<JpegHeader> ReadJpegHeader(const QByteArray &bytes)
{
    if (!bytes.startsWith("\xff\xd8\xff"))
        return std::nullopt;
    auto session = std::make_unique<HeaderSession>();
    session->bytes = bytes;
    if (!ReadHeader(session.get()))
        return std::nullopt;
    return session->header;
}

std::optional<ReducedJpeg> DecodeJpegReduced(const QByteArray &bytes, QSize box)
{
    if (bytes.size() < 4)
        return std::nullopt;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (data[0] != 0xff || data[1] != 0xd8 || data[2] != 0xff)
        return std::nullopt;

    auto session = std::make_unique<Session>();
    session->box = box;
    if (!Decode(session.get(), data, size))
        return std::nullopt;
    return Finish(*session, box);
}

namespace {

ReducedJpeg Finish(Session &session, QSize box)
{
    ReducedJpeg out;
    const bool sideways = OrientationTurnsSideways(session.orientation);
    out.sourceSize = sideways ? session.stored.transposed() : session.stored;
    out.grey = session.grey;
    out.damaged = session.error.damaged;
    QImage image = std::move(session.image);
    const QSize fitted = FitInside(out.sourceSize, box);
    const QSize storedFit = sideways ? fitted.transposed() : fitted;
    if (storedFit != image.size())
        image = image.scaled(storedFit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Turning the reduced picture is cheaper than turning the decoded one.
    out.image = ApplyExifOrientation(image, session.orientation);
    return out;
}

} // namespace

} // namespace kelvora
