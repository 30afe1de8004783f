// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoItem.h"
#include "Units.h"

#include <cstdint>

namespace kelvora {

// How the Item Setting dialog's option rows map to model values, in both
// directions. A value with no row of its own shows on the row named below.
// The label kind rows are shared with the Layout dialog (LabelKinds).
namespace ItemSetRows {

constexpr int LabelAlignmentRows = 3;
constexpr int RotationRows = 6;
constexpr int UserDefineRow = 5;
constexpr int ShapeRows = 4;
constexpr int ShadowDirectionRows = 4;

// Rows Left, Center, Right; unknown alignments show as Left.
std::int32_t AlignmentFromRow(int row);
int RowFromAlignment(std::int32_t alignment);

// Rows Auto, 90, None, -90, 180, User Define. The user row stores minus the
// angle. Unknown positive codes show as None.
ItemRotation RotateFromRow(int row, int userAngle);
int RowFromRotate(ItemRotation rotate);
// The angle a user rotation shows, folded into 0..360.
int UserAngleFromRotate(ItemRotation rotate);

// Shape and shadow direction rows are the values; unknown values show as row 0.
int RowFromClipShape(PhotoItem::Clip shape);
int RowFromShadowDirection(PhotoItem::Direction direction);

// Whole number nearest to value, halves to even.
int RoundHalfEven(double value);

// The frame / shadow spinner's upper end: a third of the picture's shorter
// side in the given unit, rounded as above.
int ExtendMaximum(const PhotoItem &photo, Unit unit);
// A stored width shown on a spinner of that range.
int ExtendValue(float extend, int minimum, int maximum);

} // namespace ItemSetRows
} // namespace kelvora
