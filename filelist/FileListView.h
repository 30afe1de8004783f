// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeView>

namespace kelvora {

// The inner list of lvFile. It reports the raw key and mouse events and the
// moments the user chose a file, and keeps buttons other than the left one
// from changing the selection (they open pop-up menus on the current one).
class FileListView : public QTreeView
{
    Q_OBJECT

public:
    explicit FileListView(QWidget *parent = nullptr);

    // Row of the selected file, -1 when none: the current row when it is
    // selected, else the first selected row.
    int selectedRow() const;
    // Every selected row, in display order.
    QList<int> selectedRowList() const;

signals:
    void userChose();
    void doubleClickedWithSelection();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyPress(int &character);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void navigate(QKeyEvent *event);

    QPersistentModelIndex m_pressedIndex;
    int m_rowAtPress = -1;
    int m_lastPressedRow = -1;
};

} // namespace kelvora
