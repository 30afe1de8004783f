// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmDDEServer.h"

#include "CommandQueue.h"
#include "InstanceLink.h"
#include "ProgramIcon.h"
#include "SettingsPropertyBag.h"
#include "SettingsStore.h"
#include "Trayvane.h"
#include "WindowRegistry.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QtDebug>

namespace kelvora {

namespace {

// Where the tray icon's saved properties live.
const QString kTrayIconSection = QStringLiteral("frmDDEServer\\Trayvane1");

// With a notification area given, the icon is bound to it; otherwise Trayvane's own default is
// used.
trayvane::Trayvane *makeTrayIcon(trayvane::NotificationArea *area, QObject *parent)
{
    if (area)
        return new trayvane::Trayvane(*area, parent);
    return new trayvane::Trayvane(parent);
}

} // namespace

// A window that is never shown on screen. It holds the instance server that passes commands from
// other copies to dispatch, the tray icon and its menu, and it watches every window the registry
// loads so that it can end the program.
frmDDEServer::frmDDEServer(WindowRegistry &registry, std::function<void(const QString &)> dispatch,
                           trayvane::NotificationArea *area, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_registry(registry),
      m_server(new InstanceServer(std::move(dispatch), this)), Trayvane1(makeTrayIcon(area, this)),
      mnuStatusbarMenu(new QMenu(QStringLiteral("StatusbarMenu"), this))
{
    setObjectName(QStringLiteral("frmDDEServer"));
    setWindowTitle(QStringLiteral("DDE Server"));
    setAttribute(Qt::WA_DontShowOnScreen);
    buildStatusbarMenu();

    Trayvane1->setObjectName(QStringLiteral("Trayvane1"));
    // Properties saved under the section are read first; the picture and tooltip are only set when
    // none were saved, so saved values win.
    SettingsPropertyBag bag(kTrayIconSection);
    Trayvane1->ReadProperties(bag);
    if (!bag.contains(QStringLiteral("Picture")))
        Trayvane1->setPicture(trayvane::TrayPicture::fromFile(ProgramIconPath()));
    // The pointer resting on the icon names the program.
    if (!bag.contains(QStringLiteral("ToolTipText")))
        Trayvane1->setToolTipText(AppName);
    // Desktops open an icon's menu with the right button; the left one works
    // as well.
    connect(Trayvane1, &trayvane::Trayvane::Click, this, &frmDDEServer::popUpStatusbarMenu);
    connect(Trayvane1, &trayvane::Trayvane::RClick, this, &frmDDEServer::popUpStatusbarMenu);
    // When the icon cannot be shown, endWhenNothingIsLeft ends the program once the last other
    // window is gone.
    if (!Trayvane1->ShowIcon())
        qInfo(
            "Kelvora has no notification area to show its icon in; it ends with its last window.");

    // Windows loaded before this one are watched here; later ones are picked up through
    // windowLoaded.
    for (QWidget *window : m_registry.loadedWindows())
        watchWindow(window);
    connect(&m_registry, &WindowRegistry::windowLoaded, this,
            [this](const QString &, QWidget *window) { watchWindow(window); });
}

frmDDEServer::~frmDDEServer()
{
    Trayvane1->HideIcon();
}

// On failure the server's error is logged and the caller decides what to do without the link.
bool frmDDEServer::startLink(const QString &socketPath)
{
    if (m_server->listen(socketPath))
        return true;
    qWarning("Kelvora cannot listen for other copies: %s", qPrintable(m_server->errorString()));
    return false;
}

// Closing the menu and hiding the icon here keeps neither on the desktop after this window goes.
void frmDDEServer::closeEvent(QCloseEvent *event)
{
    mnuStatusbarMenu->close();
    Trayvane1->HideIcon();
    event->accept();
}

void frmDDEServer::buildStatusbarMenu()
{
    mnuStatusbarMenu->setObjectName(QStringLiteral("mnuStatusbarMenu"));
    auto item = [this](const char *name, const QString &caption) {
        QAction *action = mnuStatusbarMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    mnuStatusbarMenuAlbumToolbar =
        item("mnuStatusbarMenuAlbumToolbar", QStringLiteral("Album &Toolbar"));
    mnuStatusbarMenuAlbumPrinter =
        item("mnuStatusbarMenuAlbumPrinter", QStringLiteral("Album &Printer"));
    mnuStatusbarMenuAlbumViewer =
        item("mnuStatusbarMenuAlbumViewer", QStringLiteral("Album &Viewer"));
    mnuStatusbarMenu->addSeparator()->setObjectName(QStringLiteral("mnuStatusbarMenuSep1"));
    mnuStatusbarMenuExit = item("mnuStatusbarMenuExit", QStringLiteral("E&xit"));

    connect(mnuStatusbarMenuAlbumToolbar, &QAction::triggered, this,
            [this] { m_registry.show(WindowName::Toolbar); });
    connect(mnuStatusbarMenuAlbumPrinter, &QAction::triggered, this,
            [this] { m_registry.show(WindowName::AlbumPrinter); });
    connect(mnuStatusbarMenuAlbumViewer, &QAction::triggered, this,
            [this] { m_registry.show(WindowName::AlbumViewer); });
    // Queued: the menu finishes its own click before every window goes.
    connect(mnuStatusbarMenuExit, &QAction::triggered, &m_registry,
            &WindowRegistry::closeAllWindows, Qt::QueuedConnection);
    connect(mnuStatusbarMenu, &QMenu::aboutToShow, this, &frmDDEServer::updateStatusbarMenu);
    // Sets the states once at once; aboutToShow keeps them current for every later opening.
    updateStatusbarMenu();
}

void frmDDEServer::updateStatusbarMenu()
{
    // Windows that are not part of the program yet cannot be opened.
    mnuStatusbarMenuAlbumToolbar->setEnabled(m_registry.isRegistered(WindowName::Toolbar));
    mnuStatusbarMenuAlbumPrinter->setEnabled(m_registry.isRegistered(WindowName::AlbumPrinter));
    mnuStatusbarMenuAlbumViewer->setEnabled(m_registry.isRegistered(WindowName::AlbumViewer));
}

void frmDDEServer::popUpStatusbarMenu()
{
    mnuStatusbarMenu->popup(QCursor::pos());
}

// This window itself is skipped, so its own destruction never starts the end check.
void frmDDEServer::watchWindow(QWidget *window)
{
    if (window && window != this)
        connect(window, &QObject::destroyed, this, &frmDDEServer::endWhenNothingIsLeft);
}

// Runs each time a watched window is destroyed; with a tray icon shown, the program stays until
// Exit is chosen.
void frmDDEServer::endWhenNothingIsLeft()
{
    // Without a tray icon nothing would be left to end the program with, so
    // the last visible window takes the program with it.
    if (Trayvane1->isShown())
        return;
    // Deferred to the next turn of the event loop, after the destroyed signal has finished. It
    // checks again that no icon is shown, then ends the program only when this window is the one
    // window left.
    QTimer::singleShot(0, this, [this] {
        if (!Trayvane1->isShown() && m_registry.loadedCount() == 1 &&
            m_registry.isLoaded(WindowName::DDEServer))
            m_registry.closeAllWindows();
    });
}

// Passes the figure through from the instance server's command queue.
int frmDDEServer::pendingCommands() const
{
    return m_server->commands().pending();
}

// Passes the activation through from the command queue the server is currently handling.
QByteArray frmDDEServer::forwardedActivation() const
{
    return m_server->commands().currentActivation();
}

} // namespace kelvora
