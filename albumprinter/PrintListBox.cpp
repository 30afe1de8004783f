// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintListBox.h"

#include "FileTypes.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace kelvora {

PrintListBox::PrintListBox(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("lstAlbumList"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

QStringList PrintListBox::PicturePaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (IsPictureFile(path) && !QFileInfo(path).isDir())
            paths.append(path);
    }
    return paths;
}

void PrintListBox::HandleDragEnter(QDragEnterEvent *event)
{
    if (!PicturePaths(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PrintListBox::HandleDragMove(QDragMoveEvent *event)
{
    if (!PicturePaths(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PrintListBox::handleDrop(QDropEvent *event)
{
    const QStringList paths = PicturePaths(event->mimeData());
    if (paths.isEmpty()) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit picturesDropped(paths);
}

void PrintListBox::dragEnterEvent(QDragEnterEvent *event)
{
    HandleDragEnter(event);
}

void PrintListBox::dragMoveEvent(QDragMoveEvent *event)
{
    HandleDragMove(event);
}

void PrintListBox::dropEvent(QDropEvent *event)
{
    handleDrop(event);
}

} // namespace kelvora
