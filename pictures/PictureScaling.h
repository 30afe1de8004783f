// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

namespace kelvora {

// Palette and one-bit pictures in a true-colour format (with alpha when the
// palette has transparent entries); any other picture as it is. Qt's smooth
// scaling keeps a one-bit picture one bit deep and loses its palette, so
// nothing is scaled before this.
QImage TrueColourPicture(const QImage &image);

// The picture in true colour at size, smoothly filtered; unscaled when it
// already has that size.
QImage ScaledPicture(const QImage &image, QSize size);

// A picture decoded whole, shrunk to fit inside box (never enlarged; an
// empty box keeps it whole): opaque pictures by area averaging, which is
// quicker than Qt's smooth scaling for large reductions, others by
// ScaledPicture.
QImage ShrunkToFit(const QImage &image, QSize box);

} // namespace kelvora
