// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace kelvora {

// One of the two right panes: a preview on the left, vertically centred; a
// button panel on the right, vertically centred; the list fills the space
// between them from top to bottom. Sizes are in twips.
class ListPane : public QWidget
{
    Q_OBJECT

public:
    explicit ListPane(QWidget *parent = nullptr);

    // Takes over the three children; the preview and the panel keep their sizes.
    void setParts(QWidget *preview, QWidget *list, QWidget *buttonPanel);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    QWidget *m_preview = nullptr;
    QWidget *m_list = nullptr;
    QWidget *m_panel = nullptr;
};

} // namespace kelvora
