// SPDX-License-Identifier: GPL-3.0-or-later
// The big folder both file-list benches list.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <iterator>

namespace kelvora::bench {

// Roughly the picture filter the album windows set: one piece per extension.
inline const char *const PicturePattern =
    "*.bmp;*.rle;*.dib;*.jpg;*.jpeg;*.jfif;*.jpe;*.png;*.gif;*.tif;*.tiff;*.ico;*.cur;*.pcx;"
    "*.dcx;*.pcd;*.tga;*.pix;*.eps;*.wmf;*.emf;*.wpg;*.dxf;*.img";

// Writes count files of mixed types and sizes ("photo_00000.jpg" ...) and
// returns how many the picture filter lets through; -1 when a file cannot
// be written.
inline int MakeBenchFolder(const QString &folder, int count)
{
    static const char *const extensions[] = {"jpg", "JPG", "png", "bmp", "gif",
                                             "tif", "pcx", "txt", "xyz"};
    int pictures = 0;
    for (int i = 0; i < count; ++i) {
        const char *ext = extensions[i % std::size(extensions)];
        QFile f(
            folder +
            QStringLiteral("/photo_%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(QLatin1String(ext)));
        if (!f.open(QIODevice::WriteOnly))
            return -1;
        f.write(QByteArray(i % 3000, 'x'));
        if (qstrcmp(ext, "txt") != 0 && qstrcmp(ext, "xyz") != 0)
            ++pictures;
    }
    return pictures;
}

} // namespace kelvora::bench
