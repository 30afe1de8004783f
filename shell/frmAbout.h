// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

namespace kelvora {

class Messenger;
class ShellVerbRemoval;
class WindowRegistry;

// The About box: title, version and logo; starts a system information
// program, or takes the program off the desktop ("Uninstall").
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    // The script a non-package install leaves beside the program.
    static const QString UninstallScriptName;
    // System information programs of Linux desktops, in the order tried.
    static const QStringList SystemInfoPrograms;

    // messenger: where "unavailable" goes; a message box when null.
    frmAbout(WindowRegistry *registry, ShellVerbRemoval *verbs, const QString &programFolder,
             Messenger *messenger = nullptr, QWidget *parent = nullptr);

    void StartSysInfo();
    void Uninstall();

private:
    WindowRegistry *m_registry;
    ShellVerbRemoval *m_verbs;
    QString m_programFolder;
    Messenger *m_messenger;
};

} // namespace kelvora
