// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// Enhanced metafiles, turned into SVG and drawn at the size asked for.
class EmfBackend : public PictureBackend
{
public:
    static bool looksLikeEmf(const QByteArray &head);

    QString name() const override { return QStringLiteral("EMF"); }
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;
};

} // namespace kelvora
