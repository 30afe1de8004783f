// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureSize.h"

#include "JpegReducer.h"
#include "PictureBackends.h"
#include "PictureDecoder.h"
#include "PictureLimits.h"
#include "PictureMetadata.h"
#include "RawBackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <algorithm>

namespace kelvora {

namespace {

bool IsDrawingExtension(const QString &extension)
{
    static const QStringList drawings{
        QStringLiteral("eps"), QStringLiteral("ps"),  QStringLiteral("wmf"), QStringLiteral("emf"),
        QStringLiteral("dxf"), QStringLiteral("wpg"), QStringLiteral("svg")};
    return drawings.contains(extension);
}

// A whole file's end mark lies this close to its end, behind at most some
// padding or a maker's trailer.
constexpr qint64 TailBytes = 64 * 1024;

// Whether the bytes after the tail's last start of scan are all scan data:
// there every 0xFF is followed by a stuffed 0x00 or a restart marker. A
// phone's video behind the picture's end mark fails this, and is no damage.
bool EndsInScanData(const QByteArray &tail)
{
    const qsizetype scan = tail.lastIndexOf(QByteArray("\xFF\xDA", 2));
    for (qsizetype at = scan < 0 ? 0 : scan + 2; at + 1 < tail.size(); ++at) {
        if (uchar(tail[at]) != 0xFF)
            continue;
        const uchar next = uchar(tail[at + 1]);
        if (next != 0x00 && (next < 0xD0 || next > 0xD7))
            return false;
    }
    return true;
}

PicturePixels Sized(QSize size, const QString &path)
{
    PicturePixels out;
    out.kind = ExceedsPixelCap(size) ? PicturePixels::Kind::TooLarge : PicturePixels::Kind::Raster;
    out.size = size;
    out.cutShort = LooksCutShort(path);
    return out;
}

} // namespace

bool LooksCutShort(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(8);
    const bool jpeg = head.startsWith("\xFF\xD8");
    if (!jpeg && !head.startsWith("\x89PNG\r\n\x1A\n"))
        return false;
    const qint64 from = std::max<qint64>(head.size(), file.size() - TailBytes);
    if (!file.seek(from))
        return false;
    const QByteArray tail = file.read(TailBytes);
    if (!jpeg)
        return !tail.contains("IEND");
    return !tail.contains(QByteArray("\xFF\xD9", 2)) && EndsInScanData(tail);
}

bool IsScalableDrawing(const QString &path)
{
    return IsDrawingExtension(PictureExtension(path));
}

PicturePixels ReadPicturePixels(const QString &path)
{
    PicturePixels out;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        out.failure = PictureFailure::CannotOpen;
        out.error = !info.exists()
                        ? QCoreApplication::translate("kelvora::Pictures", "no such file")
                        : QCoreApplication::translate("kelvora::Pictures", "cannot be opened");
        return out;
    }
    if (IsScalableDrawing(path)) {
        out.kind = PicturePixels::Kind::Drawing;
        return out;
    }
    if (const std::optional<JpegHeader> jpeg = ReadJpegHeader(path);
        jpeg && !jpeg->sourceSize.isEmpty())
        return Sized(jpeg->sourceSize, path);
    QImageReader reader(path);
    reader.setAutoTransform(false);
    // Qt reads a camera RAW file as the TIFF it is and finds its preview's size.
    if (!IsCameraRawExtension(PictureExtension(path)) && reader.canRead()) {
        QSize size = reader.size();
        if (size.isValid() && !size.isEmpty()) {
            if (OrientationTurnsSideways(ReadPictureMetadata(path).orientation))
                size.transpose();
            return Sized(size, path);
        }
    }
    // HEIF and JPEG XL say their size in their headers too.
    if (const QSize size = SizeFromHeaders(path); size.isValid() && !size.isEmpty())
        return Sized(size, path);
    // The old formats only our decoders know: a small decode still names the
    // full size.
    const DecodedPicture decoded = LoadPictureScaled(path, QSize(64, 64));
    if (decoded.ok())
        return Sized(decoded.sourceSize.isEmpty() ? decoded.image.size() : decoded.sourceSize,
                     path);
    if (decoded.failure == PictureFailure::TooLarge && decoded.sourceSize.isValid())
        return Sized(decoded.sourceSize, path);
    out.failure = decoded.failure;
    out.error = decoded.error;
    return out;
}

} // namespace kelvora
