// SPDX-License-Identifier: GPL-3.0-or-later
#include "Twips.h"

#include <QWidget>
#include <cmath>

namespace kelvora {

// A null widget, or a logical DPI that is not positive, falls back to 96 on that axis.
TwipScale TwipScale::of(const QWidget *widget)
{
    if (!widget)
        return {};
    const int x = widget->logicalDpiX();
    const int y = widget->logicalDpiY();
    return TwipScale(x > 0 ? x : 96, y > 0 ? y : 96);
}

int TwipScale::toPixelsX(int twips) const
{
    // Computed in double and rounded half away from zero: 2000 twips at 96 dpi is 133.33, giving
    // 133, and toTwipsX turns 133 pixels back into 1995.
    return int(std::lround(twips * m_dpiX / PerInch));
}

int TwipScale::toPixelsY(int twips) const
{
    return int(std::lround(twips * m_dpiY / PerInch));
}

int TwipScale::toTwipsX(int pixels) const
{
    return int(std::lround(pixels * PerInch / m_dpiX));
}

int TwipScale::toTwipsY(int pixels) const
{
    return int(std::lround(pixels * PerInch / m_dpiY));
}

} // namespace kelvora
