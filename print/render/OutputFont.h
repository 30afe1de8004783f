// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FontDesc.h"
#include "Units.h"

#include <QFont>
#include <QString>

namespace kelvora {

class DrawingTarget;

// The font a description stands for, its size multiplied by factor.
// Character set and weight are not applied.
QFont FontFromDesc(const FontDesc &desc, double factor = 1.0);

// Puts the description onto the target's font (size times factor).
void SetOutputFont(DrawingTarget &target, const FontDesc &desc, double factor);

// Height of `lines` lines of the sample text in the font, in the unit code.
// Leaves the font and unit on the target.
float MeasureTextHeight(DrawingTarget &target, const FontDesc &desc, Unit unit, int lines);

} // namespace kelvora
