// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace kelvora {

FileListView::FileListView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // One row is selected at a time, and a click selects the whole row.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // lvFile applies its own toggle rule
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    viewport()->setMouseTracking(true); // MouseMove is reported without a button held
}

int FileListView::selectedRow() const
{
    // Without a selection model there is no selection, so -1 is returned.
    if (!selectionModel())
        return -1;
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row()))
        return current.row();
    const QList<int> rows = selectedRowList();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<int> FileListView::selectedRowList() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void FileListView::keyPressEvent(QKeyEvent *event)
{
    // keyDown is emitted for every key, before any translation or navigation.
    emit keyDown(event->key(), event->modifiers());
    const QString text = event->text();
    // Only single-character texts go through keyPress. Keys with no text, such as the arrows, go
    // straight to navigation.
    if (text.size() == 1 && !text.at(0).isNull()) {
        int character = text.at(0).unicode();
        // keyPress passes the character by reference, so a receiver may change it. Zero swallows
        // the key, and a different character is replayed as a new key event carrying that text.
        emit keyPress(character);
        if (character == 0) {
            event->accept();
            return;
        }
        if (character != text.at(0).unicode()) {
            QKeyEvent changed(event->type(), event->key(), event->modifiers(),
                              QString(QChar(character)), event->isAutoRepeat(), event->count());
            navigate(&changed);
            return;
        }
    }
    navigate(event);
}

void FileListView::navigate(QKeyEvent *event)
{
    const int before = selectedRow();
    // userChose fires only when the base handling moved the selected row.
    QTreeView::keyPressEvent(event);
    if (selectedRow() != before)
        emit userChose();
}

void FileListView::keyReleaseEvent(QKeyEvent *event)
{
    emit keyUp(event->key(), event->modifiers());
    QTreeView::keyReleaseEvent(event);
}

void FileListView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), pos);
    // Non-left buttons are accepted without reaching QTreeView, so they never change the
    // selection.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The selected row is recorded before the base press may change it, so that the release can
    // tell whether the selection moved.
    m_rowAtPress = selectedRow();
    QTreeView::mousePressEvent(event);
    // The index is persistent, so it follows its row if the model reorders before the release.
    m_pressedIndex = indexAt(pos);
    m_lastPressedRow = m_pressedIndex.isValid() ? m_pressedIndex.row() : -1;
}

void FileListView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
    QTreeView::mouseMoveEvent(event);
}

void FileListView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit mouseUp(event->button(), event->modifiers(), pos);
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex released = indexAt(pos);
    // This is worked out before the base release, while m_pressedIndex still holds the press.
    // Releasing on the pressed row counts as a choice even when that row was already selected.
    const bool onPressedItem =
        released.isValid() && released.row() == m_pressedIndex.row() && m_pressedIndex.isValid();
    QTreeView::mouseReleaseEvent(event);
    const bool selectionMoved = selectedRow() != m_rowAtPress;
    // Clearing the pressed index stops a later release without a press from counting as a click on
    // it.
    m_pressedIndex = QPersistentModelIndex();
    m_rowAtPress = selectedRow();
    if (onPressedItem || selectionMoved)
        emit userChose();
}

void FileListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), pos);
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(pos);
    // Qt sends press, release, double-click and release. When the second click lands on another
    // row, a press is replayed so that the following release reports a choice of that row.
    if (index.isValid() && index.row() != m_lastPressedRow) {
        // Two quick clicks on different files choose the second one; they
        // are no double click.
        QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                          event->globalPosition(), event->button(), event->buttons(),
                          event->modifiers());
        m_rowAtPress = selectedRow();
        QTreeView::mousePressEvent(&press);
        m_pressedIndex = index;
        m_lastPressedRow = index.row();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
    // The release that ends a double click is not another click.
    m_pressedIndex = QPersistentModelIndex();
    m_rowAtPress = selectedRow();
    if (selectedRow() >= 0)
        emit doubleClickedWithSelection();
}

} // namespace kelvora
