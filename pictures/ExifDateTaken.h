// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

class QIODevice;

namespace kelvora {

// When a picture was taken, as its EXIF DateTimeOriginal states it: the
// camera's wall-clock time, carried as UTC so that no time-zone rule can
// shift it. Only headers are read: a JPEG's APP1 segment, a TIFF's IFDs, a
// PNG's eXIf chunk. Invalid when the file holds no such value, a blank or
// all-zero one, or cannot be read; other formats give invalid too.
QDateTime ReadDateTaken(const QString &path);
// The same for a whole file's bytes on an open device.
QDateTime ReadDateTaken(QIODevice &file);

// The same for a TIFF structure (a TIFF file, or an EXIF block after its
// "Exif\0\0" head) starting at offset base of device.
QDateTime DateTakenFromTiff(QIODevice &device, qint64 base);

// "YYYY:MM:DD HH:MM:SS" as EXIF writes it; invalid for anything else.
QDateTime ParseExifDateTime(const QByteArray &text);

} // namespace kelvora
