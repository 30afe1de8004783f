// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvora {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("WholeFile", text);
}

// The errors a user can act on, each with its own words.
constexpr int KnownErrors[] = {ENOSPC, EDQUOT, EFBIG, EROFS, EACCES, EPERM};

// Makes the new file's contents reach the disk's folder entry too, so a crash
// right after the rename does not bring back the old file. Best effort: the
// file itself is already whole.
void SyncFolder(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

WholeFile::WholeFile(const QString &path, Access access)
    : m_path(path), m_access(access), m_file(path)
{}

WholeFile::~WholeFile()
{
    cancel();
}

bool WholeFile::open()
{
    m_reason.clear();
    if (!m_file.open(QIODevice::WriteOnly))
        return failWithDevice();
    if (m_access == Access::OwnerOnly && ::fchmod(m_file.handle(), S_IRUSR | S_IWUSR) != 0)
        return fail(ReasonForError(errno));
    m_sink.start(m_file.handle());
    return true;
}

bool WholeFile::commit()
{
    if (!m_file.isOpen())
        return fail(m_reason.isEmpty() ? ReasonForError(EBADF) : m_reason);
    // Qt's commit() closes with an unchecked flush and renames a short file
    // into place, so each step is checked here first.
    m_sink.close();
    if (m_sink.error() != 0)
        return fail(ReasonForError(m_sink.error()));
    if (m_file.error() != QFileDevice::NoError || !m_file.flush())
        return failWithDevice();
    // Some file systems cannot sync (EINVAL); the data is then as safe as they allow.
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL)
        return fail(ReasonForError(errno));
    if (!m_file.commit())
        return failWithDevice();
    SyncFolder(m_path);
    return true;
}

void WholeFile::cancel()
{
    m_sink.close();
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    m_file.commit(); // removes the temporary file; the target is left alone
}

void WholeFile::Sink::start(int fd)
{
    m_fd = fd;
    m_error = 0;
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WholeFile::Sink::writeData(const char *data, qint64 size)
{
    if (m_error != 0)
        return -1;
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing without an error is a full disk too.
            m_error = n < 0 ? errno : ENOSPC;
            setErrorString(qt_error_string(m_error));
            return -1;
        }
        done += n;
    }
    return done;
}

bool WholeFile::fail(const QString &reason)
{
    m_reason = reason;
    cancel();
    return false;
}

bool WholeFile::failWithDevice()
{
    return fail(ReasonForText(m_file.errorString()));
}

bool WholeFile::Write(const QString &path, const QByteArray &bytes, QString *reason, Access access)
{
    WholeFile file(path, access);
    bool ok = file.open();
    if (ok && file.device()->write(bytes) != bytes.size())
        ok = file.fail(ReasonForError(file.m_sink.error()));
    ok = ok && file.commit();
    if (!ok && reason)
        *reason = file.reason();
    return ok;
}

QString WholeFile::ReasonForError(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Tr("the disk is full");
    case EFBIG:
        return Tr("the file is too large");
    case EROFS:
        return Tr("the disk is read-only");
    case EACCES:
    case EPERM:
        return Tr("permission denied");
    default:
        break;
    }
    const QString text = qt_error_string(error);
    return text.isEmpty() ? text : text.front().toLower() + text.mid(1);
}

QString WholeFile::ReasonForText(const QString &systemText)
{
    // Qt keeps only the system's text of a failed write, not its errno.
    for (const int error : KnownErrors) {
        if (systemText.compare(qt_error_string(error), Qt::CaseInsensitive) == 0)
            return ReasonForError(error);
    }
    if (systemText.isEmpty())
        return Tr("the file could not be written");
    return systemText.front().toLower() + systemText.mid(1);
}

} // namespace kelvora
