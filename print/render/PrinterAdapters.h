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
    float MeasureTextHeight(const FontDesc &font, Unit unit, std::int32_t lines) override;
    // Where measuring happens now.
    DrawingTarget &measuringTarget();

private:
    PrinterSystem &m_printers;
    ImageTarget m_screen;
};

// The page setting's orientation on the current printer, whose own numbering
// (1 portrait, 2 landscape, 0 without a printer) stays in here.
class PrinterOrientationAdapter : public PrinterOrientation
{
public:
    explicit PrinterOrientationAdapter(PrinterSystem &printers) : m_printers(printers) {}
    void setOrientation(PageOrientation orientation) override;
    std::optional<PageOrientation> orientation() const override;

private:
    PrinterSystem &m_printers;
};

} // namespace kelvora
