// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderPictures.h"

#include "FileListModel.h"
#include "FileTypeCache.h"
#include "FileTypes.h"
#include "FolderLister.h"
#include "PathText.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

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

FolderPicturesListing::FolderPicturesListing(QObject *parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

FolderPicturesListing::~FolderPicturesListing()
{
    m_pool.waitForDone();
}

void FolderPicturesListing::list(const QString &path)
{
    const int generation = ++m_generation;
    ++m_running;
    // The destructor waits for the task, and an answer still queued when
    // this object goes is dropped with it.
    (void)QtConcurrent::run(&m_pool, [this, path, generation] {
        QStringList pictures = FolderPictures(path);
        QMetaObject::invokeMethod(
            this,
            [this, path, generation, pictures = std::move(pictures)] {
                --m_running;
                if (generation == m_generation)
                    emit listed(path, pictures);
            },
            Qt::QueuedConnection);
    });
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
