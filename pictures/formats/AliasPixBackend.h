// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// Alias/Wavefront pictures (.pix files that are not compound documents,
// which are FlashPix), 8-bit grey or matte and 24-bit colour.
class AliasPixBackend : public PictureBackend
{
public:
    QString name() const override { return QStringLiteral("Alias/Wavefront"); }
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;
};

} // namespace kelvora
