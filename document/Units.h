// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kelvora {

// Unit codes: every length in the model and the print engine travels with one.
// They double as the scale modes of the drawing targets.
namespace Unit {
constexpr std::int32_t Twip = 1;
constexpr std::int32_t Point = 2;
constexpr std::int32_t Inch = 5;
constexpr std::int32_t Millimetre = 6;
constexpr std::int32_t Centimetre = 7;
} // namespace Unit

// Twips in one unit of the code; 0 for a code that is not a unit.
double TwipsPerUnit(std::int32_t unitCode);

// Converts through twips in double precision and rounds the result to float.
// A value in or to a code that is not a unit converts to 0.
float ConvertUnit(float value, std::int32_t fromCode, std::int32_t toCode);
float TwipsToUnit(float twips, std::int32_t toCode);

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
