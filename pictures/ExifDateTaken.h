// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureMetadata.h"

namespace kelvora {

// When a picture was taken (see PictureMetadata::dateTaken). Invalid when the
// file holds no such value, a blank or all-zero one, or cannot be read.
inline QDateTime ReadDateTaken(const QString &path)
{
    return ReadPictureMetadata(path).dateTaken;
}

} // namespace kelvora
