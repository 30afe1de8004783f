// SPDX-License-Identifier: GPL-3.0-or-later
#include "WpgBackend.h"

#include "ConverterHelper.h"
#include "FormatLimits.h"
#include "IsolatedRun.h"
#include "SvgPicture.h"

#include <QtEndian>
#include <librevenge-stream/librevenge-stream.h>
#include <librevenge/librevenge.h>
#include <libwpg/libwpg.h>

namespace kelvora {

using namespace formats;

namespace {

// Every file must begin with these four bytes. canRead also wants the byte at offset 9 to be 0x16.
const QByteArray kMagic = QByteArrayLiteral("\xffWPC");
constexpr int kHeaderSize = 16;

// Record lengths: one byte, or 0xFF and a 15-bit word, or a 31-bit pair.
bool readLength(const QByteArray &d, qsizetype &pos, qint64 *value)
{
    // Each branch checks that its bytes are present before reading them. On success, pos ends just
    // past the length.
    if (pos >= d.size())
        return false;
    const quint8 first = quint8(d.at(pos++));
    if (first != 0xFF) {
        *value = first;
        return true;
    }
    if (pos + 2 > d.size())
        return false;
    const quint16 word = qFromLittleEndian<quint16>(d.constData() + pos);
    pos += 2;
    // Example: FF 10 00 gives 16. FF 01 80 02 00 reads the word 0x8001, whose high bit is set, so
    // the value is (1 << 16) | 2 = 65538.
    if (!(word & 0x8000)) {
        *value = word;
        return true;
    }
    if (pos + 2 > d.size())
        return false;
    *value = (qint64(word & 0x7FFF) << 16) | qFromLittleEndian<quint16>(d.constData() + pos);
    pos += 2;
    return true;
}

// The graphics library draws whatever records it finds, so a cut-off file
// would pass for a complete picture: walk the records to their end mark.
bool recordsComplete(const QByteArray &d)
{
    if (d.size() < kHeaderSize)
        return false;
    // Byte 10 chooses the record format: 2 means version 2, and any other value is read as version
    // 1.
    const bool version2 = quint8(d.at(10)) == 2;
    const qint64 start = qFromLittleEndian<quint32>(d.constData() + 4);
    // The first record's offset, a 32-bit value at byte 4, must lie past the 16-byte header and
    // inside the file.
    if (start < kHeaderSize || start >= d.size())
        return false;
    qsizetype pos = qsizetype(start);
    while (pos < d.size()) {
        quint8 type = 0;
        qint64 length = 0;
        // A version 2 record starts with two bytes, the second being its type, then an extension
        // length (read and not kept) and a data length. A version 1 record has a one-byte type and
        // a length.
        if (version2) {
            if (pos + 2 > d.size())
                return false;
            type = quint8(d.at(pos + 1));
            pos += 2;
            qint64 extension = 0;
            if (!readLength(d, pos, &extension) || !readLength(d, pos, &length))
                return false;
        } else {
            type = quint8(d.at(pos++));
            if (!readLength(d, pos, &length))
                return false;
        }
        // Comparing with the bytes still left, rather than adding length to pos, keeps a 31-bit
        // length from overflowing.
        if (length > d.size() - pos)
            return false;
        pos += qsizetype(length);
        // The end mark is type 0x02 in version 2 and 0x10 in version 1. Only an end mark whose
        // record lies wholly in the file proves the file complete; running out of bytes first
        // means it was cut off.
        if (type == (version2 ? 0x02 : 0x10))
            return true;
    }
    return false;
}

} // namespace

bool formats::wpgToSvg(const QByteArray &data, QByteArray *out, PictureError *error)
{
    librevenge::RVNGStringStream input(reinterpret_cast<const unsigned char *>(data.constData()),
                                       unsigned(data.size()));
    // isSupported reads from the stream, which is why it is rewound before parse.
    if (!libwpg::WPGraphics::isSupported(&input)) {
        error->set(PictureFailure::Damaged,
                   QStringLiteral("The WordPerfect graphic is damaged or of an unknown kind."));
        return false;
    }
    input.seek(0, librevenge::RVNG_SEEK_SET);
    librevenge::RVNGStringVector pages;
    // The generator collects one SVG text per page into pages. Only the first page is kept, and an
    // empty list counts as damage.
    librevenge::RVNGSVGDrawingGenerator generator(pages, "");
    if (!libwpg::WPGraphics::parse(&input, &generator) || pages.empty()) {
        error->set(PictureFailure::Damaged, QStringLiteral("The WordPerfect graphic is damaged."));
        return false;
    }
    *out = QByteArray(pages[0].cstr(), qsizetype(pages[0].size()));
    return true;
}

bool WpgBackend::canRead(const QString &extension, const QByteArray &head) const
{
    // The extension alone is enough. Otherwise the magic must be followed by the graphics type
    // byte at offset 9.
    return extension == u"wpg" || (head.startsWith(kMagic) && head.size() > 9 &&
                                   head.at(9) == 0x16); // the graphics file type
}

DecodedPicture WpgBackend::decode(const QString &path, const QString &, QSize maxSize) const
{
    QByteArray data;
    PictureError error;
    if (!readWholeFile(path, &data, &error))
        return DecodedPicture::Failed(error);
    // The magic is checked here because canRead may have accepted the file by its extension only.
    if (!data.startsWith(kMagic))
        return DecodedPicture::Failed(PictureFailure::NotAPicture,
                                      QStringLiteral("The file is not a WordPerfect graphic."));
    // The record walk runs in this process before the helper starts, so a truncated file is
    // refused with its own message.
    if (!recordsComplete(data))
        return DecodedPicture::Failed(
            PictureFailure::Damaged,
            QStringLiteral("The WordPerfect graphic is damaged or incomplete."));
    const IsolatedResult svg = runIsolated(Converter::Wpg, data);
    if (!svg.ok)
        return DecodedPicture::Failed(svg.error);
    // No natural size is passed, so renderSvgPicture takes it from the SVG.
    return renderSvgPicture(svg.data, maxSize);
}

} // namespace kelvora
