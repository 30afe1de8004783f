// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace kelvora {

// The program's own icon: the tray icon's picture and the toolbar's window icon.
QIcon ProgramIcon();
// The path of the same icon as a resource file.
QString ProgramIconPath();

} // namespace kelvora
