// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kelvora {

// The corner a picture's shadow falls towards; stored as 0..3. A number the
// type does not name falls to the lower right.
enum class ShadowCorner : std::int32_t
{
    UpperLeft = 0,
    UpperRight = 1,
    LowerLeft = 2,
    LowerRight = 3
};

} // namespace kelvora
