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
    float MeasureTextHeight(const FontDesc &font, Unit unit, std::int32_t lines) override
    {
        ++calls;
        const float n = static_cast<float>(lines < 1 ? 1 : lines);
        return ConvertUnit(static_cast<float>(font.Size) * 1.5f * n, Unit::Point, unit);
    }
    int calls = 0;
};

class FakePrinter : public PrinterOrientation
{
public:
    void setOrientation(PageOrientation value) override
    {
        calls.append(ToCode(value));
        current = value;
    }
    std::optional<PageOrientation> orientation() const override { return current; }
    QList<std::int32_t> calls;
    PageOrientation current = PageOrientation::Portrait;
};

} // namespace kelvora::test
