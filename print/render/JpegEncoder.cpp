// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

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

// What a jump out of libjpeg must find as it was left.
struct Session
{
    jpeg_compress_struct info{};
    ErrorManager error{};
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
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
    jpeg_mem_dest(&info, &s->buffer, &s->size);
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
    const bool ok = Compress(&session, pixels, quality);
    QByteArray out;
    if (ok)
        out = QByteArray(reinterpret_cast<const char *>(session.buffer), qsizetype(session.size));
    std::free(session.buffer);
    return out;
}

} // namespace kelvora
