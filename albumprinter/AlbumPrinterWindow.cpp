// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumPrinterWindow.h"

#include "WindowRegistry.h"
#include "frmAlbumPrinter.h"

namespace kelvora {

void RegisterAlbumPrinterWindow(WindowRegistry &registry, PrinterSystem &printers)
{
    // registry and printers must outlive every frmAlbumPrinter that the factory builds. Each call
    // of the lambda creates a new window.
    WindowRegistry *owner = &registry;
    registry.registerWindow(
        WindowName::AlbumPrinter,
        [owner, &printers]() -> QWidget * { return new frmAlbumPrinter(printers, owner); }, true);
}

} // namespace kelvora
