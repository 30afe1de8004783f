// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

class PrinterPresence;
class WindowRegistry;

// Plugs the Album Viewer into the registry under WindowName::AlbumViewer.
// printers: asked before the Album Printer opens; it outlives the registry.
void RegisterAlbumViewerWindow(WindowRegistry &registry, const PrinterPresence &printers);

} // namespace kelvora
