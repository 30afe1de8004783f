// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>

namespace kelvora::fuzz {

// Returns quietly when the condition holds; otherwise prints `what` to stderr and aborts the
// process.
void Require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

} // namespace kelvora::fuzz
