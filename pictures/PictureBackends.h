// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

#include <memory>
#include <vector>

namespace kelvora {

// Every back end, in the order the decoder asks them: Qt's readers, LibRaw, the
// format back ends (metafiles, drawings, GEM, FlashPix), GraphicsMagick, then
// Ghostscript. Built once; back ends are stateless, so any thread may use them.
const std::vector<std::unique_ptr<PictureBackend>> &PictureBackends();

// Decodes with the first back end that claims the file, trying the next
// claimant when one fails. This is the decoder alone, without the system
// loader's fall-back.
DecodedPicture DecodeWithBackends(const QString &path, QSize maxSize);

// The upright picture's size from its headers, asked of the back ends that
// claim the file; an invalid size when none can say without decoding.
QSize SizeFromHeaders(const QString &path);

// The extension as the back ends see it: lower case text after the last "."
// of the file name, empty when there is none.
QString PictureExtension(const QString &path);

} // namespace kelvora
