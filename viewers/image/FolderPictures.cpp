// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderPictures.h"

#include "FileListModel.h"
#include "FileTypeCache.h"
#include "FileTypes.h"
#include "FolderLister.h"
#include "PathText.h"

#include <QFileInfo>

namespace kelvora {

QStringList FolderPictures(const QString &path)
{
    const QFileInfo file(path);
    const QString folder = WithTrailingSlash(file.absolutePath());
    // The file list's own rows and order (its default filter, sorted by
    // name), so the two cannot drift apart; listed here and now, as the
    // caller steps at once.
    FileTypeCache types;
    FileListModel rows;
    rows.setEntries(listFolder(
        folder, ApplyFileTypesMenu(QList<bool>(FileTypeTable().size(), true)), {}, types));
    QStringList paths;
    paths.reserve(rows.rowCount());
    for (int i = 0; i < rows.rowCount(); ++i)
        paths.append(folder + rows.entry(i).name());
    const QString own = folder + file.fileName();
    if (!paths.contains(own))
        paths.prepend(own);
    return paths;
}

int SteppedIndex(PictureStep step, int index, int count)
{
    if (count <= 0)
        return -1;
    int target = -1;
    switch (step) {
    case PictureStep::Next:
        target = index + 1 < count ? index + 1 : -1;
        break;
    case PictureStep::Previous:
        target = index - 1 >= 0 ? index - 1 : -1;
        break;
    case PictureStep::First:
        target = 0;
        break;
    case PictureStep::Last:
        target = count - 1;
        break;
    }
    return target == index ? -1 : target;
}

} // namespace kelvora
