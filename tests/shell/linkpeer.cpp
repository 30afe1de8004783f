// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a running copy and for a second copy, so that the link is
// tested between two real processes:
//   linkpeer serve <socket>          dispatches what arrives, prints the journal
//   linkpeer serve -                 the same as the running copy: holds the
//                                    instance lock and listens where the program looks
//   linkpeer send <socket> <words>   forwards one command line; exit 0 if acknowledged
#include "CommandDispatcher.h"
#include "CommandLine.h"
#include "InstanceLink.h"
#include "RecordingWindows.h"

#include <QApplication>
#include <cstdio>

using namespace kelvora;
using namespace kelvora::testing;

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
        return InstanceLink::SendCommand(CommandLine::Join(args.mid(3)), socket) ? 0 : 1;

    InstanceLock lock;
    if (asRunningCopy && !lock.tryLock())
        return 4;

    Journal journal;
    WindowRegistry registry;
    registerRecordingWindows(registry, journal);
    RecordingMessenger messenger(journal);
    FixedPrinters printers;
    CommandDispatcher dispatcher(registry, messenger, printers);
    InstanceServer server([&](const QString &line) {
        journal.entries << QStringLiteral("dispatch %1").arg(line);
        dispatcher.DispatchCommandLine(line, CommandDispatcher::Origin::Forwarded);
        for (const QString &e : std::as_const(journal.entries))
            std::printf("%s\n", qPrintable(e));
        std::fflush(stdout);
        journal.entries.clear();
    });
    if (!server.listen(socket))
        return 3;
    std::printf("listening\n");
    std::fflush(stdout);
    return app.exec();
}
