// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceLink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace kelvora;

namespace {

const QString kPeer = QStringLiteral(KELVORA_TEST_DIR "/linkpeer");

bool waitForLine(QProcess &p, const QByteArray &needle, QByteArray *seen, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!seen->contains(needle)) {
        if (t.elapsed() > ms || p.state() == QProcess::NotRunning)
            return false;
        p.waitForReadyRead(100);
        *seen += p.readAllStandardOutput();
    }
    return true;
}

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

} // namespace

class TestInstanceLink : public QObject
{
    Q_OBJECT

private slots:
    void runtimeFolderIsPrivate()
    {
        const QFileInfo info(InstanceLink::runtimeFolder());
        QVERIFY(info.isDir());
        QCOMPARE(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                       QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QVERIFY(info.filePath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    }

    void onlyOneLockHolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lock"));
        InstanceLock first(path);
        QVERIFY(first.tryLock());
        // The lock is per process; a second process is refused (a second
        // QLockFile in this process would be too).
        InstanceLock second(path);
        QVERIFY(!second.tryLock());
    }

    void twoProcessHandoff()
    {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("link"));
        QProcess server;
        server.start(kPeer, {QStringLiteral("serve"), socket});
        QByteArray seen;
        QVERIFY(waitForLine(server, "listening", &seen));

        // A failing view request forwarded from a second copy: the message is
        // shown and the running copy goes on.
        qint64 ms = 0;
        QCOMPARE(
            send(socket, {QStringLiteral("/ViewImage"), QStringLiteral("/nowhere/x.jpg")}, &ms), 0);
        QVERIFY2(ms < 5000, "the second copy must not wait for time-outs");
        QVERIFY(waitForLine(server, "message info Can't Open the File!", &seen));
        QCOMPARE(server.state(), QProcess::Running);

        QCOMPARE(send(socket, {QStringLiteral("/AlbumPrinter")}), 0);
        QVERIFY(waitForLine(server, "create frmAlbumPrinter", &seen));
        // An empty command line shows the toolbar only.
        QCOMPARE(send(socket, {}), 0);
        QVERIFY(waitForLine(server, "dispatch \n", &seen));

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
            qToBigEndian(quint32(16u << 20), header.data());
            s.write(header + "junk");
            s.waitForBytesWritten(1000);
            QVERIFY(s.state() == QLocalSocket::UnconnectedState || s.waitForDisconnected(5000));
        }
        QCOMPARE(send(socket, {QStringLiteral("/AlbumViewer")}), 0);
        QVERIFY(waitForLine(server, "create frmAlbumViewer", &seen));
        QVERIFY(!seen.contains("junk"));
        server.kill();
        server.waitForFinished();
    }

    void noServerGivesUpQuietly()
    {
        QTemporaryDir dir;
        QProcess p;
        p.start(kPeer, {QStringLiteral("send"), dir.filePath(QStringLiteral("nobody")),
                        QStringLiteral("/AlbumPrinter")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().isEmpty());
        QVERIFY(p.readAllStandardOutput().isEmpty());
    }

    void realProgramHandsOverAndEnds()
    {
        const QString program = QStringLiteral(KELVORA_BIN_DIR "/kelvora");
        QVERIFY2(QFileInfo::exists(program), "the test depends on the program target");
        QProcess first;
        first.start(program, {QStringLiteral("/AlbumPrinter")});
        QVERIFY(first.waitForStarted());
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(InstanceLink::socketPath()) && t.elapsed() < 10000)
            QTest::qWait(50);
        QVERIFY(QFileInfo::exists(InstanceLink::socketPath()));

        QProcess second;
        second.start(program, {QStringLiteral("/AlbumPrinter")});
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
        QTest::newRow("add") << QStringList{"/AddAlbumPrinterList", "pics/red.jpg"}
                             << "append %DIR%/pics/|red.jpg";
        QTest::newRow("open, space in the name")
            << QStringList{"/OpenAlbumPrinterList", "my list.kvd"} << "open %DIR%/my list.kvd";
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
        for (const char *name : {"pics/red.jpg", "my list.kvd"}) {
            QFile f(start + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The stand-in running copy, working in another folder.
        QProcess running;
        running.setWorkingDirectory(dir.path());
        running.start(kPeer, {QStringLiteral("serve"), QStringLiteral("-")});
        QByteArray seen;
        QVERIFY(waitForLine(running, "listening", &seen));

        QProcess second;
        second.setWorkingDirectory(start);
        second.start(program, arguments);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        const QByteArray line = expected.replace(QStringLiteral("%DIR%"), start).toUtf8();
        QVERIFY2(waitForLine(running, line, &seen), seen.constData());
        QVERIFY(!seen.contains("Can't Open the File!"));
        running.kill();
        running.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestInstanceLink)
#include "tst_instancelink.moc"
