// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace kelvora {

// Window geometry is kept in twips (1440 per inch) through the screen's
// logical DPI, so stored places survive a change of screen scaling.
class TwipScale
{
public:
    static constexpr int PerInch = 1440;

    TwipScale(double dpiX = 96, double dpiY = 96) : m_dpiX(dpiX), m_dpiY(dpiY) {}
    static TwipScale of(const QWidget *widget);

    int toPixelsX(int twips) const;
    int toPixelsY(int twips) const;
    int toTwipsX(int pixels) const;
    int toTwipsY(int pixels) const;

private:
    double m_dpiX;
    double m_dpiY;
};

} // namespace kelvora
