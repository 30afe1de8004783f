// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

#include <QSize>
#include <QString>

namespace kelvora {

class ThumbnailCache;

// The picture of one album cell, as cheaply as it can be had: a valid
// thumbnail from the shared cache, else the JPEG's own EXIF thumbnail when it
// is large enough, else the file decoded at a reduced size (and then kept in
// the cache), fitted to the cell. A file that failed before, unchanged since, is not decoded
// again. Runs on worker threads. The result's sourceSize, colors and dpi
// describe the file itself, as the information box shows them.
DecodedPicture LoadCellPicture(const QString &path, QSize cell, const ThumbnailCache *cache);

// What a file's headers say (size, colours, resolution) without decoding it.
DecodedPicture ProbePicture(const QString &path);

} // namespace kelvora
