// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

namespace kelvora {

enum class MessageIcon;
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

    // messenger: where "unavailable" and the uninstall's outcome go; a
    // message box when null.
    frmAbout(WindowRegistry *registry, ShellVerbRemoval *verbs, const QString &programFolder,
             Messenger *messenger = nullptr, QWidget *parent = nullptr);

    void StartSysInfo();
    // Asks first (No is the default); on Yes takes the program's entries off
    // the desktop, forgets the registration, closes every window and starts
    // the uninstall script when there is one.
    void Uninstall();
    // What Uninstall asks, saying what goes.
    QString UninstallQuestion(bool withScript) const;

private:
    void tell(MessageIcon icon, const QString &text);

    WindowRegistry *m_registry;
    ShellVerbRemoval *m_verbs;
    QString m_programFolder;
    Messenger *m_messenger;
};

} // namespace kelvora
