// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResolutionProbe.h"

#include "PictureMetadata.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

namespace kelvora {
namespace {

// Converts the per-metre densities of PNG and bitmap headers: 2835 pixels per metre × 0.0254 =
// 72.009, which rounds to 72 dpi.
constexpr double MetresPerInch = 0.0254;

// Gives 0, the value Resolution uses for "not stated", for zero, negative or huge values; NaN also
// gives 0 because the comparison is negated.
int Dpi(double value)
{
    // Guards against absurd or negative header values.
    if (!(value > 0.0) || value > 100000.0)
        return 0;
    return int(std::lround(value));
}

// The signed bitmap values pass through unchanged, so a negative one ends as 0 in Dpi; 3780 per
// metre becomes 96.012 and then 96.
Resolution FromPerMetre(qint64 x, qint64 y)
{
    return {Dpi(double(x) * MetresPerInch), Dpi(double(y) * MetresPerInch)};
}

// The two TIFF byte-order marks, each followed by 42 in that order's own byte order; the explicit
// length keeps the embedded NUL bytes.
bool IsTiff(const QByteArray &magic)
{
    return magic.startsWith(QByteArray("II*\0", 4)) || magic.startsWith(QByteArray("MM\0*", 4));
}

// Returns an empty array when the file cannot be opened, which IsTiff rejects; the caller then
// tries to open the file again.
QByteArray Head(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
}

Resolution ProbePng(QIODevice &file)
{
    // Skips the 8-byte PNG signature to reach the first chunk.
    if (!file.seek(8))
        return {};
    // Chunks until the image data; pHYs must come before it.
    for (int guard = 0; guard < 1000; ++guard) {
        // Each chunk starts with a 4-byte big-endian body length and a 4-byte type; the body and a
        // 4-byte CRC follow.
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return {};
        const auto *h = reinterpret_cast<const uchar *>(header.constData());
        const quint32 length = qFromBigEndian<quint32>(h);
        const QByteArray type = header.mid(4, 4);
        if (type == "IDAT" || type == "IEND")
            return {};
        // A pHYs chunk of any other length is skipped like every other chunk.
        if (type == "pHYs" && length == 9) {
            const QByteArray body = file.read(9);
            if (body.size() < 9)
                return {};
            const auto *b = reinterpret_cast<const uchar *>(body.constData());
            // The body holds pixels per unit on X, then on Y, then a unit byte, where 1 means the
            // metre.
            if (b[8] != 1) // unit unknown: only an aspect ratio
                return {};
            return FromPerMetre(qFromBigEndian<quint32>(b), qFromBigEndian<quint32>(b + 4));
        }
        // Steps over the body and its 4-byte CRC to the next chunk header.
        if (!file.seek(file.pos() + qint64(length) + 4))
            return {};
    }
    return {};
}

Resolution ProbeBmpInfo(QIODevice &file, qint64 infoStart)
{
    if (!file.seek(infoStart))
        return {};
    const QByteArray info = file.read(40);
    if (info.size() < 40)
        return {};
    const auto *p = reinterpret_cast<const uchar *>(info.constData());
    // The header's first field is its own size; later headers are longer but keep these first 40
    // bytes, so bytes 24 and 28 hold pixels per metre in all of them.
    if (qFromLittleEndian<quint32>(p) < 40) // the old OS/2 header has no resolution
        return {};
    const qint32 x = qFromLittleEndian<qint32>(p + 24);
    const qint32 y = qFromLittleEndian<qint32>(p + 28);
    return FromPerMetre(x, y);
}

Resolution ProbeJpeg(QIODevice &file)
{
    if (!file.seek(2))
        return {};
    Resolution exif;
    for (int guard = 0; guard < 64; ++guard) {
        // Each segment is 0xFF, a code and a big-endian length that counts its own 2 bytes but not
        // the marker.
        const QByteArray marker = file.read(4);
        if (marker.size() < 4 || uchar(marker[0]) != 0xFF)
            break;
        const uchar code = uchar(marker[1]);
        const int length = qFromBigEndian<quint16>(marker.constData() + 2);
        // C4, C8 and CC fall inside the frame-header range but are table or reserved markers, so
        // the walk goes on past them.
        if (code == 0xDA || code == 0xD9 ||
            (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC))
            break; // scan or frame header: no more metadata segments of interest
        // A length below 2 would make the seek at the end of the loop land before this segment's
        // body.
        if (length < 2)
            break;
        const qint64 bodyStart = file.pos();
        // The 14 bytes after "JFIF\0" hold the version, the unit byte at 7 and the X and Y
        // densities at 8 and 10; length counts its own 2 bytes, hence 16.
        if (code == 0xE0 && length >= 16) {
            const QByteArray body = file.read(14);
            if (body.startsWith(QByteArray("JFIF\0", 5)) && body.size() == 14) {
                const auto *b = reinterpret_cast<const uchar *>(body.constData());
                const quint16 x = qFromBigEndian<quint16>(b + 8);
                const quint16 y = qFromBigEndian<quint16>(b + 10);
                // A JFIF density returns at once and wins over any EXIF value; unit 2 is per
                // centimetre, so 118 × 2.54 = 299.72 gives 300, and unit 0 keeps looking.
                if (b[7] == 1)
                    return {Dpi(x), Dpi(y)};
                if (b[7] == 2)
                    return {Dpi(x * 2.54), Dpi(y * 2.54)};
            }
        } else if (code == 0xE1 && length > 14 && exif.dpiX == 0) {
            const QByteArray body = file.read(length - 2);
            if (body.startsWith(QByteArray("Exif\0\0", 6))) {
                const PictureMetadata metadata = MetadataFromExif(body);
                exif = {metadata.dpiX, metadata.dpiY};
            }
        }
        // Seeks from the body start, so it does not matter how much of the body was read.
        if (!file.seek(bodyStart + length - 2))
            break;
    }
    return exif;
}

} // namespace

Resolution ProbeResolution(const QString &path)
{
    if (IsTiff(Head(path))) {
        // Mapped by the metadata reader rather than read whole.
        const PictureMetadata metadata = ReadPictureMetadata(path);
        return {metadata.dpiX, metadata.dpiY};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ProbeResolution(file);
}

Resolution ProbeResolution(QIODevice &file)
{
    // The probes all seek to absolute positions, so peeking leaves nothing to undo.
    const QByteArray magic = file.peek(8);
    if (magic.startsWith("\xFF\xD8"))
        return ProbeJpeg(file);
    if (magic.startsWith("\x89PNG\r\n\x1A\n"))
        return ProbePng(file);
    // The bitmap info header follows the 14-byte file header.
    if (magic.startsWith("BM"))
        return ProbeBmpInfo(file, 14);
    if (IsTiff(magic)) {
        if (!file.seek(0))
            return {};
        const PictureMetadata metadata = ReadPictureMetadata(file.readAll());
        return {metadata.dpiX, metadata.dpiY};
    }
    // A headerless DIB is recognised only by an info-header size of exactly 40.
    if (magic.size() >= 4 && qFromLittleEndian<quint32>(magic.constData()) == 40)
        return ProbeBmpInfo(file, 0); // headerless DIB
    return {};
}

} // namespace kelvora
