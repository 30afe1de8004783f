// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Codes.h"

#include <cstdint>

namespace kelvora {

// How a picture is turned in its cell.
enum class RotationKind : std::int32_t
{
    None = 0,
    Auto = 1,
    Rotate90 = 2,
    RotateMinus90 = 3,
    Rotate180 = 4,
    UserAngle = -1 // turned by userDegrees
};

// A rotation is stored as one number: the kind's, or minus d for a user angle
// of d degrees. A positive number no kind names is kept as read.
struct ItemRotation
{
    RotationKind kind = RotationKind::None;
    // With UserAngle: 1 .. 2^31 (minus the lowest int32 does not fit one).
    std::int64_t userDegrees = 0;

    static constexpr ItemRotation FromStored(std::int32_t number)
    {
        if (number < 0)
            return {RotationKind::UserAngle, -static_cast<std::int64_t>(number)};
        return {FromCode<RotationKind>(number), 0};
    }
    constexpr std::int32_t ToStored() const
    {
        if (kind == RotationKind::UserAngle)
            return static_cast<std::int32_t>(-userDegrees);
        return ToCode(kind);
    }
    friend constexpr bool operator==(const ItemRotation &, const ItemRotation &) = default;
};

} // namespace kelvora
