// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppWindows.h"

#include "WindowRegistry.h"

namespace kelvora {

void RegisterAppWindows(WindowRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace kelvora
