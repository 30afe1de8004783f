// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawingTarget.h"

class QPainter;
class QPaintDevice;

namespace kelvora {

// The drawing calls done with a QPainter in device pixels. Subclasses say
// which painter and device; font, colours and clip live here so that a
// painter may be made afresh for every call.
class PainterTarget : public virtual DrawingTarget
{
public:
    QSize pixelExtent() const override;
    double dpiX() const override;
    double dpiY() const override;

    void drawOutline(const QRectF &rect, const QColor &colour) override;
    void drawLine(const QLineF &line, const QColor &colour, double widthPoints) override;
    void drawBadge(const QPointF &corner, const QString &text, const QColor &fill) override;
    void fillBox(const QRectF &rect, const QColor &colour) override;
    void drawPicture(const QImage &picture, const QRectF &rect) override;

    void setFont(const QFont &font) override { m_font = font; }
    QFont font() const override { return m_font; }
    void setTextColor(const QColor &colour) override { m_textColor = colour; }
    void setTransparentText(bool transparent) override { m_transparentText = transparent; }
    double textHeight(const QString &text) const override;
    void drawText(const QRect &pixels, int flags, const QString &text) override;

    void setClip(const QPainterPath &pixels) override;
    void resetClip() override;

protected:
    // The device whose metrics convert units and fonts; never null.
    virtual const QPaintDevice *metricsDevice() const = 0;
    // A painter ready for one call, or null when nothing can be drawn now.
    virtual QPainter *acquirePainter() = 0;
    virtual void releasePainter(QPainter *painter) = 0;
    // Draws a picture into a rectangle in the drawing unit, clipped; lossless
    // asks the device to store the pixels exactly.
    void paintImage(const QImage &picture, const QRectF &rect, bool lossless);
    // The background of the surface, for text on an opaque background.
    virtual QColor background() const { return Qt::white; }

private:
    class Paint;

    QFont m_font;
    QColor m_textColor = Qt::black;
    bool m_transparentText = true;
    QPainterPath m_clip;
    bool m_clipped = false;
};

} // namespace kelvora
