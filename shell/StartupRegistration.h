// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShellVerbInterfaces.h"

#include <QString>

namespace kelvora {

class Messenger;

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
