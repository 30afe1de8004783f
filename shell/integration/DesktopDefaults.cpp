// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopDefaults.h"

#include "DesktopClassRegistry.h"
#include "MimeAppsList.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelvora {

namespace {
// Base name of every list file: listFiles and firstInstalledAssociation read
// "<desktop>-mimeapps.list" for each current desktop before the plain one in the same folder.
const QString ListName = QStringLiteral("mimeapps.list");

// The keys of an entry's [Desktop Entry] group that decide whether it counts.
struct EntryKeys
{
    bool hidden = false;
    QString tryExec;
};

// Reads keys only while inside the [Desktop Entry] group; any other header, such as an action
// group, turns inMain off again. A file that cannot be opened gives hidden false and an empty
// tryExec, so an entry whose path was found but cannot be read counts as installed.
EntryKeys readEntryKeys(const QString &path)
{
    EntryKeys keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inMain = false;
    // An entry is a few lines; the bound keeps a damaged one from costing much.
    for (int n = 0; n < 2000 && !file.atEnd(); ++n) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain)
            continue;
        // The offsets 7 and 8 are the lengths of "Hidden=" and "TryExec="; only the exact value
        // "true" hides the entry.
        if (line.startsWith(QLatin1String("Hidden=")))
            keys.hidden = line.mid(7).trimmed() == QLatin1String("true");
        else if (line.startsWith(QLatin1String("TryExec=")))
            keys.tryExec = line.mid(8).trimmed();
    }
    return keys;
}

// An empty TryExec means there is nothing to test, so it passes; an absolute path must be an
// executable file, a bare name must be found on PATH.
bool programExists(const QString &program)
{
    if (program.isEmpty())
        return true;
    if (program.startsWith(QLatin1Char('/')))
        return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}
} // namespace

// Folders keep the environment's order, the user's first, so each search below stops at the folder
// of highest priority; desktop names are lowered to match the "<desktop>-mimeapps.list" file
// names.
DesktopDefaults::DesktopDefaults(const DesktopFolders &folders, ParentLookup parents)
    : m_parents(std::move(parents))
{
    m_configFolders << folders.configHome << folders.configDirs;
    m_applicationFolders << folders.dataHome + QStringLiteral("/applications");
    for (const QString &dir : folders.dataDirs)
        m_applicationFolders << dir + QStringLiteral("/applications");
    for (const QString &desktop : folders.desktops)
        m_desktops << desktop.toLower();
}

// Example: desktops {"gnome"} and config folder ~/.config give ~/.config/gnome-mimeapps.list, then
// ~/.config/mimeapps.list; with dataFoldersToo each applications folder adds the same two and then
// defaults.list. The order of the result is the search order.
QStringList DesktopDefaults::listFiles(bool dataFoldersToo) const
{
    QStringList files;
    auto add = [&](const QString &folder, bool dataFolder) {
        for (const QString &desktop : m_desktops)
            files << folder + QLatin1Char('/') + desktop + QLatin1Char('-') + ListName;
        files << folder + QLatin1Char('/') + ListName;
        if (dataFolder)
            files << folder + QStringLiteral("/defaults.list");
    };
    for (const QString &folder : m_configFolders)
        add(folder, false);
    if (dataFoldersToo) {
        for (const QString &folder : m_applicationFolders)
            add(folder, true);
    }
    return files;
}

// A missing file is still stored, as a list with no lines, so it is not looked up again. The
// reference stays valid for the life of this object because the shared_ptr owns the list even when
// the hash grows.
const MimeAppsList &DesktopDefaults::list(const QString &path) const
{
    auto it = m_lists.find(path);
    if (it == m_lists.end())
        it = m_lists.insert(path, std::make_shared<const MimeAppsList>(path));
    return **it;
}

// Example: "org-foo-app.desktop" is tried as itself, "org/foo-app.desktop" and
// "org-foo/app.desktop"; each variant turns exactly one dash into a slash, and dash > 0 never
// turns a leading dash.
QString DesktopDefaults::entryPath(const QString &desktopId) const
{
    // "vendor-app.desktop" may also live as vendor/app.desktop; the first
    // folder that has the id decides (it hides the ones below).
    QStringList names{desktopId};
    for (qsizetype dash = desktopId.indexOf(QLatin1Char('-')); dash > 0;
         dash = desktopId.indexOf(QLatin1Char('-'), dash + 1)) {
        QString name = desktopId;
        name[dash] = QLatin1Char('/');
        names << name;
    }
    for (const QString &folder : m_applicationFolders) {
        for (const QString &name : std::as_const(names)) {
            const QString path = folder + QLatin1Char('/') + name;
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return {};
}

bool DesktopDefaults::isInstalled(const QString &desktopId) const
{
    const QString path = entryPath(desktopId);
    if (path.isEmpty())
        return false;
    const EntryKeys keys = readEntryKeys(path);
    return !keys.hidden && programExists(keys.tryExec);
}

// An uninstalled default is passed over rather than ending the search, so a later file's installed
// default can still win.
QString DesktopDefaults::firstInstalledDefault(const QString &mimeType) const
{
    for (const QString &file : listFiles(true)) {
        for (const QString &id : list(file).defaultsFor(mimeType)) {
            if (isInstalled(id))
                return id;
        }
    }
    return {};
}

// removed grows across files, so a removal hides the id in every file searched after it, including
// later mimeinfo.cache files.
QString DesktopDefaults::firstInstalledAssociation(const QString &mimeType,
                                                   const QString &ignoredPrefix) const
{
    QStringList removed;
    auto usable = [&](const QString &id) {
        return !removed.contains(id) &&
               (ignoredPrefix.isEmpty() || !id.startsWith(ignoredPrefix)) && isInstalled(id);
    };
    auto fromLists = [&](const QString &folder, bool dataFolder) -> QString {
        for (const QString &desktop : m_desktops) {
            const MimeAppsList &named =
                list(folder + QLatin1Char('/') + desktop + QLatin1Char('-') + ListName);
            for (const QString &id : named.listFor(MimeAppsList::AddedGroup, mimeType))
                if (usable(id))
                    return id;
            // Appended only after the same file's added list was searched, so a file's removals
            // never cancel its own added associations.
            removed << named.listFor(MimeAppsList::RemovedGroup, mimeType);
        }
        const MimeAppsList &plain = list(folder + QLatin1Char('/') + ListName);
        for (const QString &id : plain.listFor(MimeAppsList::AddedGroup, mimeType))
            if (usable(id))
                return id;
        removed << plain.listFor(MimeAppsList::RemovedGroup, mimeType);
        if (dataFolder) {
            const MimeAppsList &cache = list(folder + QStringLiteral("/mimeinfo.cache"));
            for (const QString &id : cache.listFor(MimeAppsList::CacheGroup, mimeType))
                if (usable(id))
                    return id;
        }
        return {};
    };
    for (const QString &folder : m_configFolders) {
        if (const QString id = fromLists(folder, false); !id.isEmpty())
            return id;
    }
    for (const QString &folder : m_applicationFolders) {
        if (const QString id = fromLists(folder, true); !id.isEmpty())
            return id;
    }
    return {};
}

// Example: for a type with parent text/plain, an installed default or association named for the
// type itself wins; only then is text/plain's default used, and it is reported as not explicit
// because it was named for the parent. ignoredPrefix reaches only the association search.
DefaultChoice DesktopDefaults::effective(const QString &mimeType,
                                         const QString &ignoredPrefix) const
{
    QStringList types{mimeType};
    if (m_parents)
        types << m_parents(mimeType);
    for (const QString &type : std::as_const(types)) {
        // A parent's default is outranked by anything listed for the type itself.
        if (const QString id = firstInstalledDefault(type); !id.isEmpty())
            return {id, type == mimeType};
        if (const QString id = firstInstalledAssociation(type, ignoredPrefix); !id.isEmpty())
            return {id, false};
    }
    return {};
}

} // namespace kelvora
