// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Doc.h"
#include "DocPrinter.h"
#include "ExifDateCache.h"
#include "LayoutStore.h"
#include "PageGrid.h"
#include "PrintMonitor.h"
#include "PrintResolution.h"
#include "PrinterAdapters.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kelvora {

class DrawingTarget;
struct PicturePixels;

// Which outlines the preview draws.
struct PreviewOutlines
{
    bool printableArea = false; // blue
    bool pictureArea = false;   // red, every cell
    bool header = false;        // green
    bool footer = false;        // green
    bool label = false;         // green
    // Not an outline: the pixels per inch of each picture printed below
    // LowResolutionPpi, on a badge at its corner.
    bool resolutionBadges = false;
};

// The document control: owns the print list (Doc) and the renderer (DP),
// lays the cells out on pages and draws pages on the printer or a preview.
class DocControl
{
public:
    explicit DocControl(PrinterSystem &printers);
    ~DocControl();
    DocControl(const DocControl &) = delete;
    DocControl &operator=(const DocControl &) = delete;

    Doc &aDoc() { return *m_doc; }
    const Doc &aDoc() const { return *m_doc; }
    DocPrinter &DP() { return *m_printer; }
    PrinterSystem &Printers() const { return m_printers; }
    PrinterTextMeasurer &Measurer() { return m_measurer; }

    // Whether Setup puts the stored printer on the printer system, or keeps
    // the one chosen already (the PDF export's file) and takes only the paper.
    enum class StoredPrinter
    {
        Select,
        KeepCurrent
    };
    // Loads the stored printer choice and current layout, as the window does
    // when it sets the control up. Returns the keys whose values could not be
    // read and took their defaults ("section\\key"), for the caller to tell
    // the user.
    QStringList Setup(StoredPrinter printer = StoredPrinter::Select);

    // Makes printer, paper (one the printer reports) and orientation (0
    // portrait, 1 landscape) the current choice, and stores it.
    void setPrinterChoice(const QString &printer, const QPageSize &paper,
                          PageOrientation orientation);
    // Takes the printer system's printer, paper and orientation, as a print
    // dialog left them, as the current choice, and stores it.
    void adoptPrinterChoice();
    // Stores the layout under the prefix (the current layout by default).
    void SaveSetting(const QString &prefix = LayoutStore::CurrentPrefix);
    // Loads a stored layout and applies it to every item; returns the keys
    // whose values did not convert.
    QStringList GetSetting(const QString &prefix = LayoutStore::CurrentPrefix);

    // The grid; ItemPerPage and PageCount store their results in the document.
    std::int32_t ColPerPage() const;
    std::int32_t RowPerPage() const;
    std::int32_t ItemPerPage();
    std::int32_t PageCount();
    GridInput gridInput() const;

    float PrintableWidth(Unit unit) const { return m_printer->PrintableWidth(unit); }
    float PrintableHeight(Unit unit) const { return m_printer->PrintableHeight(unit); }
    // 0 portrait, 1 landscape; writing turns the printer and re-reads the paper.
    PageOrientation Orientation() const;
    void setOrientation(PageOrientation orientation);
    Unit PrintScale() const { return m_doc->PrintScale(); }
    void setPrintScale(Unit unit) { m_doc->setPrintScale(unit); }

    // Re-reads the paper and places header, footer and every item.
    void SetupPrint();
    // ItemPerPage, ApplyToAll(false), SetupPrint: what every print and
    // preview runs first. Refused when the document is empty or no cell fits.
    PrintResult PrepareLayout();

    // Prints the pages on the current printer. The job is opened, finished,
    // or abandoned on cancel and on failure.
    PrintResult Print(const PageRanges &pages = {}, PrintMonitor *monitor = nullptr);
    // Draws one page on the preview target at the zoom, with the outlines.
    PrintResult PreviewPage(int page, float zoom, const PreviewOutlines &outlines = {});
    // The same on any target; the monitor (optional) may stop the page
    // between pictures (Cancelled), when the page is no longer wanted.
    PrintResult PreviewPage(DrawingTarget &target, int page, float zoom,
                            const PreviewOutlines &outlines, PrintMonitor *monitor);

    // The preview window's page picture, drawn on by PreviewPage.
    void setPreviewTarget(DrawingTarget *target) { m_previewTarget = target; }
    DrawingTarget *previewTarget() const { return m_previewTarget; }
    // Whether pictures are decoded ahead on worker threads while a page is
    // drawn (on by default; off draws strictly one picture after another).
    void setDecodeAhead(bool on) { m_decodeAhead = on; }
    // The name the print job carries.
    void setJobTitle(const QString &title) { m_jobTitle = title; }
    QString jobTitle() const { return m_jobTitle; }

    // Whether pages get cutting marks between the cells (off until set;
    // Setup takes the stored choice).
    bool CuttingMarks() const { return m_cuttingMarks; }
    void setCuttingMarks(bool on) { m_cuttingMarks = on; }

    // The pictures that would print below LowResolutionPpi, are cut short,
    // are too large to decode, or cannot be read, one entry per file, in list
    // order; drawings never. Reads only the files' headers (and the tail of
    // a JPEG or PNG). Run after PrepareLayout.
    QList<PictureWarning> CheckPictures() const;

    // Why print and preview refuse a layout whose cell does not fit.
    static QString NoCellFitsMessage();

    // Effect flags of an item.
    static PictureEffectFlags EffectFlags(const PhotoItem &item);
    static PictureEffects Effects(const PhotoItem &item);
    // A picture item's cell as the renderer takes it.
    PictureCell Cell(const PhotoItem &item) const;

private:
    enum class PageEnd
    {
        Done,
        Cancelled,
        Failed
    };
    // One page's drawing, handed from step to step. Print and preview share
    // DrawPage: the one page-drawing routine.
    struct PageDrawing
    {
        DrawingTarget &target;
        int page;
        bool preview;
        float zoom;
        PreviewOutlines outlines;
        PrintMonitor *monitor;
    };
    PageEnd DrawPage(const PageDrawing &drawing);
    void DrawLine(const PageDrawing &drawing, const HeaderFooter &line, bool outline);
    void DrawCell(const PageDrawing &drawing, const PhotoItem &item);
    void DrawCellPicture(const PageDrawing &drawing, const PhotoItem &item);
    void DrawCellLabel(const PageDrawing &drawing, const PhotoItem &item);
    // False, with the result saying why, when there is nothing to draw.
    bool CanDraw(PrintResult &result) const;
    // The pages of the ranges, inside the document, each once, ascending.
    std::vector<int> ChosenPages(const PageRanges &ranges) const;
    // The warning for one picture item whose file says pixels, if any.
    std::optional<PictureWarning> CheckPicture(const PhotoItem &item, int position,
                                               const PicturePixels &pixels) const;
    // Re-reads the paper and stores printer, paper and orientation.
    void StoreChoice();
    void DrawCuttingMarks(DrawingTarget &target, int page, float zoom, bool margin);
    void PrefetchFrom(DrawingTarget &target, int position, int lastPosition, bool preview,
                      float zoom);

    PrinterSystem &m_printers;
    PrinterTextMeasurer m_measurer;
    PrinterOrientationAdapter m_orientation;
    ExifDateCache m_dates;
    std::unique_ptr<Doc> m_doc;
    std::unique_ptr<DocPrinter> m_printer;
    DrawingTarget *m_previewTarget = nullptr;
    bool m_decodeAhead = true;
    bool m_cuttingMarks = false;
    QString m_jobTitle = QStringLiteral("Kelvora");
};

} // namespace kelvora
