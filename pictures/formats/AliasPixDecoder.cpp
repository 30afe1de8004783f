// SPDX-License-Identifier: GPL-3.0-or-later
#include "AliasPixDecoder.h"

#include "FormatLimits.h"

#include <QtEndian>
#include <algorithm>

namespace kelvora::formats {

namespace {

// The index-th 16-bit big-endian word of the header; the caller must already have checked that
// kHeaderBytes bytes are present.
int wordAt(const QByteArray &d, int index)
{
    return qFromBigEndian<quint16>(d.constData() + 2 * index);
}

} // namespace

bool AliasPixDecoder::readHeader(const QByteArray &d, Header *h, PictureError *error)
{
    if (d.size() < kHeaderBytes) {
        error->set(PictureFailure::NotAPicture,
                   QStringLiteral("The file is too short for an Alias picture."));
        return false;
    }
    h->width = wordAt(d, 0);
    h->height = wordAt(d, 1);
    h->xOffset = wordAt(d, 2);
    h->yOffset = wordAt(d, 3);
    h->bitsPerPixel = wordAt(d, 4);
    // A zero width or height, or a depth other than 8 or 24, means the file is no Alias picture we
    // read.
    if (h->width < 1 || h->height < 1 || (h->bitsPerPixel != 8 && h->bitsPerPixel != 24)) {
        error->set(PictureFailure::NotAPicture,
                   QStringLiteral("The file is not an Alias picture or its header is damaged."));
        return false;
    }
    // Computed in 64 bits, since 65535 × 65535 would overflow an int.
    const qint64 pixels = qint64(h->width) * h->height;
    if (pixels > kMaxPixels) {
        error->set(PictureFailure::TooLarge, QStringLiteral("The picture is too large."),
                   QSize(h->width, h->height));
        return false;
    }
    // A run covers at most 255 pixels: a file far shorter than that allows
    // is refused before any memory is taken for it.
    const qint64 runBytes = 1 + h->bitsPerPixel / 8;
    // Example: a 1000 × 1000 grey picture needs at least 3922 runs of 2 bytes, so fewer than 7844
    // bytes after the header are refused.
    if (d.size() - kHeaderBytes < (pixels + 254) / 255 * runBytes) {
        error->set(PictureFailure::Damaged, QStringLiteral("The Alias picture is incomplete."));
        return false;
    }
    return true;
}

QImage AliasPixDecoder::decode(const QByteArray &d, PictureError *error)
{
    Header h;
    if (!readHeader(d, &h, error))
        return {};
    const bool grey = h.bitsPerPixel == 8;
    // Grey files become Grayscale8 with one byte per pixel, 24-bit ones RGB32 with one QRgb per
    // pixel.
    QImage image(h.width, h.height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    // A null image here means the allocation failed; it is reported as TooLarge with the claimed
    // size.
    if (image.isNull()) {
        error->set(PictureFailure::TooLarge, QStringLiteral("Not enough memory for the picture."),
                   QSize(h.width, h.height));
        return {};
    }

    const auto *src = reinterpret_cast<const uchar *>(d.constData());
    const qsizetype end = d.size();
    // A run is one count byte followed by one grey byte or three colour bytes.
    const qsizetype runBytes = grey ? 2 : 4;
    qsizetype pos = kHeaderBytes;
    int x = 0;
    int y = 0;
    while (y < h.height) {
        // The data ended before every row was filled.
        if (pos + runBytes > end) {
            error->set(PictureFailure::Damaged, QStringLiteral("The Alias picture is incomplete."));
            return {};
        }
        int count = src[pos];
        // A zero count would never advance the position, so it is treated as damage.
        if (count == 0) {
            error->set(PictureFailure::Damaged, QStringLiteral("The Alias picture is damaged."));
            return {};
        }
        // A last run that reaches past the picture's end is cut short.
        while (count > 0 && y < h.height) {
            // A run fills at most the rest of the current row and carries on at the start of the
            // next: with width 100, x at 90 and count 25, 10 pixels go here and 15 on the next
            // row.
            const int n = std::min(count, h.width - x);
            uchar *line = image.scanLine(y);
            if (grey) {
                std::fill_n(line + x, n, src[pos + 1]);
            } else {
                // The bytes after the count are blue, green, red, so red comes from the last of
                // them.
                const QRgb colour = qRgb(src[pos + 3], src[pos + 2], src[pos + 1]);
                std::fill_n(reinterpret_cast<QRgb *>(line) + x, n, colour);
            }
            count -= n;
            x += n;
            if (x == h.width) {
                x = 0;
                ++y;
            }
        }
        pos += runBytes;
    }
    return image;
}

} // namespace kelvora::formats
