// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a running copy and for a second copy, so that the link is
// tested between two real processes:
//   linkpeer serve <socket>          dispatches what arrives, prints the journal
//   linkpeer serve -                 the same as the running copy: holds the
//                                    instance lock and listens where the program looks
//   linkpeer send <socket> <words>   forwards one command line; exit 0 if acknowledged,
//                                    1 without an answer, 5 when a stranger serves it
//   linkpeer sink <socket>           a plain server that takes anybody and prints
//                                    every byte it receives ("got <bytes>")
#include "CommandDispatcher.h"
#include "CommandLine.h"
#include "CommandQueue.h"
#include "InstanceLink.h"
#include "RecordingWindows.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>

using namespace kelvora;
using namespace kelvora::testing;

namespace {

void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

int send(const QString &socket, const QStringList &words)
{
    switch (InstanceLink::SendCommand(CommandLine::Join(words), socket)) {
    case InstanceLink::SendResult::Delivered:
        return 0;
    case InstanceLink::SendResult::NoAnswer:
        return 1;
    case InstanceLink::SendResult::StrangerServer:
        return 5;
    }
    return 1;
}

int sink(const QString &socket)
{
    QLocalServer server;
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    QLocalServer::removeServer(socket);
    if (!server.listen(socket))
        return 3;
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        while (QLocalSocket *s = server.nextPendingConnection()) {
            print(QStringLiteral("connected"));
            QObject::connect(s, &QLocalSocket::readyRead, s, [s] {
                print(QStringLiteral("got ") + QString::fromUtf8(s->readAll().toHex()));
            });
        }
    });
    print(QStringLiteral("listening"));
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3)
        return 2;
    const bool asRunningCopy = args.at(2) == QLatin1String("-");
    const QString socket = asRunningCopy ? InstanceLink::socketPath() : args.at(2);
    if (args.at(1) == QLatin1String("send"))
        return send(socket, args.mid(3));
    if (args.at(1) == QLatin1String("sink"))
        return sink(socket);

    std::unique_ptr<InstanceLock> lock;
    if (asRunningCopy) {
        lock = std::make_unique<InstanceLock>();
        if (lock->tryLock() != InstanceLock::State::Acquired)
            return 4;
    }

    Journal journal;
    WindowRegistry registry;
    registerRecordingWindows(registry, journal);
    RecordingMessenger messenger(journal);
    FixedPrinters printers;
    CommandDispatcher dispatcher(registry, messenger, printers);
    InstanceServer server([&](const QString &line) {
        journal.entries << QStringLiteral("dispatch %1").arg(line);
        if (const QByteArray activation = server.commands().currentActivation();
            !activation.isEmpty())
            journal.entries << QStringLiteral("activation %1").arg(QString::fromUtf8(activation));
        dispatcher.DispatchCommandLine(line, CommandDispatcher::Origin::Forwarded);
        for (const QString &e : std::as_const(journal.entries))
            print(e);
        journal.entries.clear();
    });
    QObject::connect(&server, &InstanceServer::relistened,
                     [] { print(QStringLiteral("listening again")); });
    if (!server.listen(socket))
        return 3;
    print(QStringLiteral("listening"));
    return app.exec();
}
