// SPDX-License-Identifier: GPL-3.0-or-later
#include "Units.h"

#include <QString>
#include <cmath>

namespace kelvora {

double TwipsPerUnit(Unit unit)
{
    switch (unit) {
    case Unit::Twip:
        return 1.0;
    case Unit::Point:
        return 20.0;
    case Unit::Inch:
        return 1440.0;
    case Unit::Millimetre:
        return 56.7;
    case Unit::Centimetre:
        return 567.0;
    // Any code not listed, including 0, counts as no unit.
    default:
        return 0.0;
    }
}

float ConvertUnit(float value, Unit from, Unit to)
{
    // Goes through twips: 2 inches is 2880 twips, which is 2880 / 56.7, about 50.79 mm. An unknown
    // source unit gives 0 twips.
    const double twips = static_cast<double>(value) * TwipsPerUnit(from);
    const double factor = TwipsPerUnit(to);
    // Returning 0 here avoids a division by zero for an unknown target unit.
    if (factor == 0.0)
        return 0.0f;
    return static_cast<float>(twips / factor);
}

float TwipsToUnit(float twips, Unit to)
{
    return ConvertUnit(twips, Unit::Twip, to);
}

double SevenDigitValue(float value)
{
    // NaN and infinities give 0.0.
    if (!std::isfinite(value))
        return 0.0;
    // 'g' with 7 digits rounds correctly; the C locale keeps the point.
    return QString::number(static_cast<double>(value), 'g', 7).toDouble();
}

std::int32_t TruncatedCount(double quotient)
{
    // Example: a quotient of 2.9999998 becomes the float 2.99999976, is written as "3" with seven
    // digits, and counts 3 rather than 2.
    const double rounded = SevenDigitValue(static_cast<float>(quotient));
    const double whole = std::trunc(rounded);
    // Whole values beyond the 32-bit range saturate at its ends. Truncation goes toward zero, so
    // -2.5 gives -2.
    if (whole >= 2147483647.0)
        return 2147483647;
    if (whole <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(whole);
}

} // namespace kelvora
