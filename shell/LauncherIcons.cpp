// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherIcons.h"

#include "AlbumIcons.h"
#include "ProgramIcon.h"

namespace kelvora {

QIcon LauncherIcon(const QString &key)
{
    // ProgramIconPath() also makes sure the shell's pictures are linked in.
    const QString own = ProgramIconPath().section(QLatin1Char('/'), 0, -2) + QLatin1Char('/');
    if (key == QLatin1String("TipofTheDay"))
        return QIcon::fromTheme(QStringLiteral("help-hint"), QIcon(own + key + ".svg"));
    if (key == QLatin1String("Exit"))
        return QIcon::fromTheme(QStringLiteral("application-exit"), QIcon(own + key + ".svg"));
    // The shared icon set keeps the printer under the name of its command.
    if (key == QLatin1String("AlbumPrinter"))
        return AlbumIcon(QStringLiteral("Print"));
    return AlbumIcon(key);
}

} // namespace kelvora
