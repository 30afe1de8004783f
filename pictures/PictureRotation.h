// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

namespace kelvora {

// The bounding box of a size turned by hundredths of a degree.
QSize RotatedSize(QSize size, int hundredthsOfDegree);

// Turns a picture counter-clockwise (as seen) by a positive angle in
// hundredths of a degree. The result is the bounding box of the turned
// picture; corners it does not cover take the fill colour. Quarter turns are
// exact (no resampling, no fill).
QImage RotatePicture(const QImage &image, int hundredthsOfDegree, const QColor &fill);

} // namespace kelvora
