// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QStringList>

namespace kelvora {

// The drive list: the home folder first, then the mounted volumes. Each
// entry stands for its root folder, which ends with "/".
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    explicit DriveList(QWidget *parent = nullptr);

    // Reads the volumes again, keeping the chosen drive where it still exists.
    void reload();
    QString drive() const;
    QStringList drives() const;
    // Shows the drive that holds the path, without raising a change.
    void setDriveFor(const QString &path);

    // The root among roots that holds path: the longest one that is a
    // leading part of it; empty when none does.
    static QString DriveOf(const QStringList &roots, const QString &path);

signals:
    // The user chose a drive.
    void driveChosen(const QString &root);
};

} // namespace kelvora
