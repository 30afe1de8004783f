// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

class PrinterPresence;
class PrinterSystem;
class ShellVerbRemoval;
class WindowRegistry;

// Plugs every window kind the program has into the registry. The About box
// takes the program's verbs off the desktop through `verbs`.
// `printers` is what the Album Printer prints on; `presence` tells the Album
// Viewer whether any printer is there.
void RegisterAppWindows(WindowRegistry &registry, ShellVerbRemoval &verbs, PrinterSystem &printers,
                        const PrinterPresence &presence);

} // namespace kelvora
