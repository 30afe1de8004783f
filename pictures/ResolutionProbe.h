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
// stated" from their own default, so the headers are read here.
Resolution ProbeResolution(const QString &path);
// The same for a whole file's bytes on an open device.
Resolution ProbeResolution(QIODevice &file);

// The same for a TIFF structure (a TIFF file, or the EXIF block of a JPEG)
// starting at offset base of device.
Resolution ProbeTiffResolution(QIODevice &device, qint64 base);

} // namespace kelvora
