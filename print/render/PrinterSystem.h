// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kelvora {

class PrintTarget;

// Pages to print, counted from 1. Only a first page: that page alone; only a
// last page: from the first page to it; neither: every page. Pages beyond
// the document are brought inside it.
struct PageRange
{
    std::optional<int> first;
    std::optional<int> last;
};

// Several ranges, as a print dialog gives "1,3" or "1-2,5". Each page
// prints once, in ascending order; an empty list prints every page.
using PageRanges = std::vector<PageRange>;

// Sheet and printable sizes of a printer, in twips.
struct PaperInfo
{
    float paperWidth = 0;
    float paperHeight = 0;
    float printableWidth = 0;
    float printableHeight = 0;
};

// The machine's printers as the program sees them. Production code has the
// system's print queues plus a PDF destination; tests install doubles.
class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;

    // Installed printers (the PDF destination counts).
    virtual int printerCount() const = 0;
    bool isPrinterInstalled() const { return printerCount() > 0; }
    virtual QStringList printerNames() const = 0;
    virtual QString currentPrinterName() const = 0;
    // A name of printerNames(); false when there is no such printer.
    virtual bool selectPrinter(const QString &name) { return name == currentPrinterName(); }

    // The paper sizes a printer reports, as it names them.
    virtual QList<QPageSize> paperSizesOf(const QString &printer) const
    {
        Q_UNUSED(printer);
        return {};
    }
    QList<QPageSize> paperSizes() const { return paperSizesOf(currentPrinterName()); }
    virtual QPageSize paperSize() const { return {}; }
    // One of paperSizes(); false when the printer cannot take it now.
    virtual bool setPaperSize(const QPageSize &size)
    {
        Q_UNUSED(size);
        return false;
    }

    // The current printer's paper in twips; false when it cannot be read.
    virtual bool readPaper(PaperInfo &paper) = 0;
    // 1 portrait, 2 landscape, 0 without a printer.
    virtual int orientation() const = 0;
    virtual bool setOrientation(int orientation) = 0;

    // The current printer as a drawing target; null without a printer.
    virtual PrintTarget *printTarget() = 0;

    // Asks for printer and pages of pageCount on this system's print dialog,
    // over owner (a window, or null); false when the user cancelled. A system
    // without a dialog of its own prints every page.
    virtual bool choosePages(QObject *owner, int pageCount, PageRanges &pages)
    {
        Q_UNUSED(owner);
        pages = {PageRange{1, pageCount}};
        return true;
    }
};

// A machine without any printer.
class NoPrinterSystem : public PrinterSystem
{
public:
    int printerCount() const override { return 0; }
    QStringList printerNames() const override { return {}; }
    QString currentPrinterName() const override { return {}; }
    bool readPaper(PaperInfo &) override { return false; }
    int orientation() const override { return 0; }
    bool setOrientation(int) override { return false; }
    PrintTarget *printTarget() override { return nullptr; }
};

// The process's printer system: the one installed last, or a system without
// printers when none was installed. The caller keeps ownership.
PrinterSystem &CurrentPrinterSystem();
void SetCurrentPrinterSystem(PrinterSystem *system);

} // namespace kelvora
