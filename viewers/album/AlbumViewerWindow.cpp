// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumViewerWindow.h"

#include "PrinterPresence.h"
#include "WindowRegistry.h"
#include "frmAlbumViewer.h"

namespace kelvora {

void RegisterAlbumViewerWindow(WindowRegistry &registry, const PrinterPresence &printers)
{
    // Pointers are captured, not the references. The registry and the printers must outlive every
    // window the factory makes. Each new viewer asks the presence at the time it checks.
    WindowRegistry *owner = &registry;
    const PrinterPresence *presence = &printers;
    registry.registerWindow(
        WindowName::AlbumViewer,
        [owner, presence]() -> QWidget * {
            return new frmAlbumViewer(owner, [presence] { return presence->isPrinterInstalled(); });
        },
        true);
}

} // namespace kelvora
