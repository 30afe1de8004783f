// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace kelvora {

// Draws a print-list row as a narrow column for the own-look mark, the
// row's thumbnail and its text. The mark stands on items that keep their
// own look; resting the pointer on it says so.
class PrintListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static const QString OwnLookTip; // "Own layout"

    explicit PrintListDelegate(QObject *parent = nullptr);

    // Where the mark of the row in rowRect is drawn.
    static QRect MarkRect(const QRect &rowRect);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace kelvora
