// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

namespace kelvora {

// HEIF pictures, HEVC-coded (.heic, .heif, .hif) and AV1-coded (.avif),
// through libheif: the primary picture, turned and mirrored as the file says.
// A reduced view comes from the file's own thumbnail when that covers it.
class HeifBackend : public PictureBackend
{
public:
    QString name() const override;
    bool canRead(const QString &extension, const QByteArray &head) const override;
    DecodedPicture decode(const QString &path, const QString &extension,
                          QSize maxSize) const override;
    QSize headerSize(const QString &path) const override;
};

} // namespace kelvora
