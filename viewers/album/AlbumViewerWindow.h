// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

class WindowRegistry;

// Plugs the Album Viewer into the registry under WindowName::AlbumViewer.
void RegisterAlbumViewerWindow(WindowRegistry &registry);

} // namespace kelvora
