// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumPrinterWindow.h"

#include "WindowRegistry.h"
#include "frmAlbumPrinter.h"

namespace kelvora {

void RegisterAlbumPrinterWindow(WindowRegistry &registry)
{
    WindowRegistry *owner = &registry;
    registry.registerWindow(
        WindowName::AlbumPrinter, [owner]() -> QWidget * { return new frmAlbumPrinter(owner); },
        true);
}

} // namespace kelvora
