// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorCount.h"

#include <algorithm>

namespace kelvora {

// Colour counts all three channels and grey only one, so 8 bits per channel gives 2^24 for colour
// and 256 for grey; the clamp keeps the shift between 1 and 48, so a depth of 0 still gives 2 and
// 20 bits of colour stops at 2^48.
qint64 ColorCountForDepth(int bitsPerChannel, bool grey)
{
    const int bits = std::clamp(grey ? bitsPerChannel : 3 * bitsPerChannel, 1, 48);
    return qint64(1) << bits;
}

qint64 ColorCountForFormat(QImage::Format format)
{
    switch (format) {
    // A null or invalid format can hold no colours at all.
    case QImage::Format_Invalid:
        return 0;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 2;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
        return 256;
    case QImage::Format_Grayscale16:
        return 65536;
    case QImage::Format_RGB444:
    case QImage::Format_ARGB4444_Premultiplied:
        return qint64(1) << 12;
    case QImage::Format_RGB555:
    case QImage::Format_ARGB8555_Premultiplied:
        return qint64(1) << 15;
    // Alpha bits are never counted, so each premultiplied alpha format here counts the same as the
    // opaque format listed with it.
    case QImage::Format_RGB16:
    case QImage::Format_ARGB8565_Premultiplied:
        return qint64(1) << 16;
    case QImage::Format_RGB666:
    case QImage::Format_ARGB6666_Premultiplied:
        return qint64(1) << 18;
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
        return qint64(1) << 30;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return qint64(1) << 48;
    // Every format not listed, including the 8-bit-per-channel RGB32 and ARGB32 families, counts
    // as 24-bit colour.
    default:
        return qint64(1) << 24;
    }
}

qint64 ColorCountOf(const QImage &image)
{
    if (image.isNull())
        return 0;
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB) {
        // A palette format with an empty palette falls back to its format's full count: 256, or 2
        // for the one-bit formats.
        if (image.colorCount() > 0)
            return image.colorCount();
    }
    return ColorCountForFormat(image.format());
}

} // namespace kelvora
