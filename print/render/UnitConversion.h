// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

// Double-precision conversions for device pixels: a length in a unit code to
// inches and back (0 for a code that is not a unit).
double UnitToInches(double length, int unit);
double InchesToUnit(double inches, int unit);

} // namespace kelvora
