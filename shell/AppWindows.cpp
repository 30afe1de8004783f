// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppWindows.h"

#include "AlbumPrinterWindow.h"
#include "WindowRegistry.h"
#include "frmToolbar.h"

namespace kelvora {

void RegisterAppWindows(WindowRegistry &registry)
{
    RegisterToolbarWindow(registry);
    RegisterAlbumPrinterWindow(registry);
}

} // namespace kelvora
