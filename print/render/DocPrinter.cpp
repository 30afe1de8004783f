// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocPrinter.h"

#include "DrawingTarget.h"
#include "OutputFont.h"
#include "Units.h"

namespace kelvora {

namespace {

// The sizes are in twips (1440 per inch), and the printable area is centred on the sheet, so the
// border on each side is (11520 - 10800) / 2 = 360 twips, a quarter inch.
constexpr PaperInfo FallbackPaper{11520, 15840, 10800, 15120}; // 8 x 11 in, 7.5 x 10.5 printable

// Maps the two alignments onto Qt text flags. One line adds TextSingleLine, so Qt draws any line
// break as a space. With more lines, embedded newlines break the text, but nothing wraps because
// TextWordWrap is never set.
int TextFlags(HAlign hAlignment, VAlign vAlignment, int lines)
{
    int flags = 0;
    switch (hAlignment) {
    case HAlign::Right:
        flags |= Qt::AlignRight;
        break;
    case HAlign::Centre:
        flags |= Qt::AlignHCenter;
        break;
    case HAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    }
    switch (vAlignment) {
    case VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    case VAlign::Middle:
        flags |= Qt::AlignVCenter;
        break;
    case VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    }
    if (lines == 1)
        flags |= Qt::TextSingleLine;
    return flags;
}

} // namespace

DocPrinter::DocPrinter(PrinterSystem &printers) : m_printers(printers)
{
    // Reads the paper at once so that every size query is valid before any layout, falling back to
    // the built-in sheet when there is no printer.
    RetrievePaperInfo();
}

DocPrinter::~DocPrinter() = default;

void DocPrinter::RetrievePaperInfo()
{
    PaperInfo paper;
    if (m_printers.isPrinterInstalled()) {
        if (PrintTarget *printer = m_printers.printTarget(); printer && printer->isDocumentOpen())
            printer->abortDocument(); // reading the paper must leave no job behind
        // A printer that reports a zero or negative printable size is treated like no printer, so
        // layout never works with an empty printable area.
        if (m_printers.readPaper(paper) && paper.printableWidth > 0 && paper.printableHeight > 0) {
            m_paper = paper;
            return;
        }
    }
    m_paper = FallbackPaper;
}

float DocPrinter::PaperWidth(Unit unit) const
{
    return TwipsToUnit(m_paper.paperWidth, unit);
}

float DocPrinter::PaperHeight(Unit unit) const
{
    return TwipsToUnit(m_paper.paperHeight, unit);
}

float DocPrinter::PrintableWidth(Unit unit) const
{
    return TwipsToUnit(m_paper.printableWidth, unit);
}

float DocPrinter::PrintableHeight(Unit unit) const
{
    return TwipsToUnit(m_paper.printableHeight, unit);
}

float DocPrinter::PaperPrintableLeft(Unit unit) const
{
    // The printable area is taken as centred on the paper, so its left edge is half the
    // unprintable width. With the fallback sheet that is (11520 - 10800) / 2 = 360 twips.
    return TwipsToUnit((m_paper.paperWidth - m_paper.printableWidth) / 2, unit);
}

float DocPrinter::PaperPrintableTop(Unit unit) const
{
    return TwipsToUnit((m_paper.paperHeight - m_paper.printableHeight) / 2, unit);
}

float DocPrinter::PaperPrintableRight(Unit unit) const
{
    // Right edge is left plus printable width, which equals (paper + printable) / 2. With the
    // fallback sheet that is 11160 twips, 360 short of the paper's edge.
    return TwipsToUnit((m_paper.paperWidth + m_paper.printableWidth) / 2, unit);
}

float DocPrinter::PaperPrintableBottom(Unit unit) const
{
    return TwipsToUnit((m_paper.paperHeight + m_paper.printableHeight) / 2, unit);
}

PictureRequest DocPrinter::MakePictureRequest(DrawingTarget &target, const PictureCell &picture,
                                              float zoom, bool margin) const
{
    // PrintOutPicture looks a prefetched picture up by this request, so a prefetch finds its match
    // only when it was built from the same target, cell, zoom and margin.
    PictureRequest r = MakePictureRequest(picture, zoom, margin);
    r.dpiX = target.dpiX();
    r.dpiY = target.dpiY();
    r.encodeJpeg = target.embedsJpeg();
    // A preview may be served from a thumbnail; printing always asks for the full picture.
    r.thumbnailWillDo = target.kind() == TargetKind::Preview;
    return r;
}

PictureRequest DocPrinter::MakePictureRequest(const PictureCell &picture, float zoom,
                                              bool margin) const
{
    const Unit unit = picture.unit;
    const PictureEffects &effects = picture.effects;
    PictureRequest r;
    r.path = picture.source.path;
    r.image = picture.source.image;
    // In float, as the cell was given, so that the same cell lands on the
    // same pixels as ever.
    float x = float(picture.cell.x());
    float y = float(picture.cell.y());
    // Without margin the target is the whole sheet, so the printable corner is added. With the
    // fallback sheet in inches, a cell at (1, 1) lands at (1.25, 1.25).
    if (!margin) {
        x += PaperPrintableLeft(unit);
        y += PaperPrintableTop(unit);
    }
    r.cell = QRectF(x, y, float(picture.cell.width()), float(picture.cell.height()));
    r.effects = effects.flags;
    r.rotation = effects.rotation;
    // Shadow and frame extents are converted into the cell's unit so they combine with its
    // coordinates.
    r.shadow = ConvertUnit(effects.shadowExtent, effects.shadowUnit, unit);
    r.frame = ConvertUnit(effects.frameExtent, effects.frameUnit, unit);
    r.shadowDirection = effects.shadowDirection;
    r.zoom = zoom;
    r.unit = unit;
    return r;
}

bool DocPrinter::PrintOutPicture(DrawingTarget &target, const PictureCell &cell, float zoom,
                                 bool margin)
{
    const PictureRequest request = MakePictureRequest(target, cell, zoom, margin);
    // A picture already decoded ahead by Prefetch is used when queued; otherwise it is prepared
    // here, on the calling thread.
    std::optional<PreparedPicture> picture = m_queue.take(request);
    if (!picture)
        picture = PreparePicture(request);
    // Cleared before the check, so after a failure LastPicture is empty rather than the previous
    // picture.
    m_lastPicture = {};
    if (!picture->ok) {
        m_lastPictureError = picture->error;
        return false;
    }
    target.setScaleMode(cell.unit);
    DrawPrepared(target, request, *picture, cell.effects);
    // The rectangle is stored unzoomed, with the margin already applied; PrintOutBadge multiplies
    // it by the zoom itself.
    m_lastPicture = {picture->geometry.picture, picture->ppi, picture->damaged};
    return true;
}

void DocPrinter::PrintOutBadge(DrawingTarget &target, Unit unit, const QRectF &picture,
                               const QString &text, const QColor &fill, float zoom)
{
    target.setScaleMode(unit);
    target.drawBadge(picture.topLeft() * zoom, text, fill);
}

void DocPrinter::PrintOutMark(DrawingTarget &target, Unit unit, const QLineF &line, float zoom,
                              bool margin)
{
    QLineF placed = line;
    // The same sheet offset as pictures and text, so marks line up with the cells they separate.
    if (!margin)
        placed.translate(PaperPrintableLeft(unit), PaperPrintableTop(unit));
    target.setScaleMode(unit);
    // Hairline-thin: a guide for the knife, not part of the picture.
    target.drawLine(QLineF(placed.p1() * zoom, placed.p2() * zoom), Qt::black, 0.25);
}

void DocPrinter::DrawPrepared(DrawingTarget &target, const PictureRequest &request,
                              const PreparedPicture &picture, const PictureEffects &effects)
{
    const PictureEffectFlags flags = effects.flags;
    const double zoom = request.zoom;
    auto zoomed = [zoom](const QRectF &r) {
        return QRectF(r.x() * zoom, r.y() * zoom, r.width() * zoom, r.height() * zoom);
    };
    // Each layer is clipped to the effect's shape in device pixels; an empty shape means the flags
    // ask for no shape, so the layer is drawn unclipped.
    auto clipTo = [&](const QRectF &rect) {
        const QRectF px = request.toPixels(rect);
        const QPainterPath shape =
            PictureLayout::ShapeRegion(flags, px.x(), px.y(), px.width(), px.height());
        if (shape.isEmpty())
            target.resetClip();
        else
            target.setClip(shape);
    };

    const PictureGeometry &g = picture.geometry;
    // Shadow, then frame, then picture: each later layer paints over the earlier ones.
    if (flags.testFlag(PictureEffect::Shadow)) {
        clipTo(g.shadow);
        target.fillBox(zoomed(g.shadow), effects.shadowColor);
    }
    if (flags.testFlag(PictureEffect::Frame)) {
        clipTo(g.frame);
        target.fillBox(zoomed(g.frame), effects.frameColor);
    }
    clipTo(g.picture);
    // JPEG data is present when the target embeds JPEG, since the request's encodeJpeg came from
    // embedsJpeg.
    if (!picture.jpeg.isEmpty())
        target.drawJpeg(picture.jpeg, picture.pixelSize, zoomed(g.picture));
    else
        target.drawPicture(picture.image, zoomed(g.picture));
    // The clip is reset so that text and outlines drawn afterwards are not cut by the picture's
    // shape.
    target.resetClip();
}

void DocPrinter::PrintOutText(DrawingTarget &target, const TextBox &box, float zoom, bool margin)
{
    const FontDesc &font = box.font;
    const Unit unit = box.unit;
    const int lines = box.lines;
    float x = box.x;
    float y = box.y;
    float width = box.width;
    float height = box.height;
    if (!margin) {
        x += PaperPrintableLeft(unit);
        y += PaperPrintableTop(unit);
    }
    // The font is set at zoom 1 first, so the TextLinesHeight measurement is in unzoomed units
    // like the other lengths, which are zoomed below.
    SetOutputFont(target, font, 1.0);
    target.setScaleMode(unit);
    target.setTextColor(box.color);
    const int flags = TextFlags(box.hAlign, box.vAlign, lines);
    if (width == WholePrintableWidth)
        width = PrintableWidth(unit);
    if (height == TextLinesHeight)
        height = MeasureTextHeight(target, font, unit, lines);

    // Position and size are zoomed, then turned into whole device pixels, because drawText takes
    // an integer rectangle.
    const int left = PictureLayout::RoundPixel(target.toPixelsX(double(x) * zoom));
    const int top = PictureLayout::RoundPixel(target.toPixelsY(double(y) * zoom));
    const int w = PictureLayout::RoundPixel(target.toPixelsX(double(width) * zoom));
    const int h = PictureLayout::RoundPixel(target.toPixelsY(double(height) * zoom));

    // Now the font is sized for the zoom the text is drawn at.
    SetOutputFont(target, font, zoom);
    target.setTransparentText(box.transparent);
    target.drawText(QRect(left, top, w, h), flags, box.text);
}

void DocPrinter::PrintOutBox(DrawingTarget &target, Unit unit, float x, float y, float width,
                             float height, const QColor &color, float zoom, bool margin)
{
    if (!margin) {
        x += PaperPrintableLeft(unit);
        y += PaperPrintableTop(unit);
    }
    target.setScaleMode(unit);
    target.drawOutline(
        QRectF(double(x) * zoom, double(y) * zoom, double(width) * zoom, double(height) * zoom),
        color);
}

void DocPrinter::ShowPrintableArea(DrawingTarget &target, Unit unit, const QColor &color,
                                   float zoom)
{
    // The outline is always drawn in sheet coordinates, so it takes no margin argument and always
    // adds the printable corner.
    const double left = PaperPrintableLeft(unit);
    const double top = PaperPrintableTop(unit);
    target.setScaleMode(unit);
    target.drawOutline(QRectF(left * zoom, top * zoom, (PaperPrintableRight(unit) - left) * zoom,
                              (PaperPrintableBottom(unit) - top) * zoom),
                       color);
}

bool DocPrinter::NewPage(DrawingTarget &target)
{
    if (target.kind() == TargetKind::Preview) {
        target.clear();
        return true;
    }
    // Only a PrintTarget has a job to advance. Any other target needs no new sheet and reports
    // success.
    if (auto *printer = dynamic_cast<PrintTarget *>(&target))
        return printer->newSheet();
    return true;
}

bool DocPrinter::EndDoc(DrawingTarget &target)
{
    // Finishes the job on a PrintTarget; any other target has nothing to finish and succeeds.
    if (auto *printer = dynamic_cast<PrintTarget *>(&target))
        return printer->endDocument();
    return true;
}

void DocPrinter::KillDoc(DrawingTarget &target)
{
    // Abandons the open job so that no partial document is left on the printer.
    if (auto *printer = dynamic_cast<PrintTarget *>(&target))
        printer->abortDocument();
}

} // namespace kelvora
