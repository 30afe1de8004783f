// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureBackends.h"

#include "EpsBackend.h"
#include "FormatBackends.h"
#include "HeifBackend.h"
#include "JxlBackend.h"
#include "MagickBackend.h"
#include "PictureLimits.h"
#include "PictureScaling.h"
#include "QtImageBackend.h"
#include "RawBackend.h"
#include "WebpBackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kelvora {
namespace {

// How many of the file's first bytes each back end's canRead sees.
constexpr qint64 HeadBytes = 4096;

QString Tr(const char *text)
{
    return QCoreApplication::translate("kelvora::Pictures", text);
}

} // namespace

const std::vector<std::unique_ptr<PictureBackend>> &PictureBackends()
{
    // A function-local static is built once on the first call, even when several threads call
    // together; the push order below is the order in which back ends are asked.
    static const std::vector<std::unique_ptr<PictureBackend>> backends = [] {
        std::vector<std::unique_ptr<PictureBackend>> list;
        list.push_back(std::make_unique<QtImageBackend>());
        list.push_back(std::make_unique<RawBackend>());
        list.push_back(std::make_unique<HeifBackend>());
        list.push_back(std::make_unique<WebpBackend>());
        list.push_back(std::make_unique<JxlBackend>());
        // Before GraphicsMagick, which reads none of their formats.
        for (auto &backend : createFormatBackends())
            list.push_back(std::move(backend));
        // EPS comes last, after all the raster readers.
        list.push_back(std::make_unique<MagickBackend>());
        list.push_back(std::make_unique<EpsBackend>());
        return list;
    }();
    return backends;
}

QString PictureExtension(const QString &path)
{
    // The file name alone, so a dot in a folder name is never taken: "a.b/photo.JPG" gives "jpg",
    // "README" gives an empty extension.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QSize SizeFromHeaders(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The head is read and the file closed before any back end opens it again.
    const QByteArray head = file.read(HeadBytes);
    file.close();
    const QString extension = PictureExtension(path);
    // The first claimant that can give a valid size wins; the others are not asked.
    for (const auto &backend : PictureBackends()) {
        if (!backend->canRead(extension, head))
            continue;
        if (const QSize size = backend->headerSize(path); size.isValid())
            return size;
    }
    return {};
}

DecodedPicture DecodeWithBackends(const QString &path, QSize maxSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DecodedPicture::Failed(PictureFailure::CannotOpen, file.errorString());
    const QByteArray head = file.read(HeadBytes);
    file.close();
    // Empty means an empty file or a failed read.
    if (head.isEmpty())
        return DecodedPicture::Failed(PictureFailure::CannotOpen, Tr("The file is empty"));

    const QString extension = PictureExtension(path);
    DecodedPicture result;
    // Stays without an error text until a claimant fails.
    DecodedPicture firstFailure;
    for (const auto &backend : PictureBackends()) {
        if (!backend->canRead(extension, head))
            continue;
        try {
            // An exception from one back end becomes a failure, so the next claimant is still
            // tried.
            result = backend->decode(path, extension, maxSize);
        } catch (const std::exception &e) {
            result =
                DecodedPicture::Failed(PictureFailure::Other, QString::fromLocal8Bit(e.what()));
        }
        if (result.ok())
            break;
        // The first reader that claims a file knows it best; a later one
        // that merely does not recognise it says less.
        if (firstFailure.error.isEmpty() || (firstFailure.failure == PictureFailure::NotAPicture &&
                                             result.failure != PictureFailure::NotAPicture &&
                                             result.failure != PictureFailure::None)) {
            // Replaced only once, from NotAPicture to a more specific kind: if the Qt readers say
            // NotAPicture and LibRaw says Damaged, Damaged is kept. A failure without text gets a
            // general one, so later passes see that a failure is already held.
            firstFailure = result;
            if (firstFailure.error.isEmpty())
                firstFailure.error = Tr("The picture could not be decoded");
        }
    }
    if (!result.ok()) {
        // Every failure that is kept gets a text, so an empty error here means no back end claimed
        // the file.
        if (firstFailure.error.isEmpty())
            return DecodedPicture::Failed(PictureFailure::NotAPicture, UnknownFormatError());
        return firstFailure;
    }

    // Hold every back end to the same promises.
    if (ExceedsPixelCap(result.image.size())) {
        const QSize size = result.image.size();
        return DecodedPicture::Failed(PictureFailure::TooLarge, PixelCapError(size), size);
    }
    // FitInside keeps the size when the picture already fits or maxSize is empty, so a back end
    // that has already shrunk its picture is not resized again.
    result.image = ScaledPicture(result.image, FitInside(result.image.size(), maxSize));
    // A back end that gave no source size gets the returned image's size, which may be the reduced
    // one.
    if (!result.sourceSize.isValid())
        result.sourceSize = result.image.size();
    return result;
}

} // namespace kelvora
