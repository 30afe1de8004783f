// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageViewerWindows.h"

#include "WindowRegistry.h"

namespace kelvora {

void RegisterImageViewerWindows(WindowRegistry &registry)
{
    // Not built yet; see RegisterAlbumViewerWindow.
    Q_UNUSED(registry);
}

} // namespace kelvora
