// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// Camera RAW files through LibRaw. A reduced view comes from the camera's
// embedded preview when that is large enough for it; otherwise, and for
// full size, the sensor data is demosaiced, at half size whenever that
// already covers the size asked for.
class RawBackend final : public PictureBackend
{
public:
    QString name() const override;
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;
};

// extension: lower case, without the dot.
bool IsCameraRawExtension(const QString &extension);

} // namespace kelvora
