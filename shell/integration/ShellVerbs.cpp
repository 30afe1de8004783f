// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellVerbs.h"

#include "ClassRegistry.h"
#include "FileTypes.h"
#include "PathText.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kelvora {

namespace {
const QString DocumentExtension = QStringLiteral("kvd");
const QString AddVerb = QStringLiteral("Add to Album Printer");
const QString ViewVerb = QStringLiteral("Album Image Viewer");
const QString OpenVerb = QStringLiteral("Open");
const QString SlideShowVerb = QStringLiteral("Slide Show");
const QString PictureClassKey = QStringLiteral("Kelvora");
const QString DocumentClassKey = QStringLiteral("Kelvora Print Document");
const QString IconName = QStringLiteral("kelvora");

FileClass pictureClass()
{
    return {PictureClassKey, PictureClassKey, IconName, {}, {}, false};
}

FileClass documentClass()
{
    return {DocumentClassKey,
            DocumentClassKey,
            IconName,
            {{QStringLiteral("string"),
              QStringLiteral("0"),
              QStringLiteral("<[Kelvora Printer DOC]>"),
              {},
              {}}},
            {},
            false};
}

// GEM bit images share ".img" with disk images: only a GEM header makes a
// file one. Version 1, a header of 8 or 9 words (or the XIMG mark), then 1 to
// 15 planes and a pattern length below 16.
FileClass gemClass()
{
    const QString word = QStringLiteral("big16");
    const QString small = QStringLiteral("0xfff0");
    const MagicMatch planesAndPattern{
        word,
        QStringLiteral("4"),
        QStringLiteral("0"),
        small,
        {{word, QStringLiteral("6"), QStringLiteral("0"), small, {}}}};
    auto header = [&](const char *versionAndLength) {
        return MagicMatch{QStringLiteral("big32"),
                          QStringLiteral("0"),
                          QLatin1String(versionAndLength),
                          {},
                          {planesAndPattern}};
    };
    const MagicMatch ximg{word,
                          QStringLiteral("0"),
                          QStringLiteral("1"),
                          {},
                          {{QStringLiteral("string"),
                            QStringLiteral("16"),
                            QStringLiteral("XIMG"),
                            {},
                            {planesAndPattern}}}};
    return {QStringLiteral("GEM image"),
            QStringLiteral("GEM image"),
            IconName,
            {header("0x00010008"), header("0x00010009"), ximg},
            QStringLiteral("image/x-gem"),
            true};
}

// The type the database gives the first extension of the group it knows.
QString siblingClass(const DesktopClassRegistry &registry, const QStringList &group)
{
    for (const QString &ext : group) {
        if (const QString type = registry.ReadExtensionClass(ext); !type.isEmpty())
            return type;
    }
    return {};
}

// Extensions whose files are told apart by their header.
const QMap<QString, FileClass> &contentClasses()
{
    static const QMap<QString, FileClass> classes{{QStringLiteral("img"), gemClass()}};
    return classes;
}
} // namespace

DesktopShellVerbs::DesktopShellVerbs(QString programPath, QString icon,
                                     QList<QStringList> pictureExtensions, DesktopFolders folders,
                                     DesktopClassRegistry::ClassLookup lookup)
    : m_programPath(std::move(programPath)), m_icon(std::move(icon)),
      m_extensions(std::move(pictureExtensions)), m_folders(std::move(folders)),
      m_lookup(std::move(lookup))
{}

DesktopShellVerbs DesktopShellVerbs::ForThisProgram()
{
    const QString folder = WithTrailingSlash(QCoreApplication::applicationDirPath());
    const QString program = folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The icon beside the program works for every install; the theme's name
    // is the fall-back.
    const QString iconFile = folder + IconName + QStringLiteral(".svg");
    return DesktopShellVerbs(program, QFileInfo(iconFile).isFile() ? iconFile : IconName,
                             PictureExtensionGroups(), DesktopFolders::FromEnvironment(),
                             &ClassRegistry::ReadExtensionClass);
}

QList<QStringList> DesktopShellVerbs::PictureExtensionGroups()
{
    QList<QStringList> groups;
    for (const FileType &type : FileTypeTable()) {
        QStringList extensions;
        for (const QString &piece : type.patterns.split(QLatin1Char(';'))) {
            if (piece.isEmpty())
                break;
            extensions.append(piece.mid(2));
        }
        groups.append(extensions);
    }
    return groups;
}

QStringList DesktopShellVerbs::PictureExtensions()
{
    QStringList extensions;
    for (const QStringList &group : PictureExtensionGroups())
        extensions += group;
    return extensions;
}

QStringList DesktopShellVerbs::RegisterShellVerbs()
{
    DesktopClassRegistry registry(m_folders, m_lookup);
    auto command = [this](const char *switchText) {
        return VerbCommand{{m_programPath, QLatin1String(switchText)}, m_icon};
    };
    for (const QStringList &group : std::as_const(m_extensions)) {
        for (const QString &ext : group) {
            const auto content = contentClasses().find(ext.toLower());
            const bool byContent = content != contentClasses().end();
            const FileClass cls = byContent ? *content : pictureClass();
            if (!byContent && registry.ReadExtensionClass(ext).isEmpty()) {
                // An extension the database doesn't know holds the same content
                // as its siblings of the table (JFIF files are JPEG files).
                if (const QString type = siblingClass(registry, group); !type.isEmpty())
                    registry.AddExtension(ext, type);
            }
            registry.RegisterVerb(ext, command("/AddAlbumPrinterList"), AddVerb, cls);
            registry.RegisterVerb(ext, command("/ViewImage"), ViewVerb, cls);
            // The user's picture programs keep opening pictures on a double-click.
            registry.KeepEffectiveDefault(byContent ? cls.mimeType
                                                    : registry.ReadExtensionClass(ext));
        }
    }
    registry.RegisterVerb(DocumentExtension, command("/OpenAlbumPrinterList"), OpenVerb,
                          documentClass());
    registry.RegisterVerb(DocumentExtension, command("/OpenListForSlideShow"), SlideShowVerb,
                          documentClass());
    registry.SetDefaultVerb(DocumentExtension, OpenVerb);
    registry.Save();
    return registry.problems();
}

QStringList DesktopShellVerbs::RemoveShellVerbs()
{
    DesktopClassRegistry registry(m_folders, m_lookup);
    for (const QStringList &group : std::as_const(m_extensions)) {
        for (const QString &ext : group) {
            registry.RemoveVerb(ext, AddVerb, PictureClassKey);
            registry.RemoveVerb(ext, ViewVerb, PictureClassKey);
        }
    }
    registry.RemoveVerb(DocumentExtension, OpenVerb, DocumentClassKey);
    registry.RemoveVerb(DocumentExtension, SlideShowVerb, DocumentClassKey);
    // A class that changed owner since registering still loses our verbs.
    for (const QString &verb : {AddVerb, ViewVerb, OpenVerb, SlideShowVerb})
        registry.DeleteVerb(verb);
    registry.Save();
    return registry.problems();
}

} // namespace kelvora
