// SPDX-License-Identifier: GPL-3.0-or-later
#include "GemImgBackend.h"

#include "FormatLimits.h"
#include "GemImgDecoder.h"

#include <cmath>

namespace kelvora {

using namespace formats;

bool GemImgBackend::canRead(const QString &extension, const QByteArray &) const
{
    return extension == u"img";
}

DecodedPicture GemImgBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    DecodedPicture out;
    QByteArray data;
    PictureError error;
    GemImgDecoder::Header header;
    // The header is read here only for its planes and micrometre fields, since decode reads and
    // checks it again by itself.
    if (!readWholeFile(path, &data, &error) || !GemImgDecoder::readHeader(data, &header, &error))
        return DecodedPicture::Failed(error);
    const QImage full = GemImgDecoder::decode(data, &error);
    if (full.isNull())
        return DecodedPicture::Failed(error);

    out.sourceSize = full.size();
    // After readHeader, planes lies between 1 and 8, so this gives between 2 and 256 colours.
    out.colors = qint64(1) << header.planes;
    if (header.micronsX > 0)
        out.dpiX = int(std::lround(25400.0 / header.micronsX));
    if (header.micronsY > 0)
        out.dpiY = int(std::lround(25400.0 / header.micronsY));
    const QSize target = reducedSize(full.size(), maxSize);
    if (target == full.size()) {
        out.image = full;
    } else {
        // IgnoreAspectRatio is fine here because reducedSize has already kept the aspect in
        // target.
        out.image = full.convertToFormat(QImage::Format_RGB32)
                        .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return out;
}

} // namespace kelvora
