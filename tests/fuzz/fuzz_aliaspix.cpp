// SPDX-License-Identifier: GPL-3.0-or-later
// Alias pictures: header and runs.
#include "AliasPixDecoder.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using kelvora::formats::AliasPixDecoder;
    const QByteArray bytes = kelvora::fuzz::Bytes(data, size);
    AliasPixDecoder::Header header;
    kelvora::PictureError error;
    // Inputs whose header does not read are dropped here, so the checks below only see data with a
    // header width and height to compare against.
    if (!AliasPixDecoder::readHeader(bytes, &header, &error))
        return 0;
    const QImage image = AliasPixDecoder::decode(bytes, &error);
    kelvora::fuzz::Require(
        !image.isNull() || (!error.text.isEmpty() && error.kind != kelvora::PictureFailure::None),
        "a failure has its reason and kind");
    // A null image is held only to the first check; any decoded picture must match the header's
    // width and height exactly.
    kelvora::fuzz::Require(image.isNull() || image.size() == QSize(header.width, header.height),
                           "the picture has the header's size");
    return 0;
}
