// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs a save out of room for real: a tiny tmpfs in the test's own mount
// namespace (root in CI, or an unprivileged user namespace), filled until
// only a little space is left. Where no namespace can be made (a container
// without the right), a file size limit makes writes fail with EFBIG instead.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kelvora::test {

// Call from the test class's static initMain(), before any thread starts
// (unshare refuses a process with several threads). Mounts made afterwards
// are private to the test and vanish with it.
inline bool &PrivateMounts()
{
    static bool entered = false;
    return entered;
}

inline void EnterPrivateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return;
        auto writeProc = [](const char *file, const QByteArray &text) {
            QFile f(QString::fromLatin1(file));
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        writeProc("/proc/self/setgroups", "deny");
        if (!writeProc("/proc/self/uid_map",
                       QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
            !writeProc("/proc/self/gid_map",
                       QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
            return;
    }
    // Keep our mounts from reaching the rest of the system.
    PrivateMounts() = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

class SmallDisk
{
public:
    // A file system of the given size (a whole number of pages).
    explicit SmallDisk(qint64 bytes)
    {
        if (!PrivateMounts() || !m_dir.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        m_mounted = ::mount("kelvora-small", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                            MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isValid() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes up all the room but about `leave` bytes with a file named filler.
    bool fill(qint64 leave)
    {
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        qint64 size = 0;
        for (;;) {
            const qint64 n = filler.write(block);
            if (n <= 0)
                break;
            size += n;
        }
        filler.close();
        return size >= leave && filler.resize(size - leave);
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// While alive, no file may grow past `bytes`: writes beyond fail with EFBIG
// (the signal that would kill the process is ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = nullptr;
};

// The names in a folder, sorted, for proving nothing was left behind.
inline QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace kelvora::test
