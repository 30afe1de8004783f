// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureBackends.h"

#include "EpsBackend.h"
#include "FormatBackends.h"
#include "MagickBackend.h"
#include "PictureLimits.h"
#include "PictureScaling.h"
#include "QtImageBackend.h"
#include "RawBackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kelvora {
namespace {

constexpr qint64 HeadBytes = 4096;

QString Tr(const char *text)
{
    return QCoreApplication::translate("kelvora::Pictures", text);
}

} // namespace

const std::vector<std::unique_ptr<PictureBackend>> &PictureBackends()
{
    static const std::vector<std::unique_ptr<PictureBackend>> backends = [] {
        std::vector<std::unique_ptr<PictureBackend>> list;
        list.push_back(std::make_unique<QtImageBackend>());
        list.push_back(std::make_unique<RawBackend>());
        // Before GraphicsMagick, which reads none of their formats.
        for (auto &backend : createFormatBackends())
            list.push_back(std::move(backend));
        list.push_back(std::make_unique<MagickBackend>());
        list.push_back(std::make_unique<EpsBackend>());
        return list;
    }();
    return backends;
}

QString PictureExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

DecodedPicture DecodeWithBackends(const QString &path, QSize maxSize)
{
    DecodedPicture result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray head = file.read(HeadBytes);
    file.close();
    if (head.isEmpty()) {
        result.error = Tr("The file is empty");
        return result;
    }

    const QString extension = PictureExtension(path);
    QString firstError;
    for (const auto &backend : PictureBackends()) {
        if (!backend->canRead(extension, head))
            continue;
        try {
            result = backend->decode(path, extension, maxSize);
        } catch (const std::exception &e) {
            result = {};
            result.error = QString::fromLocal8Bit(e.what());
        }
        if (result.ok())
            break;
        if (firstError.isEmpty())
            firstError =
                result.error.isEmpty() ? Tr("The picture could not be decoded") : result.error;
    }
    if (!result.ok()) {
        result = {};
        result.error = firstError.isEmpty() ? UnknownFormatError() : firstError;
        return result;
    }

    // Hold every back end to the same promises.
    if (ExceedsPixelCap(result.image.size())) {
        const QSize size = result.image.size();
        result = {};
        result.error = PixelCapError(size);
        return result;
    }
    result.image = ScaledPicture(result.image, FitInside(result.image.size(), maxSize));
    if (!result.sourceSize.isValid())
        result.sourceSize = result.image.size();
    return result;
}

} // namespace kelvora
