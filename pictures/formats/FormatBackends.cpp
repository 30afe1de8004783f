// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatBackends.h"

#include "AliasPixBackend.h"
#include "DxfBackend.h"
#include "EmfBackend.h"
#include "FlashPixBackend.h"
#include "GemImgBackend.h"
#include "WmfBackend.h"
#include "WpgBackend.h"

namespace kelvora {

// Builds a fresh set on each call, with each back end owned by the returned vector. The vector's
// order is the order of the pushes below, WMF first and AliasPix last, so walking it front to back
// meets them in that sequence.
std::vector<std::unique_ptr<PictureBackend>> createFormatBackends()
{
    std::vector<std::unique_ptr<PictureBackend>> backends;
    backends.push_back(std::make_unique<WmfBackend>());
    backends.push_back(std::make_unique<EmfBackend>());
    backends.push_back(std::make_unique<WpgBackend>());
    backends.push_back(std::make_unique<DxfBackend>());
    backends.push_back(std::make_unique<GemImgBackend>());
    backends.push_back(std::make_unique<FlashPixBackend>());
    backends.push_back(std::make_unique<AliasPixBackend>());
    return backends;
}

} // namespace kelvora
