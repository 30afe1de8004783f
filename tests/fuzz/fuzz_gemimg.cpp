// SPDX-License-Identifier: GPL-3.0-or-later
// GEM bit images: header, records and palette.
#include "FuzzInput.h"
#include "GemImgDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using kelvora::formats::GemImgDecoder;
    const QByteArray bytes = kelvora::fuzz::Bytes(data, size);
    GemImgDecoder::Header header;
    kelvora::PictureError error;
    // Data whose header does not read ends the run here, so the size check below always has header
    // dimensions to compare with.
    if (!GemImgDecoder::readHeader(bytes, &header, &error))
        return 0;
    const QImage image = GemImgDecoder::decode(bytes, &error);
    kelvora::fuzz::Require(
        !image.isNull() || (!error.text.isEmpty() && error.kind != kelvora::PictureFailure::None),
        "a failure has its reason and kind");
    // A null image is judged only by the check above; a decoded picture must have exactly the
    // width and height its header states.
    kelvora::fuzz::Require(image.isNull() || image.size() == QSize(header.width, header.height),
                           "the picture has the header's size");
    return 0;
}
