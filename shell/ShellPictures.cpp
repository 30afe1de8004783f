// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellPictures.h"

static void InitShellPictures()
{
    // Resources of a static library are only linked in when asked for.
    Q_INIT_RESOURCE(shell);
}

namespace kelvora {

QIcon ShellPicture(const QString &name)
{
    static const bool initialised = (InitShellPictures(), true);
    Q_UNUSED(initialised);
    return QIcon(QStringLiteral(":/shell/") + name + QStringLiteral(".svg"));
}

} // namespace kelvora
