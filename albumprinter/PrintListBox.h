// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QListView>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

namespace kelvora {

// The print list box: a view of the print list where Shift and Ctrl select
// several rows, rows are dragged to a new place, and picture files dragged
// from the file list or the desktop are dropped between rows.
class PrintListBox : public QListView
{
    Q_OBJECT

public:
    explicit PrintListBox(QWidget *parent = nullptr);

    // The current row, -1 for none.
    int currentRow() const;
    // Makes the row current and the only selected one; -1 clears both.
    void setCurrentRow(int row);
    // The current row when it is also selected, else -1: the row the
    // one-row commands act on.
    int selectedRow() const;
    // Every selected row, in list order.
    QList<int> selectedRows() const;
    // Selects count rows from first on, the first of them current.
    void selectRows(int first, int count);

    // The row a drop at a point of the viewport lands before: the nearer gap
    // between rows, the end below the last row.
    int dropRow(QPoint viewportPos) const;

    // The drag handlers, shared with the window so a drop of files anywhere
    // on it counts as a drop at the end of the list.
    static void HandleDragEnter(QDragEnterEvent *event);
    static void HandleDragMove(QDragMoveEvent *event);
    // Drops the files (or, from this list itself, moves the rows) before
    // row, -1 for the end, and selects what landed.
    void handleDrop(QDropEvent *event, int row = -1);

signals:
    void currentRowChanged(int row);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The action a drag would end in here; IgnoreAction when refused.
    Qt::DropAction dropActionFor(const QDropEvent *event) const;
};

} // namespace kelvora
