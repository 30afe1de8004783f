// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppInfo.h"
#include "AppWindows.h"
#include "CommandDispatcher.h"
#include "CommandLine.h"
#include "FileTypes.h"
#include "InstanceLink.h"
#include "Messages.h"
#include "PdfExport.h"
#include "QtPrinterSystem.h"
#include "SettingsStore.h"
#include "ShellVerbs.h"
#include "StartupRegistration.h"
#include "WindowRegistry.h"
#include "frmDDEServer.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace kelvora;

namespace {

class SystemPrinters : public PrinterPresence
{
public:
    explicit SystemPrinters(const PrinterSystem &printers) : m_printers(printers) {}
    bool isPrinterInstalled() const override { return m_printers.isPrinterInstalled(); }

private:
    const PrinterSystem &m_printers;
};

// "/PrintToPDF <document> <output.pdf>": printing for scripts. It is taken from
// the real argument list, so paths may hold spaces, and it never reaches the
// running copy.
int printToPdf(const QStringList &arguments)
{
    QTextStream err(stderr);
    qsizetype at = 1;
    while (at < arguments.size() &&
           arguments.at(at).compare(QLatin1String("/PrintToPDF"), Qt::CaseInsensitive) != 0)
        ++at;
    if (at + 2 >= arguments.size()) {
        err << "Usage: kelvora /PrintToPDF <document.kvd> <output.pdf>\n";
        return 2;
    }
    // Messages then name the files the user meant, wherever they are.
    const QDir here = QDir::current();
    return PrintDocumentToPdf(QDir::cleanPath(here.absoluteFilePath(arguments.at(at + 1))),
                              QDir::cleanPath(here.absoluteFilePath(arguments.at(at + 2))), err);
}

bool hasPrintToPdfSwitch(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstricmp(argv[i], "/PrintToPDF") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool printOnly = hasPrintToPdfSwitch(argc, argv);
    // Printing to a file needs no screen.
    if (printOnly && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    if (printOnly)
        return printToPdf(QApplication::arguments());

    QApplication::setApplicationName(QStringLiteral("kelvora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvora"));
    QApplication::setApplicationVersion(AppInfo::VersionText());
    // The hidden server window keeps the program alive behind its tray icon.
    QApplication::setQuitOnLastWindowClosed(false);

    // The running copy has a current folder of its own: a relative path
    // must be resolved here, before the line is forwarded.
    const QString commandLine = CommandLine::WithAbsolutePath(
        CommandLine::Join(QApplication::arguments().mid(1)), QDir::currentPath());
    AppInfo::DecimalSeparator();
    FileTypeTable();

    InstanceLock lock;
    if (!lock.tryLock()) {
        InstanceLink::SendCommand(commandLine);
        return 0;
    }

    SettingsStore::setProblemHandler(
        [](const QString &text) { ShowMessage(nullptr, MessageIcon::Critical, text); });

    DesktopShellVerbs shellVerbs = DesktopShellVerbs::ForThisProgram();
    WindowRegistry registry;
    WindowRegistry::setInstance(&registry);
    RegisterAppWindows(registry, shellVerbs);

    // Before any window: the document control reads the paper from it.
    SystemPrinters printers(InstallSystemPrinters());
    MessageBoxMessenger messenger;
    CommandDispatcher dispatcher(registry, messenger, printers);

    auto *server = new frmDDEServer(registry, [&dispatcher](const QString &forwarded) {
        dispatcher.DispatchCommandLine(forwarded, CommandDispatcher::Origin::Forwarded);
    });
    server->setAttribute(Qt::WA_DeleteOnClose);
    registry.adopt(WindowName::DDEServer, server);
    server->startLink();

    if (ReadBoolSetting(QStringLiteral("Kelvora"), QStringLiteral("Show Tips at Startup"), true))
        registry.load(WindowName::Tip);

    KeepShellRegistrationCurrent(shellVerbs, QApplication::applicationDirPath(),
                                 AppInfo::VersionText(), &messenger);

    dispatcher.DispatchCommandLine(commandLine, CommandDispatcher::Origin::FirstStart);
    // Another copy may have handed over a command while a message of this
    // start was open; it was answered, so it runs rather than being lost.
    if (dispatcher.endRequested() && server->pendingCommands() == 0)
        return 0;
    // Shown only now, so that the window the command line opened does not
    // cover it.
    if (registry.isLoaded(WindowName::Tip))
        registry.show(WindowName::Tip);
    return app.exec();
}
