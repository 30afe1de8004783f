// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace kelvora {

// One running copy per user: the first copy holds a lock file and listens on a
// local socket in a private folder; a later copy sends its command line there
// and waits for the acknowledgement that it was queued.
namespace InstanceLink {

inline constexpr int kAttempts = 5;
inline constexpr int kAttemptTimeoutMs = 10000;
inline constexpr qint32 kMaxMessageBytes = 1 << 20;

// $XDG_RUNTIME_DIR/kelvora, created with mode 0700.
QString runtimeFolder();
QString lockPath();
QString socketPath();

// Frames a command line as a big-endian length and its UTF-8 bytes.
QByteArray encode(const QString &commandLine);

// Sends one command line and waits for its acknowledgement: at most
// `attempts` tries of `timeoutMs` each. Never shows anything.
bool SendCommand(const QString &commandLine, const QString &socketPath = socketPath(),
                 int attempts = kAttempts, int timeoutMs = kAttemptTimeoutMs);

} // namespace InstanceLink

// Decides which process is the running copy.
class InstanceLock
{
public:
    explicit InstanceLock(const QString &path = InstanceLink::lockPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;
    // True when this process now is the running copy.
    bool tryLock();

private:
    std::unique_ptr<QLockFile> m_lock;
};

class CommandQueue;

// Receives command lines from other copies. Each is answered as soon as it is
// queued, so the sender never waits on a dialog of this copy; the queue
// carries them out one after another when nothing else is running.
class InstanceServer : public QObject
{
    Q_OBJECT

public:
    using Dispatch = std::function<void(const QString &)>;

    explicit InstanceServer(Dispatch dispatch, QObject *parent = nullptr);
    ~InstanceServer() override;

    bool listen(const QString &socketPath = InstanceLink::socketPath());
    QString errorString() const;
    CommandQueue &commands() const { return *m_commands; }

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);

    CommandQueue *m_commands;
    QLocalServer *m_server;
};

} // namespace kelvora
