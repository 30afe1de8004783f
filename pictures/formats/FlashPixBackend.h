// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// FlashPix pictures (.pix files that are OLE2 compound documents; other .pix
// files are left to the next back end).
class FlashPixBackend : public PictureBackend
{
public:
    QString name() const override { return QStringLiteral("FlashPix"); }
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;
};

} // namespace kelvora
