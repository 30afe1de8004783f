// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFrame>
#include <cstdint>

namespace kelvora {

// A framed patch of one colour, as the dialogs show a frame, shadow or text
// colour. Holds the colour in the model's form (red in the low byte, then
// green, then blue).
class ColorSwatch : public QFrame
{
    Q_OBJECT

public:
    explicit ColorSwatch(QWidget *parent = nullptr, QSize size = {36, 20});

    std::int32_t modelColor() const { return m_color; }
    void setModelColor(std::int32_t color);
    QColor color() const { return ToQColor(m_color); }
    void setColor(const QColor &color) { setModelColor(FromQColor(color)); }

    // Opens the colour dialog on this colour; a cancelled dialog changes nothing.
    void askColor(QWidget *dialogParent);

    QSize sizeHint() const override;

    static QColor ToQColor(std::int32_t color);
    static std::int32_t FromQColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::int32_t m_color = 0;
    QSize m_size;
};

} // namespace kelvora
