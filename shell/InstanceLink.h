// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace kelvora {

// One running copy per user: the first copy holds a lock file and listens on a
// local socket in a private folder; a later copy sends its command line there
// and waits for the acknowledgement that follows the dispatch.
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

// Receives command lines from other copies and runs them one after another:
// a command that arrives while another is dispatched (a message box open) waits
// its turn. The acknowledgement goes back once the dispatch has returned.
class InstanceServer : public QObject
{
    Q_OBJECT

public:
    using Dispatch = std::function<void(const QString &)>;

    explicit InstanceServer(Dispatch dispatch, QObject *parent = nullptr);
    ~InstanceServer() override;

    bool listen(const QString &socketPath = InstanceLink::socketPath());
    QString errorString() const;

private:
    struct Pending
    {
        QPointer<QLocalSocket> socket;
        QString commandLine;
    };

    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void runQueue();

    Dispatch m_dispatch;
    QLocalServer *m_server;
    QList<Pending> m_queue;
    bool m_dispatching = false;
};

} // namespace kelvora
