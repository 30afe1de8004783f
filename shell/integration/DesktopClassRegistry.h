// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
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
    QStringList desktops;   // $XDG_CURRENT_DESKTOP
    static DesktopFolders FromEnvironment();
};

// One test of a file's first bytes, as the shared MIME database writes it
// (type "string", "big16", "big32"...; offset and value as text). A file
// passes when the test and every one of `then` pass.
struct MagicMatch
{
    QString type;
    QString offset;
    QString value;
    QString mask; // may be empty
    QList<MagicMatch> then;
};

// A file class the program defines: for an extension that has none yet, or,
// with byContent, for files recognised by their first bytes under an
// extension that other kinds of file share.
struct FileClass
{
    QString key;             // "Kelvora Print Document"
    QString description;     // shown by file managers
    QString icon;            // icon name
    QList<MagicMatch> magic; // any one marks a file of the class; may be empty
    QString mimeType;        // empty: derived from key
    // The class takes the extension below the weight of the type the
    // extension already has, so that only files passing the magic are its.
    bool byContent = false;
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
    // is first given the program's class `cls` (and a byContent class always
    // takes the extension). The first call for a verb replaces the types an
    // earlier registration gave it.
    void RegisterVerb(const QString &extension, const VerbCommand &command, const QString &verb,
                      const FileClass &cls);
    // Gives an extension the database doesn't know to a type it has (*.jfif
    // to image/jpeg), in the program's MIME package.
    void AddExtension(const QString &extension, const QString &mimeType);
    // Keeps the application that opens the type now as the one that opens it
    // after Save(): where nothing but the associations chose it, it becomes
    // the user's explicit default, since the verbs' per-user entries would
    // otherwise come first. Removing the verbs later drops that default again.
    void KeepEffectiveDefault(const QString &mimeType);
    // Takes the verb off the extension's class (or off `classKey`'s class
    // when the extension has none).
    void RemoveVerb(const QString &extension, const QString &verb, const QString &classKey);
    // Takes the verb off every class it is on.
    void DeleteVerb(const QString &verb);
    // Makes the verb open the extension's files by default, unless the
    // user or another program already chose a default for that class.
    void SetDefaultVerb(const QString &extension, const QString &verb);

    // Writes the entries, the MIME package and the defaults, drops the
    // program's classes that no verb uses any more, and refreshes the
    // desktop's databases. Each file is written whole or left as it was;
    // returns false when one could not be, and problems() names them.
    bool Save();
    const QStringList &problems() const { return m_problems; }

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
        QMap<QString, QString> keptDefaults; // MIME type -> the default it keeps
        bool changed = false;
        bool registered = false; // by this object
    };
    struct Glob
    {
        QString extension;
        int weight = 50;
    };
    // A type of the program's MIME package: its own class, or a type of the
    // database that gains extensions (info.key empty).
    struct PackageType
    {
        FileClass info;
        QList<Glob> globs;
    };

    void loadEntries();
    void loadPackage();
    Entry &entry(const QString &verb);
    QString typeForClass(const FileClass &cls) const;
    QMap<QString, QString> keptDefaults() const;
    void updateUserDefaults(const QMap<QString, QString> &newlyKept);
    QMap<QString, QString> defaultsToKeep() const;
    void dropUnusedTypes();
    void writeEntry(const QString &desktopId, const Entry &entry);
    void writePackage();
    void problem(const QString &text);

    DesktopFolders m_folders;
    ClassLookup m_lookup;
    QMap<QString, Entry> m_entries;       // by desktop id
    QMap<QString, PackageType> m_package; // by MIME type
    QMap<QString, QString> m_defaults;    // MIME type -> desktop id wanted
    QSet<QString> m_keepDefaults;         // MIME types
    QMap<QString, QString> m_loadedKept;  // defaults kept by an earlier registration
    QSet<QString> m_removedIds;
    QStringList m_problems;
    bool m_packageChanged = false;
};

} // namespace kelvora
