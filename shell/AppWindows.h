// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

class PrinterPresence;
class ShellVerbRemoval;
class WindowRegistry;

// Plugs every window kind the program has into the registry. The About box
// takes the program's verbs off the desktop through `verbs`.
void RegisterAppWindows(WindowRegistry &registry, ShellVerbRemoval &verbs,
                        const PrinterPresence &printers);

} // namespace kelvora
