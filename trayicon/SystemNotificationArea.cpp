// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemNotificationArea.h"

#include "LiveTrayIcons.h"

#include <QSystemTrayIcon>
#include <optional>

namespace trayvane {

namespace {

// Only down and double-click messages are produced; Up, Move and right or middle double-click
// never reach a control from here. Unknown gives no message, so no callback is sent.
std::optional<MouseMessage> mouseMessageOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return MouseMessage::LeftDown;
    case QSystemTrayIcon::DoubleClick:
        return MouseMessage::LeftDoubleClick;
    case QSystemTrayIcon::Context:
        return MouseMessage::RightDown;
    case QSystemTrayIcon::MiddleClick:
        return MouseMessage::MiddleDown;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return std::nullopt;
}

void retire(QSystemTrayIcon *icon)
{
    // The icon may be the sender of the click that ends it.
    icon->hide();
    // hide() takes it off the tray at once. deleteLater defers the delete until control returns to
    // the event loop, after the emitting slot has finished.
    icon->deleteLater();
}

} // namespace

SystemNotificationArea::SystemNotificationArea() = default;

SystemNotificationArea::~SystemNotificationArea()
{
    for (QSystemTrayIcon *icon : std::as_const(m_icons))
        retire(icon);
}

quint64 SystemNotificationArea::keyOf(const IconRecord &record)
{
    // The window fills the high 32 bits and the id the low ones, so distinct pairs never collide:
    // window 0x1001 with id 9999 (0x270F) gives 0x00001001_0000270F.
    return (quint64(record.window) << 32) | record.id;
}

bool SystemNotificationArea::notifyIcon(TrayOperation operation, const IconRecord &record)
{
    const quint64 key = keyOf(record);
    QSystemTrayIcon *icon = m_icons.value(key);
    switch (operation) {
    case TrayOperation::Add: {
        // Adding fails for a key that is already present, and while no system tray is available.
        if (icon || !QSystemTrayIcon::isSystemTrayAvailable())
            return false;
        icon = new QSystemTrayIcon(record.icon);
        icon->setToolTip(record.tipText());
        // The fields are copied by value because the lambda outlives the record it was built from.
        const quint32 window = record.window;
        const quint32 id = record.id;
        const quint32 callback = record.callbackMessage;
        // With the icon as context object, the connection ends when the icon is deleted. The
        // callback carries the id as wParam and the mouse message as lParam.
        QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                         [window, id, callback](QSystemTrayIcon::ActivationReason reason) {
                             if (const auto message = mouseMessageOf(reason))
                                 TrayWindowProc(window, callback, id, qintptr(*message));
                         });
        m_icons.insert(key, icon);
        icon->show();
        return true;
    }
    case TrayOperation::Modify:
        // Modify and Delete of an unknown key return false. ShowIcon ignores this for its clearing
        // Delete.
        if (!icon)
            return false;
        icon->setIcon(record.icon);
        icon->setToolTip(record.tipText());
        return true;
    case TrayOperation::Delete:
        if (!icon)
            return false;
        // Removing the key before retiring means the destructor will not retire the same icon a
        // second time.
        m_icons.remove(key);
        retire(icon);
        return true;
    }
    return false;
}

} // namespace trayvane
