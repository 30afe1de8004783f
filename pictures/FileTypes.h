// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvora {

struct FileType
{
    QString name;     // display name, e.g. "JPEG"
    QString patterns; // e.g. "*.jpg;*.jpeg;*.jfif;*.jpe;" (always ends with ";")
};

// The sixteen picture file types, numbered from 1 in the callers' menus; the
// list here is 0-based (entry i of the menu is FileTypeTable()[i - 1]).
const QList<FileType> &FileTypeTable();

bool IsPictureFile(const QString &path);

// Captions of the "File Types" menu entries, in table order.
QStringList FileTypesMenuCaptions();
// The pattern for the checked entries (checked[i] is menu entry i + 1),
// without the final ";"; empty when nothing is checked.
QString ApplyFileTypesMenu(const QList<bool> &checked);

} // namespace kelvora
