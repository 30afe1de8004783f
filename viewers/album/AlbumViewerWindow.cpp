// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumViewerWindow.h"

#include "PrinterSystem.h"
#include "WindowRegistry.h"
#include "frmAlbumViewer.h"

namespace kelvora {

void RegisterAlbumViewerWindow(WindowRegistry &registry)
{
    WindowRegistry *owner = &registry;
    registry.registerWindow(
        WindowName::AlbumViewer,
        [owner]() -> QWidget * {
            return new frmAlbumViewer(owner,
                                      [] { return CurrentPrinterSystem().isPrinterInstalled(); });
        },
        true);
}

} // namespace kelvora
