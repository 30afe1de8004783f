// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

#include <QSize>
#include <QString>

namespace kelvora {

// The most pixels any back end may decode: a hostile header must not be able
// to make us allocate gigabytes. 256 megapixels is far beyond any camera.
inline constexpr qint64 MaxPicturePixels = 256LL * 1000 * 1000;

bool ExceedsPixelCap(QSize size);
// The readable refusal for a picture over the cap.
QString PixelCapError(QSize size);

// The texts for files no reader recognises, and for recognised files whose
// data cannot be decoded.
QString UnknownFormatError();
QString DamagedDataError();

// The short reason for a failure, as messages give it after the file's
// name: "not a picture", "damaged", "unsupported HEIF codec",
// "too large: 20000 x 20000". size is the picture's size for TooLarge; error
// is the reader's own text, used for the failures that have no short reason.
QString PictureFailureReason(PictureFailure failure, QSize size, const QString &error);
// The same for a decoded picture that failed.
QString PictureFailureReason(const DecodedPicture &picture);

// The size that source takes inside box with its proportions kept. Never
// larger than source (no upscaling) and never smaller than 1 x 1; an empty
// box means "full size".
QSize FitInside(QSize source, QSize box);

} // namespace kelvora
