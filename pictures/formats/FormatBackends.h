// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

#include <memory>
#include <vector>

namespace kelvora {

// The back ends for the formats Qt cannot read: metafiles (wmf, emf),
// WordPerfect graphics, DXF drawings, GEM IMG and FlashPix. One per format.
std::vector<std::unique_ptr<PictureBackend>> createFormatBackends();

} // namespace kelvora
