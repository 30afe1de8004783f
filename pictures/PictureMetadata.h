// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

namespace kelvora {

// What a picture file says about itself in its EXIF and XMP headers, read
// through one path for every format that carries them (JPEG, TIFF, PNG,
// WebP, HEIF/AVIF, camera RAW). Only headers are read; the picture data is
// left alone. Every member keeps its "not stated" value when the file says
// nothing, says something unusable, or cannot be read.
struct PictureMetadata
{
    // DateTimeOriginal: the camera's wall-clock time, carried as UTC so that
    // no time-zone rule can shift it.
    QDateTime dateTaken;
    // EXIF orientation, 1 to 8; always 1 for HEIF and AVIF, which turn their
    // pictures by their own container boxes.
    int orientation = 1;
    int dpiX = 0; // the EXIF / TIFF resolution, 0 when not stated
    int dpiY = 0;
    QByteArray thumbnail; // the EXIF thumbnail's JPEG bytes, empty when none
};

// The metadata of a file, memory-mapped rather than read.
PictureMetadata ReadPictureMetadata(const QString &path);
// The same for a whole file's bytes.
PictureMetadata ReadPictureMetadata(const QByteArray &bytes);
// The same for a bare EXIF block, as a decoding library hands it over (a
// TIFF structure, optionally after "Exif\0\0" or a 4-byte offset as HEIF
// stores it), or a JPEG's APP1 payload.
PictureMetadata MetadataFromExif(const QByteArray &exif);

// "YYYY:MM:DD HH:MM:SS" as EXIF writes it; invalid for anything else.
QDateTime ParseExifDateTime(const QByteArray &text);

// A picture as stored turned upright for an EXIF orientation.
QImage ApplyExifOrientation(const QImage &image, int orientation);
// Orientations 5 to 8 swap width and height.
bool OrientationTurnsSideways(int orientation);

} // namespace kelvora
