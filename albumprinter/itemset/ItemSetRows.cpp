// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemSetRows.h"

#include "PhotoItem.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace kelvora::ItemSetRows {

namespace {

constexpr std::array<std::int32_t, LabelAlignmentRows> Alignments = {0, 2, 1};
constexpr std::array<std::int32_t, RotationRows - 1> Rotations = {1, 2, 0, 3, 4};
constexpr int NoneRotationRow = 2;

template <std::size_t N>
int RowOf(const std::array<std::int32_t, N> &values, std::int32_t value, int fallback)
{
    const auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? fallback : static_cast<int>(it - values.begin());
}

template <std::size_t N> std::int32_t ValueAt(const std::array<std::int32_t, N> &values, int row)
{
    if (row < 0 || row >= static_cast<int>(N))
        return values[0];
    return values[static_cast<std::size_t>(row)];
}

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

std::int32_t RotateFromRow(int row, int userAngle)
{
    if (row == UserDefineRow)
        return -userAngle;
    if (row < 0 || row >= UserDefineRow)
        return Rotations[NoneRotationRow];
    return ValueAt(Rotations, row);
}

int RowFromRotate(std::int32_t rotate)
{
    if (rotate < 0)
        return UserDefineRow;
    return RowOf(Rotations, rotate, NoneRotationRow);
}

int UserAngleFromRotate(std::int32_t rotate)
{
    // 64 bits: minus INT_MIN does not fit an int32.
    const std::int64_t angle = -static_cast<std::int64_t>(rotate);
    if (angle <= 360)
        return static_cast<int>(std::max<std::int64_t>(angle, 0));
    // A longer way round shows as the same turn.
    const auto folded = static_cast<int>(angle % 360);
    return folded == 0 ? 360 : folded;
}

int RowFromClipShape(std::int32_t shape)
{
    return RowInRange(shape, ShapeRows);
}

int RowFromShadowDirection(std::int32_t direction)
{
    return RowInRange(direction, ShadowDirectionRows);
}

int RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The default rounding mode is to nearest, ties to even.
    const double rounded = std::nearbyint(value);
    if (rounded >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(rounded);
}

int ExtendMaximum(const PhotoItem &photo, std::int32_t unitCode)
{
    return std::max(0, RoundHalfEven(photo.ExtendLimit(unitCode)));
}

int ExtendValue(float extend, int minimum, int maximum)
{
    // A range whose top fell below its bottom collapses onto the top, as the
    // spinner does.
    const int low = std::min(minimum, maximum);
    return std::clamp(RoundHalfEven(extend), low, maximum);
}

} // namespace kelvora::ItemSetRows
