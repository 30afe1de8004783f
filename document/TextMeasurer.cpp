// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextMeasurer.h"

#include <QStringList>

namespace kelvora {

QString MeasureSampleText(std::int32_t lines)
{
    const QString sample = QStringLiteral("AaBbCcXxYyZz");
    // Zero and negative counts also give one copy.
    if (lines < 2)
        return sample;
    QStringList copies;
    copies.reserve(lines);
    for (std::int32_t i = 0; i < lines; ++i)
        copies.append(sample);
    // Three lines give three copies separated by two CR LF pairs, with none after the last.
    return copies.join(QStringLiteral("\r\n"));
}

} // namespace kelvora
