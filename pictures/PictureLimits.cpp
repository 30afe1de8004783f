// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureLimits.h"

#include <QCoreApplication>
#include <algorithm>

namespace kelvora {

bool ExceedsPixelCap(QSize size)
{
    // In 64 bits, because 50000 x 50000 would overflow an int.
    return qint64(size.width()) * qint64(size.height()) > MaxPicturePixels;
}

QString PixelCapError(QSize size)
{
    // Integer division rounds the megapixel count down.
    return QCoreApplication::translate("kelvora::Pictures",
                                       "The picture is too large (%1 x %2 pixels; at most %3 "
                                       "megapixels can be loaded)")
        .arg(size.width())
        .arg(size.height())
        .arg(MaxPicturePixels / 1000000);
}

QString UnknownFormatError()
{
    return QCoreApplication::translate("kelvora::Pictures",
                                       "The file is not a picture of a known type");
}

QString DamagedDataError()
{
    return QCoreApplication::translate("kelvora::Pictures",
                                       "The picture data is damaged or incomplete");
}

// The short reason for a failure kind; only None, CannotOpen and Other pass on the back end's own
// text, or "cannot be read" when that is empty.
QString PictureFailureReason(PictureFailure failure, QSize size, const QString &error)
{
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("kelvora::Pictures", text);
    };
    switch (failure) {
    case PictureFailure::NotAPicture:
        return tr("not a picture");
    case PictureFailure::Damaged:
        return tr("damaged");
    case PictureFailure::UnsupportedCodec:
        return tr("unsupported HEIF codec");
    case PictureFailure::TooLarge:
        // Valid only when the failure was given the picture's claimed size.
        if (size.isValid())
            return tr("too large: %1 x %2").arg(size.width()).arg(size.height());
        return tr("too large");
    case PictureFailure::None:
    case PictureFailure::CannotOpen:
    case PictureFailure::Other:
        break;
    }
    return error.isEmpty() ? tr("cannot be read") : error;
}

QSize FitInside(QSize source, QSize box)
{
    // An empty box means no limit, which is how an empty maxSize asks for the full size.
    if (source.isEmpty() || box.isEmpty())
        return source;
    // A picture that already fits is never enlarged.
    if (source.width() <= box.width() && source.height() <= box.height())
        return source;
    // Compare ratios in integers so a square box gives an exact result.
    const qint64 sw = source.width(), sh = source.height();
    const qint64 bw = box.width(), bh = box.height();
    qint64 w, h;
    // Cross-multiplied ratios: 4000 x 3000 in an 800 x 800 box has 4000 x 800 >= 3000 x 800, so w
    // = 800 and h = (2400000 + 2000) / 4000 = 600, rounded to the nearest.
    if (sw * bh >= sh * bw) {
        w = bw;
        h = (sh * bw + sw / 2) / sw;
    } else {
        h = bh;
        w = (sw * bh + sh / 2) / sh;
    }
    // At least one pixel: 10000 x 1 in a 100 x 100 box gives h = (100 + 5000) / 10000 = 0, which
    // becomes 1.
    return QSize(int(std::max<qint64>(1, w)), int(std::max<qint64>(1, h)));
}

QString PictureFailureReason(const DecodedPicture &picture)
{
    // The picture's source size stands in as the size shown for a too-large failure.
    return PictureFailureReason(picture.failure, picture.sourceSize, picture.error);
}

} // namespace kelvora
