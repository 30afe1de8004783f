// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

namespace kelvora {

// Pictures go into print files at this quality: sharp at the printer's
// resolution, and a photo album's PDF stays about the size of the common
// Linux tools' output (a little below what the PDF engine would choose).
inline constexpr int PrintJpegQuality = 92;

// An opaque picture as a baseline JPEG (4:2:0). Empty when the picture has an
// alpha channel or cannot be encoded. Safe on any thread.
QByteArray EncodeJpeg(const QImage &image, int quality = PrintJpegQuality);

} // namespace kelvora
