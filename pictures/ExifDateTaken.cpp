// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifDateTaken.h"

#include "TiffReader.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

namespace kelvora {
namespace {

constexpr quint16 ExifIfdPointer = 0x8769;
constexpr quint16 DateTimeOriginal = 0x9003;
constexpr quint16 TypeAscii = 2;
constexpr quint16 TypeLong = 4;
constexpr quint16 TypeIfd = 13;
// An eXIf chunk larger than this is not read (a full-size preview inside
// would be the only reason for one).
constexpr quint32 MaxPngExif = 4 * 1024 * 1024;
// "YYYY:MM:DD HH:MM:SS"
constexpr int DateTimeLength = 19;

int Digits(const QByteArray &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        // Callers check the text's length first, so every index read here is inside it.
        const char c = text[i];
        // Any non-digit, a blank included, makes the whole field -1; "0042" gives 42.
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

QDateTime FromJpeg(QIODevice &file)
{
    if (!file.seek(2))
        return {};
    // At most 64 segments are read before giving up.
    for (int guard = 0; guard < 64; ++guard) {
        const QByteArray marker = file.read(4);
        if (marker.size() < 4 || uchar(marker[0]) != 0xFF)
            return {};
        const uchar code = uchar(marker[1]);
        // A segment's length counts its own two bytes, so the body is length - 2 and a length
        // below 2 is malformed.
        const int length = qFromBigEndian<quint16>(marker.constData() + 2);
        // The scan or a frame header: the metadata segments are behind us.
        if (code == 0xDA || code == 0xD9 ||
            (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC))
            return {};
        if (length < 2)
            return {};
        const qint64 bodyStart = file.pos();
        if (code == 0xE1) {
            QByteArray body = file.read(length - 2);
            if (body.startsWith(QByteArray("Exif\0\0", 6))) {
                QBuffer buffer(&body);
                buffer.open(QIODevice::ReadOnly);
                // Base 6 makes the TIFF offsets count from just after the six-byte Exif header, as
                // JPEG stores them.
                return DateTakenFromTiff(buffer, 6);
            }
        }
        // Seeking from the body's start skips the rest of any segment, including an APP1 that is
        // not Exif or one whose body was already read.
        if (!file.seek(bodyStart + length - 2))
            return {};
    }
    return {};
}

QDateTime FromPng(QIODevice &file)
{
    if (!file.seek(8))
        return {};
    for (int guard = 0; guard < 1000; ++guard) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return {};
        // A chunk's length covers only its data, so skipping a chunk also steps over the 4-byte
        // CRC that follows it.
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        const QByteArray type = header.mid(4, 4);
        // eXIf belongs before the image data; stopping there keeps the read
        // to the headers.
        if (type == "IDAT" || type == "IEND")
            return {};
        if (type == "eXIf") {
            if (length > MaxPngExif)
                return {};
            QByteArray body = file.read(length);
            if (body.size() != qsizetype(length))
                return {};
            QBuffer buffer(&body);
            buffer.open(QIODevice::ReadOnly);
            return DateTakenFromTiff(buffer, 0);
        }
        if (!file.seek(file.pos() + qint64(length) + 4))
            return {};
    }
    return {};
}

} // namespace

QDateTime ParseExifDateTime(const QByteArray &text)
{
    if (text.size() < DateTimeLength)
        return {};
    // The separators must sit at the fixed positions of "YYYY:MM:DD HH:MM:SS"; anything after
    // character 19 is ignored.
    if (text[4] != ':' || text[7] != ':' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return {};
    const int fields[] = {Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),
                          Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
    for (const int field : fields)
        if (field < 0) // blanks, as cameras write for an unknown date
            return {};
    // "0000:00:00 00:00:00" fails here: there is no year 0.
    const QDate date(fields[0], fields[1], fields[2]);
    const QTime time(fields[3], fields[4], fields[5]);
    if (!date.isValid() || !time.isValid())
        return {};
    // The Exif text carries no time zone; the fields are taken as UTC.
    return QDateTime(date, time, Qt::UTC);
}

QDateTime DateTakenFromTiff(QIODevice &device, qint64 base)
{
    const std::optional<TiffReader> opened = TiffReader::Open(device, base);
    if (!opened)
        return {};
    const TiffReader &tiff = *opened;
    // The Exif tag pointer sits in the first IFD; the bytes returned hold the entry's type at
    // offset 2, its count at 4 and its value at 8.
    const QByteArray pointer = tiff.entry(tiff.firstIfd(), ExifIfdPointer);
    if (pointer.isEmpty())
        return {};
    const auto *p = reinterpret_cast<const uchar *>(pointer.constData());
    // Only a single LONG or IFD value can be an offset to the Exif IFD.
    if ((tiff.u16(p + 2) != TypeLong && tiff.u16(p + 2) != TypeIfd) || tiff.u32(p + 4) != 1)
        return {};

    const QByteArray date = tiff.entry(tiff.u32(p + 8), DateTimeOriginal);
    if (date.isEmpty())
        return {};
    const auto *d = reinterpret_cast<const uchar *>(date.constData());
    // 20 with the closing NUL; always too long to sit inside the entry.
    if (tiff.u16(d + 2) != TypeAscii || tiff.u32(d + 4) < quint32(DateTimeLength))
        return {};
    // The value is an offset; only the 19 characters are read, so the closing NUL never reaches
    // the parser.
    return ParseExifDateTime(tiff.read(tiff.u32(d + 8), DateTimeLength));
}

QDateTime ReadDateTaken(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ReadDateTaken(file);
}

QDateTime ReadDateTaken(QIODevice &file)
{
    // peek leaves the position unchanged, so each reader below starts at the beginning of the
    // file.
    const QByteArray magic = file.peek(8);
    if (magic.startsWith("\xFF\xD8"))
        return FromJpeg(file);
    if (magic.startsWith("\x89PNG\r\n\x1A\n"))
        return FromPng(file);
    // TIFF begins with either byte-order mark, little-endian or big-endian.
    if (magic.startsWith(QByteArray("II*\0", 4)) || magic.startsWith(QByteArray("MM\0*", 4)))
        return DateTakenFromTiff(file, 0);
    return {};
}

} // namespace kelvora
