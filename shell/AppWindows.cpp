// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppWindows.h"

#include "AlbumPrinterWindow.h"
#include "AlbumViewerWindow.h"
#include "ImageViewerWindows.h"
#include "WindowRegistry.h"
#include "frmAbout.h"
#include "frmTip.h"
#include "frmToolbar.h"

#include <QCoreApplication>

namespace kelvora {

// Fills the registry with every window the program can open. Four helper calls register the
// toolbar, Album Printer, Album Viewer and image viewer windows, and two lambdas build the Tip and
// About boxes on demand with the program's folder. The lambdas keep pointers to `registry` and
// `verbs`, so both must outlive the registered factories.
void RegisterAppWindows(WindowRegistry &registry, ShellVerbRemoval &verbs, PrinterSystem &printers,
                        const PrinterPresence &presence)
{
    RegisterToolbarWindow(registry);
    RegisterAlbumPrinterWindow(registry, printers);
    RegisterAlbumViewerWindow(registry, presence);
    RegisterImageViewerWindows(registry);

    WindowRegistry *owner = &registry;
    ShellVerbRemoval *removal = &verbs;
    registry.registerWindow(WindowName::Tip, [owner]() -> QWidget * {
        return new frmTip(owner, QCoreApplication::applicationDirPath());
    });
    registry.registerWindow(WindowName::About, [owner, removal]() -> QWidget * {
        return new frmAbout(owner, removal, QCoreApplication::applicationDirPath());
    });
}

} // namespace kelvora
