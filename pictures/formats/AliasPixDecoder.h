// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureFailure.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kelvora::formats {

// Decodes Alias/Wavefront pictures: a 10-byte big-endian header (width,
// height, x and y offset, bits per pixel), then runs of a count byte and one
// value, grey (8 bits per pixel) or blue, green, red (24). Runs go on from
// one row into the next.
class AliasPixDecoder
{
public:
    struct Header
    {
        int width = 0;
        int height = 0;
        int xOffset = 0;
        int yOffset = 0;
        int bitsPerPixel = 0;
    };

    static constexpr int kHeaderBytes = 10;

    // Reads and checks the header; false with *error when it cannot be an
    // Alias picture of a depth we read, or the file is far too short for it.
    static bool readHeader(const QByteArray &data, Header *header, PictureError *error);
    // The full picture (grey or RGB32), or a null image with *error.
    static QImage decode(const QByteArray &data, PictureError *error);
};

} // namespace kelvora::formats
