// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kelvora {

// Marks code that lets pending events run while it holds objects of its own
// (the print loop, the preview's page drawing). Work that could destroy those
// objects, such as a command line forwarded by another copy, waits until no
// guard is held. Guards nest; each one counts.
class EventLoopGuard
{
public:
    EventLoopGuard();
    ~EventLoopGuard();
    EventLoopGuard(const EventLoopGuard &) = delete;
    EventLoopGuard &operator=(const EventLoopGuard &) = delete;

    static bool isHeld();

    // Nothing further up the stack can hold a borrowed object: no guard, no
    // modal dialog, no pop-up menu, and not inside a nested event loop.
    static bool isIdle();
};

} // namespace kelvora
