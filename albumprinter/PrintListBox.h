// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>
#include <QStringList>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace kelvora {

// The print list box: single selection, one text row per document item, and
// a drop target for picture files dragged from the desktop.
class PrintListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit PrintListBox(QWidget *parent = nullptr);

    // The local files of a drag (text/uri-list) that are pictures, in the
    // order delivered; folders are never pictures.
    static QStringList PicturePaths(const QMimeData *data);

    // The drag handlers, shared with the window so a drop anywhere on it
    // counts as a drop on the list.
    static void HandleDragEnter(QDragEnterEvent *event);
    static void HandleDragMove(QDragMoveEvent *event);
    // Accepts with the copy action when the sink took at least one picture.
    void handleDrop(QDropEvent *event);

signals:
    void picturesDropped(const QStringList &paths);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace kelvora
