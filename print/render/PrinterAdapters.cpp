// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrinterAdapters.h"

#include "DrawingTarget.h"
#include "OutputFont.h"
#include "PreviewTarget.h"
#include "PrinterSystem.h"

namespace kelvora {

PrinterTextMeasurer::PrinterTextMeasurer(PrinterSystem &printers)
    : m_printers(printers),
      m_screen(QSize(1, 1), PreviewTarget::ScreenDpi(), PreviewTarget::ScreenDpi())
{}

DrawingTarget &PrinterTextMeasurer::measuringTarget()
{
    if (m_printers.isPrinterInstalled()) {
        if (PrintTarget *printer = m_printers.printTarget())
            return *printer;
    }
    return m_screen;
}

float PrinterTextMeasurer::MeasureTextHeight(const FontDesc &font, std::int32_t unitCode,
                                             std::int32_t lines)
{
    return kelvora::MeasureTextHeight(measuringTarget(), font, unitCode, lines);
}

void PrinterOrientationAdapter::setOrientation(std::int32_t orientation)
{
    if (orientation == 0 || orientation == 1)
        m_printers.setOrientation(orientation == 1 ? 2 : 1);
}

std::int32_t PrinterOrientationAdapter::orientation() const
{
    return m_printers.orientation() == 2 ? 1 : 0;
}

} // namespace kelvora
