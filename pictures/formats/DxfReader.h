// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DxfDrawing.h"
#include "PictureFailure.h"

#include <QByteArray>
#include <QString>

namespace kelvora::formats {

// Reads the drawable entities of a DXF file (text form) into one drawing in
// model space, with block references expanded. The parser runs in a child
// process: it trusts the counts in the file when it allocates.
class DxfReader
{
public:
    // Returns false with the reason when the file holds no drawing.
    bool read(const QByteArray &data, DxfDrawing *drawing, PictureError *error);
    // The same parse in this process, for callers that are their own
    // isolation (the fuzzing harness).
    static bool parseHere(const QByteArray &data, DxfDrawing *drawing, PictureError *error);
};

} // namespace kelvora::formats
