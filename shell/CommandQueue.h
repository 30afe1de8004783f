// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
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

    // With the sending copy's activation, which the running copy may use to
    // bring up the window the command opens (see StartupActivation).
    void enqueue(const QString &commandLine, const QByteArray &activation = {});
    int pending() const { return int(m_queue.size()); }
    // The activation of the command line being carried out, while it is.
    QByteArray currentActivation() const { return m_current; }

signals:
    // After a command line was carried out.
    void dispatched(const QString &commandLine);

private:
    void scheduleIfIdle();
    void run();

    Dispatch m_dispatch;
    struct Queued
    {
        QString commandLine;
        QByteArray activation;
    };
    QList<Queued> m_queue;
    QByteArray m_current;
    bool m_scheduled = false;
    bool m_running = false;
};

} // namespace kelvora
