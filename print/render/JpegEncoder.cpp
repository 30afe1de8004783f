// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <new>
#include <utility>

namespace kelvora {
namespace {

struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// libjpeg writes straight into the array that is handed out: no buffer of
// its own to grow and copy from, and no copy at the end.
struct ArrayDestination
{
    jpeg_destination_mgr pub;
    QByteArray *out;
};

void StartArray(j_compress_ptr info)
{
    auto *d = reinterpret_cast<ArrayDestination *>(info->dest);
    d->pub.next_output_byte = reinterpret_cast<JOCTET *>(d->out->data());
    d->pub.free_in_buffer = size_t(d->out->size());
}

boolean GrowArray(j_compress_ptr info)
{
    auto *d = reinterpret_cast<ArrayDestination *>(info->dest);
    const qsizetype used = d->out->size();
    try {
        d->out->resize(used * 2);
    } catch (const std::bad_alloc &) {
        // No exception may cross libjpeg's C frames: its own error path instead.
        info->err->msg_code = JERR_OUT_OF_MEMORY;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
    d->pub.next_output_byte = reinterpret_cast<JOCTET *>(d->out->data()) + used;
    d->pub.free_in_buffer = size_t(d->out->size() - used);
    return TRUE;
}

void FinishArray(j_compress_ptr info)
{
    auto *d = reinterpret_cast<ArrayDestination *>(info->dest);
    d->out->resize(d->out->size() - qsizetype(d->pub.free_in_buffer));
    d->out->squeeze();
}

// What a jump out of libjpeg must find as it was left.
struct Session
{
    jpeg_compress_struct info{};
    ErrorManager error{};
    ArrayDestination destination{};
    QByteArray out;
};

bool Compress(Session *s, const QImage &image, int quality)
{
    jpeg_compress_struct &info = s->info;
    info.err = jpeg_std_error(&s->error.pub);
    s->error.pub.error_exit = JumpOnError;
    if (setjmp(s->error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    s->destination.pub.init_destination = StartArray;
    s->destination.pub.empty_output_buffer = GrowArray;
    s->destination.pub.term_destination = FinishArray;
    s->destination.out = &s->out;
    info.dest = &s->destination.pub;
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg only reads the rows; its API is not const-correct.
        auto row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QByteArray EncodeJpeg(const QImage &image, int quality)
{
    // BGRX in memory is Qt's 32-bit RGB on a little-endian machine only.
    if (image.isNull() || image.hasAlphaChannel() || Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return {};
    const QImage pixels = image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    Session session;
    // A photo at print quality takes well under a byte a pixel; pages past
    // what is written are never touched, and given back at the end.
    constexpr qsizetype MostReserved = 32 * 1024 * 1024;
    try {
        session.out.resize(
            std::clamp<qsizetype>(qsizetype(image.width()) * image.height(), 4096, MostReserved));
    } catch (const std::bad_alloc &) {
        return {};
    }
    if (!Compress(&session, pixels, quality))
        return {};
    return std::move(session.out);
}

} // namespace kelvora
