// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

namespace trayvane {

namespace {

QImage largestImage(const QIcon &icon)
{
    // Starts at 32 by 32, so an icon with no listed sizes still yields a 32 by 32 image. Otherwise
    // the size with the largest area wins, e.g. 256 out of 16, 48 and 256.
    QSize best(32, 32);
    for (const QSize &size : icon.availableSizes()) {
        if (size.width() * size.height() > best.width() * best.height())
            best = size;
    }
    // The icon format holds at most 256 by 256.
    return icon.pixmap(best.boundedTo(QSize(256, 256))).toImage();
}

} // namespace

TrayPicture TrayPicture::fromIcon(const QIcon &icon)
{
    TrayPicture p;
    // A null icon stays Type::None, so setPicture and ReadProperties replace it with the default
    // icon.
    if (!icon.isNull()) {
        p.m_type = Type::Icon;
        p.m_icon = icon;
    }
    return p;
}

TrayPicture TrayPicture::fromBitmap(const QImage &image)
{
    TrayPicture p;
    if (!image.isNull()) {
        p.m_type = Type::Bitmap;
        p.m_bitmap = image;
    }
    return p;
}

TrayPicture TrayPicture::fromData(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is detected from the bytes themselves, not from a file name.
    const QByteArray format = reader.format();
    if (format == "ico" || format == "cur") {
        QIcon icon;
        // Every frame of the file becomes one pixmap of a single QIcon, so each stored size is
        // kept. Frames that fail to decode are skipped; if none decode, the icon is null and the
        // result is None.
        do {
            const QImage frame = reader.read();
            if (!frame.isNull())
                icon.addPixmap(QPixmap::fromImage(frame));
        } while (reader.jumpToNextImage());
        return fromIcon(icon);
    }
    // Any other format becomes a bitmap. Data that cannot be read gives a null image, and so None.
    return fromBitmap(reader.read());
}

TrayPicture TrayPicture::fromFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives Type::None.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromData(file.readAll());
}

TrayPicture TrayPicture::defaultIcon()
{
    // A Qt resource path; if the resource cannot be opened, the result is None.
    return fromFile(QStringLiteral(":/trayvane/DEFAULTICON.ico"));
}

QByteArray TrayPicture::toData() const
{
    QImage image;
    QByteArray format;
    switch (m_type) {
    case Type::None:
        return {};
    case Type::Icon:
        image = largestImage(m_icon);
        format = "ico";
        break;
    case Type::Bitmap:
        image = m_bitmap;
        format = "png";
        break;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A failed encode returns empty, the same as a picture of type None.
    if (!writer.write(image))
        return {};
    return data;
}

} // namespace trayvane
