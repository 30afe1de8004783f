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
#include "StartupActivation.h"
#include "StartupRegistration.h"
#include "WindowRegistry.h"
#include "frmDDEServer.h"
#include "frmTip.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QtGlobal>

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

// Exit codes of a start that hands nothing over and runs nothing.
constexpr int kExitNotHandedOver = 1;
constexpr int kExitCannotStart = 3;

// On standard error, and in a message box where somebody can see one.
int cannotStart(const QString &text)
{
    QTextStream(stderr) << text << '\n';
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        ShowMessage(nullptr, MessageIcon::Critical, text);
    return kExitCannotStart;
}

// The folder for the link between copies. A folder passed over is told on
// standard error, since the program goes on in a private one of its own.
QString linkFolder()
{
    const InstanceLink::RuntimeFolder place = InstanceLink::ChooseRuntimeFolder();
    if (place.path.isEmpty()) {
        const QStringList lines = QStringList(QStringLiteral("Kelvora cannot start: it found no "
                                                             "folder of its own for the link "
                                                             "between its copies.")) +
                                  place.passedOver;
        cannotStart(lines.join(QLatin1Char('\n')));
        return {};
    }
    if (!place.passedOver.isEmpty())
        QTextStream(stderr) << place.passedOver.join(QLatin1Char('\n')) << '\n'
                            << QStringLiteral("Kelvora uses %1 instead.").arg(place.path) << '\n';
    return place.path;
}

int handOver(const QString &commandLine, const QByteArray &activation, const QString &socketPath)
{
    switch (InstanceLink::SendCommand(commandLine, socketPath, InstanceLink::kAttempts,
                                      InstanceLink::kAttemptTimeoutMs, activation)) {
    case InstanceLink::SendResult::Delivered:
        return 0;
    case InstanceLink::SendResult::StrangerServer:
        return cannotStart(QStringLiteral("Kelvora did not hand its command line over: the link %1 "
                                          "is served by another user's program.")
                               .arg(socketPath));
    case InstanceLink::SendResult::NoAnswer:
        break;
    }
    QTextStream(stderr) << QStringLiteral("Kelvora is running but did not answer at %1; the "
                                          "command line was not carried out.")
                               .arg(socketPath)
                        << '\n';
    return kExitNotHandedOver;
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
    // Before Qt's X11 support takes it out of the environment.
    const QByteArray launcherActivation = StartupActivation::FromEnvironment();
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

    const QString folder = linkFolder();
    if (folder.isEmpty())
        return kExitCannotStart;
    InstanceLock lock(InstanceLink::lockPath(folder));
    switch (lock.tryLock()) {
    case InstanceLock::State::Acquired:
        break;
    case InstanceLock::State::HeldByRunningCopy:
        return handOver(commandLine, StartupActivation::ForHandOver(launcherActivation),
                        InstanceLink::socketPath(folder));
    case InstanceLock::State::Failed:
        return cannotStart(lock.errorString());
    }

    SettingsStore::setProblemHandler(
        [](const QString &text) { ShowMessage(nullptr, MessageIcon::Critical, text); });

    DesktopShellVerbs shellVerbs = DesktopShellVerbs::ForThisProgram();
    // Before any window: the document control reads the paper from it.
    QtPrinterSystem &systemPrinters = InstallSystemPrinters();
    SystemPrinters printers(systemPrinters);
    WindowRegistry registry;
    RegisterAppWindows(registry, shellVerbs, systemPrinters, printers);

    MessageBoxMessenger messenger;
    CommandDispatcher dispatcher(registry, messenger, printers);

    frmDDEServer *server = nullptr;
    server =
        new frmDDEServer(registry, [&dispatcher, &registry, &server](const QString &forwarded) {
            // The window the command opens may come to the front as the sending
            // copy's own would have.
            const ActivationScope activation(registry, server->forwardedActivation());
            dispatcher.DispatchCommandLine(forwarded, CommandDispatcher::Origin::Forwarded);
        });
    server->setAttribute(Qt::WA_DeleteOnClose);
    registry.adopt(WindowName::DDEServer, server);
    server->startLink(InstanceLink::socketPath(folder));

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
    ShowTipAfterStart(registry);
    return app.exec();
}
