// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trayvane_export.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>

namespace trayvane {

// A picture as the control's Picture property holds it. Only an icon can go
// into the notification area; a bitmap (or nothing) is told apart so the
// control can put its default icon in its place.
class TRAYVANE_EXPORT TrayPicture
{
public:
    enum class Type
    {
        None,
        Bitmap,
        Icon,
    };

    TrayPicture() = default;
    static TrayPicture fromIcon(const QIcon &icon);
    static TrayPicture fromBitmap(const QImage &image);
    // Icon and cursor files are icons; any other picture is a bitmap.
    static TrayPicture fromData(const QByteArray &data);
    static TrayPicture fromFile(const QString &path);
    // The library's "DEFAULTICON".
    static TrayPicture defaultIcon();

    Type type() const { return m_type; }
    bool isIcon() const { return m_type == Type::Icon; }
    QIcon icon() const { return m_icon; }
    QImage bitmap() const { return m_bitmap; }
    // The picture as an icon file (icons) or a PNG file (bitmaps); empty for none.
    QByteArray toData() const;

private:
    Type m_type = Type::None;
    QIcon m_icon;
    QImage m_bitmap;
};

} // namespace trayvane
