// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintDialog.h"

#include "QtPrinterSystem.h"

#include <QPageRanges>
#include <QPrintDialog>

namespace kelvora {

// Only ranges that start at page 1 or later are kept, and a reversed range such as 7–3 becomes
// 7–7. When nothing usable was chosen, all pages are returned, and at least 1–1 for an empty
// document.
PageRanges ChosenPages(const QPrinter &printer, int pageCount)
{
    PageRanges pages;
    if (printer.printRange() == QPrinter::PageRange) {
        for (const QPageRanges::Range &range : printer.pageRanges().toRangeList())
            if (range.from > 0)
                pages.push_back(PageRange{range.from, qMax(range.from, range.to)});
        // A dialog that sets only from/to still means one range.
        if (pages.empty() && printer.fromPage() > 0)
            pages.push_back(
                PageRange{printer.fromPage(), qMax(printer.fromPage(), printer.toPage())});
    }
    if (pages.empty())
        pages.push_back(PageRange{1, qMax(1, pageCount)});
    return pages;
}

// The printer is reset to all pages, 1 to pageCount, so an earlier choice does not carry over. On
// cancel it returns false and leaves pages untouched. After acceptance, settle() runs before the
// chosen ranges are read.
bool RunPrintDialog(QtPrinterSystem &printers, QWidget *parent, int pageCount, PageRanges &pages)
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
    pages = ChosenPages(printer, pageCount);
    return true;
}

} // namespace kelvora
