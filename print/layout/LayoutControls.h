// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FontDesc.h"

#include <QFrame>
#include <QLineEdit>
#include <cstdint>
#include <optional>

namespace kelvora {

// The colour patches of the Layout dialog and its font dialog.
inline constexpr QSize LayoutSwatchSize(40, 20);

// A right-aligned box for a decimal number: typed characters other than
// digits and the decimal separator are dropped, and on focus loss the text
// is written again as the shortest form of the number it holds.
class NumberBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit NumberBox(const QString &name, QWidget *parent = nullptr);

    // The number, or nothing for an empty or malformed text.
    std::optional<float> value() const;
    void setValue(float value);

    static QString Shortest(float value);

signals:
    void rewritten();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// A read-only box that shows a font by looking like it and naming it.
class FontSampleBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit FontSampleBox(const QString &name, QWidget *parent = nullptr);

    FontDesc desc() const { return m_desc; }
    std::int32_t color() const { return m_color; }
    void show(const FontDesc &font, std::int32_t color);
    // The font and colour dialog; a cancelled dialog changes nothing.
    void ask(QWidget *dialogParent);

    static QString Describe(const FontDesc &font);

private:
    FontDesc m_desc;
    std::int32_t m_color = 0;
};

} // namespace kelvora
