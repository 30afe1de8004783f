// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupRegistration.h"

#include "SettingsStore.h"

namespace kelvora {

bool KeepShellRegistrationCurrent(ShellVerbRegistrar &registrar, const QString &programFolder,
                                  const QString &versionText)
{
    const QString section = QStringLiteral("Kelvora");
    if (ReadSetting(AppName, section, QStringLiteral("Path")) != programFolder) {
        registrar.RegisterShellVerbs();
        WriteSetting(AppName, section, QStringLiteral("Path"), programFolder);
        return true;
    }
    if (ReadSetting(AppName, section, QStringLiteral("V"), QStringLiteral("0.0.0")) !=
        versionText) {
        registrar.RegisterShellVerbs();
        WriteSetting(AppName, section, QStringLiteral("V"), versionText);
        return true;
    }
    return false;
}

} // namespace kelvora
