// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppWindows.h"

#include "AlbumPrinterWindow.h"
#include "AlbumViewerWindow.h"
#include "ImageViewerWindows.h"
#include "WindowRegistry.h"
#include "frmToolbar.h"

namespace kelvora {

void RegisterAppWindows(WindowRegistry &registry)
{
    RegisterToolbarWindow(registry);
    RegisterAlbumPrinterWindow(registry);
    RegisterAlbumViewerWindow(registry);
    RegisterImageViewerWindows(registry);
}

} // namespace kelvora
