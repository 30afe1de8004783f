// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

// The favourite folders, one settings key per folder path with an empty
// value; shared with the Album Viewer.
class FavoriteFolders
{
public:
    static const QString Section; // "Favorite Folders"

    // Stores the folder unless a key with exactly that text is there.
    static void Add(const QString &folder);
    // The non-empty keys in the store's order.
    static QStringList List();
    // The entry trimmed, when a file or folder of that name exists; empty
    // text otherwise (choosing it then does nothing).
    static QString ExistingFolder(const QString &entry);
    // Removes the entry only while its folder exists; true when removed.
    static bool Remove(const QString &entry);
};

} // namespace kelvora
