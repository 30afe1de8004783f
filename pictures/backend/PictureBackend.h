// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureFailure.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace kelvora {

// What one decoder back end gives for a file.
struct DecodedPicture
{
    QImage image;      // the decoded (possibly reduced) picture; null on failure
    QSize sourceSize;  // the picture's full size in pixels, before any reduction
    qint64 colors = 0; // number of colours the file stores (2^bits, or palette size)
    int dpiX = 0;      // horizontal resolution; 0 when the file does not say
    int dpiY = 0;      // vertical resolution; 0 when the file does not say
    QString error;     // readable reason when image is null
    PictureFailure failure = PictureFailure::None; // its kind, when image is null
    // The data broke off or was corrupt: image holds what could be read,
    // the rest is filler.
    bool damaged = false;

    bool ok() const { return !image.isNull(); }
    // A failed result of the given kind.
    static DecodedPicture Failed(PictureFailure kind, const QString &why, QSize size = {})
    {
        DecodedPicture result;
        result.failure = kind;
        result.error = why;
        result.sourceSize = size;
        return result;
    }
    static DecodedPicture Failed(const PictureError &error)
    {
        return Failed(error.kind, error.text, error.size);
    }
};

// One way of reading some picture formats. Back ends are tried in a fixed
// order by the decoder; the first that claims a file decodes it.
class PictureBackend
{
public:
    virtual ~PictureBackend() = default;
    virtual QString name() const = 0;
    // extension: lower case, without the dot (may be empty).
    // head: the first bytes of the file (up to 4096).
    virtual bool canRead(const QString &extension, const QByteArray &head) const = 0;
    // maxSize empty: full size (vector formats: their own physical size at
    // 96 dpi). Otherwise the result fits inside maxSize, aspect kept, and is
    // decoded as cheaply as the format allows. Never returns a picture larger
    // than the decoder's pixel cap.
    virtual DecodedPicture decode(const QString &path, const QString &extension,
                                  QSize maxSize) const = 0;
    // The upright picture's size from the file's headers, without decoding
    // pixels; an invalid size when the back end cannot say so cheaply.
    virtual QSize headerSize(const QString &path) const
    {
        Q_UNUSED(path);
        return {};
    }
};

} // namespace kelvora
