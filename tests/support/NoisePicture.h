// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The hardest picture for averaging and compressing: every pixel a random
// colour, the same for the same seed.

#include <QImage>
#include <QRandomGenerator>

namespace kelvora::test {

inline QImage NoisePicture(QSize size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xff000000u | (rng.generate() & 0xffffffu);
    }
    return image;
}

} // namespace kelvora::test
