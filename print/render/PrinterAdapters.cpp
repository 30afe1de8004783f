// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrinterAdapters.h"

#include "DrawingTarget.h"
#include "OutputFont.h"
#include "PreviewTarget.h"
#include "PrinterSystem.h"

namespace kelvora {

// The fallback target is a 1 x 1 pixel picture whose resolution is the screen's in both
// directions.
PrinterTextMeasurer::PrinterTextMeasurer(PrinterSystem &printers)
    : m_printers(printers),
      m_screen(QSize(1, 1), PreviewTarget::ScreenDpi(), PreviewTarget::ScreenDpi())
{}

DrawingTarget &PrinterTextMeasurer::measuringTarget()
{
    // The printer is used only when one is installed and it gives a target; otherwise text is
    // measured at screen resolution.
    if (m_printers.isPrinterInstalled()) {
        if (PrintTarget *printer = m_printers.printTarget())
            return *printer;
    }
    return m_screen;
}

float PrinterTextMeasurer::MeasureTextHeight(const FontDesc &font, Unit unit, std::int32_t lines)
{
    return kelvora::MeasureTextHeight(measuringTarget(), font, unit, lines);
}

void PrinterOrientationAdapter::setOrientation(PageOrientation orientation)
{
    // Orientations other than portrait and landscape leave the printer as it is.
    if (orientation == PageOrientation::Portrait)
        m_printers.setOrientation(1);
    else if (orientation == PageOrientation::Landscape)
        m_printers.setOrientation(2);
}

std::optional<PageOrientation> PrinterOrientationAdapter::orientation() const
{
    // Any other number, such as the 0 of a system without printers, gives no orientation.
    switch (m_printers.orientation()) {
    case 1:
        return PageOrientation::Portrait;
    case 2:
        return PageOrientation::Landscape;
    default:
        return std::nullopt;
    }
}

} // namespace kelvora
