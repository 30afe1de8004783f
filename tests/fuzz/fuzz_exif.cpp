// SPDX-License-Identifier: GPL-3.0-or-later
// The EXIF and TIFF walks: the date taken from a JPEG's APP1, a PNG's eXIf
// or a TIFF's directories, and the orientation read with a JPEG's header.
#include "ExifDateTaken.h"
#include "FuzzInput.h"
#include "JpegReducer.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvora;
    QByteArray bytes = fuzz::Bytes(data, size);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const QDateTime taken = ReadDateTaken(device);
    fuzz::Require(!taken.isValid() || taken.timeSpec() == Qt::UTC, "dates are UTC");
    // The same walk on an EXIF block handed over on its own.
    const int orientation = ExifOrientation(bytes);
    fuzz::Require(orientation >= 1 && orientation <= 8, "orientation 1 to 8");
    if (const std::optional<JpegHeader> header = ReadJpegHeader(bytes))
        fuzz::Require(header->orientation >= 1 && header->orientation <= 8,
                      "header orientation 1 to 8");
    return 0;
}
