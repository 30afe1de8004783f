// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

class QPainter;

namespace kelvora::formats {

// One line of text or a block of lines, placed in drawing units.
struct DxfText
{
    enum class HAlign
    {
        Left,
        Center,
        Right
    };
    enum class VAlign
    {
        Baseline,
        Bottom,
        Middle,
        Top
    };

    QPointF anchor;    // the point the alignment refers to
    double height = 1; // capital height in drawing units
    double angle = 0;  // radians, counter-clockwise
    QString text;      // lines separated by '\n'
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Baseline;
};

// The drawable content of a drawing (or of one block), in drawing units with
// the y axis pointing up.
class DxfDrawing
{
public:
    QPainterPath &outline() { return m_outline; }
    const QPainterPath &outline() const { return m_outline; }
    void addPoint(QPointF p) { m_points.append(p); }
    void addText(const DxfText &text) { m_texts.append(text); }
    const QList<QPointF> &points() const { return m_points; }
    const QList<DxfText> &texts() const { return m_texts; }

    bool isEmpty() const;
    qint64 elementCount() const;
    // Adds another drawing seen through transform.
    void append(const DxfDrawing &other, const QTransform &transform);

    // The area covered by all entities (text estimated from its height).
    QRectF extents() const;
    // Draws black on white into a target of the given pixel size, fitted to
    // the extents with a small margin.
    void paint(QPainter &painter, QSize target) const;
    // The extents grown by the margin and made non-degenerate.
    QRectF paddedExtents() const;

    // A flat copy for handing the drawing across a process boundary.
    QByteArray toBytes() const;
    static bool fromBytes(const QByteArray &bytes, DxfDrawing *drawing);

private:
    QPainterPath m_outline;
    QList<QPointF> m_points;
    QList<DxfText> m_texts;
};

} // namespace kelvora::formats
