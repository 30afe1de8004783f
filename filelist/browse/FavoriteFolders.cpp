// SPDX-License-Identifier: GPL-3.0-or-later
#include "FavoriteFolders.h"

#include "SettingsStore.h"

#include <QFileInfo>

namespace kelvora {

const QString FavoriteFolders::Section = QStringLiteral("Favorite Folders");

void FavoriteFolders::Add(const QString &folder)
{
    if (folder.isEmpty())
        return;
    for (const auto &entry : ListSection(AppName, Section)) {
        if (entry.first == folder)
            return;
    }
    WriteSetting(AppName, Section, folder, QString());
}

QStringList FavoriteFolders::List()
{
    QStringList folders;
    for (const auto &entry : ListSection(AppName, Section)) {
        if (!entry.first.isEmpty())
            folders.append(entry.first);
    }
    return folders;
}

QString FavoriteFolders::ExistingFolder(const QString &entry)
{
    if (entry.isEmpty() || !QFileInfo::exists(entry))
        return QString();
    return entry.trimmed();
}

bool FavoriteFolders::Remove(const QString &entry)
{
    // A favourite whose folder has gone is exactly the one a user wants rid
    // of, so only the stored list is asked.
    if (entry.isEmpty() || !List().contains(entry))
        return false;
    RemoveSetting(AppName, Section, entry);
    return true;
}

} // namespace kelvora
