// SPDX-License-Identifier: GPL-3.0-or-later
#include "GemImgDecoder.h"

#include "FormatLimits.h"

#include <QtEndian>
#include <algorithm>
#include <vector>

namespace kelvora::formats {

namespace {

// The base header is eight big-endian 16-bit words. readHeader reads words 1 to 7 and refuses data
// or header lengths shorter than this.
constexpr int kBaseHeaderWords = 8;

quint16 wordAt(const QByteArray &d, int index)
{
    // The index counts 16-bit big-endian words, not bytes, and the caller must make sure that byte
    // 2 * index + 1 lies inside d.
    return qFromBigEndian<quint16>(d.constData() + 2 * index);
}

// The desktop's standard pens, used when the file brings no palette.
const QRgb kStandardColours[16] = {
    qRgb(255, 255, 255), qRgb(0, 0, 0),       qRgb(255, 0, 0),   qRgb(0, 255, 0),
    qRgb(0, 0, 255),     qRgb(0, 255, 255),   qRgb(255, 255, 0), qRgb(255, 0, 255),
    qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(128, 0, 0),   qRgb(0, 128, 0),
    qRgb(0, 0, 128),     qRgb(0, 128, 128),   qRgb(128, 128, 0), qRgb(128, 0, 128),
};

QList<QRgb> palette(const QByteArray &d, const GemImgDecoder::Header &h)
{
    // Planes is at most 8 after readHeader, so there are at most 256 entries, which fits an 8-bit
    // indexed image.
    const int count = 1 << h.planes;
    QList<QRgb> colours(count);
    if (h.planes == 1) {
        colours[0] = qRgb(255, 255, 255);
        colours[1] = qRgb(0, 0, 0);
    } else if (h.planes <= 4) {
        // With 2 to 4 planes the first count standard pens are used, up to all 16.
        for (int i = 0; i < count; ++i)
            colours[i] = kStandardColours[i];
    } else {
        // This is a grey ramp from white at index 0 to black at count - 1. For example, with 8
        // planes, index 128 gives 255 - 128 = 127.
        for (int i = 0; i < count; ++i)
            colours[i] = qRgb(255 - i * 255 / (count - 1), 255 - i * 255 / (count - 1),
                              255 - i * 255 / (count - 1));
    }
    // The XIMG extension: its mark, an RGB colour model, then red, green and
    // blue per colour in thousandths.
    if (h.headerWords >= 11 && d.size() >= 22 && d.mid(16, 4) == "XIMG" && wordAt(d, 10) == 0) {
        // Each colour takes three words after word 10, so the header length bounds how many can be
        // read. For example, 59 header words give (59 - 11) / 3 = 16 colours. Because readHeader
        // has checked that the header fits in d, these reads stay inside it.
        const int available = (h.headerWords - 11) / 3;
        const int n = std::min(count, available);
        for (int i = 0; i < n; ++i) {
            auto level = [&](int k) {
                // Converts thousandths to 0 to 255: 1000 gives 255 and 500 gives 127, and the
                // clamp caps values above 1000.
                return std::clamp(int(wordAt(d, 11 + 3 * i + k)) * 255 / 1000, 0, 255);
            };
            colours[i] = qRgb(level(0), level(1), level(2));
        }
    }
    return colours;
}

} // namespace

bool GemImgDecoder::readHeader(const QByteArray &d, Header *h, PictureError *error)
{
    if (d.size() < 2 * kBaseHeaderWords) {
        error->set(PictureFailure::NotAPicture,
                   QStringLiteral("The file is too short for a GEM image."));
        return false;
    }
    h->headerWords = wordAt(d, 1);
    h->planes = wordAt(d, 2);
    h->patternLength = wordAt(d, 3);
    h->micronsX = wordAt(d, 4);
    h->micronsY = wordAt(d, 5);
    h->width = wordAt(d, 6);
    h->height = wordAt(d, 7);
    if (h->headerWords < kBaseHeaderWords || h->planes < 1 || h->patternLength < 1 ||
        h->patternLength > 8 || h->width < 1 || h->height < 1) {
        error->set(PictureFailure::NotAPicture,
                   QStringLiteral("The file is not a GEM image or its header is damaged."));
        return false;
    }
    // The whole header, including any XIMG palette, must lie inside the data before palette()
    // reads it.
    if (qsizetype(h->headerWords) * 2 > d.size()) {
        error->set(PictureFailure::Damaged, QStringLiteral("The GEM image is incomplete."));
        return false;
    }
    if (h->planes > 8) {
        error->set(
            PictureFailure::Other,
            QStringLiteral("GEM images with %1 colour planes are not supported.").arg(h->planes));
        return false;
    }
    // The product is taken in 64 bits because width and height may each reach 65535.
    if (qint64(h->width) * h->height > kMaxPixels) {
        error->set(PictureFailure::TooLarge, QStringLiteral("The picture is too large."),
                   QSize(h->width, h->height));
        return false;
    }
    return true;
}

QImage GemImgDecoder::decode(const QByteArray &d, PictureError *error)
{
    Header h;
    if (!readHeader(d, &h, error))
        return {};
    // Each plane's row is padded to whole bytes, and the planes of a line are stored one after
    // another. For example, width 10 gives 2 bytes per plane, so 4 planes take 8 bytes.
    const int bytesPerPlane = (h.width + 7) / 8;
    const int lineBytes = bytesPerPlane * h.planes;

    QImage image(h.width, h.height, QImage::Format_Indexed8);
    if (image.isNull()) {
        error->set(PictureFailure::TooLarge, QStringLiteral("Not enough memory for the picture."),
                   QSize(h.width, h.height));
        return {};
    }
    image.setColorTable(palette(d, h));

    std::vector<uchar> line(size_t(lineBytes), 0);
    int filled = 0; // bytes of the current line decoded so far
    int row = 0;    // next row of the image to write
    int repeat = 1; // how many rows the current line stands for
    auto emitLine = [&]() {
        // Writes repeat copies of the finished line but stops at the last row, so a replication
        // count that reaches past the picture is cut off.
        for (int r = 0; r < repeat && row < h.height; ++r, ++row) {
            uchar *out = image.scanLine(row);
            for (int x = 0; x < h.width; ++x) {
                const int byte = x >> 3;
                const int bit = 7 - (x & 7);
                int index = 0;
                // Bit p of a pixel's index comes from plane p at the same bit position, with the
                // byte's highest bit being the leftmost pixel.
                for (int p = 0; p < h.planes; ++p)
                    index |= ((line[size_t(p) * size_t(bytesPerPlane) + size_t(byte)] >> bit) & 1)
                             << p;
                out[x] = uchar(index);
            }
        }
        // Resetting repeat makes a replication record apply only to the single line that follows
        // it.
        filled = 0;
        repeat = 1;
    };
    // Runs may spill over into the next plane or line.
    auto put = [&](uchar value) {
        line[size_t(filled++)] = value;
        if (filled == lineBytes)
            emitLine();
    };

    const qsizetype end = d.size();
    // Pixel records start right after the header, whose length is given in words.
    qsizetype pos = qsizetype(h.headerWords) * 2;
    const auto *src = reinterpret_cast<const uchar *>(d.constData());
    // Running out of data before a record starts is reported at once. A record cut off partway
    // breaks out of the loop and is reported as incomplete below.
    while (row < h.height) {
        if (pos >= end) {
            error->set(PictureFailure::Damaged, QStringLiteral("The GEM image is incomplete."));
            return {};
        }
        const uchar code = src[pos++];
        if (code == 0x00) {
            if (pos >= end)
                break;
            const uchar count = src[pos++];
            if (count == 0) {
                // 00 00 FF n: the next line is repeated n times.
                if (pos + 2 > end)
                    break;
                if (src[pos] != 0xFF) {
                    error->set(PictureFailure::Damaged,
                               QStringLiteral("The GEM image is damaged."));
                    return {};
                }
                // A replication count of 0 is treated as 1.
                repeat = std::max(1, int(src[pos + 1]));
                pos += 2;
            } else {
                // The pattern of patternLength bytes is emitted count times. For example, a
                // pattern length of 2 and a count of 3 put 6 bytes.
                if (pos + h.patternLength > end)
                    break;
                for (int n = 0; n < count && row < h.height; ++n)
                    for (int k = 0; k < h.patternLength && row < h.height; ++k)
                        put(src[pos + k]);
                pos += h.patternLength;
            }
        } else if (code == 0x80) {
            if (pos >= end)
                break;
            // A bit string copies count literal bytes straight from the data.
            const int count = src[pos++];
            if (pos + count > end)
                break;
            for (int n = 0; n < count && row < h.height; ++n)
                put(src[pos + n]);
            pos += count;
        } else {
            // A solid run: the high bit chooses all ones or all zeros, and the low seven bits give
            // the byte count. For example, 0x85 puts five 0xFF bytes. Codes 0x00 and 0x80 are
            // taken above, so the count here is 1 to 127.
            const uchar value = (code & 0x80) ? 0xFF : 0x00;
            for (int n = 0; n < (code & 0x7F) && row < h.height; ++n)
                put(value);
        }
    }
    // Only reached through one of the breaks, when a record was cut off before every row was
    // written.
    if (row < h.height) {
        error->set(PictureFailure::Damaged, QStringLiteral("The GEM image is incomplete."));
        return {};
    }
    // Any data left after the last row is ignored.
    return image;
}

} // namespace kelvora::formats
