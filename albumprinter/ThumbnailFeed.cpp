// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailFeed.h"

#include "PrintListDelegate.h"
#include "PrintListModel.h"
#include "RowThumbnails.h"

#include <QAbstractItemView>
#include <QEvent>

namespace kelvora {

ThumbnailFeed::ThumbnailFeed(QAbstractItemView *view, RowThumbnails *thumbnails)
    : QObject(view), m_view(view), m_viewport(view->viewport()), m_thumbnails(thumbnails)
{
    // One look after a burst of paints, once the list has settled.
    m_later.setSingleShot(true);
    m_later.setInterval(0);
    connect(&m_later, &QTimer::timeout, this, &ThumbnailFeed::feed);
    m_viewport->installEventFilter(this);
}

bool ThumbnailFeed::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport is compared as it was set up: while the list is being
    // destroyed it still sends events, and the list can no longer be asked.
    if (watched == m_viewport && event->type() == QEvent::Paint)
        m_later.start();
    return QObject::eventFilter(watched, event);
}

QStringList ThumbnailFeed::visibleFiles() const
{
    QStringList files;
    const QAbstractItemModel *model = m_view->model();
    if (!model || !m_view->isVisible())
        return files;
    const int height = m_view->viewport()->height();
    int row = std::max(0, m_view->indexAt(QPoint(1, 1)).row());
    for (; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QRect rect = m_view->visualRect(index);
        if (rect.top() >= height)
            break;
        if (rect.bottom() < 0)
            continue;
        const QString file = index.data(PrintListModel::PictureFileRole).toString();
        if (!file.isEmpty())
            files.append(file);
    }
    return files;
}

void ThumbnailFeed::feed()
{
    if (m_thumbnails)
        m_thumbnails->request(visibleFiles());
}

RowThumbnails *AttachRowThumbnails(QAbstractItemView *list, PrintListModel *model)
{
    const int line = list->fontMetrics().height() + 4;
    auto *thumbnails =
        new RowThumbnails(RowThumbnails::BoxFor(line), list->devicePixelRatioF(), model);
    model->setThumbnails(thumbnails);
    list->setItemDelegate(new PrintListDelegate(list));
    new ThumbnailFeed(list, thumbnails);
    return thumbnails;
}

} // namespace kelvora
