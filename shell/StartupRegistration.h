// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

class Messenger;

// Puts the program's verbs on picture and document files in the desktop.
// Returns one message per file that could not be written (naming the file
// and the reason); empty when all went well.
class ShellVerbRegistrar
{
public:
    virtual ~ShellVerbRegistrar() = default;
    virtual QStringList RegisterShellVerbs() = 0;
};

// Takes the program's verbs off the desktop again (the About box's uninstall);
// returns messages as above.
class ShellVerbRemoval
{
public:
    virtual ~ShellVerbRemoval() = default;
    virtual QStringList RemoveShellVerbs() = 0;
};

// Registers again when the program moved or changed version since the last
// registration, and remembers what it registered ("Path", then "V").
// Returns true when it registered. A registration that failed is not
// remembered, so the next start tries again; its messages go to messenger
// (or to standard error without one).
bool KeepShellRegistrationCurrent(ShellVerbRegistrar &registrar, const QString &programFolder,
                                  const QString &versionText, Messenger *messenger = nullptr);

// Forgets the last registration, so that the next start registers again.
void ForgetShellRegistration();

} // namespace kelvora
