// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// WebP pictures through libwebp, which scales while decoding; an animation
// shows its first frame.
class WebpBackend : public PictureBackend
{
public:
    QString name() const override;
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;
};

} // namespace kelvora
