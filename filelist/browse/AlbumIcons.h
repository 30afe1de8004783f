// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace kelvora {

// The picture of a toolbar or list button: the desktop theme's icon where
// the theme has a fitting one, else our own drawing of the same key.
QIcon AlbumIcon(const QString &key);

} // namespace kelvora
