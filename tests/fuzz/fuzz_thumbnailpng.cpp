// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnail cache's PNG reader; what it reads must write and read back.
#include "FuzzInput.h"
#include "ThumbnailPng.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvora;
    const QImage image = DecodeThumbnailPng(fuzz::Bytes(data, size));
    if (image.isNull())
        return 0;
    fuzz::Require(image.width() <= 4096 && image.height() <= 4096, "a thumbnail's size");
    const QImage again = DecodeThumbnailPng(EncodeThumbnailPng(image));
    fuzz::Require(again.size() == image.size(), "a thumbnail reads back");
    return 0;
}
