// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QIODevice;

namespace kelvora {

struct Resolution
{
    int dpiX = 0;
    int dpiY = 0;
};

// Reads the resolution a JPEG, PNG, BMP/DIB or TIFF file states in its
// headers; 0 where the file says nothing. Qt's readers cannot tell "not
// stated" from their own default, so the headers are read here. EXIF and
// TIFF tags come through the metadata reader; the JFIF density, PNG's pHYs
// and the bitmap header are not metadata it knows, so they are read here.
Resolution ProbeResolution(const QString &path);
// The same for a whole file's bytes on an open device.
Resolution ProbeResolution(QIODevice &file);

} // namespace kelvora
