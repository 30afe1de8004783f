// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

namespace kelvora {

// Thumbnail PNGs read and written with libpng itself. Qt's image reader
// loads every image format plugin on its first use and scans them again for
// each file, which costs more than decoding a whole page of thumbnails.

// The picture (RGB32, or ARGB32 when it has transparency) with each tEXt,
// zTXt and iTXt chunk as its text(); null when the bytes are not a PNG or
// the picture is larger than any thumbnail (a side over 4096 pixels).
QImage DecodeThumbnailPng(const QByteArray &bytes);

// The picture as a PNG with its text() entries as text chunks (iTXt for
// values outside Latin-1), compressed for speed rather than size. Empty
// when the picture is null.
QByteArray EncodeThumbnailPng(const QImage &image);

} // namespace kelvora
