// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderPictures.h"

#include "FileTypes.h"
#include "lvFile.h"

#include <QFileInfo>

namespace kelvora {

QStringList FolderPictures(const QString &path)
{
    const QFileInfo file(path);
    // The same control lists them, so filter and order cannot drift apart.
    lvFile list;
    list.setPattern(ApplyFileTypesMenu(QList<bool>(FileTypeTable().size(), true)));
    list.setPath(file.absolutePath());
    QStringList paths;
    paths.reserve(list.ListCount());
    for (int i = 0; i < list.ListCount(); ++i)
        paths.append(list.Path() + list.List(i));
    const QString own = list.Path() + file.fileName();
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
