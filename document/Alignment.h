// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kelvora {

// Where something sits in the room it is given: the block of cells on the
// page, or a line of text in its box. One type for both; the stored numbers
// differ and are turned into it only where they are read.
enum class HAlign : std::int32_t
{
    Left = 0,
    Centre = 1,
    Right = 2
};

enum class VAlign : std::int32_t
{
    Top = 0,
    Middle = 1,
    Bottom = 2
};

// The page setting's codes: 1 left / top, 2 centre / middle, 3 right /
// bottom; anything else is left / top.
constexpr HAlign PageHAlign(std::int32_t code)
{
    return code == 2 ? HAlign::Centre : code == 3 ? HAlign::Right : HAlign::Left;
}

constexpr VAlign PageVAlign(std::int32_t code)
{
    return code == 2 ? VAlign::Middle : code == 3 ? VAlign::Bottom : VAlign::Top;
}

// The text codes of header, footer and label: 0 left, 1 right, 2 centre;
// anything else is left.
constexpr HAlign TextHAlign(std::int32_t code)
{
    return code == 1 ? HAlign::Right : code == 2 ? HAlign::Centre : HAlign::Left;
}

} // namespace kelvora
