// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

// The nine most recently viewed pictures, kept in the settings store under
// section "ImageViewer", keys "1" (newest) to "9".
namespace RecentImages {

inline constexpr int Count = 9;

// Puts path at the head of the list unless it is already there in any letter
// case or with other surrounding spaces (then it keeps its place).
void RememberViewedImage(const QString &path);
// The stored values of keys "1" to "9", empty ones included.
QStringList List();

} // namespace RecentImages
} // namespace kelvora
