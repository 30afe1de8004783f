// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NotificationArea.h"
#include "trayvane_export.h"

#include <QHash>

class QSystemTrayIcon;

namespace trayvane {

// The desktop's notification area through QSystemTrayIcon: one tray icon per
// window and identifier. Requests fail while no notification area runs; once
// an icon is in, Qt brings it back when the panel restarts.
class TRAYVANE_EXPORT SystemNotificationArea : public NotificationArea
{
public:
    SystemNotificationArea();
    ~SystemNotificationArea() override;
    SystemNotificationArea(const SystemNotificationArea &) = delete;
    SystemNotificationArea &operator=(const SystemNotificationArea &) = delete;

    bool notifyIcon(TrayOperation operation, const IconRecord &record) override;

private:
    static quint64 keyOf(const IconRecord &record);

    QHash<quint64, QSystemTrayIcon *> m_icons;
};

} // namespace trayvane
