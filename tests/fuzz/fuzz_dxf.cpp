// SPDX-License-Identifier: GPL-3.0-or-later
// DXF drawings: the entities, blocks and their expansion, and the flat copy
// that carries a drawing out of the reading process.
#include "DxfReader.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvora::formats;
    DxfDrawing drawing;
    kelvora::PictureError error;
    if (!DxfReader::parseHere(kelvora::fuzz::Bytes(data, size), &drawing, &error)) {
        kelvora::fuzz::Require(
            (!error.text.isEmpty() && error.kind != kelvora::PictureFailure::None),
            "a failure has its reason and kind");
        return 0;
    }
    DxfDrawing copy;
    kelvora::fuzz::Require(DxfDrawing::fromBytes(drawing.toBytes(), &copy),
                           "a drawing crosses the process boundary");
    kelvora::fuzz::Require(copy.elementCount() == drawing.elementCount(),
                           "the copy holds every element");
    (void)copy.paddedExtents();
    return 0;
}
