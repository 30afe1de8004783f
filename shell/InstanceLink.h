// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalSocket;
class QLockFile;
class QTimer;

namespace kelvora {

// One running copy per user: the first copy holds a lock file and listens on a
// local socket in a private folder; a later copy sends its command line there
// and waits for the acknowledgement that it was queued.
namespace InstanceLink {

inline constexpr int kAttempts = 5;
inline constexpr int kAttemptTimeoutMs = 10000;
inline constexpr qint32 kMaxMessageBytes = 1 << 20;
// Connections served at once; more are closed as they arrive, so that a
// flood never uses up the descriptors the server needs for the next one.
inline constexpr int kMaxConnections = 16;
// A peer sends its whole message as soon as it is connected; one that has
// not after this long is dropped and its place freed. The sender's pauses
// between attempts add up to more than this, so a sender turned away by a
// flood of idle connections gets in once they are dropped.
inline constexpr int kIdleTimeoutMs = 3000;
// How often the server makes sure it still listens where the next copy looks.
inline constexpr int kWatchIntervalMs = 1000;

// The folder for the lock and the socket: one that only this user can enter.
struct RuntimeFolder
{
    // Empty when no safe place was found.
    QString path;
    // Why each place tried before it was not used; whole sentences for the user.
    QStringList passedOver;
};

// Tries, in this order: $XDG_RUNTIME_DIR/kelvora, when $XDG_RUNTIME_DIR is a
// real folder of this user with mode 0700; <temp>/kelvora-<uid> in a sticky
// temporary folder; <cache>/kelvora-link-<host>. Each is created with mode
// 0700 and used only when it is a real folder of this user with mode 0700,
// so every start in the same environment finds the same one.
RuntimeFolder ChooseRuntimeFolder();
// Why `path` is not a folder private to this user; empty when it is one.
QString NotPrivateBecause(const QString &path);

QString runtimeFolder();
QString lockPath(const QString &folder = runtimeFolder());
QString socketPath(const QString &folder = runtimeFolder());

// Frames a command line as a big-endian length and its UTF-8 bytes; the
// starting copy's activation (see StartupActivation), when it has one,
// follows the command line after a NUL byte.
QByteArray encode(const QString &commandLine, const QByteArray &activation = {});

enum class SendResult
{
    Delivered,
    // No server answered in any attempt.
    NoAnswer,
    // The socket is served by another user's process: nothing was sent.
    StrangerServer
};

// Sends one command line and waits for its acknowledgement: at most
// `attempts` tries of `timeoutMs` each. Never shows anything.
SendResult SendCommand(const QString &commandLine, const QString &path = socketPath(),
                       int attempts = kAttempts, int timeoutMs = kAttemptTimeoutMs,
                       const QByteArray &activation = {});

} // namespace InstanceLink

// Decides which process is the running copy.
class InstanceLock
{
public:
    enum class State
    {
        // This process now is the running copy.
        Acquired,
        // A live copy of this user holds the lock.
        HeldByRunningCopy,
        // Anything else: the lock file cannot be made or read (errorString).
        Failed
    };

    explicit InstanceLock(const QString &path = InstanceLink::lockPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    State tryLock();
    // After Failed: names the lock file and the reason.
    QString errorString() const { return m_error; }

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
    QString m_error;
};

class CommandQueue;
class CappedLocalServer;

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

    // Listens at socketPath from now on: when the socket is lost (closed by
    // Qt after a failed accept, or its file removed), it listens there again.
    bool listen(const QString &socketPath = InstanceLink::socketPath());
    bool isListening() const;
    QString errorString() const;
    CommandQueue &commands() const { return *m_commands; }

signals:
    // The socket was lost and is listening again.
    void relistened();

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void dropIfIdle(QLocalSocket *socket);
    bool socketFileIsThere() const;
    void keepListening();

    CommandQueue *m_commands;
    CappedLocalServer *m_server;
    QTimer *m_watch;
    QString m_path;
};

} // namespace kelvora
