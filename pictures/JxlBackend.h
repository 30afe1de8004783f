// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// JPEG XL pictures through libjxl, turned upright by the file's orientation.
// libjxl cannot decode at a reduced size: a reduced view is decoded whole and
// shrunk.
class JxlBackend : public PictureBackend
{
public:
    QString name() const override;
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;
    QSize headerSize(const QString &path) const override;
};

} // namespace kelvora
