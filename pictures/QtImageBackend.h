// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

class QImageReader;

namespace kelvora {

// Qt's own readers and the image format plugins: Windows bitmaps (with RLE and
// headerless DIB), JPEG, PNG, GIF and TIFF.
class QtImageBackend : public PictureBackend
{
public:
    QString name() const override;
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;

    // Reads the current image of a prepared reader: refuses pictures over the
    // pixel cap, decodes no more pixels than maxSize needs where the format
    // allows (JPEG scales while decoding), turns it upright for the EXIF
    // orientation (1 to 8) the metadata reader found.
    // Resolution is not filled in: Qt cannot say whether the file stated it.
    static DecodedPicture read(QImageReader &reader, QSize maxSize, int orientation);

    // Makes Qt's own allocation limit match the pixel cap; call once per
    // process before the first read (safe to call from any thread).
    static void setUpLimits();
};

} // namespace kelvora
