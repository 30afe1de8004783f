// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace kelvora {

// How the document's pages lie on the sheet; stored as 0 and 1.
enum class PageOrientation : std::int32_t
{
    Portrait = 0,
    Landscape = 1
};

// The current printer's orientation, as the page setting turns it.
// Implementations swallow printer failures: the stored value must stay.
class PrinterOrientation
{
public:
    virtual ~PrinterOrientation() = default;
    // Only ever called with Portrait or Landscape.
    virtual void setOrientation(PageOrientation orientation) = 0;
    // None without a printer.
    virtual std::optional<PageOrientation> orientation() const = 0;
};

} // namespace kelvora
