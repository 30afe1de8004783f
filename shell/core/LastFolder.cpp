// SPDX-License-Identifier: GPL-3.0-or-later
#include "LastFolder.h"

#include "PathText.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelvora {

namespace {

const QString Key = QStringLiteral("LastFolder");

bool IsFolder(const QString &path)
{
    // A path counts only when it is non-empty and names an existing directory.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString LastFolder()
{
    // The program's name serves as both app and section. A stored folder that has since been
    // deleted or unmounted falls through to the Pictures folder.
    const QString stored = ReadSetting(AppName, AppName, Key, QString());
    if (IsFolder(stored))
        return WithTrailingSlash(stored);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (IsFolder(pictures))
        return WithTrailingSlash(pictures);
    // The home folder is the last resort and is not checked.
    return WithTrailingSlash(QDir::homePath());
}

void RememberLastFolder(const QString &folder)
{
    // The folder is stored with its trailing slash, so what LastFolder returns has the same form.
    if (!folder.isEmpty())
        WriteSetting(AppName, AppName, Key, WithTrailingSlash(folder));
}

} // namespace kelvora
