// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// CAD drawings in DXF text form, drawn black on white.
class DxfBackend : public PictureBackend
{
public:
    // Longer side of the picture when no size is asked for.
    static constexpr int kDefaultLongSide = 1024;

    QString name() const override { return QStringLiteral("DXF"); }
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;
};

} // namespace kelvora
