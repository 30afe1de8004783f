// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <sys/types.h>

class QFileInfo;

namespace kelvora {

// Decides whether the current user may write a file from its owner and mode
// bits, so a listing asks the system about the user once instead of once per
// file. The superuser, who may write anything, counts a file as read-only
// when nobody has write permission, as its owner would.
class WriteAccess
{
public:
    // The current user, for files in a folder (a read-only mount makes every
    // file read-only).
    static WriteAccess forFolder(const QString &folder);

    bool canWrite(const QFileInfo &info) const;

private:
    uid_t m_user = 0;
    QList<gid_t> m_groups;
    bool m_readOnlyMount = false;
};

// The file attributes the list shows and filters on, as they exist here:
// hidden is a leading "."; read-only is a file the user cannot write; system
// is anything that is not a regular file (fifo, socket, device, dangling
// link). Archive, compressed and temporary never apply.
struct FileAttributes
{
    bool hidden = false;
    bool readOnly = false;
    bool system = false;

    static FileAttributes of(const QFileInfo &info, const WriteAccess &access);

    bool normal() const { return !hidden && !readOnly && !system; }
    // One letter per attribute in the fixed order A C H N R S T.
    QString letters() const;
};

} // namespace kelvora
