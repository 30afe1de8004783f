// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlashPixBackend.h"

#include "FlashPixReader.h"
#include "FormatLimits.h"

namespace kelvora {

using namespace formats;

namespace {

const QByteArray kCompoundMagic = QByteArray::fromHex("D0CF11E0A1B11AE1");

} // namespace

// Both tests must hold, so a .pix file without the compound-document signature is refused here and
// left to the next back end.
bool FlashPixBackend::canRead(const QString &extension, const QByteArray &head) const
{
    return extension == u"pix" && head.startsWith(kCompoundMagic);
}

DecodedPicture FlashPixBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    DecodedPicture out;
    QByteArray data;
    PictureError error;
    if (!readWholeFile(path, &data, &error))
        return DecodedPicture::Failed(error);
    // decode checks the signature again on the bytes it has read, not on the head that canRead
    // saw.
    if (!data.startsWith(kCompoundMagic))
        return DecodedPicture::Failed(PictureFailure::NotAPicture,
                                      QStringLiteral("The file is not a FlashPix picture."));
    FlashPixReader::Result read = FlashPixReader::read(data, maxSize);
    if (read.image.isNull())
        return DecodedPicture::Failed(read.error);
    out.sourceSize = read.fullSize;
    // Up to two channels counts as 256 colours; three or more counts as 2^24.
    out.colors = read.channels <= 2 ? 256 : qint64(1) << 24;
    out.dpiX = read.dpiX;
    out.dpiY = read.dpiY;
    const QSize target = reducedSize(read.fullSize, maxSize);
    // The reader returns one stored resolution, which is often bigger than target, so it is scaled
    // to exactly target unless the sizes already match.
    out.image = read.image.size() == target
                    ? read.image
                    : read.image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return out;
}

} // namespace kelvora
