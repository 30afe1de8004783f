// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemSetRows.h"

#include "PhotoItem.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace kelvora::ItemSetRows {

namespace {

// Each entry's index is its row, so alignment code 0 is row 0, code 2 is row 1 and code 1 is row
// 2. For example, RowFromAlignment(2) gives 1 and AlignmentFromRow(2) gives 1.
constexpr std::array<std::int32_t, LabelAlignmentRows> Alignments = {0, 2, 1};
// Holds only the five fixed rows. The user-define row has no entry, which is why the size is
// RotationRows - 1 and why RotateFromRow handles that row before looking here.
constexpr std::array<RotationKind, RotationRows - 1> Rotations = {
    RotationKind::Auto, RotationKind::Rotate90, RotationKind::None, RotationKind::RotateMinus90,
    RotationKind::Rotate180};
// Index of RotationKind::None in Rotations. It is the fallback for rows and kinds that have no
// place in the table.
constexpr int NoneRotationRow = 2;

// Returns the index of the first matching entry, or fallback when the value is absent.
template <typename T, std::size_t N>
int RowOf(const std::array<T, N> &values, T value, int fallback)
{
    const auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? fallback : static_cast<int>(it - values.begin());
}

// A row outside the table gives the first entry. For example, -1, which QButtonGroup::checkedId
// returns when no button is checked, makes AlignmentFromRow return code 0.
template <typename T, std::size_t N> T ValueAt(const std::array<T, N> &values, int row)
{
    if (row < 0 || row >= static_cast<int>(N))
        return values[0];
    return values[static_cast<std::size_t>(row)];
}

// The code itself is the row. Anything outside 0..rows-1 goes to row 0, so code 7 with 4 rows
// shows on row 0.
int RowInRange(std::int32_t value, int rows)
{
    return value >= 0 && value < rows ? static_cast<int>(value) : 0;
}

} // namespace

std::int32_t AlignmentFromRow(int row)
{
    return ValueAt(Alignments, row);
}

int RowFromAlignment(std::int32_t alignment)
{
    return RowOf(Alignments, alignment, 0);
}

ItemRotation RotateFromRow(int row, int userAngle)
{
    // Through the stored form, so that an angle of 0 is no rotation.
    if (row == UserDefineRow)
        return ItemRotation::FromStored(-userAngle);
    // Negative rows and rows past the user row store None rather than the first table entry. For
    // example, row 5 with a user angle of 30 stores -30.
    if (row < 0 || row >= UserDefineRow)
        return {Rotations[NoneRotationRow]};
    return {ValueAt(Rotations, row)};
}

int RowFromRotate(ItemRotation rotate)
{
    // User rotations always land on row 5. Any other kind missing from Rotations shows on the None
    // row.
    if (rotate.kind == RotationKind::UserAngle)
        return UserDefineRow;
    return RowOf(Rotations, rotate.kind, NoneRotationRow);
}

int UserAngleFromRotate(ItemRotation rotate)
{
    const std::int64_t angle = rotate.kind == RotationKind::UserAngle ? rotate.userDegrees : 0;
    // Angles up to 360 pass through and negatives show as 0. Larger angles fold: 450 gives 90, and
    // 720 folds to 0, which shows as 360.
    if (angle <= 360)
        return static_cast<int>(std::max<std::int64_t>(angle, 0));
    // A longer way round shows as the same turn.
    const auto folded = static_cast<int>(angle % 360);
    return folded == 0 ? 360 : folded;
}

int RowFromClipShape(PhotoItem::Clip shape)
{
    return RowInRange(ToCode(shape), ShapeRows);
}

int RowFromShadowDirection(PhotoItem::Direction direction)
{
    return RowInRange(ToCode(direction), ShadowDirectionRows);
}

int RoundHalfEven(double value)
{
    // NaN and infinities give 0.
    if (!std::isfinite(value))
        return 0;
    // The default rounding mode is to nearest, ties to even.
    const double rounded = std::nearbyint(value);
    // Values past the int range are clamped instead of overflowing the cast, so 3e9 gives INT_MAX.
    // Ties go to even: 2.5 gives 2 and 3.5 gives 4.
    if (rounded >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(rounded);
}

int ExtendMaximum(const PhotoItem &photo, Unit unit)
{
    // A negative limit becomes 0, so the spinner's top never drops below zero.
    return std::max(0, RoundHalfEven(photo.ExtendLimit(unit)));
}

int ExtendValue(float extend, int minimum, int maximum)
{
    // A range whose top fell below its bottom collapses onto the top, as the
    // spinner does.
    const int low = std::min(minimum, maximum);
    // With range 1..10, 4.5 rounds to 4. With minimum 1 and maximum 0, low is 0, so 2.6 rounds to
    // 3 and is clamped to 0.
    return std::clamp(RoundHalfEven(extend), low, maximum);
}

} // namespace kelvora::ItemSetRows
