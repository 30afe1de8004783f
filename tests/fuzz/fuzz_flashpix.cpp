// SPDX-License-Identifier: GPL-3.0-or-later
// FlashPix: the compound document, the resolution table and the tiles, read
// once for a thumbnail and once whole.
#include "FlashPixReader.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using kelvora::formats::FlashPixReader;
    const QByteArray bytes = kelvora::fuzz::Bytes(data, size);
    for (const QSize wanted : {QSize(96, 96), QSize()}) {
        const FlashPixReader::Result result = FlashPixReader::read(bytes, wanted);
        kelvora::fuzz::Require(!result.image.isNull() ||
                                   (!result.error.text.isEmpty() &&
                                    result.error.kind != kelvora::PictureFailure::None),
                               "a failure has its reason and kind");
    }
    return 0;
}
