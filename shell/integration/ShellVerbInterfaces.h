// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace kelvora {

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

} // namespace kelvora
