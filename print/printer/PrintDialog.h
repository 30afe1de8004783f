// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocControl.h"

class QPrinter;
class QWidget;

namespace kelvora {

class QtPrinterSystem;

// The system print dialog on the current printer: pages 1 to pageCount, no
// selection, copies left to the driver, the PDF destination available.
// False when the user cancelled; otherwise pages holds the chosen pages and
// the printer holds the user's choices.
bool RunPrintDialog(QtPrinterSystem &printers, QWidget *parent, int pageCount, PageRanges &pages);

// The pages a printer's settings ask for: every page unless a page range was
// chosen, and then each of its ranges ("1,3" is pages 1 and 3, not 1 to 3).
PageRanges ChosenPages(const QPrinter &printer, int pageCount);

} // namespace kelvora
