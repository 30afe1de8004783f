// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintListBox.h"

#include "PrintListModel.h"

#include <QDragEnterEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <algorithm>

namespace kelvora {

PrintListBox::PrintListBox(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("lstAlbumList"));
    // Extended selection lets Shift and Ctrl pick several rows, which selectedRows and the
    // dragging of rows depend on.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // A drag within the list defaults to a move; dropActionFor decides the action actually taken.
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
}

int PrintListBox::currentRow() const
{
    return currentIndex().row();
}

void PrintListBox::setCurrentRow(int row)
{
    // Without a model, or for -1 or a row past the end, the index is invalid and both the
    // selection and the current row are cleared.
    const QModelIndex index = model() ? model()->index(row, 0) : QModelIndex();
    if (!index.isValid()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(index);
    // ClearAndSelect drops any other selected rows, so this row is the only one selected.
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

int PrintListBox::selectedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

QList<int> PrintListBox::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // Selected indexes come in the order they were selected, not list order, hence the sort.
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void PrintListBox::selectRows(int first, int count)
{
    // Example: with 4 rows, first 2 and count 3 would reach row 4, past the end, so everything is
    // cleared instead.
    if (!model() || count < 1 || first < 0 || first + count > model()->rowCount()) {
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(first);
    // The range is added to the selection that already holds first, so all count rows end up
    // selected.
    const QItemSelection rows(model()->index(first, 0), model()->index(first + count - 1, 0));
    selectionModel()->select(rows, QItemSelectionModel::Select);
}

int PrintListBox::dropRow(QPoint viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    // On empty space below the last row the drop lands at the end.
    if (!index.isValid())
        return model() ? model()->rowCount() : 0;
    const QRect rect = visualRect(index);
    // Example: a row 20 pixels high with top 40 has its centre at 50; a drop at y 45 lands before
    // that row, at y 55 after it.
    return viewportPos.y() < rect.center().y() ? index.row() : index.row() + 1;
}

void PrintListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    // Only the row number goes out, -1 when the current index is cleared.
    emit currentRowChanged(current.row());
}

void PrintListBox::HandleDragEnter(QDragEnterEvent *event)
{
    HandleDragMove(event);
}

void PrintListBox::HandleDragMove(QDragMoveEvent *event)
{
    // Only local picture files are taken, as a copy, so files dropped anywhere on the window are
    // added.
    if (!PrintListModel::PicturePaths(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

Qt::DropAction PrintListBox::dropActionFor(const QDropEvent *event) const
{
    const QMimeData *data = event->mimeData();
    // Row numbers mean something only to the list they came from.
    if (data && data->hasFormat(PrintListModel::RowsMimeType))
        return event->source() == this ? Qt::MoveAction : Qt::IgnoreAction;
    // Anything else is taken only when it carries at least one local picture path.
    return PrintListModel::PicturePaths(data).isEmpty() ? Qt::IgnoreAction : Qt::CopyAction;
}

void PrintListBox::handleDrop(QDropEvent *event, int row)
{
    auto *list = qobject_cast<PrintListModel *>(model());
    const Qt::DropAction action = dropActionFor(event);
    const QMimeData *data = event->mimeData();
    // A row of -1 means the end of the list.
    const int at = row < 0 && list ? list->rowCount() : row;
    int first = at;
    int count = 0;
    if (action == Qt::MoveAction) {
        // Where the moved rows start once they are out of their old places.
        const QList<int> rows = PrintListModel::DraggedRows(data);
        count = int(rows.size());
        // Example: rows 1 and 2 dropped before row 5 (at = 5) both lie above it, so they start at
        // 5 - 2 = 3 once moved.
        first = at - int(std::count_if(rows.cbegin(), rows.cend(), [at](int r) { return r < at; }));
    } else if (action == Qt::CopyAction) {
        // Copied paths are inserted together at at, so they fill count rows from there.
        count = int(PrintListModel::PicturePaths(data).size());
    }
    // A refused or failed drop is ignored and leaves the selection as it was.
    if (!list || action == Qt::IgnoreAction || !list->dropMimeData(data, action, at, 0, {})) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
    // What landed becomes the selection, its first row current.
    selectRows(first, count);
}

void PrintListBox::dragEnterEvent(QDragEnterEvent *event)
{
    QListView::dragEnterEvent(event);
    // After the base class has run, the action and acceptance are set here from dropActionFor.
    const Qt::DropAction action = dropActionFor(event);
    event->setDropAction(action);
    event->setAccepted(action != Qt::IgnoreAction);
}

void PrintListBox::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class places the drop indicator; whether the drop is taken
    // is decided here.
    QListView::dragMoveEvent(event);
    const Qt::DropAction action = dropActionFor(event);
    event->setDropAction(action);
    event->setAccepted(action != Qt::IgnoreAction);
}

void PrintListBox::dropEvent(QDropEvent *event)
{
    // The viewport position picks the gap between rows.
    handleDrop(event, dropRow(event->position().toPoint()));
    // The base class's dropEvent is not called, so its drag state is ended here: autoscroll stops,
    // the state returns to NoState and a repaint wipes the drop indicator.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

} // namespace kelvora
