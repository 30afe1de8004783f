// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trayvane_export.h"

#include <QByteArray>
#include <QIcon>
#include <QtGlobal>

namespace trayvane {

// What the control asks of the notification area.
enum class TrayOperation : quint32
{
    Add = 0,
    Modify = 1,
    Delete = 2,
};

// The mouse messages that a callback names; the area reports these numbers.
enum class MouseMessage : quint32
{
    Move = 0x200,
    LeftDown = 0x201,
    LeftUp = 0x202,
    LeftDoubleClick = 0x203,
    RightDown = 0x204,
    RightUp = 0x205,
    RightDoubleClick = 0x206,
    MiddleDown = 0x207,
    MiddleUp = 0x208,
    MiddleDoubleClick = 0x209,
};

// First callback message number that belongs to the control; the callback of
// an icon is this plus its MsgNo.
inline constexpr quint32 kFirstCallbackMessage = 1024;

// One icon as the control describes it to the area. An icon is known by its
// window and identifier; callbacks come back to that window as
// callbackMessage with the icon's identifier and the mouse message.
struct TRAYVANE_EXPORT IconRecord
{
    // The longest tip, its closing NUL included.
    static constexpr int kTipBytes = 64;
    static constexpr quint32 kFlagMessage = 1;
    static constexpr quint32 kFlagIcon = 2;
    static constexpr quint32 kFlagTip = 4;

    quint32 size = 88;
    quint32 window = 0;
    quint32 id = 0;
    quint32 flags = 0;
    quint32 callbackMessage = 0;
    QIcon icon;
    QByteArray tip; // UTF-8, without the closing NUL, at most kTipBytes - 1 bytes

    // The tip's text as a user sees it, cut to the field without splitting a character.
    static QByteArray tipFromText(const QString &text);
    QString tipText() const { return QString::fromUtf8(tip); }
};

// The notification area of the desktop, behind an interface so the control
// can be tested without one. An implementation reports mouse callbacks
// through TrayWindowProc (LiveTrayIcons.h).
class TRAYVANE_EXPORT NotificationArea
{
public:
    virtual ~NotificationArea();
    // True when the area accepted the request.
    virtual bool notifyIcon(TrayOperation operation, const IconRecord &record) = 0;
};

} // namespace trayvane
