// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileAttributes.h"

#include <QFile>
#include <QFileInfo>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kelvora {

WriteAccess WriteAccess::forFolder(const QString &folder)
{
    WriteAccess access;
    // The effective user and group are used, as the system does when it checks write access.
    access.m_user = ::geteuid();
    access.m_groups.append(::getegid());
    // The first call only counts the supplementary groups. If the second call returns a different
    // count, the list changed in between and the supplementary groups are left out.
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        QList<gid_t> more(count);
        if (::getgroups(count, more.data()) == count)
            access.m_groups.append(more);
    }
    struct statvfs fs;
    // If statvfs fails, the mount is treated as writable.
    access.m_readOnlyMount =
        ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY);
    return access;
}

bool WriteAccess::canWrite(const QFileInfo &info) const
{
    if (m_readOnlyMount)
        return false;
    // permission() with only mode bits reads them from the cached status;
    // permissions() would also ask the system about the current user.
    if (m_user == 0)
        return info.permission(QFile::WriteOwner) || info.permission(QFile::WriteGroup) ||
               info.permission(QFile::WriteOther);
    // Only the first matching class counts: an owner whose own write bit is clear cannot write
    // even when the group or other bit allows it, which mirrors the system's check.
    if (info.ownerId() == m_user)
        return info.permission(QFile::WriteOwner);
    if (m_groups.contains(info.groupId()))
        return info.permission(QFile::WriteGroup);
    return info.permission(QFile::WriteOther);
}

FileAttributes FileAttributes::of(const QFileInfo &info, const WriteAccess &access)
{
    FileAttributes a;
    a.hidden = info.fileName().startsWith(QLatin1Char('.'));
    a.system = !info.isFile();
    // A path that does not exist, such as a dangling link, is never read-only, though it is
    // system.
    a.readOnly = info.exists() && !access.canWrite(info);
    return a;
}

// For example, a hidden read-only file gives "HR", and a plain writable file gives "N".
QString FileAttributes::letters() const
{
    QString text;
    if (hidden)
        text += QLatin1Char('H');
    if (normal())
        text += QLatin1Char('N');
    if (readOnly)
        text += QLatin1Char('R');
    if (system)
        text += QLatin1Char('S');
    return text;
}

} // namespace kelvora
