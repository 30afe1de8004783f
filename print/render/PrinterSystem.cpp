// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrinterSystem.h"

namespace kelvora {

namespace {
// Not owned; SetCurrentPrinterSystem sets it and CurrentPrinterSystem reads it.
PrinterSystem *g_current = nullptr;
}

PrinterSystem &CurrentPrinterSystem()
{
    // Made on first use; passing null to SetCurrentPrinterSystem brings it back.
    static NoPrinterSystem none;
    return g_current ? *g_current : none;
}

void SetCurrentPrinterSystem(PrinterSystem *system)
{
    g_current = system;
}

} // namespace kelvora
