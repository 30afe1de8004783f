// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocControl.h"

#include "CuttingMarks.h"
#include "DrawingTarget.h"
#include "LayoutStore.h"
#include "PictureSize.h"
#include "PrinterChoice.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace kelvora {

namespace {
const QColor Blue(0, 0, 255);
const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);
// Resolution badges: very soft, and merely soft.
const QColor BadgeRed(200, 30, 30);
const QColor BadgeAmber(215, 130, 0);
// Badges below 100 ppi are red; from 100 up to LowResolutionPpi they are amber.
constexpr double VeryLowPpi = 100;
// Cutting marks, in millimetres: how long, and how far from the corner they start.
constexpr float MarkLength = 5;
// Both lengths are converted into the document's print unit in DrawCuttingMarks.
constexpr float MarkGap = 0.5f;
// Pictures prepared ahead of the one being drawn while printing.
constexpr int LookAhead = 4;

// A line of text in a style, at a place from the printable area's corner.
TextBox StyledBox(const TextStyle &style, const QString &text, Unit unit, QPointF at)
{
    TextBox box;
    box.text = text;
    // Font, alignment and colour all come from the style; only text and place differ per box.
    box.font = style.Font();
    box.unit = unit;
    box.x = float(at.x());
    box.y = float(at.y());
    box.hAlign = TextHAlign(style.Alignment());
    box.color = ColorFromValue(style.FontColor());
    return box;
}
} // namespace

DocControl::DocControl(PrinterSystem &printers)
    : m_printers(printers), m_measurer(printers), m_orientation(printers),
      m_doc(std::make_unique<Doc>()), m_printer(std::make_unique<DocPrinter>(printers))
{
    m_doc->setMeasurer(&m_measurer);
    m_doc->setPrinterOrientation(&m_orientation);
    m_doc->setDateTakenReader(&m_dates);
}

DocControl::~DocControl() = default;

QStringList DocControl::Setup(StoredPrinter printer)
{
    // The printer choice is restored before the layout, because the stored layout's orientation
    // then turns the chosen printer.
    PrinterChoice::Restore(m_printers, printer == StoredPrinter::Select);
    const QStringList reset = LayoutStore::GetSetting(*m_doc, LayoutStore::CurrentPrefix);
    m_printer->RetrievePaperInfo(); // the stored orientation may have turned the printer
    m_cuttingMarks = PrinterChoice::CuttingMarks();
    return reset;
}

void DocControl::setPrinterChoice(const QString &printer, const QPageSize &paper,
                                  PageOrientation orientation)
{
    // The printer is switched only when the name differs, the paper only when a valid size is
    // given; the orientation is always applied and the whole choice stored.
    if (printer != m_printers.currentPrinterName())
        m_printers.selectPrinter(printer);
    if (paper.isValid())
        m_printers.setPaperSize(paper);
    m_doc->DocSetting().setOrientation(orientation); // turns the printer
    StoreChoice();
}

void DocControl::adoptPrinterChoice()
{
    // Takes the orientation the printer now reports, if any; with none the document keeps its own.
    if (const std::optional<PageOrientation> turned = m_orientation.orientation())
        m_doc->DocSetting().setOrientation(*turned);
    StoreChoice();
}

void DocControl::StoreChoice()
{
    // The paper is read again first, so the stored choice and orientation match the printer as it
    // now stands.
    m_printer->RetrievePaperInfo();
    PrinterChoice::Store(m_printers);
    // The orientation is stored as its code under CurrentPrefix + "\\Doc".
    WriteSetting(AppName, LayoutStore::CurrentPrefix + QStringLiteral("\\Doc"),
                 QStringLiteral("Orientation"),
                 QString::number(ToCode(m_doc->DocSetting().Orientation())));
}

void DocControl::SaveSetting(const QString &prefix)
{
    LayoutStore::SaveSetting(*m_doc, prefix);
}

QStringList DocControl::GetSetting(const QString &prefix)
{
    return LayoutStore::GetSetting(*m_doc, prefix);
}

QString DocControl::NoCellFitsMessage()
{
    return QCoreApplication::translate(
        "kelvora::DocControl",
        "No picture cell fits on the printable area of the page.\n"
        "Make the pictures smaller or the spacing narrower in the Layout dialog, "
        "or choose a larger paper.");
}

GridInput DocControl::gridInput() const
{
    // Every length here is in the document's print unit.
    const Unit unit = m_doc->PrintScale();
    const kelvora::DocSetting &setting = m_doc->DocSetting();
    GridInput in;
    in.printableWidth = m_printer->PrintableWidth(unit);
    in.printableHeight = m_printer->PrintableHeight(unit);
    in.spacingX = setting.SpacingX();
    in.spacingY = setting.SpacingY();
    in.headerHeight = m_doc->Header().Height();
    in.footerHeight = m_doc->Footer().Height();
    in.cellWidth = m_doc->DefaultPhoto().ItemWidth();
    in.cellHeight = m_doc->DefaultPhoto().ItemHeight();
    in.hAlignment = PageHAlign(setting.HAlignment());
    in.vAlignment = PageVAlign(setting.VAlignment());
    return in;
}

std::int32_t DocControl::ColPerPage() const
{
    return PageGrid::Columns(gridInput());
}

std::int32_t DocControl::RowPerPage() const
{
    return PageGrid::Rows(gridInput());
}

std::int32_t DocControl::ItemPerPage()
{
    // Writes columns × rows into the document (3 × 4 gives 12) and returns it.
    m_doc->setItemPerPage(ColPerPage() * RowPerPage());
    return m_doc->ItemPerPage();
}

std::int32_t DocControl::PageCount()
{
    // Uses the stored ItemPerPage, so ItemPerPage() must run first after the layout changes.
    m_doc->setPageCount(PageGrid::PageCount(m_doc->Count(), m_doc->ItemPerPage()));
    return m_doc->PageCount();
}

PageOrientation DocControl::Orientation() const
{
    return m_doc->DocSetting().Orientation();
}

void DocControl::setOrientation(PageOrientation orientation)
{
    m_doc->DocSetting().setOrientation(orientation);
    m_printer->RetrievePaperInfo();
}

void DocControl::SetupPrint()
{
    m_printer->RetrievePaperInfo();
    const Unit unit = m_doc->PrintScale();
    const float ph = m_printer->PrintableHeight(unit);
    HeaderFooter &header = m_doc->Header();
    HeaderFooter &footer = m_doc->Footer();
    header.setX(0);
    header.setY(0);
    footer.setX(0);
    // The header sits at the printable area's top-left corner, the footer at its bottom: a 270 mm
    // printable height with a 10 mm footer puts it at y = 260.
    footer.setY(ph - footer.ContainHeight());

    const GridInput in = gridInput();
    const GridLayout grid = PageGrid::Compute(in);
    const int pages = PageCount();
    for (int p = 1; p <= pages; ++p) {
        const int start = m_doc->PageStart(p);
        const int end = m_doc->PageEnd(p);
        for (int k = start; k <= end; ++k) {
            PhotoItem *item = m_doc->Item(k);
            if (!item)
                continue;
            // A cell is placed by its 1-based slot on its page, k - start + 1, so the first item
            // of page 2 takes slot 1 again.
            const QPointF origin = PageGrid::CellOrigin(in, grid, k - start + 1, item->ItemWidth(),
                                                        item->ItemHeight());
            item->setItemX(float(origin.x()));
            item->setItemY(float(origin.y()));
        }
    }
}

PrintResult DocControl::PrepareLayout()
{
    PrintResult result;
    // An empty document is refused without a message.
    if (m_doc->Count() == 0) {
        result.status = PrintResult::Refused;
        return result;
    }
    // A document or template read since may have turned the printer.
    m_printer->RetrievePaperInfo();
    ItemPerPage();
    m_doc->ApplyToAll(false);
    SetupPrint();
    if (m_doc->ItemPerPage() <= 0) {
        // Nothing fits: refuse rather than divide the list by zero cells.
        result.status = PrintResult::Refused;
        result.error = NoCellFitsMessage();
    }
    return result;
}

PictureEffectFlags DocControl::EffectFlags(const PhotoItem &item)
{
    // HugPicture is always set; a clip shape not handled below adds no shape flag.
    PictureEffectFlags flags = PictureEffect::HugPicture;
    switch (item.ClipShape()) {
    case PhotoItem::Rectangle:
        flags |= PictureEffect::Rectangle;
        break;
    case PhotoItem::RoundedRectangle:
        flags |= PictureEffect::RoundRect;
        break;
    case PhotoItem::Circle:
        flags |= PictureEffect::Circle;
        break;
    case PhotoItem::Ellipse:
        flags |= PictureEffect::Ellipse;
        break;
    default:
        break;
    }
    if (item.Shadow())
        flags |= PictureEffect::Shadow;
    if (item.Frame())
        flags |= PictureEffect::Frame;
    return flags;
}

PictureCell DocControl::Cell(const PhotoItem &item) const
{
    return {item.LocalFilePath(), m_doc->PrintScale(),
            QRectF(item.PrintX(), item.PrintY(), item.PrintWidth(), item.PrintHeight()),
            Effects(item)};
}

PictureEffects DocControl::Effects(const PhotoItem &item)
{
    PictureEffects fx;
    fx.flags = EffectFlags(item);
    fx.rotation = item.Rotate();
    fx.frameUnit = item.FrameScale();
    fx.frameExtent = item.FrameExtend();
    fx.frameColor = ColorFromValue(item.FrameColor());
    fx.shadowUnit = item.ShadowScale();
    fx.shadowExtent = item.ShadowExtend();
    fx.shadowColor = ColorFromValue(item.ShadowColor());
    fx.shadowDirection = item.ShadowDirection();
    return fx;
}

QList<PictureWarning> DocControl::CheckPictures() const
{
    QList<PictureWarning> warnings;
    QHash<QString, qsizetype> listed; // path -> index in warnings
    // A picture used in many cells has its header read once.
    QHash<QString, PicturePixels> read;
    // Positions run from 1 to Count; only picture cells are checked.
    for (int k = 1; k <= m_doc->Count(); ++k) {
        const PhotoItem *item = m_doc->Item(k);
        if (!item || item->Style() != PhotoItem::Picture)
            continue;
        const QString path = item->LocalFilePath();
        auto known = read.constFind(path);
        if (known == read.constEnd())
            known = read.insert(path, ReadPicturePixels(path));
        const std::optional<PictureWarning> warning = CheckPicture(*item, k, *known);
        if (!warning)
            continue;
        // A picture used twice is named once, at its lowest resolution.
        if (const auto at = listed.constFind(path); at != listed.constEnd()) {
            PictureWarning &first = warnings[*at];
            // The same file at 150 and then 120 ppi gives one warning at 120; a path's first
            // problem stays, and only a resolution warning is lowered.
            if (first.problem == PictureWarning::Problem::LowResolution && warning->ppi < first.ppi)
                first.ppi = warning->ppi;
            continue;
        }
        listed.insert(path, warnings.size());
        warnings.append(*warning);
    }
    return warnings;
}

std::optional<PictureWarning> DocControl::CheckPicture(const PhotoItem &item, int position,
                                                       const PicturePixels &pixels) const
{
    PictureWarning warning;
    warning.position = position;
    warning.path = item.LocalFilePath();
    // Drawings never warn; unreadable or oversized pictures are reported before damage or
    // resolution are looked at.
    switch (pixels.kind) {
    case PicturePixels::Kind::Drawing:
        return std::nullopt;
    case PicturePixels::Kind::Unreadable:
        warning.problem = PictureWarning::Problem::Unreadable;
        warning.failure = pixels.failure;
        warning.error = pixels.error;
        return warning;
    case PicturePixels::Kind::TooLarge:
        warning.problem = PictureWarning::Problem::TooLarge;
        warning.pixels = pixels.size;
        return warning;
    case PicturePixels::Kind::Raster:
        break;
    }
    if (pixels.cutShort) {
        warning.problem = PictureWarning::Problem::Damaged;
        return warning;
    }
    // Resolution is measured for printing at zoom 1, not for the preview's zoom.
    const PictureRequest request = m_printer->MakePictureRequest(Cell(item), 1, true);
    const double ppi = PrintResolution::CellPpi(request, pixels.size);
    // 0 or less means no resolution could be worked out, which gives no warning; floor turns 149.7
    // into 149.
    if (ppi <= 0 || ppi >= LowResolutionPpi)
        return std::nullopt;
    warning.ppi = int(std::floor(ppi));
    return warning;
}

void DocControl::DrawCuttingMarks(DrawingTarget &target, int page, float zoom, bool margin)
{
    const Unit unit = m_doc->PrintScale();
    QList<QRectF> cells;
    // Marks follow the cells' item rectangles from SetupPrint, not the printed picture rectangles.
    for (int k = m_doc->PageStart(page); k <= m_doc->PageEnd(page); ++k)
        if (const PhotoItem *item = m_doc->Item(k))
            cells.append(
                QRectF(item->ItemX(), item->ItemY(), item->ItemWidth(), item->ItemHeight()));
    // The marks stay off the header and footer lines and on the printable area.
    const GridInput in = gridInput();
    // With a printable height of 270, a 15 header and a 10 footer, the room runs from y = 15 and
    // is 245 high.
    const QRectF room(0, in.headerHeight, in.printableWidth,
                      in.printableHeight - in.headerHeight - in.footerHeight);
    const QList<QLineF> lines =
        CuttingMarks::Lines(cells, room, ConvertUnit(MarkLength, Unit::Millimetre, unit),
                            ConvertUnit(MarkGap, Unit::Millimetre, unit));
    for (const QLineF &line : lines)
        m_printer->PrintOutMark(target, unit, line, zoom, margin);
}

void DocControl::PrefetchFrom(DrawingTarget &target, int position, int lastPosition, bool preview,
                              float zoom)
{
    // With decoding ahead turned off, nothing is queued and each picture is loaded when drawn.
    if (!m_decodeAhead)
        return;
    int queued = 0;
    // Only picture cells count towards the 4, so text cells between them are skipped without using
    // a place.
    for (int k = position; k <= lastPosition && queued < LookAhead; ++k) {
        const PhotoItem *item = m_doc->Item(k);
        if (!item || item->Style() != PhotoItem::Picture)
            continue;
        const PictureRequest request =
            m_printer->MakePictureRequest(target, Cell(*item), zoom, !preview);
        m_printer->Prefetch(request);
        ++queued;
    }
}

void DocControl::DrawLine(const PageDrawing &d, const HeaderFooter &line, bool outline)
{
    if (line.Style() == HeaderFooter::None)
        return;
    // margin is true only when printing.
    const bool margin = !d.preview;
    const TextBox box =
        StyledBox(line, line.TextOnPage(d.page), line.PrintScale(), QPointF(line.X(), line.Y()));
    m_printer->PrintOutText(d.target, box, d.zoom, margin);
    if (d.preview && outline)
        m_printer->PrintOutBox(d.target, line.PrintScale(), line.X(), line.Y(),
                               PrintableWidth(line.PrintScale()), line.ContainHeight(), Green,
                               d.zoom, margin);
}

void DocControl::DrawCellPicture(const PageDrawing &d, const PhotoItem &item)
{
    DocPrinter &dp = *m_printer;
    const Unit unit = m_doc->PrintScale();
    // A picture that cannot be loaded leaves its cell empty; the label still prints.
    if (!dp.PrintOutPicture(d.target, Cell(item), d.zoom, !d.preview) && d.monitor)
        d.monitor->pictureFailed(item.LocalFilePath(), dp.LastPictureError());
    const DocPrinter::DrawnPicture drawn = dp.LastPicture();
    if (drawn.damaged && d.monitor)
        d.monitor->pictureDamaged(item.LocalFilePath());
    // Badges appear only in the preview, never on paper.
    if (d.preview && d.outlines.resolutionBadges && drawn.ppi > 0 && drawn.ppi < LowResolutionPpi)
        dp.PrintOutBadge(d.target, unit, drawn.picture,
                         QCoreApplication::translate("kelvora::DocControl", "%1 ppi")
                             .arg(int(std::floor(drawn.ppi))),
                         drawn.ppi < VeryLowPpi ? BadgeRed : BadgeAmber, d.zoom);
}

void DocControl::DrawCellLabel(const PageDrawing &d, const PhotoItem &item)
{
    const kelvora::ItemLabel &label = item.ItemLabel();
    if (label.Style() == ItemLabel::None)
        return;
    const bool margin = !d.preview;
    TextBox box =
        StyledBox(label, label.GetText(), m_doc->PrintScale(), QPointF(label.X(), label.Y()));
    box.width = label.LabelWidth();
    m_printer->PrintOutText(d.target, box, d.zoom, margin);
    if (d.preview && d.outlines.label)
        m_printer->PrintOutBox(d.target, label.PrintScale(), label.X(), label.Y(),
                               label.LabelWidth(), label.LabelContainHeight(), Green, d.zoom,
                               margin);
}

void DocControl::DrawCell(const PageDrawing &d, const PhotoItem &item)
{
    if (item.Style() == PhotoItem::Picture)
        DrawCellPicture(d, item);
    // Every cell's label is drawn, picture or not.
    DrawCellLabel(d, item);
    if (d.preview && d.outlines.pictureArea)
        m_printer->PrintOutBox(d.target, item.PrintScale(), item.PrintX(), item.PrintY(),
                               item.PrintWidth(), item.PrintHeight(), Red, d.zoom, false);
}

DocControl::PageEnd DocControl::DrawPage(const PageDrawing &d)
{
    const bool margin = !d.preview;
    // The printable area, lines and marks are drawn before the cells, so cells paint over them.
    if (d.preview && d.outlines.printableArea)
        m_printer->ShowPrintableArea(d.target, m_doc->PrintScale(), Blue, d.zoom);
    DrawLine(d, m_doc->Header(), d.outlines.header);
    DrawLine(d, m_doc->Footer(), d.outlines.footer);
    if (m_cuttingMarks)
        DrawCuttingMarks(d.target, d.page, d.zoom, margin);

    const int start = m_doc->PageStart(d.page);
    const int end = m_doc->PageEnd(d.page);
    const int count = m_doc->Count();
    // The workers keep a few pictures ahead of the one being drawn: across
    // pages while printing, to the page's end for the preview.
    const int lastAhead = d.preview ? end : count;
    for (int k = start; k <= end; ++k) {
        const PhotoItem *item = m_doc->Item(k);
        if (!item)
            continue;
        PrefetchFrom(d.target, k, lastAhead, d.preview, d.zoom);
        DrawCell(d, *item);
        if (!d.monitor)
            continue;
        if (d.preview)
            d.monitor->cellDrawn(d.page);
        else
            d.monitor->itemPrinted(d.page, item->FileNameFull(), count > 0 ? k * 100 / count : 100);
        // Between pictures: a stopped job leaves the page unfinished, and the
        // whole document is dropped.
        if (d.monitor->cancelRequested())
            return PageEnd::Cancelled;
    }
    return PageEnd::Done;
}

PrintResult DocControl::Print(const PageRanges &pages, PrintMonitor *monitor)
{
    PrintResult result;
    if (!CanDraw(result))
        return result;
    PrintTarget *printer = m_printers.printTarget();
    if (!printer) {
        result.status = PrintResult::Failed;
        result.error =
            QCoreApplication::translate("kelvora::DocControl", "No printer is installed.");
        return result;
    }
    if (!printer->beginDocument(m_jobTitle)) {
        result.status = PrintResult::Failed;
        result.error = printer->errorString();
        return result;
    }
    // Clears the queued pictures and kills the document, so an abandoned job prints nothing; only
    // a failure carries the target's error text.
    const auto abandon = [&](PrintResult::Status status) {
        m_printer->ClearPrefetch();
        m_printer->KillDoc(*printer);
        result.status = status;
        if (status == PrintResult::Failed)
            result.error = printer->errorString();
        return result;
    };
    m_printer->ClearPrefetch();
    // Pages come sorted and once each; NewPage follows every page, the last one too.
    for (const int page : ChosenPages(pages)) {
        // Between pages too, so that a stop never waits for a whole page.
        if (monitor && monitor->cancelRequested())
            return abandon(PrintResult::Cancelled);
        if (DrawPage({*printer, page, false, 1.0f, {}, monitor}) == PageEnd::Cancelled)
            return abandon(PrintResult::Cancelled);
        if (!m_printer->NewPage(*printer))
            return abandon(PrintResult::Failed);
        ++result.pages;
        if (monitor)
            monitor->pageFinished(page);
    }
    m_printer->ClearPrefetch();
    if (!m_printer->EndDoc(*printer))
        return abandon(PrintResult::Failed);
    return result;
}

PrintResult DocControl::PreviewPage(int page, float zoom, const PreviewOutlines &outlines)
{
    if (!m_previewTarget) {
        PrintResult result;
        result.status = PrintResult::Failed;
        result.error = QCoreApplication::translate("kelvora::DocControl",
                                                   "There is no preview page to draw on.");
        return result;
    }
    return PreviewPage(*m_previewTarget, page, zoom, outlines, nullptr);
}

PrintResult DocControl::PreviewPage(DrawingTarget &target, int page, float zoom,
                                    const PreviewOutlines &outlines, PrintMonitor *monitor)
{
    PrintResult result;
    if (!CanDraw(result))
        return result;
    target.clear();
    m_printer->ClearPrefetch();
    // Clamped into 1..PageCount: page 0 draws page 1, page 99 of 5 draws page 5.
    const int chosen = ChosenPages(PageRanges{PageRange{page, std::nullopt}}).front();
    const PageEnd end = DrawPage({target, chosen, true, zoom, outlines, monitor});
    m_printer->ClearPrefetch();
    if (end == PageEnd::Cancelled)
        result.status = PrintResult::Cancelled;
    else
        result.pages = 1;
    return result;
}

bool DocControl::CanDraw(PrintResult &result) const
{
    // An empty document is refused without a message; a document whose cells do not fit gets the
    // message.
    if (m_doc->Count() > 0 && m_doc->PageCount() > 0 && m_doc->ItemPerPage() > 0)
        return true;
    result.status = PrintResult::Refused;
    if (m_doc->Count() > 0)
        result.error = NoCellFitsMessage();
    return false;
}

std::vector<int> DocControl::ChosenPages(const PageRanges &ranges) const
{
    const int pages = m_doc->PageCount();
    std::vector<int> chosen;
    for (const PageRange &range : ranges) {
        // {2, none} gives page 2 alone, {none, none} every page, {4, 2} just page 4; {1,3} and
        // {2,5} together give 1 to 5 once each, and an empty list gives every page.
        const int firstPage = qBound(1, range.first.value_or(1), pages);
        const int lastPage =
            qBound(firstPage, range.last.value_or(range.first ? firstPage : pages), pages);
        for (int page = firstPage; page <= lastPage; ++page)
            chosen.push_back(page);
    }
    if (ranges.empty())
        for (int page = 1; page <= pages; ++page)
            chosen.push_back(page);
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

} // namespace kelvora
