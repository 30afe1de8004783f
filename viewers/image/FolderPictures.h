// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

// The pictures of a file's folder as the Album Viewer's file list shows them
// with "All File Types": same filter, same order, full paths. The file
// itself is always among them, even when its name matches no picture type.
QStringList FolderPictures(const QString &path);

// Where next / previous / first / last lead in a list of `count` pictures
// from `index`; -1 when there is nowhere to go.
enum class PictureStep
{
    Next,
    Previous,
    First,
    Last
};
int SteppedIndex(PictureStep step, int index, int count);

} // namespace kelvora
