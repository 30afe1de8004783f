// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Alignment.h"
#include "FontDesc.h"
#include "ItemRotation.h"
#include "PictureGeometry.h"
#include "PictureQueue.h"
#include "PrinterSystem.h"
#include "Units.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>

namespace kelvora {

class DrawingTarget;

// A picture to draw: a file, or a picture decoded elsewhere.
struct PictureSource
{
    PictureSource(const QString &filePath) : path(filePath) {}
    PictureSource(const QImage &decoded) : image(decoded) {}
    QString path;
    QImage image;
};

// How a picture cell looks: effect flags, rotation, frame and shadow.
struct PictureEffects
{
    PictureEffectFlags flags;
    ItemRotation rotation;
    Unit frameUnit = Unit::Point;
    float frameExtent = 0;
    QColor frameColor = Qt::black;
    Unit shadowUnit = Unit::Point;
    float shadowExtent = 0;
    QColor shadowColor = Qt::gray;
    ShadowCorner shadowDirection = ShadowCorner::LowerRight;
};

// One picture cell: what to draw, its cell in unit from the printable
// area's corner, and how it looks.
struct PictureCell
{
    PictureSource source;
    Unit unit = Unit::Inch;
    QRectF cell;
    PictureEffects effects;
};

constexpr float WholePrintableWidth = -2; // width of a TextBox
constexpr float TextLinesHeight = -1;     // height of a TextBox

// A box of text to draw; lengths in unit, from the printable area's corner.
struct TextBox
{
    QString text;
    FontDesc font;
    Unit unit = Unit::Inch;
    float x = 0;
    float y = 0;
    float width = WholePrintableWidth;
    float height = TextLinesHeight; // as high as lines of the font
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    int lines = 1;
    QColor color = Qt::black;
    bool transparent = true;
};

// The renderer: knows the current printer's paper and draws the parts of a
// page on any drawing target. Positions are relative to the printable area;
// with margin false (the preview's sheet) the printable area's corner is
// added first, and every length is multiplied by the zoom.
class DocPrinter
{
public:
    explicit DocPrinter(PrinterSystem &printers);
    ~DocPrinter();
    DocPrinter(const DocPrinter &) = delete;
    DocPrinter &operator=(const DocPrinter &) = delete;

    PrinterSystem &Printers() const { return m_printers; }

    // Re-reads paper and printable size from the current printer; the 8 x 11
    // inch sheet (7.5 x 10.5 printable) without a printer. Never call it
    // while a print job is open.
    void RetrievePaperInfo();
    float PaperWidth(Unit unit) const;
    float PaperHeight(Unit unit) const;
    float PrintableWidth(Unit unit) const;
    float PrintableHeight(Unit unit) const;
    float PaperPrintableLeft(Unit unit) const;
    float PaperPrintableTop(Unit unit) const;
    float PaperPrintableRight(Unit unit) const;
    float PaperPrintableBottom(Unit unit) const;
    const PaperInfo &paperTwips() const { return m_paper; }

    // Stored with the control; the drawing calls take their own.
    float Zoom() const { return m_zoom; }
    void setZoom(float zoom) { m_zoom = zoom; }
    Unit ScaleMode() const { return m_scaleMode; }
    void setScaleMode(Unit unit) { m_scaleMode = unit; }

    // Draws shadow, frame and picture of one cell, each clipped to its shape.
    // False, with nothing drawn, when the picture cannot be loaded.
    bool PrintOutPicture(DrawingTarget &target, const PictureCell &picture, float zoom,
                         bool margin);
    // Why the last PrintOutPicture that returned false failed.
    QString LastPictureError() const { return m_lastPictureError; }
    // The last picture PrintOutPicture drew: its rectangle (margin applied,
    // zoom not), its pixels per printed inch (0 for a drawing), and whether
    // its data broke off so that only part of it could be drawn.
    struct DrawnPicture
    {
        QRectF picture;
        double ppi = 0;
        bool damaged = false;
    };
    DrawnPicture LastPicture() const { return m_lastPicture; }
    // A resolution badge at the corner of a picture rectangle as LastPicture gives it.
    void PrintOutBadge(DrawingTarget &target, Unit unit, const QRectF &picture, const QString &text,
                       const QColor &fill, float zoom);
    // A thin black line from one point to another (a cutting mark).
    void PrintOutMark(DrawingTarget &target, Unit unit, const QLineF &line, float zoom,
                      bool margin);

    void PrintOutText(DrawingTarget &target, const TextBox &box, float zoom, bool margin);
    void PrintOutBox(DrawingTarget &target, Unit unit, float x, float y, float width, float height,
                     const QColor &color, float zoom, bool margin);
    void ShowPrintableArea(DrawingTarget &target, Unit unit, const QColor &color, float zoom);

    // New sheet (printer) or wiped page (preview); false when the printer failed.
    bool NewPage(DrawingTarget &target);
    bool EndDoc(DrawingTarget &target);
    void KillDoc(DrawingTarget &target);

    // The request PrintOutPicture would make for these arguments, so that a
    // caller can have it prepared ahead (Prefetch).
    PictureRequest MakePictureRequest(DrawingTarget &target, const PictureCell &picture, float zoom,
                                      bool margin) const;
    // The same without a target: enough to place the picture, not to draw it.
    PictureRequest MakePictureRequest(const PictureCell &picture, float zoom, bool margin) const;
    void Prefetch(const PictureRequest &request) { m_queue.enqueue(request); }
    bool IsPrefetched(const PictureRequest &request) const { return m_queue.isQueued(request); }
    void ClearPrefetch() { m_queue.clear(); }

private:
    void DrawPrepared(DrawingTarget &target, const PictureRequest &request,
                      const PreparedPicture &picture, const PictureEffects &effects);

    PrinterSystem &m_printers;
    PaperInfo m_paper;
    float m_zoom = 1;
    Unit m_scaleMode = Unit::Twip;
    PictureQueue m_queue;
    QString m_lastPictureError;
    DrawnPicture m_lastPicture;
};

} // namespace kelvora
