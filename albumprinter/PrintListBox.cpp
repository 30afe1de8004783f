// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintListBox.h"

#include "FileTypes.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QUrl>

namespace kelvora {

PrintListBox::PrintListBox(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("lstAlbumList"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

int PrintListBox::currentRow() const
{
    return currentIndex().row();
}

void PrintListBox::setCurrentRow(int row)
{
    const QModelIndex index = model() ? model()->index(row, 0) : QModelIndex();
    if (!index.isValid()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

int PrintListBox::selectedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void PrintListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    emit currentRowChanged(current.row());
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
