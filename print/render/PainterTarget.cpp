// SPDX-License-Identifier: GPL-3.0-or-later
#include "PainterTarget.h"

#include "PictureGeometry.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace kelvora {

// One drawing call's painter, with the clip applied and the state restored.
class PainterTarget::Paint
{
public:
    explicit Paint(PainterTarget &target) : m_target(target), m_painter(target.acquirePainter())
    {
        if (!m_painter)
            return;
        m_painter->resetTransform();
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter->setRenderHint(QPainter::Antialiasing);
        m_painter->setRenderHint(QPainter::TextAntialiasing);
        if (target.m_clipped)
            m_painter->setClipPath(target.m_clip);
        else
            m_painter->setClipping(false);
    }
    ~Paint()
    {
        if (m_painter)
            m_target.releasePainter(m_painter);
    }
    Paint(const Paint &) = delete;
    Paint &operator=(const Paint &) = delete;

    QPainter *operator->() const { return m_painter; }
    explicit operator bool() const { return m_painter != nullptr; }

private:
    PainterTarget &m_target;
    QPainter *m_painter;
};

QSize PainterTarget::pixelExtent() const
{
    const QPaintDevice *d = metricsDevice();
    return QSize(d->width(), d->height());
}

double PainterTarget::dpiX() const
{
    return metricsDevice()->logicalDpiX();
}

double PainterTarget::dpiY() const
{
    return metricsDevice()->logicalDpiY();
}

static QRectF ToPixels(const DrawingTarget &t, const QRectF &rect)
{
    return QRectF(t.toPixelsX(rect.x()), t.toPixelsY(rect.y()), t.toPixelsX(rect.width()),
                  t.toPixelsY(rect.height()));
}

void PainterTarget::drawOutline(const QRectF &rect, const QColor &colour)
{
    Paint p(*this);
    if (!p)
        return;
    // A one-pixel line whatever the device, on the rectangle's edges.
    p->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour, 0);
    pen.setCosmetic(true);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    const QRectF px = ToPixels(*this, rect);
    const int left = PictureLayout::RoundPixel(px.left());
    const int top = PictureLayout::RoundPixel(px.top());
    p->drawRect(QRectF(left, top, PictureLayout::RoundPixel(px.right()) - left,
                       PictureLayout::RoundPixel(px.bottom()) - top));
}

void PainterTarget::drawLine(const QLineF &line, const QColor &colour, double widthPoints)
{
    Paint p(*this);
    if (!p)
        return;
    // Crisp on a coarse device; a printer or PDF gets the true width.
    p->setRenderHint(QPainter::Antialiasing, false);
    const double width = std::max(1.0, widthPoints / 72.0 * (dpiX() + dpiY()) / 2);
    p->setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p->drawLine(QLineF(toPixelsX(line.x1()), toPixelsY(line.y1()), toPixelsX(line.x2()),
                       toPixelsY(line.y2())));
}

void PainterTarget::drawBadge(const QPointF &corner, const QString &text, const QColor &fill)
{
    Paint p(*this);
    if (!p)
        return;
    // The program's own plain font, not whatever the last text on the page used.
    QFont font;
    font.setBold(true);
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QFontMetrics metrics(font);
    constexpr int Pad = 3;
    constexpr int Inset = 4;
    const QRect box(PictureLayout::RoundPixel(toPixelsX(corner.x())) + Inset,
                    PictureLayout::RoundPixel(toPixelsY(corner.y())) + Inset,
                    metrics.horizontalAdvance(text) + 2 * Pad, metrics.height() + Pad);
    p->setPen(Qt::NoPen);
    p->setBrush(fill);
    p->drawRoundedRect(box, 4, 4);
    p->setFont(font);
    p->setPen(Qt::white);
    p->drawText(box, Qt::AlignCenter, text);
}

void PainterTarget::fillBox(const QRectF &rect, const QColor &colour)
{
    Paint p(*this);
    if (!p)
        return;
    p->fillRect(pixelRect(rect), colour);
}

void PainterTarget::drawPicture(const QImage &picture, const QRectF &rect)
{
    paintImage(picture, rect, false);
}

void PainterTarget::paintImage(const QImage &picture, const QRectF &rect, bool lossless)
{
    Paint p(*this);
    if (!p || picture.isNull())
        return;
    p->setRenderHint(QPainter::LosslessImageRendering, lossless);
    p->drawImage(QRectF(pixelRect(rect)), picture);
}

double PainterTarget::textHeight(const QString &text) const
{
    const QFontMetricsF metrics(m_font, metricsDevice());
    const int lines = int(text.count(QStringLiteral("\r\n"))) + 1;
    const double pixels = metrics.height() + (lines - 1) * metrics.lineSpacing();
    return fromPixelsY(pixels);
}

void PainterTarget::drawText(const QRect &pixels, int flags, const QString &text)
{
    Paint p(*this);
    if (!p)
        return;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (flags & Qt::TextSingleLine)
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    p->setFont(m_font);
    p->setPen(m_textColor);
    if (m_transparentText) {
        p->setBackgroundMode(Qt::TransparentMode);
    } else {
        p->setBackgroundMode(Qt::OpaqueMode);
        p->setBackground(background());
    }
    // The box cuts the text sideways and lines beyond it, but never the glyphs
    // of a line it holds: at small zooms the font rounds to a line a pixel or
    // two taller than the box, and descenders such as "_" would be lost.
    const QFontMetrics metrics(m_font, p->device());
    const QRect drawn = p->boundingRect(pixels, flags, shown);
    // A single line is never cut from above or below; of several lines, the
    // ones inside the box keep their descenders.
    const int overhang = (flags & Qt::TextSingleLine) ? metrics.height() : metrics.descent() + 2;
    QRect clip = pixels.adjusted(0, -overhang, 0, overhang);
    clip.setTop(qMin(pixels.top(), qMax(clip.top(), drawn.top() - 1)));
    clip.setBottom(qMax(pixels.bottom(), qMin(clip.bottom(), drawn.bottom() + overhang)));
    if (m_clipped)
        p->setClipRect(clip, Qt::IntersectClip);
    else
        p->setClipRect(clip);
    // Our clip, not the painter's own cut at the box.
    p->drawText(pixels, flags | Qt::TextDontClip, shown);
}

void PainterTarget::setClip(const QPainterPath &pixels)
{
    m_clip = pixels;
    m_clipped = true;
}

void PainterTarget::resetClip()
{
    m_clip = QPainterPath();
    m_clipped = false;
}

} // namespace kelvora
