// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LiveTrayIcons.h"
#include "NotificationArea.h"

#include <QList>
#include <QMap>
#include <QPair>

namespace trayvane::testing {

// A notification area in memory: it keeps the icons it was given, writes
// down every request, and clicks icons as a panel would.
class FakeNotificationArea : public NotificationArea
{
public:
    using Key = QPair<quint32, quint32>; // window, identifier

    bool running = true;
    QList<QPair<TrayOperation, IconRecord>> requests;
    QMap<Key, IconRecord> icons;

    bool notifyIcon(TrayOperation operation, const IconRecord &record) override
    {
        requests.append({operation, record});
        const Key key{record.window, record.id};
        if (!running)
            return false;
        switch (operation) {
        case TrayOperation::Add:
            if (icons.contains(key))
                return false;
            icons.insert(key, record);
            return true;
        case TrayOperation::Modify:
            if (!icons.contains(key))
                return false;
            icons.insert(key, record);
            return true;
        case TrayOperation::Delete:
            return icons.remove(key) > 0;
        }
        return false;
    }

    // Reports a mouse message on an icon the way the desktop would.
    bool click(quint32 window, quint32 id, MouseMessage message) const
    {
        const auto it = icons.constFind(Key{window, id});
        if (it == icons.constEnd())
            return false;
        TrayWindowProc(window, it->callbackMessage, id, qintptr(message));
        return true;
    }

    int count(TrayOperation operation) const
    {
        int n = 0;
        for (const auto &r : requests)
            n += r.first == operation ? 1 : 0;
        return n;
    }
};

} // namespace trayvane::testing
