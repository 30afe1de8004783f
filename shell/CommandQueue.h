// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

namespace kelvora {

// Command lines from other copies, carried out one after another once the
// program is idle: no modal window and no nested event loop. A dialog, a
// print job's progress window or a preview further up the stack may hold an
// item that a command such as opening another document would destroy, so
// the command waits until they have ended. The idle check runs whenever the event loop is about to
// wait.
class CommandQueue : public QObject
{
    Q_OBJECT

public:
    using Dispatch = std::function<void(const QString &)>;

    explicit CommandQueue(Dispatch dispatch, QObject *parent = nullptr);

    void enqueue(const QString &commandLine);
    int pending() const { return int(m_queue.size()); }

signals:
    // After a command line was carried out.
    void dispatched(const QString &commandLine);

private:
    void scheduleIfIdle();
    void run();

    Dispatch m_dispatch;
    QStringList m_queue;
    bool m_scheduled = false;
    bool m_running = false;
};

} // namespace kelvora
