// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// WordPerfect graphics (versions 1 and 2), turned into SVG and drawn at the
// size asked for.
class WpgBackend : public PictureBackend
{
public:
    QString name() const override { return QStringLiteral("WPG"); }
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;
};

} // namespace kelvora
