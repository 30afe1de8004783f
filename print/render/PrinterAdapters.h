// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImageTarget.h"
#include "PrinterOrientation.h"
#include "TextMeasurer.h"

namespace kelvora {

class PrinterSystem;

// Text heights measured on the current printer, or on a screen-resolution
// picture when there is no printer.
class PrinterTextMeasurer : public TextMeasurer
{
public:
    explicit PrinterTextMeasurer(PrinterSystem &printers);
    float MeasureTextHeight(const FontDesc &font, std::int32_t unitCode,
                            std::int32_t lines) override;
    // Where measuring happens now.
    DrawingTarget &measuringTarget();

private:
    PrinterSystem &m_printers;
    ImageTarget m_screen;
};

// The page setting's orientation (0 portrait, 1 landscape) on the current printer.
class PrinterOrientationAdapter : public PrinterOrientation
{
public:
    explicit PrinterOrientationAdapter(PrinterSystem &printers) : m_printers(printers) {}
    void setOrientation(std::int32_t orientation) override;
    std::int32_t orientation() const override;

private:
    PrinterSystem &m_printers;
};

} // namespace kelvora
