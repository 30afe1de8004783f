// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileTypesMenu.h"

#include "FileTypes.h"

#include <QAction>
#include <QMenu>

namespace kelvora {

// Adds the sub-menu to parent and returns pointers to its actions; the menus own those actions, so
// the struct only refers to them.
FileTypesMenu AddFileTypesMenu(QMenu *parent)
{
    FileTypesMenu built;
    built.menu = parent->addMenu(QStringLiteral("File Types"));
    built.menu->setObjectName(QStringLiteral("mnuFileTypes"));
    built.all = built.menu->addAction(QStringLiteral("All File Types"));
    built.all->setObjectName(QStringLiteral("mnuAllFileTypes"));
    built.menu->addSeparator();
    const QStringList captions = FileTypesMenuCaptions();
    for (int k = 0; k < captions.size(); ++k) {
        QAction *type = built.menu->addAction(captions.at(k));
        // Names count from 1, so the first caption becomes "mnuFileType1" and is stored in
        // types[0].
        type->setObjectName(QStringLiteral("mnuFileType%1").arg(k + 1));
        type->setCheckable(true);
        built.types.append(type);
    }
    return built;
}

void ConnectFileTypesMenu(const FileTypesMenu &menu, QObject *context,
                          const std::function<void(const QString &pattern)> &apply)
{
    // The list is copied so the lambdas below keep their own copy after the FileTypesMenu they
    // came from is gone.
    const QList<QAction *> types = menu.types;
    const auto applyChecked = [types, apply] {
        QList<bool> checked;
        for (const QAction *type : types)
            checked.append(type->isChecked());
        // The flags are in menu order, one per entry, so flag k - 1 belongs to entry k of the
        // table.
        apply(ApplyFileTypesMenu(checked));
    };
    // setChecked does not emit triggered, so checking every entry leaves their own connections
    // silent and apply runs only once, from the line after.
    QObject::connect(menu.all, &QAction::triggered, context, [types, applyChecked] {
        for (QAction *type : types)
            type->setChecked(true);
        applyChecked();
    });
    for (QAction *type : types)
        QObject::connect(type, &QAction::triggered, context, applyChecked);
}

} // namespace kelvora
