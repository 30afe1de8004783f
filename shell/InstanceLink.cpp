// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceLink.h"

#include "CommandQueue.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QtDebug>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvora {

namespace {

constexpr char kAck = 0x06;
const char *const kQueued = "kelvoraQueued";

// The user at the other end of a connected local socket, or -1.
qint64 peerUid(const QLocalSocket *socket)
{
    struct ucred cred = {};
    socklen_t len = sizeof(cred);
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return -1;
    return qint64(cred.uid);
}

// Only the same user may drive the running copy, and only to the same user's
// copy is a command line (a picture's path) sent.
bool peerIsSameUser(const QLocalSocket *socket)
{
    return peerUid(socket) == qint64(geteuid());
}

QString userName(uid_t uid)
{
    struct passwd entry = {};
    struct passwd *found = nullptr;
    char buffer[1024];
    if (getpwuid_r(uid, &entry, buffer, sizeof(buffer), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString octal(mode_t mode)
{
    return QStringLiteral("%1").arg(uint(mode & 07777), 4, 8, QLatin1Char('0'));
}

// Fixes the mode of our own folder (never through a symbolic link); only
// where nobody else could have put anything into it.
void makeOwnFolderPrivate(const QByteArray &native)
{
    struct stat st = {};
    if (::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & 07777) != 0700)
        ::chmod(native.constData(), 0700);
}

// Why nobody else could move our entry out of `path`, or why they could.
// The folder itself may be reached through a link (a moved cache folder).
QString unsafeParentBecause(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return systemError(errno);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("it is not a folder");
    if (st.st_uid != geteuid() && st.st_uid != 0)
        return QStringLiteral("it belongs to user %1").arg(userName(st.st_uid));
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return QStringLiteral("others may write to it and it is not sticky (mode %1)")
            .arg(octal(st.st_mode));
    return {};
}

// Creates `path` (mode 0700) if missing and tells why it cannot be used.
QString makePrivateFolder(const QString &path, bool parentIsPrivate)
{
    const QByteArray native = QFile::encodeName(path);
    const bool created = ::mkdir(native.constData(), 0700) == 0;
    if (!created && errno != EEXIST)
        return systemError(errno);
    // A folder we just made, or one in a folder only we can enter, holds
    // nothing of anybody else's, so a mode narrowed by the umask or widened
    // by the user may be set right.
    if (created || parentIsPrivate)
        makeOwnFolderPrivate(native);
    const QString why = InstanceLink::NotPrivateBecause(path);
    if (!why.isEmpty())
        return why;
    // The socket's whole path must fit into the address of a local socket.
    if (QFile::encodeName(InstanceLink::socketPath(path)).size() >=
        qsizetype(sizeof(sockaddr_un::sun_path)))
        return QStringLiteral("its path is too long for a local socket");
    return {};
}

QString notUsed(const QString &path, const QString &why)
{
    return QStringLiteral("Kelvora does not keep its link between copies in %1: %2.")
        .arg(path, why);
}

// Tries one shared base: `<base>/<name>`.
QString tryInSharedBase(const QString &base, const QString &name, QStringList &passedOver)
{
    if (base.isEmpty())
        return {};
    if (const QString why = unsafeParentBecause(base); !why.isEmpty()) {
        passedOver << notUsed(base, why);
        return {};
    }
    const QString folder = QDir(base).filePath(name);
    if (const QString why = makePrivateFolder(folder, false); !why.isEmpty()) {
        passedOver << notUsed(folder, why);
        return {};
    }
    return folder;
}

QString tryInRuntimeBase(QStringList &passedOver)
{
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty())
        return {};
    // Anybody who may write there could put a lock and a socket of their own
    // in our place and receive the next start's command line.
    if (const QString why = InstanceLink::NotPrivateBecause(base); !why.isEmpty()) {
        passedOver << notUsed(base, why);
        return {};
    }
    const QString folder = base + QStringLiteral("/kelvora");
    if (const QString why = makePrivateFolder(folder, true); !why.isEmpty()) {
        passedOver << notUsed(folder, why);
        return {};
    }
    return folder;
}

} // namespace

namespace InstanceLink {

QString NotPrivateBecause(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return systemError(errno);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("it is not a folder");
    if (st.st_uid != geteuid())
        return QStringLiteral("it belongs to user %1").arg(userName(st.st_uid));
    if ((st.st_mode & 07777) != 0700)
        return QStringLiteral("its mode is %1, not 0700").arg(octal(st.st_mode));
    return {};
}

RuntimeFolder ChooseRuntimeFolder()
{
    RuntimeFolder result;
    result.path = tryInRuntimeBase(result.passedOver);
    // The temporary folder is local and short, so the socket fits; the
    // sticky bit keeps others from moving our folder away. A name taken by
    // someone else only moves us on to the cache folder, per host because a
    // home folder may be shared between machines.
    if (result.path.isEmpty())
        result.path = tryInSharedBase(QDir::tempPath(), QStringLiteral("kelvora-%1").arg(geteuid()),
                                      result.passedOver);
    if (result.path.isEmpty()) {
        const QString cache =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (!cache.isEmpty())
            QDir().mkpath(cache);
        result.path = tryInSharedBase(
            cache, QStringLiteral("kelvora-link-%1").arg(QSysInfo::machineHostName()),
            result.passedOver);
    }
    return result;
}

QString runtimeFolder()
{
    return ChooseRuntimeFolder().path;
}

// Without a safe folder there is no path, never one at the file system's root.
QString lockPath(const QString &folder)
{
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/instance.lock");
}

QString socketPath(const QString &folder)
{
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/link");
}

QByteArray encode(const QString &commandLine, const QByteArray &activation)
{
    QByteArray utf8 = commandLine.toUtf8();
    if (!activation.isEmpty())
        utf8 += '\0' + activation;
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian(quint32(utf8.size()), frame.data());
    return frame + utf8;
}

SendResult SendCommand(const QString &commandLine, const QString &path, int attempts, int timeoutMs,
                       const QByteArray &activation)
{
    const QByteArray frame = encode(commandLine, activation);
    int pauseMs = 250;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1) {
            // The running copy may still be starting its server, or be
            // turning connections away until idle ones are dropped.
            QThread::msleep(pauseMs);
            pauseMs *= 2;
        }
        QDeadlineTimer deadline(timeoutMs);
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(int(deadline.remainingTime())))
            continue;
        if (!peerIsSameUser(&socket)) {
            socket.abort();
            return SendResult::StrangerServer;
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
            return SendResult::Delivered;
    }
    return SendResult::NoAnswer;
}

} // namespace InstanceLink

InstanceLock::InstanceLock(const QString &path)
    : m_lock(std::make_unique<QLockFile>(path)), m_path(path)
{
    // A lock left by a crashed copy is taken over at once (the owner's
    // process id is checked), so the stale time only guards against reuse.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

InstanceLock::State InstanceLock::tryLock()
{
    m_error.clear();
    // A copy that has just made the lock file may not have written its
    // process id yet; give it a moment before calling the file unreadable.
    const QDeadlineTimer settle(1000);
    for (;;) {
        if (m_lock->tryLock(0))
            return State::Acquired;
        if (m_lock->error() != QLockFile::LockFailedError)
            break;
        qint64 pid = 0;
        QString host;
        QString application;
        if (m_lock->getLockInfo(&pid, &host, &application))
            return State::HeldByRunningCopy;
        if (settle.hasExpired())
            break;
        QThread::msleep(50);
    }
    QString reason;
    switch (m_lock->error()) {
    case QLockFile::PermissionError:
        reason = QStringLiteral("permission denied");
        break;
    case QLockFile::LockFailedError:
        reason = QStringLiteral("it is there but holds no process id; remove it if no copy of "
                                "Kelvora runs");
        break;
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        reason = QStringLiteral("it cannot be created or read");
        break;
    }
    m_error = QStringLiteral("Kelvora cannot take its lock file %1: %2.").arg(m_path, reason);
    return State::Failed;
}

// Turns connections away beyond the cap before a socket object exists for them.
class CappedLocalServer : public QLocalServer
{
public:
    using QLocalServer::QLocalServer;
    int open = 0;

protected:
    void incomingConnection(quintptr socketDescriptor) override
    {
        if (open >= InstanceLink::kMaxConnections) {
            ::close(int(socketDescriptor));
            return;
        }
        ++open;
        QLocalServer::incomingConnection(socketDescriptor);
    }
};

InstanceServer::InstanceServer(Dispatch dispatch, QObject *parent)
    : QObject(parent), m_commands(new CommandQueue(std::move(dispatch), this)),
      m_server(new CappedLocalServer(this)), m_watch(new QTimer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::onNewConnection);
    m_watch->setInterval(InstanceLink::kWatchIntervalMs);
    connect(m_watch, &QTimer::timeout, this, &InstanceServer::keepListening);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString &path)
{
    m_path = path;
    m_watch->start();
    m_server->close();
    // We hold the instance lock, so a socket file left here is stale.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

bool InstanceServer::isListening() const
{
    return m_server->isListening() && socketFileIsThere();
}

QString InstanceServer::errorString() const
{
    return m_server->errorString();
}

bool InstanceServer::socketFileIsThere() const
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(m_path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void InstanceServer::keepListening()
{
    // Qt closes the server and removes its socket when an accept fails (no
    // descriptors left); a cleaner may remove the file. Either way the next
    // start would find nobody, so listen again.
    if (isListening())
        return;
    if (!listen(m_path))
        return;
    qWarning("Kelvora had lost its link for other copies and listens again at %s.",
             qPrintable(m_path));
    emit relistened();
}

void InstanceServer::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QObject::destroyed, m_server, [server = m_server] { --server->open; });
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        QTimer::singleShot(InstanceLink::kIdleTimeoutMs, socket,
                           [this, socket] { dropIfIdle(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void InstanceServer::dropIfIdle(QLocalSocket *socket)
{
    // A busy window thread may see the timer before the data that came in
    // time, so what is there is read first.
    if (!socket->property(kQueued).toBool())
        onReadyRead(socket);
    if (!socket->property(kQueued).toBool()) {
        socket->abort();
        socket->deleteLater();
    }
}

void InstanceServer::onReadyRead(QLocalSocket *socket)
{
    if (socket->property(kQueued).toBool()) {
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
    if (socket->bytesAvailable() < 4 + qint64(size))
        return;
    socket->read(4);
    const QByteArray payload = socket->read(size);
    const qsizetype end = payload.indexOf('\0');
    const QByteArray activation = end < 0 ? QByteArray() : payload.mid(end + 1);
    QString commandLine = QString::fromUtf8(end < 0 ? payload : payload.left(end));
    // Control characters have no place in a command line.
    commandLine.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
    socket->setProperty(kQueued, true);
    socket->write(QByteArray(1, kAck));
    socket->flush();
    socket->disconnectFromServer();
    m_commands->enqueue(commandLine, activation);
}

} // namespace kelvora
