// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandDispatcher.h"

#include "BusyPointer.h"
#include "DocFile.h"
#include "FileTypes.h"
#include "Messages.h"
#include "PathText.h"
#include "SettingsStore.h"
#include "WindowCommands.h"
#include "WindowRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>

namespace kelvora {

namespace {

// Turns a command line into windows and files. DispatchCommandLine classifies the line, shows the
// toolbar when it is registered, then opens the Album Printer, Album Viewer, image viewer or slide
// show and hands it the named file. Each file is first checked by PathProblem, and every failure
// reaches the user through the Messenger, mostly as CantOpenMessage text. m_windowMissing is
// cleared at the start of each dispatch and set by windowBuilt. endProgram only records that the
// program should end, and only for a first start.
const QString kCantOpen = QStringLiteral("Can't Open the File!");
// The caption, then the file and the reason when there is one.
QString CantOpenMessage(const QString &problem)
{
    // For example, the problem "a.jpg: no such file" gives the caption, a newline, then "a.jpg: no
    // such file"; an empty problem gives the caption alone.
    return problem.isEmpty() ? kCantOpen : kCantOpen + QLatin1Char('\n') + problem;
}

// What keeps a file named on the command line from being opened, as
// "<file>: <reason>"; empty when it can be tried.
QString PathProblem(const QString &path, bool picture)
{
    // Builds "<path with native separators>: <translated reason>", so every message names the file
    // it is about.
    const auto named = [&path](const char *reason) {
        return QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(path),
            QCoreApplication::translate("kelvora::CommandDispatcher", reason));
    };
    if (path.isEmpty())
        return QCoreApplication::translate("kelvora::CommandDispatcher", "No file was named");
    const QFileInfo info(path);
    // Existence is tested first so that a missing path gets "no such file". An existing path that
    // CommandLine::PathExists rejects is reported as "not a file".
    if (!info.exists())
        return named("no such file");
    if (!CommandLine::PathExists(path))
        return named("not a file");
    // The picture test runs only when asked for, so print lists and slide-show lists skip it.
    if (picture && !IsPictureFile(path))
        return named("not a picture");
    return {};
}

const QString kNoPrinterStops = QStringLiteral("Can't find the printer!\nKelvora Stops!");
const QString kNoPrinterViewer =
    QStringLiteral("Can't find the printer!\nYou may only run the Album Viewer!");

// Gives the "not part of this version" message a readable window name; a name not listed here
// comes back unchanged.
QString WindowTitle(const QString &name)
{
    if (name == WindowName::Toolbar)
        return QStringLiteral("launcher toolbar");
    if (name == WindowName::AlbumViewer)
        return QStringLiteral("Album Viewer");
    if (name == WindowName::ImageViewer)
        return QStringLiteral("image viewer");
    if (name == WindowName::SlideShow)
        return QStringLiteral("slide show");
    if (name == WindowName::AlbumPrinter)
        return QStringLiteral("Album Printer");
    return name;
}

} // namespace

CommandDispatcher::CommandDispatcher(WindowRegistry &windows, Messenger &messenger,
                                     const PrinterPresence &printers)
    : m_windows(windows), m_messenger(messenger), m_printers(printers)
{}

// Only sets a flag; nothing is closed here.
void CommandDispatcher::endProgram(Origin origin)
{
    // A command from another copy (a file manager passing a vanished file)
    // must not close the user's windows and lose an unsaved print list.
    if (origin == Origin::FirstStart)
        m_endRequested = true;
}

// When the window is not registered, tells the user and sets m_windowMissing, so that
// DispatchCommandLine can end a start that leaves nothing on screen.
bool CommandDispatcher::windowBuilt(const QString &name)
{
    if (m_windows.isRegistered(name))
        return true;
    m_windowMissing = true;
    m_messenger.show(
        MessageIcon::Information,
        QStringLiteral("The %1 is not part of this version of Kelvora.").arg(WindowTitle(name)));
    return false;
}

bool CommandDispatcher::showWindow(const QString &name)
{
    if (!windowBuilt(name))
        return false;
    m_windows.show(name);
    return true;
}

// Null entries in the loaded list count as not visible.
bool CommandDispatcher::anyWindowVisible() const
{
    const QList<QWidget *> windows = m_windows.loadedWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget *w) { return w && w->isVisible(); });
}

// `stopped` is written on every path, so the caller can skip the file step once the printer is
// found missing.
void CommandDispatcher::showAlbumPrinterOrStop(Origin origin, bool *stopped)
{
    *stopped = !m_printers.isPrinterInstalled();
    if (*stopped) {
        m_messenger.show(MessageIcon::Information, kNoPrinterStops);
        endProgram(origin);
        return;
    }
    m_windows.show(WindowName::AlbumPrinter);
}

void CommandDispatcher::DispatchCommandLine(const QString &commandLine, Origin origin)
{
    // Every command shows the toolbar first, but only a bare start is about
    // the toolbar itself: the others do not complain when it is missing.
    CommandCode code = CommandLine::Classify(commandLine);
    // The menu entry opens documents handed to it; started with none, it is
    // a plain start of the program.
    if (code == CommandCode::OpenAlbumPrinterList &&
        CommandLine::ExtractPath(commandLine, CommandLine::SwitchText(code)).isEmpty())
        code = CommandCode::Auto;
    if (code != CommandCode::None && m_windows.isRegistered(WindowName::Toolbar))
        m_windows.show(WindowName::Toolbar);
    // Cleared before the switch so that a window missing for an earlier command cannot end this
    // one.
    m_windowMissing = false;
    bool stopped = false;
    switch (code) {
    case CommandCode::None:
        // This is the only place where a missing toolbar is reported, because the show above stays
        // silent.
        showWindow(WindowName::Toolbar);
        break;
    case CommandCode::AlbumPrinter:
        showAlbumPrinterOrStop(origin, &stopped);
        break;
    case CommandCode::AddAlbumPrinterList:
        showAlbumPrinterOrStop(origin, &stopped);
        // The picture is added only when the printer check passed. If the window cannot be loaded
        // as AlbumPrinterCommands, `problem` stays empty and the message is the caption alone.
        if (QString problem; !stopped && !AddPictureFromCommandLine(commandLine, &problem))
            m_messenger.show(MessageIcon::Information, CantOpenMessage(problem));
        break;
    case CommandCode::AlbumViewer:
        showWindow(WindowName::AlbumViewer);
        break;
    case CommandCode::ViewImage:
        // windowBuilt reports a missing viewer itself. A file the viewer cannot take shows the
        // message and also ends a first start.
        if (QString problem; windowBuilt(WindowName::ImageViewer) &&
                             !ViewImageFromCommandLine(commandLine, &problem)) {
            m_messenger.show(MessageIcon::Information, CantOpenMessage(problem));
            endProgram(origin);
        }
        break;
    case CommandCode::Auto:
        // The default is "AlbumPrinter", so a missing setting starts the Album Printer; any other
        // stored value opens the Album Viewer.
        if (ReadSetting(AppName, QStringLiteral("Kelvora"), QStringLiteral("Start"),
                        QStringLiteral("AlbumPrinter")) == QLatin1String("AlbumPrinter")) {
            if (m_printers.isPrinterInstalled()) {
                m_windows.show(WindowName::AlbumPrinter);
            } else {
                // With no printer this start falls back to the viewer with a notice instead of
                // stopping the program.
                m_messenger.show(MessageIcon::Information, kNoPrinterViewer);
                showWindow(WindowName::AlbumViewer);
            }
        } else {
            showWindow(WindowName::AlbumViewer);
        }
        break;
    case CommandCode::OpenAlbumPrinterList:
        m_windows.show(WindowName::AlbumPrinter);
        if (QString problem; !OpenDocumentFromCommandLine(commandLine, &problem))
            m_messenger.show(MessageIcon::Information, CantOpenMessage(problem));
        break;
    case CommandCode::OpenListForSlideShow:
        if (windowBuilt(WindowName::SlideShow))
            SlideShowFromCommandLine(commandLine);
        break;
    }
    // A first start whose window is missing would otherwise run on with
    // nothing on screen, and every later start would hand over to it.
    if (m_windowMissing && !anyWindowVisible())
        endProgram(origin);
}

bool CommandDispatcher::AddPictureFromCommandLine(const QString &commandLine, QString *problem)
{
    if (!m_printers.isPrinterInstalled()) {
        m_messenger.show(MessageIcon::Information, kNoPrinterStops);
        return false;
    }
    // The path follows this command's own switch text.
    const QString path = CommandLine::ExtractPath(
        commandLine, CommandLine::SwitchText(CommandCode::AddAlbumPrinterList));
    *problem = PathProblem(path, true);
    if (!problem->isEmpty())
        return false;
    // Splits the path into folder and name: for "/pics/a.jpg" the name is "a.jpg", and left(11 -
    // 5) gives "/pics/", which keeps its trailing slash.
    const QString fileName = QFileInfo(path).fileName();
    const QString folder = WithTrailingSlash(path.left(path.size() - fileName.size()));
    // A null result returns false with `problem` left empty.
    auto *printer = m_windows.loadAs<AlbumPrinterCommands>(WindowName::AlbumPrinter);
    if (!printer)
        return false;
    printer->AppendPicture(folder, fileName);
    return true;
}

bool CommandDispatcher::OpenDocumentFromCommandLine(const QString &commandLine, QString *problem)
{
    if (!m_printers.isPrinterInstalled()) {
        m_messenger.show(MessageIcon::Information, kNoPrinterStops);
        return false;
    }
    const QString path = CommandLine::ExtractPath(
        commandLine, CommandLine::SwitchText(CommandCode::OpenAlbumPrinterList));
    *problem = PathProblem(path, false);
    if (!problem->isEmpty())
        return false;
    auto *printer = m_windows.loadAs<AlbumPrinterCommands>(WindowName::AlbumPrinter);
    if (!printer)
        return false;
    printer->OpenFile(path);
    return true;
}

bool CommandDispatcher::ViewImageFromCommandLine(const QString &commandLine, QString *problem)
{
    const QString path =
        CommandLine::ExtractPath(commandLine, CommandLine::SwitchText(CommandCode::ViewImage));
    *problem = PathProblem(path, true);
    if (!problem->isEmpty())
        return false;
    // show hands back the widget. The cast fails when the window does not implement
    // ImageViewerCommands, and that returns false with no reason.
    QWidget *window = m_windows.show(WindowName::ImageViewer);
    auto *viewer = dynamic_cast<ImageViewerCommands *>(window);
    if (!viewer)
        return false;
    viewer->LoadImage(path);
    return true;
}

bool CommandDispatcher::SlideShowFromCommandLine(const QString &commandLine)
{
    const QString path = CommandLine::ExtractPath(
        commandLine, CommandLine::SwitchText(CommandCode::OpenListForSlideShow));
    // A show asked for from a file manager or another copy has nobody
    // watching a console: a file that is not there is said so.
    if (const QString problem = PathProblem(path, false); !problem.isEmpty()) {
        m_messenger.show(MessageIcon::Information, CantOpenMessage(problem));
        return false;
    }
    ReadSlideShowList(path);
    return true;
}

bool CommandDispatcher::ReadSlideShowList(const QString &path)
{
    // An empty path fails without any message.
    if (path.isEmpty())
        return false;
    QFile file(path);
    // An open failure is shown as critical, with the file and the system's reason.
    if (!file.open(QIODevice::ReadOnly)) {
        m_messenger.show(MessageIcon::Critical,
                         CantOpenMessage(QStringLiteral("%1: %2").arg(
                             QDir::toNativeSeparators(path), file.errorString())));
        return false;
    }
    QStringList pictures;
    DocFileResult read;
    {
        // The busy pointer lives only for the read, so it is gone before any message box below
        // appears.
        BusyPointer busy;
        read = DocFile::ReadPictureList(file, pictures);
    }
    // A failed read shows its own message text, with the file named when the type is wrong.
    if (!read) {
        // "File type error!" alone leaves the user guessing which file.
        QString text = read.message;
        if (read.status == DocFileResult::FileTypeError)
            text += QLatin1Char('\n') + QCoreApplication::translate("kelvora::CommandDispatcher",
                                                                    "%1: not a Kelvora print list")
                                            .arg(QDir::toNativeSeparators(path));
        m_messenger.show(MessageIcon::Plain, text);
        return false;
    }
    // A null result returns false without a message.
    auto *show = m_windows.loadAs<SlideShowCommands>(WindowName::SlideShow);
    if (!show)
        return false;
    // Clears the list first so the new list replaces any earlier one. The window is shown only
    // once it is filled.
    show->ClearList();
    for (const QString &picture : std::as_const(pictures))
        show->AddToList(picture);
    m_windows.show(WindowName::SlideShow);
    return true;
}

} // namespace kelvora
