// SPDX-License-Identifier: GPL-3.0-or-later
#include "DxfDrawing.h"

#include <QDataStream>
#include <QFont>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvora::formats {

namespace {

// The space left round the drawing on every side, as a part of its longer side.
constexpr double kMarginFraction = 0.02;
// Capital letters take about this part of a font's pixel size.
constexpr double kCapHeightRatio = 0.7;
// Average character width relative to the capital height, for extents.
constexpr double kCharWidthRatio = 0.9;

// The text's box in its own frame (origin at the anchor, x along the text).
QRectF localTextBox(const DxfText &t)
{
    const QStringList lines = t.text.split(QLatin1Char('\n'));
    // Starting at 1 gives even an empty text the width of one character.
    qsizetype longest = 1;
    for (const QString &line : lines)
        longest = std::max(longest, line.size());
    // Lines are 1.6 cap heights apart, the same step paint uses.
    const double lineHeight = t.height * 1.6;
    // Example: two lines, the longer of 10 characters, height 2: width 18, block height 2 + 3.2 =
    // 5.2.
    const double width = double(longest) * t.height * kCharWidthRatio;
    const double height = t.height + lineHeight * double(lines.size() - 1);
    double left = 0;
    if (t.hAlign == DxfText::HAlign::Center)
        left = -width / 2;
    else if (t.hAlign == DxfText::HAlign::Right)
        left = -width;
    // Top edge in y-up units, measured from the anchor.
    double top = t.height;
    // Baseline leaves the first line's capitals above the anchor, Bottom puts the whole block
    // above it, Middle centres it on it, and Top hangs it below.
    switch (t.vAlign) {
    case DxfText::VAlign::Baseline:
        top = t.height;
        break;
    case DxfText::VAlign::Bottom:
        top = height;
        break;
    case DxfText::VAlign::Middle:
        top = height / 2;
        break;
    case DxfText::VAlign::Top:
        top = 0;
        break;
    }
    // The box runs from 0.3 cap heights below the lowest baseline, room for descenders, up to the
    // block's top; its y is the low edge in y-up units.
    return QRectF(left, top - height - t.height * 0.3, width, height + t.height * 0.3);
}

} // namespace

bool DxfDrawing::isEmpty() const
{
    // Empty only with no path elements, no points and no texts.
    return m_outline.isEmpty() && m_points.isEmpty() && m_texts.isEmpty();
}

qint64 DxfDrawing::elementCount() const
{
    // Counts path elements (each move, line or curve part) rather than entities, plus points and
    // texts; the expansion limits are measured in this.
    return m_outline.elementCount() + m_points.size() + m_texts.size();
}

void DxfDrawing::append(const DxfDrawing &other, const QTransform &transform)
{
    m_outline.addPath(transform.map(other.m_outline));
    for (const QPointF &p : other.m_points)
        m_points.append(transform.map(p));
    // Text height scales by the square root of the area factor: scaling x by 2 and y by 8 makes
    // text 4 times taller.
    const double scale = std::sqrt(std::abs(transform.determinant()));
    const QPointF origin = transform.map(QPointF(0, 0));
    const QPointF xAxis = transform.map(QPointF(1, 0)) - origin;
    // The text turns by the angle the transform gives the x axis; only anchor, height and angle
    // change, so the glyphs themselves are not mirrored.
    const double turn = std::atan2(xAxis.y(), xAxis.x());
    for (DxfText t : other.m_texts) {
        t.anchor = transform.map(t.anchor);
        t.height *= scale;
        t.angle += turn;
        m_texts.append(t);
    }
}

QByteArray DxfDrawing::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Layout: outline, points, the text count, then for each text its anchor, height, angle,
    // string and both alignments as qint32; fromBytes reads in the same order.
    out << m_outline << m_points << qint64(m_texts.size());
    for (const DxfText &t : m_texts)
        out << t.anchor << t.height << t.angle << t.text << qint32(t.hAlign) << qint32(t.vAlign);
    return bytes;
}

bool DxfDrawing::fromBytes(const QByteArray &bytes, DxfDrawing *drawing)
{
    QDataStream in(bytes);
    qint64 count = 0;
    in >> drawing->m_outline >> drawing->m_points >> count;
    // Each text takes more than one byte, so a count above the data's size is refused before the
    // loop starts.
    if (in.status() != QDataStream::Ok || count < 0 || count > bytes.size())
        return false;
    drawing->m_texts.clear();
    for (qint64 i = 0; i < count; ++i) {
        DxfText t;
        qint32 h = 0, v = 0;
        in >> t.anchor >> t.height >> t.angle >> t.text >> h >> v;
        // Out-of-range alignment values are clamped into the enums rather than refused.
        t.hAlign = DxfText::HAlign(std::clamp(h, 0, 2));
        t.vAlign = DxfText::VAlign(std::clamp(v, 0, 3));
        drawing->m_texts.append(t);
    }
    // A stream that ran short while reading the texts fails here.
    return in.status() == QDataStream::Ok;
}

QRectF DxfDrawing::extents() const
{
    // An empty drawing gives a null QRectF.
    QRectF box;
    bool any = false;
    // The first rectangle is taken as it is, so a point's zero-size rectangle can start the box.
    auto unite = [&](const QRectF &r) {
        box = any ? box.united(r) : r;
        any = true;
    };
    if (!m_outline.isEmpty()) {
        unite(m_outline.boundingRect());
    }
    for (const QPointF &p : m_points)
        unite(QRectF(p, QSizeF(0, 0)));
    for (const DxfText &t : m_texts) {
        QTransform place;
        place.translate(t.anchor.x(), t.anchor.y());
        // The local box is rotated about the anchor, and mapRect returns the axis-aligned box
        // round the result.
        place.rotateRadians(t.angle);
        unite(place.mapRect(localTextBox(t)));
    }
    return box;
}

QRectF DxfDrawing::paddedExtents() const
{
    QRectF box = extents();
    double w = box.width();
    double h = box.height();
    const double longer = std::max({w, h, 1e-9});
    // A straight line or a single point still needs an area to fit into.
    if (w < longer * 0.01)
        w = longer * 0.01;
    if (h < longer * 0.01)
        h = longer * 0.01;
    // Nothing to span at all: a unit square centred on the box.
    if (longer <= 1e-9) {
        w = h = 1;
    }
    const QPointF c = box.center();
    const double margin = std::max(w, h) * kMarginFraction;
    // Example: a line from (0,0) to (100,0) gives w 100, h 1 and margin 2, so the box starts at
    // (-2, -2.5) with size 104 × 5.
    return QRectF(c.x() - w / 2 - margin, c.y() - h / 2 - margin, w + 2 * margin, h + 2 * margin);
}

void DxfDrawing::paint(QPainter &painter, QSize target) const
{
    const QRectF box = paddedExtents();
    // One scale for both axes keeps proportions; the spare space is split evenly as offX and offY.
    const double scale = std::min(target.width() / box.width(), target.height() / box.height());
    const double offX = (target.width() - box.width() * scale) / 2;
    // Example: a box at (0,0) of 100 × 50 into 200 × 100 gives scale 2 and no offsets, and
    // toPixels sends the drawing's top left (0, 50) to pixel (0, 0).
    const double offY = (target.height() - box.height() * scale) / 2;
    // Drawing units (y up) to pixels (y down).
    const QTransform toPixels(scale, 0, 0, -scale, offX - box.left() * scale,
                              offY + box.bottom() * scale);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is one pixel wide up to an 800-pixel target and grows past that: 1600 pixels give 2.
    const double penWidth = std::max(1.0, std::max(target.width(), target.height()) / 800.0);
    QPen pen(Qt::black, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Cosmetic, so its width stays in pixels although the outline is drawn through the scaling
    // transform.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    painter.setTransform(toPixels);
    painter.drawPath(m_outline);
    // Points and text are placed in pixels by mapping their positions through toPixels, so the
    // text is not drawn upside down.
    painter.resetTransform();

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QPointF &p : m_points)
        painter.drawEllipse(toPixels.map(p), penWidth, penWidth);

    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (const DxfText &t : m_texts) {
        // The test below is written negated so that a NaN size is skipped as well.
        const double capPixels = t.height * scale;
        if (!(capPixels >= 1.0) || capPixels > 1e5)
            continue; // too small to read, or nonsense
        QFont font(QStringLiteral("DejaVu Sans"));
        // The font's pixel size is the cap height over kCapHeightRatio: 14-pixel capitals ask for
        // a 20-pixel font.
        font.setPixelSize(std::max(1, int(std::lround(capPixels / kCapHeightRatio))));
        const QFontMetricsF fm(font);
        const QStringList lines = t.text.split(QLatin1Char('\n'));
        const double lineStep = capPixels * 1.6;
        const double blockHeight = capPixels + lineStep * double(lines.size() - 1);
        double firstBaseline = 0; // downwards from the anchor, in pixels
        // Bottom puts the last line's baseline on the anchor, Top puts the first line's capitals
        // just below it, and Middle centres the block.
        switch (t.vAlign) {
        case DxfText::VAlign::Baseline:
            firstBaseline = 0;
            break;
        case DxfText::VAlign::Bottom:
            firstBaseline = -(blockHeight - capPixels);
            break;
        case DxfText::VAlign::Middle:
            firstBaseline = capPixels - blockHeight / 2;
            break;
        case DxfText::VAlign::Top:
            firstBaseline = capPixels;
            break;
        }
        painter.save();
        painter.setFont(font);
        painter.translate(toPixels.map(t.anchor));
        // Anticlockwise drawing angles turn clockwise in y-down pixels, hence the minus sign.
        painter.rotate(-t.angle * 180.0 / M_PI);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double w = fm.horizontalAdvance(lines.at(i));
            double x = 0;
            // Horizontal alignment uses each line's measured width, not the estimate used for
            // extents.
            if (t.hAlign == DxfText::HAlign::Center)
                x = -w / 2;
            else if (t.hAlign == DxfText::HAlign::Right)
                x = -w;
            painter.drawText(QPointF(x, firstBaseline + lineStep * double(i)), lines.at(i));
        }
        painter.restore();
    }
    painter.restore();
}

} // namespace kelvora::formats
