// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kelvora {

// The folder of pictures the user last chose in a browsing window, kept in
// the settings store (section "Kelvora", key "LastFolder"), so the next
// window starts where the user left off rather than in the program's
// working folder.

// The stored folder while it still exists; otherwise the desktop's Pictures
// folder (XDG_PICTURES_DIR) when it exists; otherwise the home folder.
// Always ends with "/".
QString LastFolder();
// Stores a folder the user chose; an empty path is not stored.
void RememberLastFolder(const QString &folder);

} // namespace kelvora
