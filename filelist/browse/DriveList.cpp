// SPDX-License-Identifier: GPL-3.0-or-later
#include "DriveList.h"

#include "PathText.h"

#include <QDir>
#include <QIcon>
#include <QSignalBlocker>
#include <QStorageInfo>

namespace kelvora {

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("Drive1"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Keeps the box narrow: its width comes from about six characters plus the icon, not from the
    // longest volume label.
    setMinimumContentsLength(6);
    reload();
    // activated fires only on user choice, so reload() and setDriveFor() changing the index never
    // emit driveChosen.
    connect(this, &QComboBox::activated, this,
            [this](int index) { emit driveChosen(itemData(index).toString()); });
}

void DriveList::reload()
{
    const QString current = drive();
    // Blocks change signals while the items are cleared and added, so the passing index changes of
    // rebuilding do not reach listeners.
    const QSignalBlocker blocker(this);
    clear();
    const QString home = WithTrailingSlash(QDir::homePath());
    addItem(QIcon::fromTheme(QStringLiteral("user-home")),
            tr("Home (%1)").arg(QDir::toNativeSeparators(QDir::homePath())), home);
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = WithTrailingSlash(volume.rootPath());
        // Skips a root already listed, such as a volume mounted twice or one that is the home
        // folder itself.
        if (findData(root) >= 0)
            continue;
        QString label = root;
        const QString name = volume.displayName();
        // The label gains the volume's name only when that name says more than the root path.
        if (!name.isEmpty() && name != volume.rootPath())
            label = QStringLiteral("%1 (%2)").arg(name, root);
        const bool removable = root.startsWith(QStringLiteral("/media/")) ||
                               root.startsWith(QStringLiteral("/run/media/"));
        addItem(QIcon::fromTheme(removable ? QStringLiteral("drive-removable-media")
                                           : QStringLiteral("drive-harddisk")),
                label, root);
    }
    const int keep = findData(current);
    // The previous drive is kept when it is still listed; otherwise the home entry at index 0 is
    // chosen.
    setCurrentIndex(keep >= 0 ? keep : 0);
}

QString DriveList::drive() const
{
    return currentData().toString();
}

QStringList DriveList::drives() const
{
    QStringList roots;
    for (int i = 0; i < count(); ++i)
        roots.append(itemData(i).toString());
    return roots;
}

QString DriveList::DriveOf(const QStringList &roots, const QString &path)
{
    // The trailing "/" makes "/media/x" count as inside root "/media/x/" while "/media/xy" does
    // not.
    const QString target = WithTrailingSlash(path);
    QString best;
    for (const QString &root : roots) {
        // The longest root wins: for "/home/u/pics" with roots "/" and "/home/u/", both match and
        // "/home/u/" is returned.
        if (target.startsWith(root) && root.size() > best.size())
            best = root;
    }
    return best;
}

void DriveList::setDriveFor(const QString &path)
{
    const int index = findData(DriveOf(drives(), path));
    if (index >= 0) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
}

} // namespace kelvora
