// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kelvora {

// The current printer's orientation, as the page setting turns it.
// Implementations swallow printer failures: the stored value must stay.
class PrinterOrientation
{
public:
    virtual ~PrinterOrientation() = default;
    // 0 portrait, 1 landscape; only ever called with those two.
    virtual void setOrientation(std::int32_t orientation) = 0;
    virtual std::int32_t orientation() const = 0;
};

} // namespace kelvora
