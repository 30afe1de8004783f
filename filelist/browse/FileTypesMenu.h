// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <functional>

class QAction;
class QMenu;
class QObject;
class QString;

namespace kelvora {

// The "File Types" sub-menu of the browsing windows: "All File Types", a
// separator, then one checkable entry per picture type in table order.
struct FileTypesMenu
{
    QMenu *menu = nullptr;
    QAction *all = nullptr;
    QList<QAction *> types; // entry k of the file-type table is types[k - 1]
};

FileTypesMenu AddFileTypesMenu(QMenu *parent);

// Calls apply with the pattern of the checked entries (empty when none is
// checked) whenever an entry is chosen; "All File Types" checks them all
// first. The connections end with context.
void ConnectFileTypesMenu(const FileTypesMenu &menu, QObject *context,
                          const std::function<void(const QString &pattern)> &apply);

} // namespace kelvora
