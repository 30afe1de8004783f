// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventLoopGuard.h"

#include <QApplication>
#include <QThread>

namespace kelvora {

namespace {
// Only the user-interface thread runs event loops that borrow objects.
int g_held = 0;
} // namespace

EventLoopGuard::EventLoopGuard()
{
    Q_ASSERT(!qApp || QThread::currentThread() == qApp->thread());
    ++g_held;
}

EventLoopGuard::~EventLoopGuard()
{
    --g_held;
}

bool EventLoopGuard::isHeld()
{
    return g_held > 0;
}

bool EventLoopGuard::isIdle()
{
    // Level 1 is the application's own loop; a dialog's exec() or a drag
    // runs a deeper one, and its caller may still hold what it showed.
    return g_held == 0 && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget() && QThread::currentThread()->loopLevel() <= 1;
}

} // namespace kelvora
