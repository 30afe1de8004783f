// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

class QMenu;
class QAction;

namespace trayvane {
class NotificationArea;
class Trayvane;
} // namespace trayvane

namespace kelvora {

class InstanceServer;
class WindowRegistry;

// The program's hidden anchor: never shown, loaded for the whole run, it
// receives the command lines that later copies forward and owns the tray
// icon with its menu.
class frmDDEServer : public QWidget
{
    Q_OBJECT

public:
    // area: where the tray icon goes; nullptr for the desktop's notification area.
    frmDDEServer(WindowRegistry &registry, std::function<void(const QString &)> dispatch,
                 trayvane::NotificationArea *area = nullptr, QWidget *parent = nullptr);
    ~frmDDEServer() override;

    // Starts listening for other copies at socketPath; false (with a warning)
    // when the socket cannot be created yet. It is tried again every second,
    // and whenever the socket is lost later.
    bool startLink(const QString &socketPath);
    // Command lines from other copies that were answered but not yet run.
    int pendingCommands() const;
    // The sending copy's activation of the command line being carried out.
    QByteArray forwardedActivation() const;

    trayvane::Trayvane *trayIcon() const { return Trayvane1; }
    QMenu *statusbarMenu() const { return mnuStatusbarMenu; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildStatusbarMenu();
    void updateStatusbarMenu();
    void popUpStatusbarMenu();
    void watchWindow(QWidget *window);
    void endWhenNothingIsLeft();

    WindowRegistry &m_registry;
    InstanceServer *m_server;
    trayvane::Trayvane *Trayvane1;
    QMenu *mnuStatusbarMenu;
    QAction *mnuStatusbarMenuAlbumToolbar = nullptr;
    QAction *mnuStatusbarMenuAlbumPrinter = nullptr;
    QAction *mnuStatusbarMenuAlbumViewer = nullptr;
    QAction *mnuStatusbarMenuExit = nullptr;
};

} // namespace kelvora
