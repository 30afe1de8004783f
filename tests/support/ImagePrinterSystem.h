// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImageTarget.h"
#include "PrinterSystem.h"

#include <QImage>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <functional>
#include <memory>

namespace kelvora {

// A printer that prints on pictures: one white image per sheet at a low
// resolution, origin at the printable area's corner, as on paper.
class ImagePrintTarget : public PainterTarget, public PrintTarget
{
public:
    // The metrics sheet is made at once so that metricsDevice() has a page of the right size and
    // resolution before any document begins.
    ImagePrintTarget(QSize printablePixels, double dpi) : m_size(printablePixels), m_dpi(dpi)
    {
        m_metrics = NewSheet();
    }

    TargetKind kind() const override { return TargetKind::Printer; }
    // Starts a job with one blank sheet already in place; counts each start in m_begun, and clears
    // only the sheets in progress, so finished() still shows the previous job until this one ends.
    bool beginDocument(const QString &title) override
    {
        m_title = title;
        m_sheets.clear();
        m_sheets.append(NewSheet());
        m_pending = 0;
        m_open = true;
        ++m_begun;
        return true;
    }
    // Adds no image here: it only counts a sheet break, which acquirePainter or endDocument turns
    // into real sheets later, so a break with nothing drawn after it leaves no trailing blank
    // sheet.
    bool newSheet() override
    {
        ++m_pending;
        if (onNewSheet)
            onNewSheet();
        return m_open;
    }
    // Called at the end of every sheet, on the thread that prints: a test
    // holds a job there to act while it is surely running.
    std::function<void()> onNewSheet;
    // All but one pending break become blank sheets; the last break, which follows the final
    // sheet, is dropped. Example: begin, newSheet, newSheet, end leaves m_pending at 2 and gives
    // two sheets.
    bool endDocument() override
    {
        if (!m_open)
            return false;
        while (m_pending > 1) {
            m_sheets.append(NewSheet());
            --m_pending;
        }
        m_open = false;
        m_finished = m_sheets;
        return true;
    }
    // Only an abort of an open job is counted; the sheets in progress are lost, while m_finished
    // keeps the last completed job.
    void abortDocument() override
    {
        if (m_open)
            ++m_aborted;
        m_open = false;
        m_sheets.clear();
    }
    bool isDocumentOpen() const override { return m_open; }
    QString errorString() const override { return {}; }

    // The sheets of the last finished job.
    const QList<QImage> &finished() const { return m_finished; }
    int aborted() const { return m_aborted; }
    int begun() const { return m_begun; }
    QString title() const { return m_title; }
    // Only the metrics sheet and later sheets take the new size; sheets already made keep theirs.
    void setSize(QSize size)
    {
        m_size = size;
        m_metrics = NewSheet();
    }

protected:
    const QPaintDevice *metricsDevice() const override { return &m_metrics; }
    // Turns every pending break into a new sheet before painting, so drawing always lands on the
    // newest sheet; returns null when no document is open.
    QPainter *acquirePainter() override
    {
        if (!m_open)
            return nullptr;
        while (m_pending > 0) {
            m_sheets.append(NewSheet());
            --m_pending;
        }
        m_painter = std::make_unique<QPainter>(&m_sheets.last());
        return m_painter.get();
    }
    void releasePainter(QPainter *) override { m_painter.reset(); }

private:
    // Resolution goes in as dots per metre: 50 dpi gives 50 / 0.0254 = 1968.5, rounded to 1969.
    QImage NewSheet() const
    {
        QImage sheet(m_size, QImage::Format_RGB32);
        sheet.setDotsPerMeterX(qRound(m_dpi / 0.0254));
        sheet.setDotsPerMeterY(qRound(m_dpi / 0.0254));
        sheet.fill(Qt::white);
        return sheet;
    }

    QSize m_size;
    double m_dpi;
    QImage m_metrics;
    QList<QImage> m_sheets;
    QList<QImage> m_finished;
    std::unique_ptr<QPainter> m_painter;
    // Sheet breaks requested but not yet turned into sheets.
    int m_pending = 0;
    bool m_open = false;
    int m_aborted = 0;
    int m_begun = 0;
    QString m_title;
};

// One printer with paper of a given size in inches, printing at `dpi`.
class ImagePrinterSystem : public PrinterSystem
{
public:
    // m_target is declared last, so printableSize() here already sees the paper, margin, dpi and
    // the default portrait orientation. The defaults give (8.5 - 0.5) × 50 = 400 by (11 - 0.5) ×
    // 50 = 525 pixels.
    ImagePrinterSystem(double paperWidth = 8.5, double paperHeight = 11, double margin = 0.25,
                       double dpi = 50)
        : m_width(paperWidth), m_height(paperHeight), m_margin(margin), m_dpi(dpi),
          m_target(printableSize(), dpi)
    {
        m_printers.append({QStringLiteral("Picture printer"),
                           {QPageSize(QSizeF(paperWidth, paperHeight), QPageSize::Inch)}});
        m_current = m_printers.first().first;
    }
    int printerCount() const override { return int(m_printers.size()); }
    QStringList printerNames() const override
    {
        QStringList names;
        for (const auto &printer : m_printers)
            names << printer.first;
        return names;
    }
    QString currentPrinterName() const override { return m_current; }
    bool selectPrinter(const QString &name) override
    {
        for (const auto &printer : m_printers)
            if (printer.first == name) {
                m_current = name;
                setPaperSize(printer.second.first()); // each printer starts on its first size
                return true;
            }
        return false;
    }
    // Another printer, with the paper sizes it reports (the first is its default).
    void addPrinter(const QString &name, const QList<QPageSize> &sizes)
    {
        m_printers.append({name, sizes});
    }
    QList<QPageSize> paperSizesOf(const QString &printer) const override
    {
        for (const auto &entry : m_printers)
            if (entry.first == printer)
                return entry.second;
        return {};
    }
    QPageSize paperSize() const override
    {
        return QPageSize(QSizeF(m_width, m_height), QPageSize::Inch);
    }
    // Sizes outside paperSizes() are refused and change nothing; an accepted size also resizes the
    // target's coming sheets.
    bool setPaperSize(const QPageSize &size) override
    {
        if (!paperSizes().contains(size))
            return false;
        const QSizeF inches = size.size(QPageSize::Inch);
        m_width = inches.width();
        m_height = inches.height();
        m_target.setSize(printableSize());
        return true;
    }
    // Reports sizes in twips (1440 per inch), with width and height swapped for orientation 2.
    // With the defaults the paper is 12240 × 15840 and the printable area 11520 × 15120.
    bool readPaper(PaperInfo &paper) override
    {
        const bool turned = m_orientation == 2;
        const double w = turned ? m_height : m_width;
        const double h = turned ? m_width : m_height;
        paper.paperWidth = float(w * 1440);
        paper.paperHeight = float(h * 1440);
        paper.printableWidth = float((w - 2 * m_margin) * 1440);
        paper.printableHeight = float((h - 2 * m_margin) * 1440);
        return true;
    }
    int orientation() const override { return m_orientation; }
    // Any value is accepted; only 2 swaps the sides, every other value is taken as portrait.
    bool setOrientation(int orientation) override
    {
        m_orientation = orientation;
        m_target.setSize(printableSize());
        return true;
    }
    PrintTarget *printTarget() override { return &m_target; }
    ImagePrintTarget &target() { return m_target; }

private:
    QSize printableSize() const
    {
        const bool turned = m_orientation == 2;
        const double w = (turned ? m_height : m_width) - 2 * m_margin;
        const double h = (turned ? m_width : m_height) - 2 * m_margin;
        return QSize(qRound(w * m_dpi), qRound(h * m_dpi));
    }

    double m_width;
    double m_height;
    double m_margin;
    double m_dpi;
    int m_orientation = 1;
    // Each printer's name with the paper sizes it reports, its default first.
    QList<QPair<QString, QList<QPageSize>>> m_printers;
    QString m_current;
    ImagePrintTarget m_target;
};

} // namespace kelvora
