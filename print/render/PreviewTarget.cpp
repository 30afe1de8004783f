// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewTarget.h"

#include "UnitConversion.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace kelvora {

// The picture starts at 1 x 1 pixel; setSheet gives it the sheet's size.
PreviewTarget::PreviewTarget(double dpi) : ImageTarget(QSize(1, 1), dpi, dpi)
{}

void PreviewTarget::setSheet(double width, double height, Unit unit, double zoom)
{
    // A sheet 8.5 inches wide at zoom 1 and 96 dpi gives 816 pixels; std::lround takes halves away
    // from zero.
    const double w = UnitToInches(width * zoom, unit) * dpiX();
    const double h = UnitToInches(height * zoom, unit) * dpiY();
    resize(QSize(int(std::lround(w)), int(std::lround(h))));
}

double PreviewTarget::ScreenDpi()
{
    // Without a QGuiApplication there are no screens to ask, so the result falls back to 96.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInch();
    }
    return 96;
}

} // namespace kelvora
