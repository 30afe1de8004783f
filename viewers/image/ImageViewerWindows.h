// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

class WindowRegistry;

// Plugs the image viewer (a new one per picture) and the slide show (one)
// into the registry under WindowName::ImageViewer and WindowName::SlideShow.
void RegisterImageViewerWindows(WindowRegistry &registry);

} // namespace kelvora
