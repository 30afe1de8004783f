// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontDesc.h"

#include <cmath>

namespace kelvora {

namespace {
QString &defaultFace()
{
    // fontconfig resolves the generic family to the desktop's sans face.
    static QString face = QStringLiteral("Sans Serif");
    return face;
}
} // namespace

double FontDesc::RoundSize(double points)
{
    if (!std::isfinite(points))
        return 0.0;
    return std::nearbyint(points * 10000.0) / 10000.0;
}

QString FontDesc::DefaultFace()
{
    return defaultFace();
}

void FontDesc::setDefaultFace(const QString &face)
{
    if (!face.isEmpty())
        defaultFace() = face;
}

} // namespace kelvora
