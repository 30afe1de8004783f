// SPDX-License-Identifier: GPL-3.0-or-later
#include "MagickBackend.h"

#include "ColorCount.h"
#include "PictureLimits.h"
#include "PictureScaling.h"

#include <Magick++.h>
#include <QFile>
#include <QRegularExpression>
#include <mutex>
#include <new>

namespace kelvora {
namespace {

// Photo CD stores a pyramid; 768 x 512 is the base image.
constexpr int PhotoCdBaseWidth = 768;
constexpr int PhotoCdBaseHeight = 512;

// Photo CD frames 1 to 3 hold 192 x 128, 384 x 256 and 768 x 512: the
// smallest that covers the requested size, in either orientation.
unsigned PhotoCdScene(QSize maxSize)
{
    if (maxSize.isEmpty())
        return 3;
    const QSize landscape(PhotoCdBaseWidth, PhotoCdBaseHeight);
    const int needed = std::max(FitInside(landscape, maxSize).width(),
                                FitInside(landscape.transposed(), maxSize).height());
    unsigned scene = 1;
    for (int side = PhotoCdBaseWidth / 4; side < needed && scene < 3; side *= 2)
        ++scene;
    return scene;
}

// No picture file of these formats needs more; they are read into memory
// whole so that a "[" in a file name cannot be taken for a frame number.
constexpr qint64 MaxFileBytes = MaxPicturePixels * 4 + 65536;

void SetUpMagick()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace MagickLib;
        // Without its own signal handlers: the program decides what a signal does.
        ExceptionInfo exception;
        GetExceptionInfo(&exception);
        InitializeMagickEx(nullptr, MAGICK_OPT_NO_SIGNAL_HANDER, &exception);
        DestroyExceptionInfo(&exception);
        SetMagickResourceLimit(PixelsResource, MaxPicturePixels);
        // Sixteen bits a channel, four channels, in memory only: no swapping to
        // disk for a hostile header.
        SetMagickResourceLimit(MemoryResource, MaxPicturePixels * 8);
        SetMagickResourceLimit(MapResource, 0);
        SetMagickResourceLimit(DiskResource, 0);
        // Pictures are decoded in parallel one per thread already.
        SetMagickResourceLimit(ThreadsResource, 1);
    });
}

QString CleanMessage(const char *what)
{
    // "Magick: <reason> (<file>) reported by coders/x.c:123 (Func)" -> "<reason>"
    QString text = QString::fromLocal8Bit(what);
    text.remove(QRegularExpression(QStringLiteral("\\s*reported by .*$")));
    text.remove(QRegularExpression(QStringLiteral("^Magick:\\s*")));
    text.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
    return text.trimmed();
}

// A header the coder cannot read means the file is not of its type; a
// failure after that means the data is broken, unless memory ran out.
PictureFailure FailureOf(const Magick::Exception &e, bool headerRead)
{
    if (dynamic_cast<const Magick::ErrorResourceLimit *>(&e))
        return PictureFailure::TooLarge;
    return headerRead ? PictureFailure::Damaged : PictureFailure::NotAPicture;
}

const char *CoderFor(const QString &extension)
{
    if (extension == u"pcx")
        return "PCX";
    if (extension == u"dcx")
        return "DCX";
    if (extension == u"pcd")
        return "PCD";
    if (extension == u"tga")
        return "TGA";
    return nullptr;
}

int Dpi(double value, MagickLib::ResolutionType units)
{
    if (!(value > 0.0) || value > 100000.0)
        return 0;
    if (units == MagickLib::PixelsPerInchResolution)
        return qRound(value);
    if (units == MagickLib::PixelsPerCentimeterResolution)
        return qRound(value * 2.54);
    return 0;
}

QImage ToQImage(Magick::Image &image)
{
    const int width = int(image.columns()), height = int(image.rows());
    QImage out(width, height, QImage::Format_ARGB32);
    if (out.isNull())
        return out;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const char *map = "BGRA";
#else
    const char *map = "ARGB";
#endif
    // Format_ARGB32 rows are exactly width * 4 bytes, so one export fills it.
    image.write(0, 0, width, height, map, Magick::CharPixel, out.bits());
    if (!image.matte())
        out.reinterpretAsFormat(QImage::Format_RGB32);
    return out;
}

} // namespace

QString MagickBackend::name() const
{
    return QStringLiteral("GraphicsMagick");
}

bool MagickBackend::canRead(const QString &extension, const QByteArray &) const
{
    return CoderFor(extension) != nullptr;
}

DecodedPicture MagickBackend::decode(const QString &path, const QString &extension,
                                     QSize maxSize) const
{
    DecodedPicture result;
    const char *coder = CoderFor(extension);
    if (!coder)
        return DecodedPicture::Failed(PictureFailure::NotAPicture,
                                      QStringLiteral("Not a GraphicsMagick format"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DecodedPicture::Failed(PictureFailure::CannotOpen, file.errorString());
    if (file.size() > MaxFileBytes)
        return DecodedPicture::Failed(
            PictureFailure::TooLarge,
            QStringLiteral("The file is too large to be a picture of this type"));
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty())
        return DecodedPicture::Failed(PictureFailure::CannotOpen,
                                      QStringLiteral("The file is empty"));

    SetUpMagick();
    bool headerRead = false;
    try {
        const Magick::Blob blob(bytes.constData(), size_t(bytes.size()));
        const bool photoCd = extension == u"pcd";
        const auto prepare = [&](Magick::Image &image) {
            image.quiet(true); // a damaged file may still give a partial picture
            // The first page of a DCX; for Photo CD the frame number picks the
            // resolution.
            image.subImage(photoCd ? PhotoCdScene(maxSize) : 0);
            image.subRange(1);
            // The prefix binds the coder: GraphicsMagick must not pick another one
            // (say PostScript) by looking at the content.
            image.fileName(std::string(coder) + ':');
        };
        Magick::Image header;
        prepare(header);
        header.ping(blob);
        const QSize claimed(int(header.columns()), int(header.rows()));
        if (claimed.isEmpty())
            return DecodedPicture::Failed(PictureFailure::NotAPicture,
                                          QStringLiteral("The picture has no pixels"));
        if (ExceedsPixelCap(claimed))
            return DecodedPicture::Failed(PictureFailure::TooLarge, PixelCapError(claimed),
                                          claimed);
        headerRead = true;

        Magick::Image image;
        prepare(image);
        image.read(blob);
        result.sourceSize = photoCd ? QSize(PhotoCdBaseWidth, PhotoCdBaseHeight)
                                    : QSize(int(image.columns()), int(image.rows()));
        if (photoCd && image.columns() < image.rows())
            result.sourceSize.transpose(); // stored upright as a portrait
        if (image.classType() == Magick::PseudoClass && image.colorMapSize() > 0)
            result.colors = image.colorMapSize();
        else
            result.colors =
                ColorCountForDepth(int(image.depth()), image.constImage()->is_grayscale);
        result.dpiX = Dpi(image.xResolution(), image.resolutionUnits());
        result.dpiY = Dpi(image.yResolution(), image.resolutionUnits());
        // Many PCX writers store the picture's size where the resolution
        // belongs; that says nothing about dots per inch.
        if ((extension == u"pcx" || extension == u"dcx") && result.dpiX == int(image.columns()) &&
            result.dpiY == int(image.rows()))
            result.dpiX = result.dpiY = 0;

        QImage picture = ToQImage(image);
        if (picture.isNull())
            return DecodedPicture::Failed(PictureFailure::TooLarge, PixelCapError(claimed),
                                          claimed);
        result.image = ScaledPicture(picture, FitInside(picture.size(), maxSize));
    } catch (const Magick::Exception &e) {
        result = DecodedPicture::Failed(FailureOf(e, headerRead), CleanMessage(e.what()));
    } catch (const std::bad_alloc &e) {
        result = DecodedPicture::Failed(PictureFailure::TooLarge, QString::fromLocal8Bit(e.what()));
    } catch (const std::exception &e) {
        result = DecodedPicture::Failed(PictureFailure::Other, QString::fromLocal8Bit(e.what()));
    }
    return result;
}

} // namespace kelvora
