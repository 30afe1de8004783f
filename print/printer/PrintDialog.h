// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace kelvora {

class QtPrinterSystem;

// The system print dialog on the current printer: pages 1 to pageCount, no
// selection, copies left to the driver, the PDF destination available.
// False when the user cancelled; otherwise the chosen pages are in
// first..last and the printer holds the user's choices.
bool RunPrintDialog(QtPrinterSystem &printers, QWidget *parent, int pageCount, int &first,
                    int &last);

} // namespace kelvora
