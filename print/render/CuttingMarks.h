// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>

namespace kelvora::CuttingMarks {

// The marks that show where to cut a sheet of cells apart: at each corner of
// every cell, two short lines that continue the cell's edges outward. A mark
// never enters a cell: it stops halfway to a neighbouring cell (less half
// the gap, so that two marks never join) and at the edge of `room`, the
// part of the page the cells may use. Where cells touch there is no room,
// and only the grid's outer edges get marks. Lengths in the cells' unit.
QList<QLineF> Lines(const QList<QRectF> &cells, const QRectF &room, double length, double gap);

} // namespace kelvora::CuttingMarks
