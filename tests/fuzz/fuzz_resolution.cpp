// SPDX-License-Identifier: GPL-3.0-or-later
// The header probes the pre-print check relies on: the stated resolution of
// a JPEG, PNG, BMP/DIB or TIFF, and a JPEG's size from its headers.
#include "FuzzInput.h"
#include "JpegReducer.h"
#include "ResolutionProbe.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvora;
    QByteArray bytes = fuzz::Bytes(data, size);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const Resolution resolution = ProbeResolution(device);
    fuzz::Require(resolution.dpiX >= 0 && resolution.dpiY >= 0, "no negative resolution");
    if (const std::optional<JpegHeader> header = ReadJpegHeader(bytes))
        fuzz::Require(!header->sourceSize.isEmpty(), "a header names a size");
    return 0;
}
