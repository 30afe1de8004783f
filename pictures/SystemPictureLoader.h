// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// What the desktop itself can open: Qt's icon reader for icons and cursors,
// and every reader Qt has, chosen by content, as the last resort. Like a
// picture box with a white background, it hands back the picture drawn on
// white.
class SystemPictureLoader
{
public:
    // An icon or cursor file: its largest image on white.
    static DecodedPicture loadIcon(const QString &path, QSize maxSize = {});
    // Any file Qt can recognise by its content.
    static DecodedPicture load(const QString &path, QSize maxSize = {});
};

} // namespace kelvora
