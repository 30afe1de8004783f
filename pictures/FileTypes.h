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

    // The patterns' extensions, lower case, without "*.": "jpg", "jpeg", ...
    QStringList extensions() const;
};

// The sixteen picture file types, numbered from 1 in the callers' menus; the
// list here is 0-based (entry i of the menu is FileTypeTable()[i - 1]).
const QList<FileType> &FileTypeTable();

bool IsPictureFile(const QString &path);

// The row of the table with this display name ("JPEG"); the names are fixed,
// so asking for one that is not there is a programming error.
const FileType &FileTypeNamed(QStringView name);

// extension: lower case, without the dot. The JPEG row's extensions, so every
// JPEG shortcut (DCT scaling, EXIF thumbnails) knows the same names.
bool IsJpegExtension(QStringView extension);

// Captions of the "File Types" menu entries, in table order.
QStringList FileTypesMenuCaptions();
// The pattern for the checked entries (checked[i] is menu entry i + 1),
// without the final ";"; empty when nothing is checked.
QString ApplyFileTypesMenu(const QList<bool> &checked);

} // namespace kelvora
