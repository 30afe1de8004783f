// SPDX-License-Identifier: GPL-3.0-or-later
#include "CuttingMarks.h"

#include <limits>

namespace kelvora::CuttingMarks {

namespace {

// How far a mark from `from` may run along direction (dx, dy), a unit step
// along one axis, before it meets another cell or leaves the room.
double FreeRun(const QList<QRectF> &cells, const QRectF &room, QPointF from, int dx, int dy,
               double gap)
{
    double run = std::numeric_limits<double>::max();
    if (dx > 0)
        run = room.right() - from.x();
    else if (dx < 0)
        run = from.x() - room.left();
    else if (dy > 0)
        run = room.bottom() - from.y();
    else
        run = from.y() - room.top();
    for (const QRectF &cell : cells) {
        double distance = -1;
        if (dx != 0 && from.y() >= cell.top() && from.y() <= cell.bottom())
            distance = dx > 0 ? cell.left() - from.x() : from.x() - cell.right();
        else if (dy != 0 && from.x() >= cell.left() && from.x() <= cell.right())
            distance = dy > 0 ? cell.top() - from.y() : from.y() - cell.bottom();
        if (distance >= 0)
            run = std::min(run, (distance - gap) / 2);
    }
    return run;
}

} // namespace

QList<QLineF> Lines(const QList<QRectF> &cells, const QRectF &room, double length, double gap)
{
    QList<QLineF> lines;
    for (const QRectF &cell : cells) {
        const QRectF c = cell.normalized();
        struct Corner
        {
            QPointF at;
            int dx; // outward along the row
            int dy; // outward along the column
        };
        const Corner corners[] = {{c.topLeft(), -1, -1},
                                  {c.topRight(), 1, -1},
                                  {c.bottomLeft(), -1, 1},
                                  {c.bottomRight(), 1, 1}};
        for (const Corner &corner : corners) {
            for (const auto &[dx, dy] : {std::pair{corner.dx, 0}, std::pair{0, corner.dy}}) {
                const double end = std::min(length, FreeRun(cells, room, corner.at, dx, dy, gap));
                if (end <= gap)
                    continue;
                const QPointF step(dx, dy);
                const QLineF mark(corner.at + step * gap, corner.at + step * end);
                // Cells side by side share the marks along their common edge.
                if (!lines.contains(mark))
                    lines.append(mark);
            }
        }
    }
    return lines;
}

} // namespace kelvora::CuttingMarks
