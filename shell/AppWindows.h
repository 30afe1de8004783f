// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

class WindowRegistry;

// Plugs every window kind the program has into the registry.
void RegisterAppWindows(WindowRegistry &registry);

} // namespace kelvora
