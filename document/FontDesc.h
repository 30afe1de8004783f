// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

namespace kelvora {

// A font as the model describes it; the print engine turns it into a real font.
// Charset and Weight are kept and copied but never applied to a surface.
struct FontDesc
{
    QString Name = DefaultFace();
    double Size = 10.0; // points, four decimal places (see RoundSize)
    std::int16_t Charset = 0;
    std::int16_t Weight = 400;
    bool Bold = false;
    bool Italic = false;
    bool Strikethrough = false;
    bool Underline = false;

    void setSize(double points) { Size = RoundSize(points); }
    // Sizes are fixed-point with four decimal places; halves round to even.
    static double RoundSize(double points);

    // The face a new font starts with. The GUI layer may replace it with the
    // desktop's default face at start-up.
    static QString DefaultFace();
    static void setDefaultFace(const QString &face);

    bool operator==(const FontDesc &) const = default;
};

} // namespace kelvora
