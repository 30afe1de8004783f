// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintListDelegate.h"

#include "PrintListModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace kelvora {

// Tip shown when the pointer rests on the mark column of a row that keeps its own look.
const QString PrintListDelegate::OwnLookTip = QStringLiteral("Own layout");

namespace {

// Width in pixels of the column left of each row's content where the mark is drawn; sizeHint
// widens every row by it.
constexpr int MarkColumn = 14;

// Stands out on the plain and on the highlighted row alike.
const QColor MarkFill(0xe6, 0x7e, 0x22);
// The darker outline drawn around MarkFill.
const QColor MarkEdge(0x7a, 0x3e, 0x08);

QRect ContentRect(const QRect &rowRect)
{
    // The content starts right of the mark column and keeps the row's full height.
    return rowRect.adjusted(MarkColumn, 0, 0, 0);
}

} // namespace

PrintListDelegate::PrintListDelegate(QObject *parent) : QStyledItemDelegate(parent)
{}

QRect PrintListDelegate::MarkRect(const QRect &rowRect)
{
    // The mark is a square with at least 2 pixels of room on each side. Example: a row 30 high
    // gives side min(10, 26) = 10, placed at left + 2 and top + 10.
    const int side = std::min(MarkColumn - 4, rowRect.height() - 4);
    return QRect(rowRect.left() + (MarkColumn - side) / 2,
                 rowRect.top() + (rowRect.height() - side) / 2, side, side);
}

void PrintListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // The row's ground reaches under the mark column too.
    QStyleOptionViewItem ground = option;
    // The ground option keeps the row's selection and hover state but no text or icon, so only the
    // background panel is drawn, across the whole row.
    initStyleOption(&ground, index);
    ground.text.clear();
    ground.icon = QIcon();
    ground.features &= ~(QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay);
    const QWidget *widget = option.widget;
    // The view's style when a widget is known, otherwise the application style.
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &ground, painter, widget);

    QStyleOptionViewItem content = option;
    // The base delegate then draws thumbnail and text shifted right of the mark column.
    content.rect = ContentRect(option.rect);
    QStyledItemDelegate::paint(painter, content, index);

    // Rows without their own look get no mark.
    if (!index.data(PrintListModel::OwnLookRole).toBool())
        return;
    // The half-pixel inset keeps the 1-pixel antialiased outline inside the square.
    const QRectF mark = QRectF(MarkRect(option.rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    // The diamond's corners sit at the middles of the square's four sides.
    QPainterPath diamond;
    diamond.moveTo(mark.center().x(), mark.top());
    diamond.lineTo(mark.right(), mark.center().y());
    diamond.lineTo(mark.center().x(), mark.bottom());
    diamond.lineTo(mark.left(), mark.center().y());
    diamond.closeSubpath();
    // Painter state is saved so antialiasing, pen and brush do not carry over to later rows.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(MarkEdge, 1));
    painter->setBrush(MarkFill);
    painter->drawPath(diamond);
    painter->restore();
}

void PrintListDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A thumbnail keeps its colours on the highlighted row; the style would
    // otherwise tint it with the highlight.
    const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
    // Without a QImage decoration the icon set by the base class stays.
    if (thumbnail.isNull())
        return;
    const QPixmap pixmap = QPixmap::fromImage(thumbnail);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    // The same pixmap serves the Normal and Selected modes, so the style has an untinted image for
    // a highlighted row.
    icon.addPixmap(pixmap, QIcon::Selected);
    option->icon = icon;
}

QSize PrintListDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // Only the width grows; the height is the base delegate's.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(MarkColumn, 0);
}

bool PrintListDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                  const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only tool-tip events on own-look rows are handled here.
    if (event && view && event->type() == QEvent::ToolTip && index.isValid() &&
        index.data(PrintListModel::OwnLookRole).toBool()) {
        // The whole column answers: the mark itself is small to aim at.
        const QRect column(option.rect.topLeft(), QSize(MarkColumn, option.rect.height()));
        if (column.contains(event->pos())) {
            // Passing the column rect makes the tip close once the pointer leaves the column.
            QToolTip::showText(event->globalPos(), OwnLookTip, view->viewport(), column);
            return true;
        }
    }
    // Elsewhere the list's own tool tip (the row last clicked) shows.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace kelvora
