// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileEntry.h"

#include <QList>
#include <QString>

namespace kelvora {

class FileTypeCache;

// Which files with an attribute are listed; others are always listed.
struct AttributeFilter
{
    bool hidden = false;
    bool readOnly = true;
    bool system = false;
};

// Lists the non-directory entries of a folder that match a ";"-separated
// pattern: piece by piece in the pattern's order, each piece in the order the
// file system returns entries, every name once. A missing folder, an empty
// pattern or no match gives an empty list.
QList<FileEntry> listFolder(const QString &folder, const QString &pattern,
                            const AttributeFilter &filter, FileTypeCache &types);

} // namespace kelvora
