// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandQueue.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>

namespace kelvora {

namespace {

// Nothing further up the stack can hold an object a command would destroy:
// no modal window (a dialog, the print progress, the preview), no pop-up
// menu, and not inside a nested event loop. Level 1 is the application's
// own loop; a dialog's exec() or a drag runs a deeper one, and its caller
// may still hold what it showed.
bool IsIdle()
{
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
           QThread::currentThread()->loopLevel() <= 1;
}

} // namespace

CommandQueue::CommandQueue(Dispatch dispatch, QObject *parent)
    : QObject(parent), m_dispatch(std::move(dispatch))
{
    // Every loop passes here before it sleeps, so a dialog that closed or a
    // guard that ended is noticed without polling.
    if (auto *events = QAbstractEventDispatcher::instance(thread()))
        connect(events, &QAbstractEventDispatcher::aboutToBlock, this,
                &CommandQueue::scheduleIfIdle);
}

void CommandQueue::enqueue(const QString &commandLine, const QByteArray &activation)
{
    m_queue.append(Queued{commandLine, activation});
    scheduleIfIdle();
}

void CommandQueue::scheduleIfIdle()
{
    // Only posted, never run from here: the loop that is about to wait may
    // be one that must not be re-entered, and the check is made again when
    // the posted call arrives.
    if (m_queue.isEmpty() || m_scheduled || m_running || !IsIdle())
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &CommandQueue::run, Qt::QueuedConnection);
}

void CommandQueue::run()
{
    m_scheduled = false;
    if (m_running)
        return;
    m_running = true;
    while (!m_queue.isEmpty() && IsIdle()) {
        const Queued next = m_queue.takeFirst();
        m_current = next.activation;
        m_dispatch(next.commandLine);
        m_current.clear();
        emit dispatched(next.commandLine);
    }
    m_running = false;
}

} // namespace kelvora
