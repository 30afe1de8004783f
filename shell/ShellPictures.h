// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace kelvora {

// The shell's own pictures: "TIPOFTHEDAY" and "LOGO".
QIcon ShellPicture(const QString &name);

} // namespace kelvora
