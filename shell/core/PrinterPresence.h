// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

// Whether the system has somewhere to print to. Windows that only need to
// know this get it from the composition root instead of linking the print
// engine.
class PrinterPresence
{
public:
    virtual ~PrinterPresence() = default;
    virtual bool isPrinterInstalled() const = 0;
};

} // namespace kelvora
