// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// GEM bit images (.img).
class GemImgBackend : public PictureBackend
{
public:
    QString name() const override { return QStringLiteral("GEM IMG"); }
    // Returns true for every file whose extension is "img", whatever its head bytes hold.
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;
};

} // namespace kelvora
