// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvora {

// The XDG base folders the registration writes below and looks through.
struct DesktopFolders
{
    QString dataHome;       // $XDG_DATA_HOME
    QString configHome;     // $XDG_CONFIG_HOME
    QStringList dataDirs;   // $XDG_DATA_DIRS
    QStringList configDirs; // $XDG_CONFIG_DIRS
    static DesktopFolders FromEnvironment();
};

// A file class the program defines for an extension that has none yet.
struct FileClass
{
    QString key;         // "Kelvora Print Document"
    QString description; // shown by file managers
    QString icon;        // icon name
    QString magic;       // text every file of the class starts with; may be empty
};

// What a verb runs: the program and its switch; the file goes last.
struct VerbCommand
{
    QStringList command;
    QString icon; // icon name or absolute path
};

// Write side of the program's file-class routines, over the freedesktop
// databases of one user. A class is a MIME type; a verb is a desktop entry
// that lists the classes it handles. Changes collect in memory and reach the
// disk, and the desktop's caches, in Save().
class DesktopClassRegistry
{
public:
    // Names the class (MIME type) an extension has; empty when none.
    using ClassLookup = std::function<QString(const QString &extension)>;

    explicit DesktopClassRegistry(DesktopFolders folders, ClassLookup lookup);

    // The class of an extension, counting the classes this registry defines.
    QString ReadExtensionClass(const QString &extension) const;

    // Adds the verb to the extension's class; an extension without a class
    // is first given the program's class `cls`.
    void RegisterVerb(const QString &extension, const VerbCommand &command, const QString &verb,
                      const FileClass &cls);
    // Takes the verb off the extension's class (or off `classKey`'s class
    // when the extension has none).
    void RemoveVerb(const QString &extension, const QString &verb, const QString &classKey);
    // Takes the verb off every class it is on.
    void DeleteVerb(const QString &verb);
    // Makes the verb open the extension's files by default, unless the
    // user or another program already chose a default for that class.
    void SetDefaultVerb(const QString &extension, const QString &verb);

    // Writes the entries, the MIME package and the default, drops the
    // program's classes that no verb uses any more, and refreshes the
    // desktop's databases. Returns false when a file could not be written.
    bool Save();

    static QString MimeTypeOfClass(const QString &classKey);
    static QString DesktopIdOfVerb(const QString &verb);
    QString applicationsFolder() const;
    QString mimePackagePath() const;
    QString userMimeAppsPath() const;

private:
    struct Entry
    {
        QString verb;
        QString exec; // as written in the file
        QString tryExec;
        QString icon;
        QStringList mimeTypes;
        bool changed = false;
    };
    struct OwnClass
    {
        FileClass info;
        QStringList extensions;
    };

    void loadEntries();
    void loadPackage();
    Entry &entry(const QString &verb);
    bool hasDefaultElsewhere(const QString &mimeType) const;
    bool writeEntry(const QString &desktopId, const Entry &entry) const;
    bool writePackage() const;

    DesktopFolders m_folders;
    ClassLookup m_lookup;
    QMap<QString, Entry> m_entries;    // by desktop id
    QMap<QString, OwnClass> m_classes; // by MIME type
    QMap<QString, QString> m_defaults; // MIME type -> desktop id wanted
    QSet<QString> m_removedIds;
    bool m_packageChanged = false;
};

} // namespace kelvora
