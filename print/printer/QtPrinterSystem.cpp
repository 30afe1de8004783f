// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinterSystem.h"

#include "CupsJob.h"
#include "PrintDialog.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPrinterInfo>
#include <QWidget>

namespace kelvora {

namespace {

// The user's paper: Letter where US measures are used, else A4.
QPageSize LocalePaper()
{
    // Letter only for the US measurement system; every other system gets A4.
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
               ? QPageSize(QPageSize::Letter)
               : QPageSize(QPageSize::A4);
}

// A quarter inch all round.
const QMarginsF PdfMargins(18, 18, 18, 18);

} // namespace

// The member order puts m_printer before m_target, so the printer is built when the target takes
// its reference to it.
QtPrinterSystem::QtPrinterSystem() : m_printer(QPrinter::HighResolution), m_target(m_printer)
{
    const QString queue = QPrinterInfo::defaultPrinterName();
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    // The queue count is cached here and refreshed by printerNames().
    m_queueCount = int(queues.size());
    // Default queue first, then the first listed queue, else the PDF destination with no file name
    // yet.
    if (!queue.isEmpty())
        selectPrinter(queue);
    else if (!queues.isEmpty())
        selectPrinter(queues.first());
    else
        selectPdfFile(QString());
}

QtPrinterSystem::~QtPrinterSystem() = default;

QString QtPrinterSystem::PdfDestinationName()
{
    return QCoreApplication::translate("QPrintDialog", "Print to File (PDF)");
}

int QtPrinterSystem::printerCount() const
{
    // Text is measured on the printer many times a layout: no round trip to CUPS.
    return m_queueCount + 1;
}

QStringList QtPrinterSystem::printerNames() const
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // mutable lets this const call refresh the cached count that printerCount() adds 1 to: two
    // queues give 3.
    m_queueCount = int(names.size());
    return names << PdfDestinationName();
}

QString QtPrinterSystem::currentPrinterName() const
{
    return isPdfDestination() ? PdfDestinationName() : m_printer.printerName();
}

bool QtPrinterSystem::isPdfDestination() const
{
    return m_printer.outputFormat() == QPrinter::PdfFormat;
}

bool QtPrinterSystem::selectPrinter(const QString &name)
{
    // Choosing the PDF destination by name keeps whatever file name the printer already has.
    if (name == PdfDestinationName()) {
        selectPdfFile(m_printer.outputFileName());
        return true;
    }
    // An unknown name leaves every setting unchanged.
    if (!QPrinterInfo::availablePrinterNames().contains(name))
        return false;
    // The orientation is read first and put back after the queue changes, so switching printers
    // keeps portrait or landscape.
    const QPageLayout::Orientation orientation = m_printer.pageLayout().orientation();
    m_printer.setOutputFileName(QString());
    m_printer.setOutputFormat(QPrinter::NativeFormat);
    m_printer.setPrinterName(name);
    m_printer.setPageOrientation(orientation);
    settle();
    return true;
}

void QtPrinterSystem::selectPdfFile(const QString &fileName)
{
    const QPageLayout::Orientation orientation = m_printer.pageLayout().orientation();
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(fileName);
    // The PDF destination always starts again on the locale's paper with quarter-inch margins;
    // only the orientation comes over from a queue.
    m_printer.setPageLayout(
        QPageLayout(LocalePaper(), orientation, PdfMargins, QPageLayout::Point));
    settle();
}

void QtPrinterSystem::settle()
{
    // The PDF destination gets its margins back and 300 pixels per inch.
    if (isPdfDestination()) {
        m_printer.setPageMargins(PdfMargins, QPageLayout::Point);
        m_printer.setResolution(PdfResolution);
        return;
    }
    // A queue's own resolution is used only from 72 to 2400 dpi; anything else, such as 0 from a
    // queue that does not say, falls back to 300.
    const int dpi = CupsJob::DefaultResolution(m_printer.printerName());
    m_printer.setResolution(dpi >= 72 && dpi <= 2400 ? dpi : PdfResolution);
}

// Fails, leaving `paper` untouched, for an invalid layout or an empty sheet or printable area.
bool QtPrinterSystem::readPaper(PaperInfo &paper)
{
    const QPageLayout layout = m_printer.pageLayout();
    if (!layout.isValid())
        return false;
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    if (full.isEmpty() || printable.isEmpty())
        return false;
    // Sheet sizes in whole twips (20 per point).
    paper.paperWidth = float(qRound(full.width() * 20));
    paper.paperHeight = float(qRound(full.height() * 20));
    paper.printableWidth = float(printable.width() * 20);
    paper.printableHeight = float(printable.height() * 20);
    return true;
}

QList<QPageSize> QtPrinterSystem::paperSizesOf(const QString &printer) const
{
    if (printer == PdfDestinationName())
        return {QPageSize(QPageSize::A4),
                QPageSize(QPageSize::Letter),
                QPageSize(QPageSize::Legal),
                QPageSize(QPageSize::A3),
                QPageSize(QPageSize::A5),
                QPageSize(QPageSize::A6),
                QPageSize(QPageSize::Executive),
                QPageSize(QSizeF(4, 6), QPageSize::Inch, QStringLiteral("4 x 6 in")),
                QPageSize(QSizeF(5, 7), QPageSize::Inch, QStringLiteral("5 x 7 in")),
                QPageSize(QPageSize::Imperial8x10)};
    // A queue's sizes come from Qt's printer information for that name.
    return QPrinterInfo::printerInfo(printer).supportedPageSizes();
}

QPageSize QtPrinterSystem::paperSize() const
{
    return m_printer.pageLayout().pageSize();
}

bool QtPrinterSystem::setPaperSize(const QPageSize &size)
{
    // Refused while a job runs, so its sheets keep one size.
    if (!size.isValid() || m_target.isDocumentOpen())
        return false;
    if (!m_printer.setPageSize(size))
        return false;
    settle();
    return true;
}

int QtPrinterSystem::orientation() const
{
    // 1 stands for portrait, 2 for landscape.
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

bool QtPrinterSystem::setOrientation(int orientation)
{
    if (orientation != 1 && orientation != 2)
        return false;
    if (m_target.isDocumentOpen())
        return false; // a running job keeps its sheets
    return m_printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
}

bool QtPrinterSystem::choosePages(QObject *owner, int pageCount, PageRanges &pages)
{
    // An owner that is not a QWidget gives the dialog no parent.
    return RunPrintDialog(*this, qobject_cast<QWidget *>(owner), pageCount, pages);
}

QtPrinterSystem &InstallSystemPrinters()
{
    // Built on the first call and kept until the program ends; each call installs the same object
    // again.
    static QtPrinterSystem printers;
    SetCurrentPrinterSystem(&printers);
    return printers;
}

} // namespace kelvora
