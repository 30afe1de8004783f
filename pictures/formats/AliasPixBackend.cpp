// SPDX-License-Identifier: GPL-3.0-or-later
#include "AliasPixBackend.h"

#include "AliasPixDecoder.h"
#include "FormatLimits.h"

namespace kelvora {

using namespace formats;

namespace {

// The signature that opens a compound document; a .pix file whose head starts with it is refused
// here instead of being read as an Alias picture.
const QByteArray kCompoundMagic = QByteArray::fromHex("D0CF11E0A1B11AE1");

} // namespace

bool AliasPixBackend::canRead(const QString &extension, const QByteArray &head) const
{
    // Apart from that signature, only the extension decides, so readHeader is what really tests
    // the file.
    return extension == u"pix" && !head.startsWith(kCompoundMagic);
}

DecodedPicture AliasPixBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    DecodedPicture out;
    QByteArray data;
    PictureError error;
    AliasPixDecoder::Header header;
    if (!readWholeFile(path, &data, &error) || !AliasPixDecoder::readHeader(data, &header, &error))
        return DecodedPicture::Failed(error);
    const QImage full = AliasPixDecoder::decode(data, &error);
    if (full.isNull())
        return DecodedPicture::Failed(error);

    out.sourceSize = full.size();
    // 8-bit files report 256 grey levels and 24-bit files 2^24 colours.
    out.colors = header.bitsPerPixel == 8 ? 256 : qint64(1) << 24;
    const QSize target = reducedSize(full.size(), maxSize);
    // Scaled only when target differs from the full size; IgnoreAspectRatio makes the result
    // exactly target, whose proportions reducedSize has already chosen.
    out.image = target == full.size()
                    ? full
                    : full.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return out;
}

} // namespace kelvora
