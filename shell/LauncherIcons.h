// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace kelvora {

// The picture of one launcher button, by its key. The one place that knows
// which icon set the launcher draws from.
QIcon LauncherIcon(const QString &key);

} // namespace kelvora
