// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>
#include <optional>

namespace kelvora {

// A TIFF structure (a TIFF file, or the EXIF block of a JPEG or PNG) read in
// place from a device, every offset checked against what can be read.
class TiffReader
{
public:
    // The header at `base`; nothing when it is not a TIFF header.
    static std::optional<TiffReader> Open(QIODevice &device, qint64 base);

    quint16 u16(const uchar *p) const
    {
        return m_bigEndian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    }
    quint32 u32(const uchar *p) const
    {
        return m_bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }

    quint32 firstIfd() const { return m_firstIfd; }
    // Exactly `size` bytes at a TIFF offset, or nothing.
    QByteArray read(qint64 offset, qint64 size) const;
    // The 12-byte entries of the IFD at `ifd`, back to back; nothing when
    // they cannot be read or there are too many to be a real directory.
    QByteArray entries(quint32 ifd) const;
    // The entry of `tag` in the IFD at `ifd`; nothing when absent.
    QByteArray entry(quint32 ifd, quint16 tag) const;

    static constexpr int EntrySize = 12;

private:
    TiffReader(QIODevice &device, qint64 base, bool bigEndian, quint32 firstIfd)
        : m_device(&device), m_base(base), m_bigEndian(bigEndian), m_firstIfd(firstIfd)
    {}

    QIODevice *m_device;
    qint64 m_base;
    bool m_bigEndian;
    quint32 m_firstIfd;
};

} // namespace kelvora
