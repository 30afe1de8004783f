// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureLimits.h"

#include <QSize>
#include <QString>

namespace kelvora {

struct PicturePixels
{
    enum class Kind
    {
        Raster,     // size holds the upright picture's pixels
        Drawing,    // drawn at any size: no pixel count to speak of
        TooLarge,   // size holds more pixels than any picture may be decoded to
        Unreadable, // nothing could read the file
    };
    Kind kind = Kind::Unreadable;
    QSize size;
    // A JPEG or PNG whose data stops before its end mark: it decodes only
    // as far as the data goes.
    bool cutShort = false;
    // Unreadable: why, as DecodedPicture gives it.
    PictureFailure failure = PictureFailure::None;
    QString error;
};

// The picture's size in pixels as it is shown (EXIF orientation applied),
// read from the file's headers wherever a reader can: JPEG through our own
// header reader, the other Qt formats through QImageReader::size(). Only
// formats Qt cannot read are decoded, and then reduced. A size beyond the
// decoders' pixel cap is TooLarge.
PicturePixels ReadPicturePixels(const QString &path);

// Whether a JPEG or PNG file lacks its end mark near its end, as a file cut
// short in a copy or a download does (for a JPEG: its compressed data runs
// up to the last byte); reads only the file's tail. False for other files.
bool LooksCutShort(const QString &path);

// Whether the file is a drawing (EPS, metafile, DXF, ...), sharp at any size.
bool IsScalableDrawing(const QString &path);

} // namespace kelvora
