// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kelvora {

struct DesktopFolders;
class MimeAppsList;

// The application that opens a type on a double-click, found the way GIO
// (file managers, `gio open`) and xdg-mime find it.
struct DefaultChoice
{
    QString desktopId;       // empty: nothing opens the type
    bool isExplicit = false; // named in a [Default Applications] group
};

// Reads the desktop's mimeapps.list files, the mimeinfo.cache of every
// applications folder and the entries themselves; writes nothing.
//
// Order, as GIO has it: every [Default Applications] group (the user's
// config folder, the system's, then the data folders' applications folders,
// each "<desktop>-mimeapps.list" before "mimeapps.list"), and the first listed
// application that is installed wins. Without one, the associations in the
// same folder order: added ones, less removed ones, then each applications
// folder's mimeinfo.cache. The type's parents follow the type itself.
class DesktopDefaults
{
public:
    using ParentLookup = std::function<QStringList(const QString &mimeType)>;

    DesktopDefaults(const DesktopFolders &folders, ParentLookup parents);

    // The effective application for a type. Associations of applications
    // whose ids start with ignoredPrefix are passed over (the program's own
    // verbs, as if they were not there); explicit defaults never are.
    DefaultChoice effective(const QString &mimeType, const QString &ignoredPrefix = {}) const;

    // An entry of that id exists in an applications folder, is not hidden and
    // its TryExec program is there.
    bool isInstalled(const QString &desktopId) const;

private:
    // Each file is read once for the life of this object.
    const MimeAppsList &list(const QString &path) const;
    QStringList listFiles(bool dataFoldersToo) const;
    QString entryPath(const QString &desktopId) const;
    QString firstInstalledDefault(const QString &mimeType) const;
    QString firstInstalledAssociation(const QString &mimeType, const QString &ignoredPrefix) const;

    QStringList m_configFolders;      // user's first
    QStringList m_applicationFolders; // user's first
    QStringList m_desktops;           // lower case names of $XDG_CURRENT_DESKTOP
    ParentLookup m_parents;
    mutable QHash<QString, std::shared_ptr<const MimeAppsList>> m_lists;
};

} // namespace kelvora
