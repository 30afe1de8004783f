// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesktopClassRegistry.h"
#include "ShellVerbInterfaces.h"

namespace kelvora {

// The program's verbs on the desktop: "Add to Album Printer" and "Album Image
// Viewer" on every picture type of the file-type table, "Open" (the default)
// and "Slide Show" on print documents. Pictures keep opening with whatever
// opened them before; GEM images are known by their header, so disk images
// named ".img" are not offered to the program.
class DesktopShellVerbs : public ShellVerbRegistrar, public ShellVerbRemoval
{
public:
    // programPath: the program file the verbs start; icon: an icon name or
    // an absolute icon path for the verbs' entries.
    // pictureExtensions: the extensions of each file type, grouped as in the
    // file-type table.
    DesktopShellVerbs(QString programPath, QString icon, QList<QStringList> pictureExtensions,
                      DesktopFolders folders, DesktopClassRegistry::ClassLookup lookup);

    // For the running program: its own path and icon, the file-type table,
    // the user's folders and the shared MIME database.
    static DesktopShellVerbs ForThisProgram();

    QStringList RegisterShellVerbs() override;
    QStringList RemoveShellVerbs() override;

    // The extensions of the file-type table, in table order: by type, and all.
    static QList<QStringList> PictureExtensionGroups();
    static QStringList PictureExtensions();

private:
    QString m_programPath;
    QString m_icon;
    QList<QStringList> m_extensions;
    DesktopFolders m_folders;
    DesktopClassRegistry::ClassLookup m_lookup;
};

} // namespace kelvora
