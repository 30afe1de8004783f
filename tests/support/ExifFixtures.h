// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small pictures with a hand-built EXIF block, made in the test itself.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QtEndian>

namespace kelvora::test {

inline void PutU16(QByteArray &out, quint16 v, bool bigEndian)
{
    uchar b[2];
    bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
    out.append(reinterpret_cast<const char *>(b), 2);
}

inline void PutU32(QByteArray &out, quint32 v, bool bigEndian)
{
    uchar b[4];
    bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
    out.append(reinterpret_cast<const char *>(b), 4);
}

// A TIFF structure: IFD0 pointing at an Exif IFD that holds
// DateTimeOriginal with dateText (19 characters; a NUL is added), or only an
// ExifVersion when dateText is empty.
inline QByteArray ExifTiff(const QByteArray &dateText, bool bigEndian = false)
{
    QByteArray t(bigEndian ? "MM" : "II");
    PutU16(t, 42, bigEndian);
    PutU32(t, 8, bigEndian); // IFD0
    PutU16(t, 1, bigEndian);
    PutU16(t, 0x8769, bigEndian); // Exif IFD pointer, LONG, 1
    PutU16(t, 4, bigEndian);
    PutU32(t, 1, bigEndian);
    PutU32(t, 26, bigEndian);
    PutU32(t, 0, bigEndian); // no next IFD
    PutU16(t, 1, bigEndian); // Exif IFD at 26
    if (dateText.isEmpty()) {
        PutU16(t, 0x9000, bigEndian); // ExifVersion, UNDEFINED, 4, inline
        PutU16(t, 7, bigEndian);
        PutU32(t, 4, bigEndian);
        t.append("0231", 4);
    } else {
        PutU16(t, 0x9003, bigEndian); // DateTimeOriginal, ASCII
        PutU16(t, 2, bigEndian);
        PutU32(t, quint32(dateText.size() + 1), bigEndian);
        PutU32(t, 44, bigEndian);
    }
    PutU32(t, 0, bigEndian);
    if (!dateText.isEmpty())
        t.append(dateText).append('\0');
    return t;
}

inline QImage SamplePicture(int width = 16, int height = 12)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image;
}

inline QByteArray Encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A real JPEG with an APP1 "Exif" segment holding tiff right after SOI.
inline QByteArray JpegWithExif(const QByteArray &tiff, const QImage &image = SamplePicture())
{
    QByteArray segment("\xFF\xE1", 2);
    PutU16(segment, quint16(2 + 6 + tiff.size()), true);
    segment.append(QByteArray("Exif\0\0", 6)).append(tiff);
    return Encode(image, "JPEG").insert(2, segment);
}

inline quint32 Crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG with an eXIf chunk holding tiff right after IHDR.
inline QByteArray PngWithExif(const QByteArray &tiff, const QImage &image = SamplePicture())
{
    QByteArray chunk;
    PutU32(chunk, quint32(tiff.size()), true);
    const QByteArray body = QByteArray("eXIf") + tiff;
    chunk.append(body);
    PutU32(chunk, Crc32(body), true);
    return Encode(image, "PNG").insert(8 + 25, chunk);
}

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace kelvora::test
