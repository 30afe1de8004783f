// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationArea.h"

namespace trayvane {

NotificationArea::~NotificationArea() = default;

QByteArray IconRecord::tipFromText(const QString &text)
{
    QByteArray tip = text.toUtf8();
    if (tip.size() < kTipBytes)
        return tip;
    // Cut before a continuation byte would leave half a character behind.
    qsizetype end = kTipBytes - 1;
    while (end > 0 && (quint8(tip.at(end)) & 0xC0) == 0x80)
        --end;
    tip.truncate(end);
    return tip;
}

} // namespace trayvane
