// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kelvora {

// Puts the program's verbs on picture and document files in the desktop.
class ShellVerbRegistrar
{
public:
    virtual ~ShellVerbRegistrar() = default;
    virtual void RegisterShellVerbs() = 0;
};

// Takes the program's verbs off the desktop again (the About box's uninstall).
class ShellVerbRemoval
{
public:
    virtual ~ShellVerbRemoval() = default;
    virtual void RemoveShellVerbs() = 0;
};

// Registers again when the program moved or changed version since the last
// registration, and remembers what it registered ("Path", then "V").
// Returns true when it registered.
bool KeepShellRegistrationCurrent(ShellVerbRegistrar &registrar, const QString &programFolder,
                                  const QString &versionText);

} // namespace kelvora
