// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureMetadata.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace kelvora {

struct ReducedJpeg
{
    QImage image;         // upright (EXIF orientation applied), fitted inside the box
    QSize sourceSize;     // the upright picture's full size
    bool grey = false;    // stored as one grey channel
    bool damaged = false; // cut short or broken: only part of it was decoded
};

// The fast way through a camera file for any reduced view: decodes a JPEG at the smallest
// power-of-two DCT scale whose picture still covers the box, so that the
// decoder skips most of the work for pixels nobody will see, and
// area-averages the rows as they come to fit inside the box (never
// enlarged; an empty box reads the whole picture).
// Nothing when the file is not a plain YCbCr or grey JPEG or cannot be
// decoded: the general picture loader then reads it and explains any problem.
// Safe on any thread.
std::optional<ReducedJpeg> ReadJpegReduced(const QString &path, QSize box);
// The same for JPEG bytes already in memory (an embedded thumbnail).
std::optional<ReducedJpeg> DecodeJpegReduced(const QByteArray &bytes, QSize box);

struct JpegHeader
{
    QSize sourceSize;    // upright
    int orientation = 1; // EXIF, 1 to 8
    bool grey = false;
};

// What a JPEG's headers say, read without decoding any pixels (only the
// file's first kilobytes are read); nothing when it is no plain JPEG.
std::optional<JpegHeader> ReadJpegHeader(const QString &path);
// The same for a JPEG's bytes in memory.
std::optional<JpegHeader> ReadJpegHeader(const QByteArray &bytes);

// The EXIF orientation (1 to 8) in an APP1 segment's payload; 1 when absent.
int ExifOrientation(const QByteArray &app1);

} // namespace kelvora
