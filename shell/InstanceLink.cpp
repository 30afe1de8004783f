// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceLink.h"

#include "CommandQueue.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <sys/socket.h>
#include <unistd.h>

namespace kelvora {

namespace {

constexpr char kAck = 0x06;

// Only the same user may drive the running copy.
bool peerIsSameUser(const QLocalSocket *socket)
{
    struct ucred cred = {};
    socklen_t len = sizeof(cred);
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
}

} // namespace

namespace InstanceLink {

QString runtimeFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString folder = base + QStringLiteral("/kelvora");
    QDir().mkpath(folder);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString lockPath()
{
    return runtimeFolder() + QStringLiteral("/instance.lock");
}

QString socketPath()
{
    return runtimeFolder() + QStringLiteral("/link");
}

QByteArray encode(const QString &commandLine)
{
    const QByteArray utf8 = commandLine.toUtf8();
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian(quint32(utf8.size()), frame.data());
    return frame + utf8;
}

bool SendCommand(const QString &commandLine, const QString &path, int attempts, int timeoutMs)
{
    const QByteArray frame = encode(commandLine);
    int pauseMs = 100;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        QDeadlineTimer deadline(timeoutMs);
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(int(deadline.remainingTime()))) {
            // The running copy may still be starting its server.
            QThread::msleep(pauseMs);
            pauseMs *= 2;
            continue;
        }
        socket.write(frame);
        bool acknowledged = false;
        while (!acknowledged && !deadline.hasExpired() &&
               socket.state() == QLocalSocket::ConnectedState) {
            if (socket.bytesAvailable() == 0 &&
                !socket.waitForReadyRead(int(deadline.remainingTime())))
                break;
            acknowledged = socket.read(1) == QByteArray(1, kAck);
        }
        if (acknowledged)
            return true;
    }
    return false;
}

} // namespace InstanceLink

InstanceLock::InstanceLock(const QString &path) : m_lock(std::make_unique<QLockFile>(path))
{
    // A lock left by a crashed copy is taken over at once (the owner's
    // process id is checked), so the stale time only guards against reuse.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    return m_lock->tryLock(0);
}

InstanceServer::InstanceServer(Dispatch dispatch, QObject *parent)
    : QObject(parent), m_commands(new CommandQueue(std::move(dispatch), this)),
      m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::onNewConnection);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString &path)
{
    // We hold the instance lock, so a socket file left here is stale.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

QString InstanceServer::errorString() const
{
    return m_server->errorString();
}

void InstanceServer::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // A peer that never finishes its message is dropped.
        QTimer::singleShot(InstanceLink::kAttemptTimeoutMs, socket, [socket] {
            if (!socket->property("kelvoraQueued").toBool())
                socket->abort();
        });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void InstanceServer::onReadyRead(QLocalSocket *socket)
{
    if (socket->property("kelvoraQueued").toBool()) {
        socket->readAll();
        return;
    }
    if (socket->bytesAvailable() < 4)
        return;
    char header[4];
    socket->peek(header, 4);
    const quint32 size = qFromBigEndian<quint32>(header);
    if (size > quint32(InstanceLink::kMaxMessageBytes)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(4 + size))
        return;
    socket->read(4);
    const QByteArray payload = socket->read(size);
    QString commandLine = QString::fromUtf8(payload);
    // Control characters have no place in a command line.
    commandLine.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
    socket->setProperty("kelvoraQueued", true);
    socket->write(QByteArray(1, kAck));
    socket->flush();
    socket->disconnectFromServer();
    m_commands->enqueue(commandLine);
}

} // namespace kelvora
