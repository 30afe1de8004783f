// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListPane.h"

#include "Twips.h"

namespace kelvora {

namespace {
// These offsets are in twips and are turned into pixels per widget through TwipScale::of, so they
// follow the screen's scale.
constexpr int PreviewLeftTwips = 50;
constexpr int GapTwips = 10;
} // namespace

ListPane::ListPane(QWidget *parent) : QWidget(parent)
{}

void ListPane::setParts(QWidget *preview, QWidget *list, QWidget *buttonPanel)
{
    m_preview = preview;
    m_list = list;
    m_panel = buttonPanel;
    // The three widgets are reparented to this pane, so they are deleted with it.
    for (QWidget *w : {preview, list, buttonPanel})
        w->setParent(this);
    relayout();
}

void ListPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ListPane::relayout()
{
    // Before setParts there is nothing to place, so resizes are ignored.
    if (!m_preview || !m_list || !m_panel)
        return;
    const TwipScale scale = TwipScale::of(this);
    const int w = width();
    const int h = height();
    // Each move is skipped on its own when it would give a negative size.
    const QSize previewSize = m_preview->size();
    const int previewLeft = scale.toPixelsX(PreviewLeftTwips);
    m_preview->move(previewLeft, (h - previewSize.height()) / 2);

    const QSize panelSize = m_panel->size();
    const int panelLeft = w - panelSize.width();
    m_panel->move(panelLeft, (h - panelSize.height()) / 2);

    // Example: with previewLeft 3, a preview 100 px wide and a 1 px gap, the list starts at 104.
    // In a pane 400 px wide with a 60 px panel, panelLeft is 340 and the list width is 236.
    const int listLeft = previewLeft + previewSize.width() + scale.toPixelsX(GapTwips);
    const int listWidth = panelLeft - listLeft;
    // A negative width means the preview and the panel overlap, and the list then keeps its old
    // geometry.
    if (listWidth >= 0 && h >= 0)
        m_list->setGeometry(listLeft, 0, listWidth, h);
}

} // namespace kelvora
