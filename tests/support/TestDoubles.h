// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PrinterOrientation.h"
#include "TextMeasurer.h"
#include "Units.h"

#include <QList>

namespace kelvora::test {

// A line is 1.5 times the font size, so heights follow font, unit and lines.
class FakeMeasurer : public TextMeasurer
{
public:
    float MeasureTextHeight(const FontDesc &font, std::int32_t unitCode,
                            std::int32_t lines) override
    {
        ++calls;
        const float n = static_cast<float>(lines < 1 ? 1 : lines);
        return ConvertUnit(static_cast<float>(font.Size) * 1.5f * n, Unit::Point, unitCode);
    }
    int calls = 0;
};

class FakePrinter : public PrinterOrientation
{
public:
    void setOrientation(std::int32_t value) override
    {
        calls.append(value);
        current = value;
    }
    std::int32_t orientation() const override { return current; }
    QList<std::int32_t> calls;
    std::int32_t current = 0;
};

} // namespace kelvora::test
