// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnitConversion.h"

#include "Units.h"

namespace kelvora {

double UnitToInches(double length, Unit unit)
{
    // Goes through twips, 1440 to the inch: 2880 in a unit of one twip is 2 inches.
    return length * TwipsPerUnit(unit) / 1440.0;
}

double InchesToUnit(double inches, Unit unit)
{
    const double t = TwipsPerUnit(unit);
    // A unit worth no twips gives 0 instead of a division by zero.
    return t != 0 ? inches * 1440.0 / t : 0;
}

} // namespace kelvora
