// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Units.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QString>

namespace kelvora {

enum class TargetKind
{
    Printer, // the current printer: its origin is the printable area's corner
    Preview, // the preview's page picture: its origin is the sheet's corner
    Image,   // any other picture (tests, exports)
};

// The surface the renderer draws on. Lengths are in the drawing unit (a unit
// code: 1 twips, 2 points, 5 inches, 6 millimetres, 7 centimetres) unless
// the name says pixels.
class DrawingTarget
{
public:
    virtual ~DrawingTarget() = default;
    virtual TargetKind kind() const = 0;

    void setScaleMode(Unit unit) { m_unit = unit; }
    Unit scaleMode() const { return m_unit; }

    // Device resolution in pixels per inch.
    virtual double dpiX() const = 0;
    virtual double dpiY() const = 0;
    // Unrounded conversions between the drawing unit and device pixels.
    double toPixelsX(double length) const;
    double toPixelsY(double length) const;
    double fromPixelsX(double pixels) const;
    double fromPixelsY(double pixels) const;
    // A rectangle in the drawing unit as whole device pixels (halves to even).
    QRect pixelRect(const QRectF &rect) const;

    // The whole drawable surface, in device pixels and in the drawing unit.
    virtual QSize pixelExtent() const = 0;
    QRectF extent() const;

    virtual void drawOutline(const QRectF &rect, const QColor &colour) = 0;
    // A straight line of the given width in points, at least one device
    // pixel wide, ending flat at both points.
    virtual void drawLine(const QLineF &line, const QColor &colour, double widthPoints) = 0;
    // A small label of screen size (white text on a rounded box of fill)
    // with its top-left corner just inside `corner`, the same on any zoom.
    virtual void drawBadge(const QPointF &corner, const QString &text, const QColor &fill) = 0;
    virtual void fillBox(const QRectF &rect, const QColor &colour) = 0;
    virtual void drawPicture(const QImage &picture, const QRectF &rect) = 0;
    // Whether the target stores pictures as JPEG data and takes them encoded
    // (drawJpeg), so that nothing is encoded twice.
    virtual bool embedsJpeg() const { return false; }
    // A picture given as JPEG data of `pixels` size; decoded here by default.
    virtual void drawJpeg(const QByteArray &jpeg, QSize pixels, const QRectF &rect);

    virtual void setFont(const QFont &font) = 0;
    virtual QFont font() const = 0;
    virtual void setTextColor(const QColor &colour) = 0;
    virtual void setTransparentText(bool transparent) = 0;
    // Height of text (lines broken by CR LF) in the current font, in the drawing unit.
    virtual double textHeight(const QString &text) const = 0;
    // Qt alignment flags plus Qt::TextSingleLine; the text is cut at the rectangle.
    virtual void drawText(const QRect &pixels, int flags, const QString &text) = 0;

    // Device-pixel clip for the drawing calls that follow.
    virtual void setClip(const QPainterPath &pixels) = 0;
    virtual void resetClip() = 0;

    // Wipes the surface (the preview's new page); other targets ignore it.
    virtual void clear() {}

private:
    Unit m_unit = Unit::Twip;
};

// The current printer: a drawing target that also holds a print job.
class PrintTarget : public virtual DrawingTarget
{
public:
    TargetKind kind() const override { return TargetKind::Printer; }

    // Opens the print job (its first sheet is started by the first drawing).
    virtual bool beginDocument(const QString &title) = 0;
    // Ends the current sheet; a sheet ended right before endDocument adds no blank page.
    virtual bool newSheet() = 0;
    // Sends the job to the printer.
    virtual bool endDocument() = 0;
    // Drops the job and everything drawn in it.
    virtual void abortDocument() = 0;
    virtual bool isDocumentOpen() const = 0;
    // Why the last call failed, for the user.
    virtual QString errorString() const = 0;
};

// Colours held as numbers with red in the lowest byte.
QColor ColorFromValue(qint64 value);

} // namespace kelvora
