// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFont.h"

#include "DrawingTarget.h"
#include "TextMeasurer.h"

namespace kelvora {

QFont FontFromDesc(const FontDesc &desc, double factor)
{
    QFont font(desc.Name);
    font.setBold(desc.Bold);
    font.setItalic(desc.Italic);
    // Qt refuses sizes of zero; such text is simply too small to see.
    font.setPointSizeF(qMax(desc.Size * factor, 0.01));
    font.setStrikeOut(desc.Strikethrough);
    font.setUnderline(desc.Underline);
    return font;
}

void SetOutputFont(DrawingTarget &target, const FontDesc &desc, double factor)
{
    target.setFont(FontFromDesc(desc, factor));
}

float MeasureTextHeight(DrawingTarget &target, const FontDesc &desc, Unit unit, int lines)
{
    SetOutputFont(target, desc, 1.0);
    target.setScaleMode(unit);
    return float(target.textHeight(MeasureSampleText(lines)));
}

} // namespace kelvora
