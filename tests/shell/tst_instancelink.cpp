// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceLink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelvora;

namespace {

const QString kPeer = QStringLiteral(KELVORA_TEST_DIR "/linkpeer");

// Appends everything read from the helper's standard output to *seen, so a later call also sees
// output from earlier waits. The needle is checked before each read, so text that is already in
// *seen ends the wait at once. The wait returns false when the time runs out or when the process
// is no longer running.
bool waitForLine(QProcess &p, const QByteArray &needle, QByteArray *seen, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!seen->contains(needle)) {
        if (t.elapsed() > ms || p.state() == QProcess::NotRunning)
            return false;
        // Waits in slices of at most 100 ms, so the deadline and the process state are checked
        // again several times a second.
        p.waitForReadyRead(100);
        *seen += p.readAllStandardOutput();
    }
    return true;
}

// Runs the helper in its send mode with the given words after the socket path and returns its exit
// code. A helper that is not finished after 70 s, or that crashed, gives -1, so callers that
// compare with 0 fail. The elapsed time is measured from before the start, so it includes starting
// the process.
int send(const QString &socket, const QStringList &words, qint64 *elapsedMs = nullptr)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(kPeer, QStringList{QStringLiteral("send"), socket} + words);
    if (!p.waitForFinished(70000))
        return -1;
    if (elapsedMs)
        *elapsedMs = t.elapsed();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The same number serves as both the user id and the group id of the other user.
constexpr uid_t kNobody = 65534;

// For a child that plays another user on this machine.
void becomeNobody()
{
    // The order matters: supplementary groups and the group id can only be changed while the
    // process still has root's rights, and setuid gives those rights up. _exit ends the child with
    // code 99 without running the exit handlers copied from the parent.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
        _exit(99);
}

// The test programs may lie where another user cannot reach them.
bool nobodyCanRunPeer()
{
    // The helper run with no arguments exits with 2. That code shows it really started and ran as
    // the other user; a failed switch gives 99 instead, and a failure to execute never finishes
    // normally.
    QProcess probe;
    probe.setChildProcessModifier(becomeNobody);
    probe.start(kPeer, {});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 2;
}

// Empty when this machine can run the test's helper as another user.
QString whyNoStranger()
{
    // Switching to another user id with setuid needs root's rights.
    if (geteuid() != 0)
        return QStringLiteral("playing another user needs root");
    if (!nobodyCanRunPeer())
        return QStringLiteral("the test's helper program is out of another user's reach here");
    return QString();
}

// Starts the test's helper as another user.
void startAsNobody(QProcess &process, const QStringList &arguments)
{
    // The modifier runs in the child after the fork and before the helper is executed, so only the
    // child changes user.
    process.setChildProcessModifier(becomeNobody);
    process.start(kPeer, arguments);
}

bool chownToNobody(const QString &path)
{
    // lchown changes the entry itself and does not follow it if the entry is a symbolic link; both
    // ids are set to the other user.
    return ::lchown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Sets an environment variable for the life of the guard.
class EnvironmentGuard
{
public:
    // A null value unsets the variable, while an empty but non-null value sets it to an empty
    // string. The previous state is recorded before anything is changed.
    EnvironmentGuard(const char *name, const QString &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    ~EnvironmentGuard()
    {
        // m_had tells "unset" apart from "set to empty", which m_old alone could not, so the
        // variable is restored exactly as it was found.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept; the callers pass string literals, which outlive the guard.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Returns true as soon as no socket is still connecting, whether each one ended up connected or
// failed. It returns false only if some socket is still connecting after ms milliseconds.
bool waitUntilSettled(const QList<QLocalSocket *> &sockets, int ms)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        const bool connecting = std::any_of(sockets.begin(), sockets.end(), [](QLocalSocket *s) {
            return s->state() == QLocalSocket::ConnectingState;
        });
        if (!connecting)
            return true;
        if (t.elapsed() > ms)
            return false;
        // qWait runs the event loop, which the asynchronous connection attempts need to make
        // progress between the checks.
        QTest::qWait(20);
    }
}

} // namespace

class TestInstanceLink : public QObject
{
    Q_OBJECT

private slots:
    void runtimeFolderIsPrivate()
    {
        // The folder checked is the one found under the environment this test runs in.
        const QFileInfo info(InstanceLink::runtimeFolder());
        QVERIFY(info.isDir());
        // No read or write bit may be set for the group or for others.
        QCOMPARE(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                       QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QVERIFY(info.filePath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    }

    void onlyOneLockHolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lock"));
        // The first holder in this process takes the lock.
        InstanceLock first(path);
        QCOMPARE(first.tryLock(), InstanceLock::State::Acquired);
        // The lock is per process; a second process is refused (a second
        // QLockFile in this process would be too).
        InstanceLock second(path);
        QCOMPARE(second.tryLock(), InstanceLock::State::HeldByRunningCopy);
    }

    // Where a start looks for the running copy: never in a folder that
    // somebody else could have put a lock and a socket into.
    void runtimeFolderRefusesWhatItCannotTrust_data()
    {
        QTest::addColumn<QString>("runtime"); // $XDG_RUNTIME_DIR as found
        QTest::addColumn<QString>("temp");    // $TMPDIR as found
        QTest::addColumn<bool>("cacheIsOurs");
        QTest::addColumn<QString>("expected"); // runtime, temp, cache or none
        QTest::addColumn<QString>("reason");   // in the note on what was passed over
        QTest::addColumn<bool>("needsRoot");

        // Each row gives the setup of $XDG_RUNTIME_DIR and $TMPDIR, whether the cache folder is
        // ours, the place expected to win in the order runtime, temp, cache, and a text the notes
        // must contain.
        QTest::newRow("private") << "private"
                                 << "sticky" << true << "runtime"
                                 << "" << false;
        QTest::newRow("not set") << "unset"
                                 << "sticky" << true << "temp"
                                 << "" << false;
        QTest::newRow("open to all") << "0777"
                                     << "sticky" << true << "temp"
                                     << "its mode is 0777, not 0700" << false;
        QTest::newRow("shared and sticky") << "1777"
                                           << "sticky" << true << "temp"
                                           << "its mode is 1777, not 0700" << false;
        QTest::newRow("another user's, after su") << "nobody"
                                                  << "sticky" << true << "temp"
                                                  << "it belongs to user nobody" << true;
        QTest::newRow("a symbolic link") << "symlink"
                                         << "sticky" << true << "temp"
                                         << "it is a symbolic link" << false;
        QTest::newRow("our folder planted by another user") << "inner-nobody"
                                                            << "sticky" << true << "temp"
                                                            << "it belongs to user nobody" << true;
        QTest::newRow("our folder a symbolic link") << "inner-symlink"
                                                    << "sticky" << true << "temp"
                                                    << "it is a symbolic link" << false;
        // An inner folder owned by this user but opened to 0755 is still chosen without a note.
        // Later the test requires NotPrivateBecause to report nothing for the chosen folder.
        QTest::newRow("our folder widened by its owner") << "inner-0755"
                                                         << "sticky" << true << "runtime"
                                                         << "" << false;
        // The runtime folder is open to all, and the temporary name kelvora-<uid> already belongs
        // to the other user, so the choice falls through to the cache folder.
        QTest::newRow("temporary name taken by another user")
            << "0777"
            << "taken" << true << "cache"
            << "it belongs to user nobody" << true;
        QTest::newRow("temporary folder writable by all, not sticky")
            << "0777"
            << "0777" << true << "cache"
            << "it is not sticky (mode 0777)" << false;
        // The runtime folder is open to all, the temporary folder is not sticky, and the cache
        // folder is someone else's. The notes are joined into one text, so the cache's note alone
        // satisfies the check.
        QTest::newRow("nowhere safe") << "0777"
                                      << "0777" << false << "none"
                                      << "it belongs to user nobody" << true;
    }
    void runtimeFolderRefusesWhatItCannotTrust()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, temp);
        QFETCH(bool, cacheIsOurs);
        QFETCH(QString, expected);
        QFETCH(QString, reason);
        QFETCH(bool, needsRoot);
        if (needsRoot && geteuid() != 0)
            QSKIP("planting another user's folder needs root");

        QTemporaryDir root;
        const QString runtimeDir = root.filePath(QStringLiteral("runtime"));
        const QString tempDir = root.filePath(QStringLiteral("tmp"));
        const QString cacheDir = root.filePath(QStringLiteral("cache"));
        const QString mine = root.filePath(QStringLiteral("mine"));
        // All four folders start at 0700, so only the change a row makes can make a place unfit.
        // The folder "mine" is the private target for the symbolic-link rows.
        for (const QString &dir : {runtimeDir, tempDir, cacheDir, mine}) {
            QVERIFY(QDir().mkpath(dir));
            QVERIFY(setMode(dir, 0700));
        }
        QString runtimeVariable = runtimeDir;
        const QString inner = runtimeDir + QStringLiteral("/kelvora");
        if (runtime == QLatin1String("unset")) {
            // A null string makes the guard unset the variable rather than set it to empty.
            runtimeVariable = QString();
        } else if (runtime == QLatin1String("0777") || runtime == QLatin1String("1777")) {
            // 01777 is 0777 with the sticky bit added.
            QVERIFY(setMode(runtimeDir, runtime == QLatin1String("0777") ? 0777 : 01777));
        } else if (runtime == QLatin1String("nobody")) {
            QVERIFY(chownToNobody(runtimeDir));
        } else if (runtime == QLatin1String("symlink")) {
            // The variable names a link to a private folder we own, so being a link is the only
            // thing at fault.
            runtimeVariable = root.filePath(QStringLiteral("link-to-mine"));
            QVERIFY(QFile::link(mine, runtimeVariable));
        } else if (runtime == QLatin1String("inner-nobody")) {
            // The runtime folder itself stays private and ours; only the kelvora folder inside it
            // is planted with another owner.
            QVERIFY(QDir().mkdir(inner) && setMode(inner, 0700) && chownToNobody(inner));
        } else if (runtime == QLatin1String("inner-symlink")) {
            QVERIFY(QFile::link(mine, inner));
        } else if (runtime == QLatin1String("inner-0755")) {
            QVERIFY(QDir().mkdir(inner) && setMode(inner, 0755));
        }
        // The temporary folder is shared and sticky, like a usual temporary folder, unless the row
        // asks for 0777 without the sticky bit.
        QVERIFY(setMode(tempDir, temp == QLatin1String("0777") ? 0777 : 01777));
        // The temporary fallback is named after the effective user id; for example, user id 1000
        // gives kelvora-1000.
        const QString ourTempName = QStringLiteral("kelvora-%1").arg(geteuid());
        if (temp == QLatin1String("taken")) {
            const QString squatted = tempDir + QLatin1Char('/') + ourTempName;
            QVERIFY(QDir().mkdir(squatted) && setMode(squatted, 0700) && chownToNobody(squatted));
        }
        // A cache folder owned by the other user may not be used.
        if (!cacheIsOurs)
            QVERIFY(chownToNobody(cacheDir));

        // The guards are set after the folders are ready and are undone in reverse order when the
        // function returns. That includes an early return from a failed QVERIFY, so later rows
        // start from the real environment.
        const EnvironmentGuard runtimeGuard("XDG_RUNTIME_DIR", runtimeVariable);
        const EnvironmentGuard tempGuard("TMPDIR", tempDir);
        const EnvironmentGuard cacheGuard("XDG_CACHE_HOME", cacheDir);
        const InstanceLink::RuntimeFolder chosen = InstanceLink::ChooseRuntimeFolder();

        // The temporary expectation uses the canonical form of the folder, so the chosen path must
        // match it with symbolic links resolved. The cache expectation gets kelvora-link- and this
        // machine's host name appended. For "none", value() gives a null string, so the chosen
        // path must be empty.
        const QHash<QString, QString> places{
            {QStringLiteral("runtime"), inner},
            {QStringLiteral("temp"),
             QDir(tempDir).canonicalPath() + QLatin1Char('/') + ourTempName},
            {QStringLiteral("cache"),
             cacheDir + QStringLiteral("/kelvora-link-") + QSysInfo::machineHostName()},
            {QStringLiteral("none"), QString()}};
        QCOMPARE(chosen.path, places.value(expected));
        const QString notes = chosen.passedOver.join(QLatin1Char('\n'));
        // Rows without a reason require that no place at all was passed over.
        if (reason.isEmpty())
            QVERIFY2(notes.isEmpty(), qPrintable(notes));
        else
            QVERIFY2(notes.contains(reason), qPrintable(notes));
        if (expected == QLatin1String("none"))
            return;
        // The chosen folder itself must pass the privacy check.
        QCOMPARE(InstanceLink::NotPrivateBecause(chosen.path), QString());
        // The next start must find the same folder.
        QCOMPARE(InstanceLink::ChooseRuntimeFolder().path, chosen.path);
    }

    // Anything but a live copy holding the lock is said and ends the start
    // with an error; it is never taken for "another copy runs".
    void lockThatCannotBeTaken_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("a folder in the lock's place") << "folder";
        QTest::newRow("a lock file without a process id") << "junk";
    }
    void lockThatCannotBeTaken()
    {
        QFETCH(QString, planted);
        const QString program = QStringLiteral(KELVORA_BIN_DIR "/kelvora");
        QVERIFY2(QFileInfo::exists(program), "the test depends on the program target");
        QTemporaryDir runtime;
        // The runtime folder must be 0700, or the program would pass it over and never meet the
        // planted lock.
        QVERIFY(setMode(runtime.path(), 0700));
        const QString folder = runtime.filePath(QStringLiteral("kelvora"));
        // A private kelvora folder of our own is made, so the program picks it and looks for its
        // lock there.
        QVERIFY(QDir().mkdir(folder) && setMode(folder, 0700));
        const QString lock = InstanceLink::lockPath(folder);
        if (planted == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(lock));
        } else {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a lock\n");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess p;
        p.setProcessEnvironment(env);
        // Any command line would do; the point is that the program tries to become the running
        // copy.
        p.start(program, {QStringLiteral("/AlbumPrinter")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // Exit code 3 is the code this test expects for a lock that cannot be taken, distinct from
        // the 0 of a handed-over start.
        QCOMPARE(p.exitCode(), 3);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("Kelvora cannot take its lock file ") + lock),
                 qPrintable(err));
        // No socket file means the program never began listening.
        QVERIFY(!QFileInfo::exists(InstanceLink::socketPath(folder)));
    }

    void twoProcessHandoff()
    {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("link"));
        QProcess server;
        // The helper in serve mode plays the running copy and logs what it receives on its
        // standard output.
        server.start(kPeer, {QStringLiteral("serve"), socket});
        QByteArray seen;
        // A send before the server listens would find nobody; in that case the helper exits with 1
        // (see noServerGivesUpQuietly).
        QVERIFY(waitForLine(server, "listening", &seen));

        // A failing view request forwarded from a second copy: the message is
        // shown and the running copy goes on.
        qint64 ms = 0;
        QCOMPARE(
            send(socket, {QStringLiteral("/ViewImage"), QStringLiteral("/nowhere/x.jpg")}, &ms), 0);
        // The time includes starting the helper process.
        QVERIFY2(ms < 5000, "the second copy must not wait for time-outs");
        QVERIFY(waitForLine(server, "message info Can't Open the File!", &seen));
        QCOMPARE(server.state(), QProcess::Running);

        QCOMPARE(send(socket, {QStringLiteral("/AlbumPrinter")}), 0);
        QVERIFY(waitForLine(server, "create frmAlbumPrinter", &seen));
        // An empty command line shows the toolbar only.
        QCOMPARE(send(socket, {}), 0);
        // An empty command line is logged as "dispatch" followed by an empty text and the newline.
        QVERIFY(waitForLine(server, "dispatch \n", &seen));

        // The server does not end on its own, so it is killed.
        server.kill();
        server.waitForFinished();
    }

    void malformedMessagesAreDropped()
    {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("link"));
        QProcess server;
        server.start(kPeer, {QStringLiteral("serve"), socket});
        QByteArray seen;
        QVERIFY(waitForLine(server, "listening", &seen));
        {
            // Claims 16 MiB: dropped without reading it.
            QLocalSocket s;
            s.connectToServer(socket);
            QVERIFY(s.waitForConnected(5000));
            QByteArray header(4, 0);
            // The first four bytes are a big-endian length; 16u << 20 is 16777216, and only 4
            // bytes ("junk") follow it.
            qToBigEndian(quint32(16u << 20), header.data());
            s.write(header + "junk");
            s.waitForBytesWritten(1000);
            // The server may already have closed the connection, or it must close it within 5 s.
            QVERIFY(s.state() == QLocalSocket::UnconnectedState || s.waitForDisconnected(5000));
        }
        // A well-formed message after the dropped one must still be served.
        QCOMPARE(send(socket, {QStringLiteral("/AlbumViewer")}), 0);
        QVERIFY(waitForLine(server, "create frmAlbumViewer", &seen));
        QVERIFY(!seen.contains("junk"));
        server.kill();
        server.waitForFinished();
    }

    // About a thousand connections at once used to use up the server's file
    // descriptors; Qt then closed it and removed its socket, and every later
    // start's command was lost.
    void floodLeavesTheServerListening()
    {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("link"));
        QProcess server;
        // Far fewer descriptors than connections, as on a desktop's usual limit.
        server.setChildProcessModifier([] {
            // The soft and the hard limit are both 200, so the server cannot raise its own limit
            // back.
            const rlimit few{200, 200};
            setrlimit(RLIMIT_NOFILE, &few);
        });
        server.start(kPeer, {QStringLiteral("serve"), socket});
        QByteArray seen;
        QVERIFY(waitForLine(server, "listening", &seen));

        QList<QLocalSocket *> flood;
        // Each connection is started without waiting; the sockets are parented to the test object.
        for (int i = 0; i < 1000; ++i) {
            auto *s = new QLocalSocket(this);
            s->connectToServer(socket);
            flood << s;
        }
        // Every attempt must have ended, in a connection or in an error, before the sockets are
        // closed.
        QVERIFY(waitUntilSettled(flood, 60000));
        // Deleting the sockets closes every connection the server accepted.
        qDeleteAll(flood);

        // After the flood the server must still accept a normal command and still run.
        QCOMPARE(send(socket, {QStringLiteral("/AlbumViewer")}), 0);
        QVERIFY2(waitForLine(server, "create frmAlbumViewer", &seen), seen.constData());
        QCOMPARE(server.state(), QProcess::Running);
        server.kill();
        server.waitForFinished();
    }

    // A lost socket file (a cleaner, a slip of the user) is made again.
    void lostSocketIsMadeAgain()
    {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("link"));
        QProcess server;
        server.start(kPeer, {QStringLiteral("serve"), socket});
        QByteArray seen;
        QVERIFY(waitForLine(server, "listening", &seen));
        // The socket file is removed while the server keeps running.
        QVERIFY(QFile::remove(socket));
        // *seen already holds "listening", so only new output that says "listening again" ends
        // this wait.
        QVERIFY(waitForLine(server, "listening again", &seen));
        QCOMPARE(send(socket, {QStringLiteral("/AlbumPrinter")}), 0);
        QVERIFY2(waitForLine(server, "create frmAlbumPrinter", &seen), seen.constData());
        server.kill();
        server.waitForFinished();
    }

    // Another user's process at the socket (a planted link in a shared
    // folder) never gets the command line, a picture's path.
    void commandLineGoesOnlyToTheSameUser()
    {
        if (const QString why = whyNoStranger(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        // 01777 lets the other user create its socket here, as in a shared temporary folder.
        QVERIFY(setMode(dir.path(), 01777));
        const QString socket = dir.filePath(QStringLiteral("link"));
        QProcess stranger;
        // In its sink mode the helper listens and logs each connection's bytes in hex after "got".
        startAsNobody(stranger, {QStringLiteral("sink"), socket});
        QByteArray seen;
        QVERIFY2(waitForLine(stranger, "listening", &seen), seen.constData());

        const QString secret = QStringLiteral("/ViewImage /home/me/secret.jpg");
        // SendCommand must recognise that the server belongs to another user and report
        // StrangerServer.
        QCOMPARE(InstanceLink::SendCommand(secret, socket),
                 InstanceLink::SendResult::StrangerServer);
        // What a connection that does send looks like, as a mark that the
        // stranger has read everything before it.
        QLocalSocket marker;
        marker.connectToServer(socket);
        QVERIFY(marker.waitForConnected(5000));
        marker.write("end");
        QVERIFY(marker.waitForBytesWritten(5000));
        // "end" is logged as the hex of its three bytes.
        QVERIFY2(waitForLine(stranger, "got " + QByteArray("end").toHex(), &seen),
                 seen.constData());
        // The encoded secret must never appear in hex among what the stranger logged.
        QVERIFY2(!seen.contains(InstanceLink::encode(secret).toHex()), seen.constData());
        stranger.kill();
        stranger.waitForFinished();
    }

    // The running copy takes commands from its own user only.
    void serverTakesOnlyTheSameUser()
    {
        if (const QString why = whyNoStranger(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        QVERIFY(setMode(dir.path(), 01777));
        const QString socket = dir.filePath(QStringLiteral("link"));
        QProcess server;
        // Here the running copy belongs to the other user, and the test process plays the
        // stranger.
        startAsNobody(server, {QStringLiteral("serve"), socket});
        QByteArray seen;
        QVERIFY2(waitForLine(server, "listening", &seen), seen.constData());
        {
            // This process is root, a user other than the server's.
            QLocalSocket s;
            s.connectToServer(socket);
            QVERIFY(s.waitForConnected(5000));
            // A well-formed command, encoded as the program itself would encode it, so only the
            // sender's user can be the reason for refusing it.
            s.write(InstanceLink::encode(QStringLiteral("/AlbumPrinter")));
            QVERIFY(s.state() == QLocalSocket::UnconnectedState || s.waitForDisconnected(5000));
        }
        QProcess own;
        // The helper's send mode runs as the server's own user, so its command must be taken.
        startAsNobody(own, {QStringLiteral("send"), socket, QStringLiteral("/AlbumViewer")});
        QVERIFY(own.waitForFinished(30000));
        QCOMPARE(own.exitCode(), 0);
        QVERIFY2(waitForLine(server, "create frmAlbumViewer", &seen), seen.constData());
        // The root process's command must never have reached dispatch.
        QVERIFY2(!seen.contains("frmAlbumPrinter"), seen.constData());
        server.kill();
        server.waitForFinished();
    }

    void noServerGivesUpQuietly()
    {
        QTemporaryDir dir;
        QProcess p;
        // No server listens at this path.
        p.start(kPeer, {QStringLiteral("send"), dir.filePath(QStringLiteral("nobody")),
                        QStringLiteral("/AlbumPrinter")});
        QVERIFY(p.waitForFinished(30000));
        // Exit code 1 with nothing written to either stream is how the helper reports that no
        // server was found.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().isEmpty());
        QVERIFY(p.readAllStandardOutput().isEmpty());
    }

    // With a runtime folder that others may write to, the program works in a
    // private folder of its own, and a second start finds it there.
    void realProgramHandsOverAndEnds_data()
    {
        QTest::addColumn<bool>("sharedRuntimeFolder");
        QTest::newRow("private runtime folder") << false;
        QTest::newRow("shared runtime folder") << true;
    }
    void realProgramHandsOverAndEnds()
    {
        QFETCH(bool, sharedRuntimeFolder);
        const QString program = QStringLiteral(KELVORA_BIN_DIR "/kelvora");
        QVERIFY2(QFileInfo::exists(program), "the test depends on the program target");
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With a private runtime folder, the program uses the default folder this test process
        // also finds.
        QString folder = InstanceLink::runtimeFolder();
        if (sharedRuntimeFolder) {
            const QString shared = dir.filePath(QStringLiteral("shared"));
            const QString temp = dir.filePath(QStringLiteral("tmp"));
            // Both folders are 01777, so the runtime folder fails the 0700 rule and the program
            // must fall back to $TMPDIR/kelvora-<uid>.
            QVERIFY(QDir().mkdir(shared) && setMode(shared, 01777));
            QVERIFY(QDir().mkdir(temp) && setMode(temp, 01777));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), shared);
            env.insert(QStringLiteral("TMPDIR"), temp);
            folder = temp + QStringLiteral("/kelvora-%1").arg(geteuid());
        }
        const QString socket = InstanceLink::socketPath(folder);
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(program, {QStringLiteral("/AlbumPrinter")});
        QVERIFY(first.waitForStarted());
        QElapsedTimer t;
        t.start();
        // Polls for up to 10 s for the first copy's socket file to appear.
        while (!QFileInfo::exists(socket) && t.elapsed() < 10000)
            QTest::qWait(50);
        QVERIFY(QFileInfo::exists(socket));
        if (sharedRuntimeFolder) {
            // The message may reach this end of the pipe after the socket is up.
            QString err;
            const QString said = QStringLiteral("Kelvora uses %1 instead.").arg(folder);
            // readAllStandardError drains the pipe, so err keeps what earlier tries read until the
            // note arrives.
            QTRY_VERIFY2_WITH_TIMEOUT(
                (err += QString::fromLocal8Bit(first.readAllStandardError())).contains(said),
                qPrintable(err), 10000);
            // The program must not have created its folder inside the shared runtime folder.
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("shared/kelvora"))));
        }

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(program, {QStringLiteral("/AlbumPrinter")});
        // The second copy hands the command over and ends with 0, while the first one keeps
        // running.
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }

    // The running copy works in another folder than the copy that was
    // started, so the starting copy must send absolute paths.
    void realProgramForwardsAbsolutePaths_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected"); // %DIR% is the starting copy's folder
        // The helper logs "append", then the file's absolute folder, a "|", and the file name.
        QTest::newRow("add") << QStringList{"/AddAlbumPrinterList", "pics/red.jpg"}
                             << "append %DIR%/pics/|red.jpg";
        QTest::newRow("open, space in the name")
            << QStringList{"/OpenAlbumPrinterList", "my list.kvd"} << "open %DIR%/my list.kvd";
        // Relative to start, ../start/pics/red.jpg is start/pics/red.jpg; the expected text has
        // the ".." resolved away.
        QTest::newRow("view, parent folder")
            << QStringList{"/ViewImage", "../start/pics/red.jpg"} << "view %DIR%/pics/red.jpg";
    }
    void realProgramForwardsAbsolutePaths()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const QString program = QStringLiteral(KELVORA_BIN_DIR "/kelvora");
        if (!QFileInfo::exists(program))
            QSKIP("the program is not built");
        QTemporaryDir dir;
        const QString start = dir.filePath(QStringLiteral("start"));
        QVERIFY(QDir().mkpath(start + QStringLiteral("/pics")));
        // Empty files are made so that the named paths exist.
        for (const char *name : {"pics/red.jpg", "my list.kvd"}) {
            QFile f(start + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The stand-in running copy, working in another folder.
        QProcess running;
        // The running copy works in the parent of start, so relative paths resolved there would
        // miss the files.
        running.setWorkingDirectory(dir.path());
        running.start(kPeer, {QStringLiteral("serve"), QStringLiteral("-")});
        QByteArray seen;
        QVERIFY(waitForLine(running, "listening", &seen));

        QProcess second;
        second.setWorkingDirectory(start);
        second.start(program, arguments);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        // %DIR% becomes the starting copy's folder, for example <tmp>/start/my list.kvd for the
        // "open" row.
        const QByteArray line = expected.replace(QStringLiteral("%DIR%"), start).toUtf8();
        QVERIFY2(waitForLine(running, line, &seen), seen.constData());
        // The files exist, so resolving them correctly must not lead to the open error.
        QVERIFY(!seen.contains("Can't Open the File!"));
        running.kill();
        running.waitForFinished();
    }

    // The launcher's right to bring the window to the front goes along with
    // the command line, which arrives unchanged.
    void realProgramHandsOverTheLaunchersActivation_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // empty: nothing goes along
        // The value contains a space and must arrive unchanged after the "x11:" prefix.
        QTest::newRow("X11 startup id") << "DESKTOP_STARTUP_ID"
                                        << "launcher-1 x_TIME42"
                                        << "activation x11:launcher-1 x_TIME42";
        QTest::newRow("Wayland token") << "XDG_ACTIVATION_TOKEN"
                                       << "tok-7"
                                       << "activation wayland:tok-7";
        QTest::newRow("none, and no X server to stamp one") << ""
                                                            << ""
                                                            << "";
    }
    void realProgramHandsOverTheLaunchersActivation()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const QString program = QStringLiteral(KELVORA_BIN_DIR "/kelvora");
        QVERIFY2(QFileInfo::exists(program), "the test depends on the program target");
        QProcess running;
        running.start(kPeer, {QStringLiteral("serve"), QStringLiteral("-")});
        QByteArray seen;
        QVERIFY(waitForLine(running, "listening", &seen));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // All three variables are removed, so only the row's own variable can carry an activation,
        // and without DISPLAY no X startup id can be made.
        for (const char *name : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN", "DISPLAY"})
            env.remove(QLatin1String(name));
        // A Wayland display name is set whatever the row is.
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-test"));
        if (!variable.isEmpty())
            env.insert(variable, value);
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(program, {QStringLiteral("/AlbumViewer")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(waitForLine(running, "create frmAlbumViewer", &seen), seen.constData());
        if (expected.isEmpty())
            QVERIFY2(!seen.contains("activation"), seen.constData());
        else
            QVERIFY2(seen.contains("dispatch /AlbumViewer\n" + expected.toUtf8() + '\n'),
                     seen.constData());
        running.kill();
        running.waitForFinished();
    }
};

// The test runs without a GUI, on a core application whose event loop drives qWait and the local
// sockets.
QTEST_GUILESS_MAIN(TestInstanceLink)
#include "tst_instancelink.moc"
