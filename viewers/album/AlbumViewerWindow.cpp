// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumViewerWindow.h"

#include "WindowRegistry.h"

namespace kelvora {

void RegisterAlbumViewerWindow(WindowRegistry &registry)
{
    // The window is not built yet; until it is, the registry has no such kind
    // and every command that would open it says so.
    Q_UNUSED(registry);
}

} // namespace kelvora
