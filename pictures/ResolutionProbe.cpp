// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResolutionProbe.h"

#include "TiffReader.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <cmath>

namespace kelvora {
namespace {

constexpr double MetresPerInch = 0.0254;

int Dpi(double value)
{
    // Guards against absurd or negative header values.
    if (!(value > 0.0) || value > 100000.0)
        return 0;
    return int(std::lround(value));
}

Resolution FromPerMetre(qint64 x, qint64 y)
{
    return {Dpi(double(x) * MetresPerInch), Dpi(double(y) * MetresPerInch)};
}

Resolution ProbePng(QIODevice &file)
{
    if (!file.seek(8))
        return {};
    // Chunks until the image data; pHYs must come before it.
    for (int guard = 0; guard < 1000; ++guard) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return {};
        const auto *h = reinterpret_cast<const uchar *>(header.constData());
        const quint32 length = qFromBigEndian<quint32>(h);
        const QByteArray type = header.mid(4, 4);
        if (type == "IDAT" || type == "IEND")
            return {};
        if (type == "pHYs" && length == 9) {
            const QByteArray body = file.read(9);
            if (body.size() < 9)
                return {};
            const auto *b = reinterpret_cast<const uchar *>(body.constData());
            if (b[8] != 1) // unit unknown: only an aspect ratio
                return {};
            return FromPerMetre(qFromBigEndian<quint32>(b), qFromBigEndian<quint32>(b + 4));
        }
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
        const QByteArray marker = file.read(4);
        if (marker.size() < 4 || uchar(marker[0]) != 0xFF)
            break;
        const uchar code = uchar(marker[1]);
        const int length = qFromBigEndian<quint16>(marker.constData() + 2);
        if (code == 0xDA || code == 0xD9 ||
            (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC))
            break; // scan or frame header: no more metadata segments of interest
        if (length < 2)
            break;
        const qint64 bodyStart = file.pos();
        if (code == 0xE0 && length >= 16) {
            const QByteArray body = file.read(14);
            if (body.startsWith(QByteArray("JFIF\0", 5)) && body.size() == 14) {
                const auto *b = reinterpret_cast<const uchar *>(body.constData());
                const quint16 x = qFromBigEndian<quint16>(b + 8);
                const quint16 y = qFromBigEndian<quint16>(b + 10);
                if (b[7] == 1)
                    return {Dpi(x), Dpi(y)};
                if (b[7] == 2)
                    return {Dpi(x * 2.54), Dpi(y * 2.54)};
            }
        } else if (code == 0xE1 && length > 14 && exif.dpiX == 0) {
            const QByteArray body = file.read(length - 2);
            if (body.startsWith(QByteArray("Exif\0\0", 6))) {
                QByteArray tiff = body.mid(6);
                QBuffer buffer(&tiff);
                buffer.open(QIODevice::ReadOnly);
                exif = ProbeTiffResolution(buffer, 0);
            }
        }
        if (!file.seek(bodyStart + length - 2))
            break;
    }
    return exif;
}

double ReadRational(const TiffReader &tiff, const uchar *entry)
{
    const QByteArray value = tiff.read(tiff.u32(entry + 8), 8);
    if (value.isEmpty())
        return 0;
    const auto *v = reinterpret_cast<const uchar *>(value.constData());
    const quint32 numerator = tiff.u32(v), denominator = tiff.u32(v + 4);
    return denominator ? double(numerator) / double(denominator) : 0.0;
}

} // namespace

Resolution ProbeTiffResolution(QIODevice &device, qint64 base)
{
    const std::optional<TiffReader> tiff = TiffReader::Open(device, base);
    if (!tiff)
        return {};
    const QByteArray entries = tiff->entries(tiff->firstIfd());
    double x = 0, y = 0;
    int unit = 2; // TIFF's default unit is the inch
    for (qsizetype at = 0; at + TiffReader::EntrySize <= entries.size();
         at += TiffReader::EntrySize) {
        const auto *e = reinterpret_cast<const uchar *>(entries.constData()) + at;
        const quint16 tag = tiff->u16(e);
        const quint16 type = tiff->u16(e + 2);
        if (tag == 0x011A && type == 5)
            x = ReadRational(*tiff, e);
        else if (tag == 0x011B && type == 5)
            y = ReadRational(*tiff, e);
        else if (tag == 0x0128 && type == 3)
            unit = tiff->u16(e + 8);
    }
    if (unit == 3)
        return {Dpi(x * 2.54), Dpi(y * 2.54)};
    if (unit == 2)
        return {Dpi(x), Dpi(y)};
    return {};
}

Resolution ProbeResolution(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ProbeResolution(file);
}

Resolution ProbeResolution(QIODevice &file)
{
    const QByteArray magic = file.peek(8);
    if (magic.startsWith("\xFF\xD8"))
        return ProbeJpeg(file);
    if (magic.startsWith("\x89PNG\r\n\x1A\n"))
        return ProbePng(file);
    if (magic.startsWith("BM"))
        return ProbeBmpInfo(file, 14);
    if (magic.startsWith(QByteArray("II*\0", 4)) || magic.startsWith(QByteArray("MM\0*", 4)))
        return ProbeTiffResolution(file, 0);
    if (magic.size() >= 4 && qFromLittleEndian<quint32>(magic.constData()) == 40)
        return ProbeBmpInfo(file, 0); // headerless DIB
    return {};
}

} // namespace kelvora
