// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureFailure.h"

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace kelvora::formats {

// No picture is ever decoded to more pixels than this.
inline constexpr qint64 kMaxPixels = qint64(256) * 1000 * 1000;
// Files larger than this are refused before reading them into memory.
inline constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;
// Vector pictures are measured at this resolution when no size is asked for.
inline constexpr double kScreenDpi = 96.0;

// The pixel size at which to draw a vector picture whose own size is
// natural (in pixels at 96 dpi): natural itself when maxSize is empty,
// otherwise scaled (up or down) to fit maxSize with its aspect kept. Always
// at least 1 x 1 and never above kMaxPixels.
QSize vectorTargetSize(QSizeF natural, QSize maxSize);

// The size of a raster picture reduced to fit maxSize (never enlarged).
QSize reducedSize(QSize full, QSize maxSize);

// Reads a whole file with the size limit; on failure returns false and sets
// *error to the reason (missing, unreadable, empty, too large).
bool readWholeFile(const QString &path, QByteArray *data, PictureError *error);

} // namespace kelvora::formats
