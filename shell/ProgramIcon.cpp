// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramIcon.h"

static void InitShellIcons()
{
    // Resources of a static library are only linked in when asked for.
    Q_INIT_RESOURCE(icons_shell);
}

namespace kelvora {

QString ProgramIconPath()
{
    static const bool initialised = (InitShellIcons(), true);
    Q_UNUSED(initialised);
    return QStringLiteral(":/shell/icons/Kelvora.ico");
}

QIcon ProgramIcon()
{
    return QIcon(ProgramIconPath());
}

} // namespace kelvora
