// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListView>
#include <QStringList>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace kelvora {

// The print list box: a single-selection view of the print list, and a drop
// target for picture files dragged from the desktop.
class PrintListBox : public QListView
{
    Q_OBJECT

public:
    explicit PrintListBox(QWidget *parent = nullptr);

    // The current row, -1 for none.
    int currentRow() const;
    // Makes the row current and selected; -1 clears both.
    void setCurrentRow(int row);
    // The current row when it is also selected, else -1: the row the list
    // commands act on.
    int selectedRow() const;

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
    void currentRowChanged(int row);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace kelvora
