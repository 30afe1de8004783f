// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFiles.h"

#include "Messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kelvora {

QString ProgramFile(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    for (const QString &path : {folder + QStringLiteral("readme/") + name, folder + name}) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void OpenHelpFile(QWidget *parent)
{
    const QString name = QStringLiteral("readme.htm");
    const QString path = ProgramFile(name);
    if (path.isEmpty()) {
        ShowMessage(parent, MessageIcon::Critical,
                    QStringLiteral("Can't find file '%1'").arg(name));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace kelvora
