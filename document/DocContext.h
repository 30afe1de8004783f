// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

class TextMeasurer;
class PrinterOrientation;

// What the model needs of the print engine, shared by a document and every
// object it holds. The pointers are not owned; either may be null, and then
// heights measure 0 and the printer is left alone.
struct DocContext
{
    TextMeasurer *Measurer = nullptr;
    PrinterOrientation *Printer = nullptr;
};

} // namespace kelvora
