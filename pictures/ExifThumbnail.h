// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kelvora {

// The embedded EXIF thumbnail of a JPEG, upright, when it has the picture's
// proportions and covers what a box of the given size shows of it; null
// otherwise. sourceSize receives the picture's own upright size. Reading it
// costs a small part of even the most reduced decode of the picture.
QImage ExifThumbnail(const QString &path, QSize box, QSize *sourceSize = nullptr);

} // namespace kelvora
