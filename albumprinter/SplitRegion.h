// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace kelvora {

// A pane split in two by a draggable handle. While the handle is dragged a
// grey bar shows where it will go; the panes follow only on release. The
// position is kept in twips and clamped so that the first pane keeps at least
// minFirst and the second at least minSecond.
class SplitRegion : public QWidget
{
    Q_OBJECT

public:
    // Qt::Horizontal puts the panes side by side (a west-east handle).
    SplitRegion(Qt::Orientation orientation, int minFirst, int minSecond, int handleTwips,
                QWidget *parent = nullptr);

    void setPanes(QWidget *first, QWidget *second);

    // The lower limit wins when the pane is too small for both limits.
    static int Clamp(int position, int extent, int minFirst, int minSecond, int handle);

    // The splitter's place in twips from the start of this pane.
    int position() const { return m_position; }
    // Moves the splitter without laying out; the panes follow at the next
    // layout.
    void setPosition(int twips) { m_position = twips; }
    // Clamps the splitter to the pane's size and places handle and panes.
    // The owning window calls it once its size is final (after a snap back
    // from below its minimum), so a passing size cannot change the position.
    void relayout();

    QWidget *handle() const { return m_handle; }
    QWidget *bar() const { return m_bar; }
    bool isDragging() const { return m_dragging; }

signals:
    // After a drag was released and the panes moved.
    void dragFinished(int position);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Places handle and panes at the position as it fits now, keeping the
    // position itself.
    void place();
    int extentTwips() const;
    int handleTwips() const { return m_handleTwips; }
    int toPixels(int twips) const;
    int toTwips(int pixels) const;

    Qt::Orientation m_orientation;
    int m_minFirst;
    int m_minSecond;
    int m_handleTwips;
    int m_position = 2000;
    // Where the bar stands during a drag.
    int m_barTwips = 2000;
    bool m_dragging = false;
    QWidget *m_first = nullptr;
    QWidget *m_second = nullptr;
    QWidget *m_handle;
    QWidget *m_bar;
};

} // namespace kelvora
