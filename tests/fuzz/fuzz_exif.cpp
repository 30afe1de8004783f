// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata reader over any file's bytes (JPEG, TIFF, PNG, WebP, HEIF,
// RAW headers), over a bare EXIF block as decoding libraries hand it over,
// and the orientation read with a JPEG's header. Every exiv2 failure must
// end as "not stated", never as an escaped exception.
#include "FuzzInput.h"
#include "JpegReducer.h"
#include "PictureMetadata.h"

namespace {

void RequireSane(const kelvora::PictureMetadata &metadata)
{
    using kelvora::fuzz::Require;
    Require(!metadata.dateTaken.isValid() || metadata.dateTaken.timeSpec() == Qt::UTC,
            "dates are UTC");
    Require(metadata.orientation >= 1 && metadata.orientation <= 8, "orientation 1 to 8");
    Require(metadata.dpiX >= 0 && metadata.dpiY >= 0, "no negative resolution");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvora;
    const QByteArray bytes = fuzz::Bytes(data, size);
    RequireSane(ReadPictureMetadata(bytes));
    RequireSane(MetadataFromExif(bytes));
    const int orientation = ExifOrientation(bytes);
    fuzz::Require(orientation >= 1 && orientation <= 8, "orientation 1 to 8");
    if (const std::optional<JpegHeader> header = ReadJpegHeader(bytes))
        fuzz::Require(header->orientation >= 1 && header->orientation <= 8,
                      "header orientation 1 to 8");
    return 0;
}
