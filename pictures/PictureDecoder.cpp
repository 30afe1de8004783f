// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureDecoder.h"

#include "ColorCount.h"
#include "PictureBackends.h"
#include "PictureLimits.h"
#include "PictureRotation.h"
#include "PictureScaling.h"
#include "RawBackend.h"
#include "SystemPictureLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <mutex>

// Resources of a static library must be registered by name, outside any namespace.
static void InitPictureResources()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(pictures); });
}

namespace kelvora {
namespace {

QString UpperExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1).toUpper();
}

// A file that cannot be opened, or holds nothing, needs no decoder to say so.
QString FileProblem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (file.size() == 0 && file.peek(1).isEmpty())
        return QCoreApplication::translate("kelvora::Pictures", "The file is empty");
    return {};
}

// The system loader's own complaint is the one the user sees, unless it only
// failed to recognise a file that the decoder did recognise and could say
// more about.
DecodedPicture ChooseFailure(DecodedPicture decoder, DecodedPicture system)
{
    const bool systemVague = system.error.isEmpty() || system.error == UnknownFormatError() ||
                             system.failure == PictureFailure::NotAPicture;
    if (systemVague && !decoder.error.isEmpty())
        return decoder;
    return system;
}

} // namespace

PictureDecoder::PictureDecoder() = default;
PictureDecoder::~PictureDecoder() = default;

bool PictureDecoder::load(const QString &path, QSize maxSize)
{
    DecodedPicture picture = DecodeWithBackends(path, maxSize);
    const bool ok = picture.ok();
    setDecoded(std::move(picture));
    return ok;
}

void PictureDecoder::setPicture(const QImage &image)
{
    DecodedPicture picture;
    picture.image = image;
    picture.sourceSize = image.size();
    picture.colors = ColorCountOf(image);
    setDecoded(std::move(picture));
}

void PictureDecoder::setDecoded(DecodedPicture picture)
{
    if (picture.ok()) {
        m_error.clear();
        picture.error.clear();
        picture.image = TrueColourPicture(picture.image);
        m_picture = std::move(picture);
    } else {
        m_error = picture.error;
        m_picture = {};
    }
}

void PictureDecoder::rotate(int hundredthsOfDegree, const QColor &fill)
{
    if (m_picture.image.isNull())
        return;
    const int angle = ((hundredthsOfDegree % 36000) + 36000) % 36000;
    m_picture.image = RotatePicture(m_picture.image, angle, fill);
    m_picture.sourceSize = RotatedSize(m_picture.sourceSize, angle);
    if (angle == 9000 || angle == 27000)
        std::swap(m_picture.dpiX, m_picture.dpiY);
}

void PictureDecoder::release()
{
    m_picture = {};
    m_error.clear();
}

DecodedPicture LoadPictureScaled(const QString &path, QSize maxSize)
{
    if (const QString problem = FileProblem(path); !problem.isEmpty())
        return DecodedPicture::Failed(PictureFailure::CannotOpen, problem);

    const QString extension = UpperExtension(path);
    if (extension == u"ICO" || extension == u"CUR")
        return SystemPictureLoader::loadIcon(path, maxSize);

    DecodedPicture decoded = DecodeWithBackends(path, maxSize);
    if (decoded.ok())
        return decoded;
    // Most camera RAW files are TIFFs whose first picture is a small preview:
    // the system loader would pass that off as the photograph.
    if (IsCameraRawExtension(PictureExtension(path)))
        return decoded;
    DecodedPicture system = SystemPictureLoader::load(path, maxSize);
    if (system.ok())
        return system;
    return ChooseFailure(std::move(decoded), std::move(system));
}

bool LoadPictureFile(PictureDecoder &decoder, const QString &path, QString *error, QSize maxSize)
{
    DecodedPicture picture = LoadPictureScaled(path, maxSize);
    const bool ok = picture.ok();
    if (!ok && error)
        *error = picture.error;
    decoder.setDecoded(std::move(picture));
    return ok;
}

QImage FileErrorPicture()
{
    InitPictureResources();
    return QImage(QStringLiteral(":/kelvora/pictures/FILEERROR.png"));
}

} // namespace kelvora
