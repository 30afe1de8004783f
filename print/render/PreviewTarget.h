// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImageTarget.h"
#include "Units.h"

namespace kelvora {

// The preview's page picture: a sheet of paper at the screen's resolution
// (the zoom is applied by the renderer), cleared for every new page.
class PreviewTarget : public ImageTarget
{
public:
    explicit PreviewTarget(double dpi = ScreenDpi());
    TargetKind kind() const override { return TargetKind::Preview; }

    // Sizes the picture for a sheet of the given size in the given unit at a zoom.
    void setSheet(double width, double height, Unit unit, double zoom);

    // The primary screen's logical resolution, 96 without a screen.
    static double ScreenDpi();
};

} // namespace kelvora
