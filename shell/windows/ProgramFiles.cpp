// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFiles.h"

#include "Messages.h"
#include "PathText.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kelvora {

QString ProgramFilePath(const QString &programFolder, const QString &name)
{
    const QString folder = WithTrailingSlash(programFolder);
    for (const QString &path : {folder + QStringLiteral("readme/") + name, folder + name}) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void OpenProgramFile(QWidget *parent, const QString &name, const QString &suffix)
{
    const QString path = ProgramFilePath(QCoreApplication::applicationDirPath(), name);
    if (path.isEmpty()) {
        ShowMessage(parent, MessageIcon::Critical,
                    QStringLiteral("Can't find file '%1'").arg(name));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path + suffix));
}

} // namespace kelvora
