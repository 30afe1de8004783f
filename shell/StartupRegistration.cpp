// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupRegistration.h"

#include "Messages.h"
#include "SettingsStore.h"

#include <cstdio>

namespace kelvora {

namespace {
// The section and keys in the settings store that remember the last registration.
const QString Section = QStringLiteral("Kelvora");
const QString PathKey = QStringLiteral("Path");
const QString VersionKey = QStringLiteral("V");

bool registerReporting(ShellVerbRegistrar &registrar, Messenger *messenger)
{
    // True when RegisterShellVerbs reports no problems. Otherwise its problems, one per line under
    // a heading, go to the messenger as a critical message, or to standard error without one.
    const QStringList problems = registrar.RegisterShellVerbs();
    if (problems.isEmpty())
        return true;
    const QString text = QStringLiteral("Kelvora could not add itself to the desktop's "
                                        "\"Open With\" menus:\n") +
                         problems.join(QLatin1Char('\n'));
    if (messenger)
        messenger->show(MessageIcon::Critical, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
    return false;
}
} // namespace

bool KeepShellRegistrationCurrent(ShellVerbRegistrar &registrar, const QString &programFolder,
                                  const QString &versionText, Messenger *messenger)
{
    // A changed folder registers and returns true without checking the version. The version key is
    // not updated here, so a later start whose path matches registers again for the version.
    if (ReadSetting(AppName, Section, PathKey) != programFolder) {
        if (registerReporting(registrar, messenger))
            WriteSetting(AppName, Section, PathKey, programFolder);
        // True even when the registration failed, because an attempt was made.
        return true;
    }
    // "0.0.0" stands in for a version never recorded, so the first start after the path is saved
    // still compares unequal.
    if (ReadSetting(AppName, Section, VersionKey, QStringLiteral("0.0.0")) != versionText) {
        if (registerReporting(registrar, messenger))
            WriteSetting(AppName, Section, VersionKey, versionText);
        return true;
    }
    return false;
}

void ForgetShellRegistration()
{
    // Removing both keys makes the next check see a folder mismatch.
    RemoveSetting(AppName, Section, PathKey);
    RemoveSetting(AppName, Section, VersionKey);
}

} // namespace kelvora
