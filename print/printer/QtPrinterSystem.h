// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PrinterSystem.h"
#include "PrinterTarget.h"

#include <QPrinter>

namespace kelvora {

// The machine's printers: every CUPS queue, plus the PDF destination that is
// always there, so a machine without a queue can still print to a file.
// Starts on the default queue, or on the PDF destination when there is none.
class QtPrinterSystem : public PrinterSystem
{
public:
    QtPrinterSystem();
    ~QtPrinterSystem() override;

    // "Print to File (PDF)", as Qt's print dialog calls it.
    static QString PdfDestinationName();

    // The PDF destination always counts; the queues as last listed.
    int printerCount() const override;
    // Asks CUPS afresh.
    QStringList printerNames() const override;
    QString currentPrinterName() const override;
    bool selectPrinter(const QString &name) override;
    // A queue's sizes as CUPS reports them; the PDF destination takes the
    // common office and photo sizes.
    QList<QPageSize> paperSizesOf(const QString &printer) const override;
    QPageSize paperSize() const override;
    bool setPaperSize(const QPageSize &size) override;
    // The PDF destination, writing to the given file.
    void selectPdfFile(const QString &fileName);
    bool isPdfDestination() const;

    bool readPaper(PaperInfo &paper) override;
    int orientation() const override;
    bool setOrientation(int orientation) override;
    PrintTarget *printTarget() override { return &m_target; }
    // The system print dialog (RunPrintDialog).
    bool choosePages(QObject *owner, int pageCount, PageRanges &pages) override;

    // The printer settings the print dialog edits; call settle() afterwards.
    QPrinter &printer() { return m_printer; }
    // Brings the settings back in line after the dialog changed them: the
    // PDF destination's margins and the pictures' resolution.
    void settle();

    // Pixels per inch of paper at which pictures are printed on the PDF
    // destination (and on a queue that does not say).
    static constexpr int PdfResolution = 300;

private:
    mutable int m_queueCount = 0;
    QPrinter m_printer;
    PrinterTarget m_target;
};

// Makes the machine's printers the process's printer system (once; the
// object lives until the program ends).
QtPrinterSystem &InstallSystemPrinters();

} // namespace kelvora
