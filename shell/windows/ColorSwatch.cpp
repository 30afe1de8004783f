// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorSwatch.h"

#include <QColorDialog>
#include <QPainter>

namespace kelvora {

ColorSwatch::ColorSwatch(QWidget *parent, QSize size) : QFrame(parent), m_size(size)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ColorSwatch::setModelColor(std::int32_t color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorSwatch::askColor(QWidget *dialogParent)
{
    const QColor chosen = QColorDialog::getColor(color(), dialogParent);
    if (chosen.isValid())
        setColor(chosen);
}

QSize ColorSwatch::sizeHint() const
{
    return m_size;
}

QColor ColorSwatch::ToQColor(std::int32_t color)
{
    const auto bits = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

std::int32_t ColorSwatch::FromQColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rgb.red()) |
                                     (static_cast<std::uint32_t>(rgb.green()) << 8) |
                                     (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

void ColorSwatch::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Disabled swatches keep their colour: it still tells what the item has.
    painter.fillRect(contentsRect(), color());
    painter.end();
    QFrame::paintEvent(event);
}

} // namespace kelvora
