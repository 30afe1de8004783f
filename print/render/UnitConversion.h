// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Units.h"

namespace kelvora {

// Double-precision conversions for device pixels: a length in a unit code to
// inches and back (0 for a code that is not a unit).
double UnitToInches(double length, Unit unit);
double InchesToUnit(double inches, Unit unit);

} // namespace kelvora
