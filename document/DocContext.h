// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

class TextMeasurer;
class PrinterOrientation;
class DateTakenReader;

// What the model needs of the print engine, shared by a document and every
// object it holds. The pointers are not owned; any may be null, and then
// heights measure 0, the printer is left alone and date-taken labels are
// empty.
struct DocContext
{
    TextMeasurer *Measurer = nullptr;
    PrinterOrientation *Printer = nullptr;
    DateTakenReader *DateReader = nullptr;
};

} // namespace kelvora
