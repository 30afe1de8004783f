// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppWindows.h"

#include "AlbumPrinterWindow.h"
#include "WindowRegistry.h"

namespace kelvora {

void RegisterAppWindows(WindowRegistry &registry)
{
    RegisterAlbumPrinterWindow(registry);
}

} // namespace kelvora
