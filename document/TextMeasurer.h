// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FontDesc.h"
#include "Units.h"

#include <QString>
#include <cstdint>

namespace kelvora {

// Measures text heights on the current print target. The print engine
// implements it on the printer (or a screen surface when there is none).
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    // Height of `lines` lines of the sample text in the font, in the unit code.
    virtual float MeasureTextHeight(const FontDesc &font, Unit unit, std::int32_t lines) = 0;
};

// "AaBbCcXxYyZz", repeated for two or more lines and joined by CR LF; one copy
// for one line or fewer.
QString MeasureSampleText(std::int32_t lines);

} // namespace kelvora
