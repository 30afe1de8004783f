// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveTrayIcons.h"

#include "NotificationArea.h"
#include "Trayvane.h"

#include <QList>
#include <QMap>
#include <QPointer>

namespace trayvane {

namespace {

QMap<QString, Trayvane *> &liveIcons()
{
    // A function-local static: one map for the process, built on first use, so it already exists
    // when the first control's constructor adds itself.
    static QMap<QString, Trayvane *> icons;
    return icons;
}

QString keyOf(const Trayvane *control)
{
    // Two controls with the same handle would share a key, and the later insert would replace the
    // earlier one. nextWindowHandle gives each control its own handle.
    return QString::number(control->hhWnd());
}

} // namespace

int LiveTrayIcons::count()
{
    return int(liveIcons().size());
}

QStringList LiveTrayIcons::keys()
{
    return liveIcons().keys();
}

Trayvane *LiveTrayIcons::find(const QString &key)
{
    // An unknown key gives nullptr.
    return liveIcons().value(key);
}

void LiveTrayIcons::add(Trayvane *control)
{
    liveIcons().insert(keyOf(control), control);
}

void LiveTrayIcons::remove(Trayvane *control)
{
    liveIcons().remove(keyOf(control));
}

qint32 TrayWindowProc(quint32 window, quint32 message, quintptr wParam, qintptr lParam)
{
    // A handler may end a control (an Exit command), so walk a guarded copy.
    QList<QPointer<Trayvane>> controls;
    for (Trayvane *control : std::as_const(liveIcons()))
        controls.append(control);
    for (const QPointer<Trayvane> &control : std::as_const(controls)) {
        // A QPointer turns null when an earlier handler destroyed that control. Controls of other
        // windows, and those outside ShowIcon..HideIcon, are skipped.
        if (!control || control->hhWnd() != window || !control->isSubclassed())
            continue;
        // MsgNo() + 1024 equals the stored callback number, e.g. MsgNo 6 answers only message
        // 1030.
        if (message == quint32(control->MsgNo()) + kFirstCallbackMessage)
            control->ControlWndProc(window, message, wParam, lParam);
    }
    return 0;
}

} // namespace trayvane
