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
    return {PictureClassKey, PictureClassKey, IconName, {}};
}

FileClass documentClass()
{
    return {DocumentClassKey, DocumentClassKey, IconName,
            QStringLiteral("<[Kelvora Printer DOC]>")};
}
} // namespace

DesktopShellVerbs::DesktopShellVerbs(QString programPath, QString icon,
                                     QStringList pictureExtensions, DesktopFolders folders,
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
                             PictureExtensions(), DesktopFolders::FromEnvironment(),
                             &ClassRegistry::ReadExtensionClass);
}

QStringList DesktopShellVerbs::PictureExtensions()
{
    QStringList extensions;
    for (const FileType &type : FileTypeTable()) {
        for (const QString &piece : type.patterns.split(QLatin1Char(';'))) {
            if (piece.isEmpty())
                break;
            extensions.append(piece.mid(2));
        }
    }
    return extensions;
}

void DesktopShellVerbs::RegisterShellVerbs()
{
    DesktopClassRegistry registry(m_folders, m_lookup);
    auto command = [this](const char *switchText) {
        return VerbCommand{{m_programPath, QLatin1String(switchText)}, m_icon};
    };
    for (const QString &ext : std::as_const(m_extensions)) {
        registry.RegisterVerb(ext, command("/AddAlbumPrinterList"), AddVerb, pictureClass());
        registry.RegisterVerb(ext, command("/ViewImage"), ViewVerb, pictureClass());
    }
    registry.RegisterVerb(DocumentExtension, command("/OpenAlbumPrinterList"), OpenVerb,
                          documentClass());
    registry.RegisterVerb(DocumentExtension, command("/OpenListForSlideShow"), SlideShowVerb,
                          documentClass());
    registry.SetDefaultVerb(DocumentExtension, OpenVerb);
    registry.Save();
}

void DesktopShellVerbs::RemoveShellVerbs()
{
    DesktopClassRegistry registry(m_folders, m_lookup);
    for (const QString &ext : std::as_const(m_extensions)) {
        registry.RemoveVerb(ext, AddVerb, PictureClassKey);
        registry.RemoveVerb(ext, ViewVerb, PictureClassKey);
    }
    registry.RemoveVerb(DocumentExtension, OpenVerb, DocumentClassKey);
    registry.RemoveVerb(DocumentExtension, SlideShowVerb, DocumentClassKey);
    // A class that changed owner since registering still loses our verbs.
    for (const QString &verb : {AddVerb, ViewVerb, OpenVerb, SlideShowVerb})
        registry.DeleteVerb(verb);
    registry.Save();
}

} // namespace kelvora
