// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Codes.h"

#include <cstdint>

namespace kelvora {

// Unit codes: every length in the model and the print engine travels with one.
// They double as the scale modes of the drawing targets.
// A code the enum does not name is no unit: lengths in or to it convert to 0.
enum class Unit : std::int32_t
{
    Twip = 1,
    Point = 2,
    Inch = 5,
    Millimetre = 6,
    Centimetre = 7
};

// Twips in one unit of the code; 0 for a code that is not a unit.
double TwipsPerUnit(Unit unit);

// Converts through twips in double precision and rounds the result to float.
// A value in or to a code that is not a unit converts to 0.
float ConvertUnit(float value, Unit from, Unit to);
float TwipsToUnit(float twips, Unit to);

// b when a is greater than b, else a (equal values give a).
template <typename T> constexpr T MinOf(T a, T b)
{
    return a > b ? b : a;
}

// The value as float, written with at most seven significant digits (rounded)
// and read back as double: a quotient that is whole but for float error
// becomes whole again.
double SevenDigitValue(float value);

// Cells that fit: q rounded as above, then truncated toward zero.
std::int32_t TruncatedCount(double quotient);

} // namespace kelvora
