// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileTypeButtons.h"

namespace kelvora {

QString FileTypeButtons::pattern() const
{
    QString text;
    if (bitmap)
        text += QStringLiteral("*.bmp;*.rle;*.wmf;*.emf;");
    if (gif)
        text += QStringLiteral("*.gif;");
    if (jpeg)
        text += QStringLiteral("*.jpg;*.jpeg;");
    if (icon)
        text += QStringLiteral("*.ico;*.cur;");
    // Example: with only gif and icon pressed, the text becomes "*.gif;*.ico;*.cur". With none
    // pressed the text stays empty and nothing is chopped.
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    return text;
}

} // namespace kelvora
