// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

class PrinterSystem;
class WindowRegistry;

// Plugs the Album Printer window into the registry under
// WindowName::AlbumPrinter (one instance, created on first use), printing on
// printers.
void RegisterAlbumPrinterWindow(WindowRegistry &registry, PrinterSystem &printers);

} // namespace kelvora
