// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureFailure.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace kelvora::formats {

// Reads FlashPix pictures: an OLE2 compound document holding the picture
// at several resolutions, each cut into tiles that are stored raw, as one
// colour, or JPEG-compressed.
class FlashPixReader
{
public:
    struct Result
    {
        QImage image;     // the chosen resolution, not yet scaled
        QSize fullSize;   // the highest resolution's size
        int channels = 0; // colour channels of the chosen resolution
        int dpiX = 0;
        int dpiY = 0;
        PictureError error;
    };

    // Decodes the smallest resolution that is at least as large as the
    // picture reduced to fit wanted (the highest when wanted is empty).
    static Result read(const QByteArray &file, QSize wanted);
};

} // namespace kelvora::formats
