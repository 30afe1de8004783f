// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintDialog.h"

#include "QtPrinterSystem.h"

#include <QPrintDialog>

namespace kelvora {

bool RunPrintDialog(QtPrinterSystem &printers, QWidget *parent, int pageCount, int &first,
                    int &last)
{
    QPrinter &printer = printers.printer();
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, qMax(1, pageCount));
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setMinMax(1, qMax(1, pageCount));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printers.settle();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = qMax(first, printer.toPage());
    } else {
        first = 1;
        last = pageCount;
    }
    return true;
}

} // namespace kelvora
