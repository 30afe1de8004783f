// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// Windows metafiles (with or without the placeable header), turned into SVG
// and drawn at the size asked for.
class WmfBackend : public PictureBackend
{
public:
    static bool looksLikeWmf(const QByteArray &head);

    QString name() const override { return QStringLiteral("WMF"); }
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;
};

} // namespace kelvora
