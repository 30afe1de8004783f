// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace kelvora {

// How many colours a picture can hold, as the decoder reports it:
// indexed pictures give their palette size, everything else 2 to the power of
// its colour bits with alpha left out (16777216 for 24-bit and 32-bit RGBA,
// 256 for 8-bit grey, 2^48 for 16-bit-per-channel colour).
qint64 ColorCountOf(const QImage &image);
qint64 ColorCountForFormat(QImage::Format format);

// 2^(3 * bitsPerChannel) for colour, 2^bitsPerChannel for grey; used by back
// ends that know the file's own depth better than the decoded QImage does.
qint64 ColorCountForDepth(int bitsPerChannel, bool grey);

} // namespace kelvora
