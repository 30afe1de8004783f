// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trayvane_export.h"

#include <QStringList>
#include <QtGlobal>

namespace trayvane {

class Trayvane;

// Every control instance that exists, keyed by the decimal text of its window
// handle. Instances add and remove themselves.
class TRAYVANE_EXPORT LiveTrayIcons
{
public:
    static int count();
    static QStringList keys();
    static Trayvane *find(const QString &key);

private:
    friend class Trayvane;
    static void add(Trayvane *control);
    static void remove(Trayvane *control);
};

// Where a notification area delivers a callback: every live control of that
// window whose icon is shown and whose callback number matches handles it.
// wParam is the icon identifier, lParam the MouseMessage. Returns 0.
TRAYVANE_EXPORT qint32 TrayWindowProc(quint32 window, quint32 message, quintptr wParam,
                                      qintptr lParam);

} // namespace trayvane
