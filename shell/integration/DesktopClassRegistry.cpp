// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopClassRegistry.h"

#include "DesktopDefaults.h"
#include "DesktopEntryText.h"
#include "MimeAppsList.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kelvora {

namespace {
// Each desktop file written here is named with this prefix. loadEntries reads only files that
// match it, and defaultsToKeep treats ids that start with it as the program's own.
const QString EntryPrefix = QStringLiteral("kelvora-");
// Marks an entry as the program's own: a file without this key is ignored by loadEntries, even
// when its name has the prefix.
const QString VerbKey = QStringLiteral("X-Kelvora-Verb");
// Holds the defaults kept for the entry's types, in keptText form, so the next run knows what it
// wrote.
const QString KeptKey = QStringLiteral("X-Kelvora-Kept-Defaults");
// Types that MimeTypeOfClass makes from a class whose name starts with the program name begin with
// this, e.g. application/x-kelvora-print-document.
const QString OwnTypePrefix = QStringLiteral("application/x-kelvora");
const QString PackageName = QStringLiteral("kelvora.xml");
const QString MimeNamespace =
    QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

// Splits a colon-separated folder list from the environment. An unset value, an empty one or one
// made only of colons gives the fallback.
QStringList folderList(const char *variable, const QStringList &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    QStringList folders = value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return folders.isEmpty() ? fallback : folders;
}

// A relative value counts as unset, so it is replaced by a folder below home; e.g. an unset
// XDG_DATA_HOME gives <home>/.local/share.
QString folderOf(const char *variable, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

// The desktop's cache tools are optional: without them the files alone count.
void runTool(const QString &tool, const QStringList &arguments)
{
    // A tool that is not on the PATH is skipped silently. Its output is discarded, its errors go
    // to ours, one still running after 30 seconds is killed, and its exit status is never checked.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        process.kill();
}

bool isOwnType(const QString &mimeType)
{
    // Matches the prefix itself or the prefix followed by a dash, so application/x-kelvorafoo does
    // not count as ours.
    return mimeType == OwnTypePrefix || mimeType.startsWith(OwnTypePrefix + QLatin1Char('-'));
}

QStringList ancestorsOf(const QString &mimeType)
{
    return QMimeDatabase().mimeTypeForName(mimeType).allAncestors();
}

// "image/jpeg:viewer.desktop;image/png:viewer.desktop;"
QString keptText(const QMap<QString, QString> &kept)
{
    QString text;
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        text += it.key() + QLatin1Char(':') + it.value() + QLatin1Char(';');
    return text;
}

QMap<QString, QString> parseKept(const QString &text)
{
    QMap<QString, QString> kept;
    for (const QString &pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // colon > 0 drops pairs with no colon or with an empty type. The value may be empty and
        // keeps any further colons: "a:b:c" gives a -> b:c.
        const qsizetype colon = pair.indexOf(QLatin1Char(':'));
        if (colon > 0)
            kept.insert(pair.left(colon), pair.mid(colon + 1));
    }
    return kept;
}

// Reads one <match> and the ones nested in it; the depth is bounded.
MagicMatch readMatch(QXmlStreamReader &xml, int depth)
{
    const auto a = xml.attributes();
    MagicMatch m{a.value(QLatin1String("type")).toString(),
                 a.value(QLatin1String("offset")).toString(),
                 a.value(QLatin1String("value")).toString(),
                 a.value(QLatin1String("mask")).toString(),
                 {}};
    // Reading stops at this match's end tag. Nested matches are read down to depth 8; deeper ones
    // are skipped along with their contents.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("match") && depth < 8)
            m.then.append(readMatch(xml, depth + 1));
        else
            xml.skipCurrentElement();
    }
    return m;
}

void writeMatch(QXmlStreamWriter &xml, const QString &ns, const MagicMatch &m)
{
    xml.writeStartElement(ns, QStringLiteral("match"));
    xml.writeAttribute(QStringLiteral("type"), m.type);
    xml.writeAttribute(QStringLiteral("offset"), m.offset);
    xml.writeAttribute(QStringLiteral("value"), m.value);
    // Only the mask is optional; type, offset and value are always written, even when empty.
    if (!m.mask.isEmpty())
        xml.writeAttribute(QStringLiteral("mask"), m.mask);
    for (const MagicMatch &next : m.then)
        writeMatch(xml, ns, next);
    xml.writeEndElement();
}
} // namespace

DesktopFolders DesktopFolders::FromEnvironment()
{
    DesktopFolders f;
    f.dataHome = folderOf("XDG_DATA_HOME", QStringLiteral(".local/share"));
    f.configHome = folderOf("XDG_CONFIG_HOME", QStringLiteral(".config"));
    f.dataDirs = folderList("XDG_DATA_DIRS",
                            {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    f.configDirs = folderList("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
    // Empty when the variable is unset; otherwise the desktop names, split at colons.
    f.desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return f;
}

DesktopClassRegistry::DesktopClassRegistry(DesktopFolders folders, ClassLookup lookup)
    : m_folders(std::move(folders)), m_lookup(std::move(lookup))
{
    // Both are read only once, here; later calls change only the in-memory copies until Save
    // writes them out.
    loadEntries();
    loadPackage();
}

QString DesktopClassRegistry::MimeTypeOfClass(const QString &classKey)
{
    // "Kelvora Print Document" -> application/x-kelvora-print-document
    return QStringLiteral("application/x-") +
           classKey.toLower().simplified().replace(QLatin1Char(' '), QLatin1Char('-'));
}

QString DesktopClassRegistry::DesktopIdOfVerb(const QString &verb)
{
    // Normalised the same way as MimeTypeOfClass: lower case, surrounding white space dropped,
    // each inner run of white space turned into one dash. E.g. "Open With  Kelvora" gives
    // kelvora-open-with-kelvora.desktop.
    return EntryPrefix + verb.toLower().simplified().replace(QLatin1Char(' '), QLatin1Char('-')) +
           QStringLiteral(".desktop");
}

QString DesktopClassRegistry::applicationsFolder() const
{
    return m_folders.dataHome + QStringLiteral("/applications");
}

QString DesktopClassRegistry::mimePackagePath() const
{
    return m_folders.dataHome + QStringLiteral("/mime/packages/") + PackageName;
}

QString DesktopClassRegistry::userMimeAppsPath() const
{
    return m_folders.configHome + QStringLiteral("/mimeapps.list");
}

void DesktopClassRegistry::loadEntries()
{
    // Only the user's own applications folder is scanned, and only for files with the prefix;
    // system folders are not read.
    const QDir folder(applicationsFolder());
    const QStringList names =
        folder.entryList({EntryPrefix + QStringLiteral("*.desktop")}, QDir::Files);
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Entry e;
        // At most 1 MiB of each file is read. Keys are trimmed but values are kept exactly as
        // written, and when a key appears twice the later line wins.
        const QStringList lines = QString::fromUtf8(file.read(1 << 20)).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // eq <= 0 skips lines with no equals sign or an empty key, which covers the group
            // header and blank lines.
            if (eq <= 0)
                continue;
            const QString key = line.left(eq).trimmed();
            const QString value = line.mid(eq + 1);
            if (key == VerbKey)
                e.verb = value;
            else if (key == QLatin1String("Exec"))
                e.exec = value;
            else if (key == QLatin1String("TryExec"))
                e.tryExec = value;
            else if (key == QLatin1String("Icon"))
                e.icon = value;
            else if (key == QLatin1String("MimeType"))
                e.mimeTypes = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            else if (key == KeptKey)
                e.keptDefaults = parseKept(value);
        }
        // Only entries that carry our mark are ours to change.
        if (e.verb.isEmpty())
            continue;
        // Gathers the kept pairs of every loaded entry. Inserting a map overwrites existing keys,
        // so when two entries keep the same type the file read later wins.
        m_loadedKept.insert(e.keptDefaults);
        // Keyed by file name, which is also the desktop id.
        m_entries.insert(name, e);
    }
}

void DesktopClassRegistry::loadPackage()
{
    // A missing package leaves m_package empty; Save writes one only once something has marked it
    // changed.
    QFile file(mimePackagePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    // Any root element other than mime-info makes the whole file count as empty.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("mime-info"))
        return;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("mime-type")) {
            xml.skipCurrentElement();
            continue;
        }
        const QString type = xml.attributes().value(QLatin1String("type")).toString();
        // operator[] creates the type, so a mime-type element without a type attribute is stored
        // under the empty name.
        PackageType &t = m_package[type];
        t.info.mimeType = type;
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            const auto a = xml.attributes();
            if (name == QLatin1String("comment")) {
                t.info.description = xml.readElementText();
                // The comment serves as both description and key. A non-empty key is what makes
                // writePackage write the comment and icon back, so a type with no comment keeps
                // only its globs and magic.
                t.info.key = t.info.description;
                // readElementText has already consumed the element, so the skipCurrentElement
                // below must not run for it.
                continue;
            }
            if (name == QLatin1String("icon")) {
                t.info.icon = a.value(QLatin1String("name")).toString();
            } else if (name == QLatin1String("glob")) {
                const QString pattern = a.value(QLatin1String("pattern")).toString();
                // A glob with no weight counts as 50, the weight writePackage leaves out again.
                const int weight = a.hasAttribute(QLatin1String("weight"))
                                       ? a.value(QLatin1String("weight")).toInt()
                                       : 50;
                // Only *.ext patterns are kept, stored without the leading *.; any other pattern
                // is dropped and is not written back.
                if (pattern.startsWith(QLatin1String("*.")))
                    t.globs.append({pattern.mid(2), weight});
                // A weight under 50 marks a type recognised by its content, as RegisterVerb writes
                // 40 for those. Once set, it stays set.
                t.info.byContent = t.info.byContent || weight < 50;
            } else if (name == QLatin1String("magic")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("match"))
                        t.info.magic.append(readMatch(xml, 0));
                    else
                        xml.skipCurrentElement();
                }
                // The magic loop has already read up to the magic end tag.
                continue;
            }
            xml.skipCurrentElement();
        }
    }
}

QString DesktopClassRegistry::ReadExtensionClass(const QString &extension) const
{
    const QString ext = extension.toLower();
    // The package is searched first, in key order, so the first type with a matching glob wins.
    // The extension is lowered to match the globs, which are stored lowered.
    for (auto it = m_package.cbegin(); it != m_package.cend(); ++it) {
        for (const Glob &glob : it->globs) {
            // A class known by its content never speaks for the extension.
            if (glob.extension == ext && glob.weight >= 50)
                return it.key();
        }
    }
    // With no lookup function only the package can answer.
    const QString found = m_lookup ? m_lookup(ext) : QString();
    // The desktop's cache may still name a class of ours that is gone.
    if (isOwnType(found))
        return {};
    return found;
}

DesktopClassRegistry::Entry &DesktopClassRegistry::entry(const QString &verb)
{
    // operator[] creates the entry when it is missing, and the verb is set on every call.
    Entry &e = m_entries[DesktopIdOfVerb(verb)];
    e.verb = verb;
    if (!e.registered) {
        // What an earlier registration listed goes; this one says it all.
        e.registered = true;
        e.mimeTypes.clear();
        // Marked changed, so Save rewrites the file even if the type list ends up the same as on
        // disk.
        e.changed = true;
    }
    return e;
}

QString DesktopClassRegistry::typeForClass(const FileClass &cls) const
{
    return cls.mimeType.isEmpty() ? MimeTypeOfClass(cls.key) : cls.mimeType;
}

void DesktopClassRegistry::RegisterVerb(const QString &extension, const VerbCommand &command,
                                        const QString &verb, const FileClass &cls)
{
    const QString ext = extension.toLower();
    // A content-based class never takes over the extension's existing type: it always gets its own
    // type with weight 40.
    QString type = cls.byContent ? QString() : ReadExtensionClass(ext);
    // Empty when neither the package nor the lookup knows the extension, or when the class is
    // content-based; the class's own type is then created or refreshed.
    if (type.isEmpty()) {
        type = typeForClass(cls);
        PackageType &t = m_package[type];
        // The class information replaces whatever the package held for this type, including any
        // magic read from the file.
        t.info = cls;
        t.info.mimeType = type;
        // Below the database's default weight, so the other type keeps the
        // extension for every file that fails the magic.
        const int weight = cls.byContent ? 40 : 50;
        // An extension is never listed twice; a glob already there keeps its earlier weight.
        bool listed = false;
        for (const Glob &glob : std::as_const(t.globs))
            listed = listed || glob.extension == ext;
        if (!listed)
            t.globs.append({ext, weight});
        // Set even when no glob was added, so Save always rewrites the package after this.
        m_packageChanged = true;
    }
    Entry &e = entry(verb);
    // %f asks the desktop to pass a single local file path to each launch.
    e.exec = EscapeKeyFileValue(ExecValue(command.command, QStringLiteral("%f")));
    // TryExec holds only the first element of the command, the program; an empty command writes no
    // TryExec.
    e.tryExec = command.command.isEmpty() ? QString() : EscapeKeyFileValue(command.command.first());
    e.icon = EscapeKeyFileValue(command.icon);
    if (!e.mimeTypes.contains(type))
        e.mimeTypes.append(type);
    // A verb registered again after DeleteVerb or RemoveVerb in the same session is no longer
    // deleted on Save.
    m_removedIds.remove(DesktopIdOfVerb(verb));
}

void DesktopClassRegistry::AddExtension(const QString &extension, const QString &mimeType)
{
    // The type may be one from the database. When it is new to the package it gets no key, so
    // writePackage writes it with globs only.
    PackageType &t = m_package[mimeType];
    t.info.mimeType = mimeType;
    const QString ext = extension.toLower();
    for (const Glob &glob : std::as_const(t.globs)) {
        if (glob.extension == ext)
            return;
    }
    t.globs.append({ext, 50});
    m_packageChanged = true;
}

void DesktopClassRegistry::KeepEffectiveDefault(const QString &mimeType)
{
    // Only records the request; at Save, defaultsToKeep decides whether the desktop's current
    // default is kept.
    m_keepDefaults.insert(mimeType);
}

void DesktopClassRegistry::RemoveVerb(const QString &extension, const QString &verb,
                                      const QString &classKey)
{
    // The type is found the same way RegisterVerb found it; when none is known, the class's own
    // type is used.
    QString type = ReadExtensionClass(extension);
    if (type.isEmpty())
        type = MimeTypeOfClass(classKey);
    const QString id = DesktopIdOfVerb(verb);
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    // removeAll returns how many were removed; only an actual removal marks the entry changed.
    if (it->mimeTypes.removeAll(type) > 0)
        it->changed = true;
    // An entry left with no types has its file deleted on Save and its id taken out of the user's
    // mimeapps.list.
    if (it->mimeTypes.isEmpty()) {
        m_entries.erase(it);
        m_removedIds.insert(id);
    }
}

void DesktopClassRegistry::DeleteVerb(const QString &verb)
{
    const QString id = DesktopIdOfVerb(verb);
    // The id is queued for removal even when no such entry was loaded, so Save deletes the file
    // either way.
    m_entries.remove(id);
    m_removedIds.insert(id);
}

void DesktopClassRegistry::SetDefaultVerb(const QString &extension, const QString &verb)
{
    const QString type = ReadExtensionClass(extension);
    // An extension with no known type is ignored. The request waits for Save, which applies it
    // only if the entry still exists then and no other program is the explicit default.
    if (!type.isEmpty())
        m_defaults.insert(type, DesktopIdOfVerb(verb));
}

QMap<QString, QString> DesktopClassRegistry::defaultsToKeep() const
{
    // Only types that one of our entries lists are considered; every other type keeps nothing.
    QSet<QString> listed;
    for (const Entry &e : m_entries) {
        for (const QString &type : e.mimeTypes)
            listed.insert(type);
    }
    // Judged on the desktop as it is before this save, as if the program's
    // own entries were not there.
    const DesktopDefaults desktop(m_folders, &ancestorsOf);
    QMap<QString, QString> kept;
    for (const QString &type : std::as_const(listed)) {
        const QString before = m_loadedKept.value(type);
        if (!m_keepDefaults.contains(type)) {
            // Not registered again now: an earlier keep stays while we are listed.
            if (!before.isEmpty())
                kept.insert(type, before);
            continue;
        }
        // E.g. if image/png's default is viewer.desktop: when it is only implied, it is kept; when
        // set explicitly, it is kept only if before is also viewer.desktop, the keep written last
        // time.
        const DefaultChoice choice = desktop.effective(type, EntryPrefix);
        // No default at all, or one of ours, leaves nothing to keep.
        if (choice.desktopId.isEmpty() || choice.desktopId.startsWith(EntryPrefix))
            continue;
        // An explicit default stays the user's, unless it is the one we wrote.
        if (!choice.isExplicit || choice.desktopId == before)
            kept.insert(type, choice.desktopId);
    }
    return kept;
}

void DesktopClassRegistry::dropUnusedTypes()
{
    // A type of ours that no verb handles any more has nothing to offer.
    QSet<QString> used;
    for (const Entry &e : std::as_const(m_entries)) {
        for (const QString &type : e.mimeTypes)
            used.insert(type);
    }
    // Erasing while iterating follows the iterator that erase returns. Database types that gained
    // extensions through AddExtension are also dropped once no entry lists them.
    for (auto it = m_package.begin(); it != m_package.end();) {
        if (used.contains(it.key())) {
            ++it;
        } else {
            it = m_package.erase(it);
            m_packageChanged = true;
        }
    }
}

void DesktopClassRegistry::problem(const QString &text)
{
    // The write helpers return empty text on success, so only real problems are collected.
    if (!text.isEmpty())
        m_problems.append(text);
}

void DesktopClassRegistry::writeEntry(const QString &desktopId, const Entry &e)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.4\n");
    // Name and the verb key are escaped here; exec, tryExec and icon were escaped when they were
    // stored.
    text += QStringLiteral("Name=") + EscapeKeyFileValue(e.verb) + QLatin1Char('\n');
    text += QStringLiteral("Comment=Kelvora: ") + EscapeKeyFileValue(e.verb) + QLatin1Char('\n');
    if (!e.tryExec.isEmpty())
        text += QStringLiteral("TryExec=") + e.tryExec + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + e.exec + QLatin1Char('\n');
    if (!e.icon.isEmpty())
        text += QStringLiteral("Icon=") + e.icon + QLatin1Char('\n');
    // Reached from a file's "Open With", never from the menus.
    text += QStringLiteral("NoDisplay=true\nTerminal=false\n");
    // Joined and closed with a semicolon, e.g. a and b give "a;b;". loadEntries drops the empty
    // part when it reads the list back.
    text += QStringLiteral("MimeType=") + e.mimeTypes.join(QLatin1Char(';')) + QLatin1Char(';') +
            QLatin1Char('\n');
    text += VerbKey + QLatin1Char('=') + EscapeKeyFileValue(e.verb) + QLatin1Char('\n');
    if (!e.keptDefaults.isEmpty())
        text += KeptKey + QLatin1Char('=') + keptText(e.keptDefaults) + QLatin1Char('\n');
    // A failure is only recorded; Save goes on with the other files.
    problem(WriteFileProblem(applicationsFolder() + QLatin1Char('/') + desktopId, text.toUtf8()));
}

void DesktopClassRegistry::writePackage()
{
    const QString path = mimePackagePath();
    // With no types left, the package file is removed rather than written empty.
    if (m_package.isEmpty()) {
        problem(RemoveFileProblem(path));
        return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The whole document is built in memory and handed to the writer in one call.
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(MimeNamespace);
    xml.writeStartElement(MimeNamespace, QStringLiteral("mime-info"));
    for (auto it = m_package.cbegin(); it != m_package.cend(); ++it) {
        const FileClass &info = it->info;
        xml.writeStartElement(MimeNamespace, QStringLiteral("mime-type"));
        xml.writeAttribute(QStringLiteral("type"), it.key());
        // A type of the database only gains extensions; its own text stays.
        if (!info.key.isEmpty()) {
            xml.writeTextElement(MimeNamespace, QStringLiteral("comment"), info.description);
            if (!info.icon.isEmpty()) {
                xml.writeEmptyElement(MimeNamespace, QStringLiteral("icon"));
                xml.writeAttribute(QStringLiteral("name"), info.icon);
            }
        }
        if (!info.magic.isEmpty()) {
            xml.writeStartElement(MimeNamespace, QStringLiteral("magic"));
            xml.writeAttribute(QStringLiteral("priority"), QStringLiteral("50"));
            for (const MagicMatch &m : info.magic)
                writeMatch(xml, MimeNamespace, m);
            xml.writeEndElement();
        }
        for (const Glob &glob : it->globs) {
            xml.writeEmptyElement(MimeNamespace, QStringLiteral("glob"));
            xml.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.") + glob.extension);
            // Weight 50 is left out, matching the default loadPackage assumes when the attribute
            // is missing.
            if (glob.weight != 50)
                xml.writeAttribute(QStringLiteral("weight"), QString::number(glob.weight));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    problem(WriteFileProblem(path, bytes));
}

bool DesktopClassRegistry::Save()
{
    // Problems from an earlier Save are dropped.
    m_problems.clear();
    // Decided before anything is written: the desktop as the user had it.
    const QMap<QString, QString> kept = defaultsToKeep();
    QMap<QString, QString> wanted;
    {
        // A fresh view of the defaults, still taken before any file is written.
        const DesktopDefaults desktop(m_folders, &ancestorsOf);
        for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it) {
            const DefaultChoice choice = desktop.effective(it.key());
            // An explicit default naming another program beats SetDefaultVerb; an explicit default
            // of ours may be replaced.
            const bool chosenElsewhere =
                choice.isExplicit && !choice.desktopId.startsWith(EntryPrefix);
            // The entry must exist at save time, so a default asked for a verb removed since then
            // is dropped.
            if (m_entries.contains(it.value()) && !chosenElsewhere)
                wanted.insert(it.key(), it.value());
        }
    }

    // Removed ids alone count as a change for the desktop database.
    bool entriesChanged = !m_removedIds.isEmpty();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        QMap<QString, QString> own;
        // Each entry records only the kept defaults of its own types: with image/png:a and
        // image/gif:b kept, an entry listing only image/png stores image/png:a.
        for (const QString &type : std::as_const(it->mimeTypes)) {
            if (kept.contains(type))
                own.insert(type, kept.value(type));
        }
        if (own != it->keptDefaults) {
            it->keptDefaults = own;
            it->changed = true;
        }
        // changed is cleared once the file is written, so a second Save with no changes writes
        // nothing.
        if (it->changed) {
            writeEntry(it.key(), *it);
            it->changed = false;
            entriesChanged = true;
        }
    }
    for (const QString &id : std::as_const(m_removedIds))
        problem(RemoveFileProblem(applicationsFolder() + QLatin1Char('/') + id));

    // Runs after the entries are final, so a type whose last verb went is dropped from the
    // package.
    dropUnusedTypes();

    MimeAppsList userList(userMimeAppsPath());
    // Removed ids are taken out of the user's list as well.
    for (const QString &id : std::as_const(m_removedIds))
        userList.removeApplication(id);
    // A default kept for a type we no longer list goes back to the associations.
    for (auto it = m_loadedKept.cbegin(); it != m_loadedKept.cend(); ++it) {
        // A loaded keep that changed or vanished is removed: loaded image/png:viewer.desktop with
        // nothing kept now removes that default.
        if (kept.value(it.key()) != it.value())
            userList.removeDefault(it.key(), it.value());
    }
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        // Kept and wanted defaults are written only where the user's list names no default for the
        // type yet, so an existing choice there stays.
        if (userList.defaultsFor(it.key()).isEmpty())
            userList.setDefault(it.key(), it.value());
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (userList.defaultsFor(it.key()).isEmpty())
            userList.setDefault(it.key(), it.value());
    }
    if (!userList.save())
        problem(userList.reason());
    // The keeps decided now become the baseline for the next Save, and this session's requests are
    // cleared even if a write failed.
    m_loadedKept = kept;
    m_defaults.clear();
    m_keepDefaults.clear();
    m_removedIds.clear();

    // The package is written before the database tool runs, so the tool sees the new types.
    if (m_packageChanged) {
        writePackage();
        m_packageChanged = false;
        runTool(QStringLiteral("update-mime-database"),
                {m_folders.dataHome + QStringLiteral("/mime")});
    }
    // The desktop database is refreshed only when an entry file was written or removed and the
    // folder exists.
    if (entriesChanged && QFileInfo::exists(applicationsFolder()))
        runTool(QStringLiteral("update-desktop-database"), {applicationsFolder()});
    // True only when no step reported a problem; a missing tool is not counted as one.
    return m_problems.isEmpty();
}

} // namespace kelvora
