// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureFailure.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace kelvora::formats {

// Decodes GEM bit images: 1 to 8 bit planes, run-length, pattern-run and
// bit-string records with vertical replication, and the XIMG palette.
class GemImgDecoder
{
public:
    struct Header
    {
        int headerWords = 0;
        int planes = 0;
        int patternLength = 0;
        int micronsX = 0; // pixel width in micrometres
        int micronsY = 0;
        int width = 0;
        int height = 0;
    };

    // Reads the header; false with *error when it is not a GEM image.
    static bool readHeader(const QByteArray &data, Header *header, PictureError *error);
    // The full picture, or a null image with *error.
    static QImage decode(const QByteArray &data, PictureError *error);
};

} // namespace kelvora::formats
