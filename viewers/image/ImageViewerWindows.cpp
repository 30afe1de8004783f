// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageViewerWindows.h"

#include "WindowRegistry.h"
#include "frmImageViewer.h"
#include "frmSlideShow.h"
#include "frmSlideShowSetting.h"

namespace kelvora {

void RegisterImageViewerWindows(WindowRegistry &registry)
{
    WindowRegistry *owner = &registry;
    registry.registerWindow(
        WindowName::ImageViewer, [owner]() -> QWidget * { return new frmImageViewer(owner); },
        false);
    registry.registerWindow(
        WindowName::SlideShow, []() -> QWidget * { return new frmSlideShow; }, true);
    // A dialog: its caller gives it an owner and runs it modally.
    registry.registerWindow(
        WindowName::SlideShowSetting, []() -> QWidget * { return new frmSlideShowSetting; }, false);
}

} // namespace kelvora
