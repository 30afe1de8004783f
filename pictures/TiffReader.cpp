// SPDX-License-Identifier: GPL-3.0-or-later
#include "TiffReader.h"

namespace kelvora {

namespace {

// An IFD with more entries than this is taken as garbage rather than read.
constexpr int MaxIfdEntries = 1024;

} // namespace

std::optional<TiffReader> TiffReader::Open(QIODevice &device, qint64 base)
{
    if (!device.seek(base))
        return std::nullopt;
    const QByteArray header = device.read(8);
    if (header.size() < 8)
        return std::nullopt;
    bool bigEndian;
    if (header.startsWith("II"))
        bigEndian = false;
    else if (header.startsWith("MM"))
        bigEndian = true;
    else
        return std::nullopt;
    const auto *h = reinterpret_cast<const uchar *>(header.constData());
    TiffReader tiff(device, base, bigEndian, 0);
    if (tiff.u16(h + 2) != 42)
        return std::nullopt;
    tiff.m_firstIfd = tiff.u32(h + 4);
    return tiff;
}

QByteArray TiffReader::read(qint64 offset, qint64 size) const
{
    // Compared by subtraction: an offset near the top of its range must not
    // wrap round to a small one.
    const qint64 available = m_device->size() - m_base;
    if (offset < 0 || size < 0 || offset > available || size > available - offset)
        return {};
    if (!m_device->seek(m_base + offset))
        return {};
    QByteArray bytes = m_device->read(size);
    return bytes.size() == size ? bytes : QByteArray();
}

QByteArray TiffReader::entries(quint32 ifd) const
{
    const QByteArray countBytes = read(ifd, 2);
    if (countBytes.isEmpty())
        return {};
    const int count = u16(reinterpret_cast<const uchar *>(countBytes.constData()));
    if (count > MaxIfdEntries)
        return {};
    return read(qint64(ifd) + 2, qint64(count) * EntrySize);
}

QByteArray TiffReader::entry(quint32 ifd, quint16 tag) const
{
    const QByteArray all = entries(ifd);
    for (qsizetype at = 0; at + EntrySize <= all.size(); at += EntrySize) {
        if (u16(reinterpret_cast<const uchar *>(all.constData()) + at) == tag)
            return all.mid(at, EntrySize);
    }
    return {};
}

} // namespace kelvora
