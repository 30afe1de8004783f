// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopClassRegistry.h"

#include "DesktopEntryText.h"
#include "MimeAppsList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kelvora {

namespace {
const QString EntryPrefix = QStringLiteral("kelvora-");
const QString VerbKey = QStringLiteral("X-Kelvora-Verb");
const QString OwnTypePrefix = QStringLiteral("application/x-kelvora");
const QString PackageName = QStringLiteral("kelvora.xml");
const QString MimeNamespace =
    QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

QStringList folderList(const char *variable, const QStringList &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    QStringList folders = value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return folders.isEmpty() ? fallback : folders;
}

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
    return mimeType == OwnTypePrefix || mimeType.startsWith(OwnTypePrefix + QLatin1Char('-'));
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
    return f;
}

DesktopClassRegistry::DesktopClassRegistry(DesktopFolders folders, ClassLookup lookup)
    : m_folders(std::move(folders)), m_lookup(std::move(lookup))
{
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
    const QDir folder(applicationsFolder());
    const QStringList names =
        folder.entryList({EntryPrefix + QStringLiteral("*.desktop")}, QDir::Files);
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Entry e;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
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
        }
        // Only entries that carry our mark are ours to change.
        if (!e.verb.isEmpty())
            m_entries.insert(name, e);
    }
}

void DesktopClassRegistry::loadPackage()
{
    QFile file(mimePackagePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    QString type;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("mime-type")) {
            type = xml.attributes().value(QLatin1String("type")).toString();
            if (isOwnType(type))
                m_classes[type];
            else
                type.clear();
        } else if (type.isEmpty()) {
            continue;
        } else if (name == QLatin1String("comment")) {
            const QString text = xml.readElementText();
            m_classes[type].info.description = text;
            m_classes[type].info.key = text;
        } else if (name == QLatin1String("icon")) {
            m_classes[type].info.icon = xml.attributes().value(QLatin1String("name")).toString();
        } else if (name == QLatin1String("match")) {
            m_classes[type].info.magic = xml.attributes().value(QLatin1String("value")).toString();
        } else if (name == QLatin1String("glob")) {
            const QString pattern = xml.attributes().value(QLatin1String("pattern")).toString();
            if (pattern.startsWith(QLatin1String("*.")))
                m_classes[type].extensions.append(pattern.mid(2));
        }
    }
}

QString DesktopClassRegistry::ReadExtensionClass(const QString &extension) const
{
    const QString ext = extension.toLower();
    for (auto it = m_classes.cbegin(); it != m_classes.cend(); ++it) {
        if (it->extensions.contains(ext))
            return it.key();
    }
    const QString found = m_lookup ? m_lookup(ext) : QString();
    // The desktop's cache may still name a class of ours that is gone.
    if (isOwnType(found))
        return {};
    return found;
}

DesktopClassRegistry::Entry &DesktopClassRegistry::entry(const QString &verb)
{
    Entry &e = m_entries[DesktopIdOfVerb(verb)];
    e.verb = verb;
    return e;
}

void DesktopClassRegistry::RegisterVerb(const QString &extension, const VerbCommand &command,
                                        const QString &verb, const FileClass &cls)
{
    QString type = ReadExtensionClass(extension);
    if (type.isEmpty()) {
        type = MimeTypeOfClass(cls.key);
        OwnClass &own = m_classes[type];
        own.info = cls;
        own.extensions.append(extension.toLower());
        m_packageChanged = true;
    }
    Entry &e = entry(verb);
    const QString exec = EscapeKeyFileValue(ExecValue(command.command, QStringLiteral("%f")));
    const QString tryExec =
        command.command.isEmpty() ? QString() : EscapeKeyFileValue(command.command.first());
    const QString icon = EscapeKeyFileValue(command.icon);
    if (e.exec != exec || e.tryExec != tryExec || e.icon != icon) {
        e.exec = exec;
        e.tryExec = tryExec;
        e.icon = icon;
        e.changed = true;
    }
    if (!e.mimeTypes.contains(type)) {
        e.mimeTypes.append(type);
        e.changed = true;
    }
    m_removedIds.remove(DesktopIdOfVerb(verb));
}

void DesktopClassRegistry::RemoveVerb(const QString &extension, const QString &verb,
                                      const QString &classKey)
{
    QString type = ReadExtensionClass(extension);
    if (type.isEmpty())
        type = MimeTypeOfClass(classKey);
    const QString id = DesktopIdOfVerb(verb);
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    if (it->mimeTypes.removeAll(type) > 0)
        it->changed = true;
    if (it->mimeTypes.isEmpty()) {
        m_entries.erase(it);
        m_removedIds.insert(id);
    }
}

void DesktopClassRegistry::DeleteVerb(const QString &verb)
{
    const QString id = DesktopIdOfVerb(verb);
    m_entries.remove(id);
    m_removedIds.insert(id);
}

void DesktopClassRegistry::SetDefaultVerb(const QString &extension, const QString &verb)
{
    const QString type = ReadExtensionClass(extension);
    if (!type.isEmpty())
        m_defaults.insert(type, DesktopIdOfVerb(verb));
}

bool DesktopClassRegistry::hasDefaultElsewhere(const QString &mimeType) const
{
    // The lookup order freedesktop desktops use for mimeapps.list files.
    QStringList files{userMimeAppsPath()};
    for (const QString &dir : m_folders.configDirs)
        files.append(dir + QStringLiteral("/mimeapps.list"));
    files.append(applicationsFolder() + QStringLiteral("/mimeapps.list"));
    for (const QString &dir : m_folders.dataDirs) {
        files.append(dir + QStringLiteral("/applications/mimeapps.list"));
        files.append(dir + QStringLiteral("/applications/defaults.list"));
    }
    for (const QString &path : std::as_const(files)) {
        const QStringList apps = MimeAppsList(path).defaultsFor(mimeType);
        for (const QString &app : apps) {
            if (!app.startsWith(EntryPrefix))
                return true;
        }
    }
    return false;
}

bool DesktopClassRegistry::writeEntry(const QString &desktopId, const Entry &e) const
{
    QDir().mkpath(applicationsFolder());
    QSaveFile file(applicationsFolder() + QLatin1Char('/') + desktopId);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.4\n");
    text += QStringLiteral("Name=") + EscapeKeyFileValue(e.verb) + QLatin1Char('\n');
    text += QStringLiteral("Comment=Kelvora: ") + EscapeKeyFileValue(e.verb) + QLatin1Char('\n');
    if (!e.tryExec.isEmpty())
        text += QStringLiteral("TryExec=") + e.tryExec + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + e.exec + QLatin1Char('\n');
    if (!e.icon.isEmpty())
        text += QStringLiteral("Icon=") + e.icon + QLatin1Char('\n');
    // Reached from a file's "Open With", never from the menus.
    text += QStringLiteral("NoDisplay=true\nTerminal=false\n");
    text += QStringLiteral("MimeType=") + e.mimeTypes.join(QLatin1Char(';')) + QLatin1Char(';') +
            QLatin1Char('\n');
    text += VerbKey + QLatin1Char('=') + EscapeKeyFileValue(e.verb) + QLatin1Char('\n');
    file.write(text.toUtf8());
    return file.commit();
}

bool DesktopClassRegistry::writePackage() const
{
    const QString path = mimePackagePath();
    if (m_classes.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(MimeNamespace);
    xml.writeStartElement(MimeNamespace, QStringLiteral("mime-info"));
    for (auto it = m_classes.cbegin(); it != m_classes.cend(); ++it) {
        xml.writeStartElement(MimeNamespace, QStringLiteral("mime-type"));
        xml.writeAttribute(QStringLiteral("type"), it.key());
        xml.writeTextElement(MimeNamespace, QStringLiteral("comment"), it->info.description);
        if (!it->info.icon.isEmpty()) {
            xml.writeEmptyElement(MimeNamespace, QStringLiteral("icon"));
            xml.writeAttribute(QStringLiteral("name"), it->info.icon);
        }
        if (!it->info.magic.isEmpty()) {
            xml.writeStartElement(MimeNamespace, QStringLiteral("magic"));
            xml.writeAttribute(QStringLiteral("priority"), QStringLiteral("50"));
            xml.writeEmptyElement(MimeNamespace, QStringLiteral("match"));
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("string"));
            xml.writeAttribute(QStringLiteral("offset"), QStringLiteral("0"));
            xml.writeAttribute(QStringLiteral("value"), it->info.magic);
            xml.writeEndElement();
        }
        for (const QString &ext : it->extensions) {
            xml.writeEmptyElement(MimeNamespace, QStringLiteral("glob"));
            xml.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.") + ext);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return file.commit();
}

bool DesktopClassRegistry::Save()
{
    bool ok = true;
    bool entriesChanged = !m_removedIds.isEmpty();
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->changed) {
            ok = writeEntry(it.key(), *it) && ok;
            entriesChanged = true;
        }
    }
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        it->changed = false;
    const QDir applications(applicationsFolder());
    for (const QString &id : std::as_const(m_removedIds)) {
        if (applications.exists(id))
            ok = QFile::remove(applications.filePath(id)) && ok;
    }

    // A class of ours that no verb handles any more has nothing to offer.
    QSet<QString> used;
    for (const Entry &e : std::as_const(m_entries)) {
        for (const QString &type : e.mimeTypes)
            used.insert(type);
    }
    for (auto it = m_classes.begin(); it != m_classes.end();) {
        if (used.contains(it.key())) {
            ++it;
        } else {
            it = m_classes.erase(it);
            m_packageChanged = true;
        }
    }

    MimeAppsList userList(userMimeAppsPath());
    for (const QString &id : std::as_const(m_removedIds))
        userList.removeApplication(id);
    for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it) {
        if (m_entries.contains(it.value()) && !hasDefaultElsewhere(it.key()) &&
            userList.defaultsFor(it.key()).isEmpty())
            userList.setDefault(it.key(), it.value());
    }
    ok = userList.save() && ok;
    m_defaults.clear();
    m_removedIds.clear();

    if (m_packageChanged) {
        ok = writePackage() && ok;
        m_packageChanged = false;
        runTool(QStringLiteral("update-mime-database"),
                {m_folders.dataHome + QStringLiteral("/mime")});
    }
    if (entriesChanged && QFileInfo::exists(applicationsFolder()))
        runTool(QStringLiteral("update-desktop-database"), {applicationsFolder()});
    return ok;
}

} // namespace kelvora
