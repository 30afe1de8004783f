// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QAbstractItemView;

namespace kelvora {

class PrintListModel;
class RowThumbnails;

// Asks for the thumbnails of the rows a list shows, and of no others. It
// looks each time the list has painted, which covers scrolling, resizing,
// new rows and files that changed since they were last drawn.
class ThumbnailFeed : public QObject
{
    Q_OBJECT

public:
    ThumbnailFeed(QAbstractItemView *view, RowThumbnails *thumbnails);

    // The picture files of the rows now in view, top to bottom.
    QStringList visibleFiles() const;

public slots:
    // Hands the visible files to the thumbnails at once.
    void feed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_view;
    QObject *m_viewport;
    QPointer<RowThumbnails> m_thumbnails;
    QTimer m_later;
};

// Gives the print list its thumbnails and own-look marks: the thumbnails
// (owned by the model, sized to the list's text), the row painter and the
// feed (owned by the list).
RowThumbnails *AttachRowThumbnails(QAbstractItemView *list, PrintListModel *model);

} // namespace kelvora
