// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuEntries.h"

#include <QAction>
#include <QMenu>

namespace kelvora {

QString PlainMenuText(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QAction *AddTextEntry(QMenu *menu, const QString &text)
{
    QAction *entry = menu->addAction(PlainMenuText(text));
    entry->setData(text);
    return entry;
}

QString EntryText(const QAction *entry)
{
    return entry->data().toString();
}

} // namespace kelvora
