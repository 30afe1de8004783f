// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace kelvora {

// Writes a file whole or not at all: the bytes go to a temporary file that
// replaces the target only after every write, the flush and the sync to disk
// have succeeded. On any failure the target keeps its old contents, no
// temporary file is left, and reason() says why in words a user understands
// ("the disk is full"), for callers that name the file in their own message.
//
//     WholeFile file(path);
//     if (!file.open()) ... file.reason()
//     write into *file.device() ...
//     if (!file.commit()) ... file.reason()
class WholeFile
{
public:
    enum class Access
    {
        Default,   // a new file gets the usual permissions, a replaced one keeps its own
        OwnerOnly, // readable and writable by the owner alone (0600)
    };

    explicit WholeFile(const QString &path, Access access = Access::Default);
    ~WholeFile(); // cancels unless committed
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    bool open();
    // Where to write; a failed write is remembered and fails commit().
    QIODevice *device() { return &m_sink; }
    // Flushes, syncs and renames into place; false (target untouched) on any failure.
    bool commit();
    // Drops what was written; the target keeps its old contents.
    void cancel();

    const QString &path() const { return m_path; }
    // Why open() or commit() failed, in lower case for the middle of a sentence.
    const QString &reason() const { return m_reason; }

    // The whole of bytes as the file at path. On failure *reason (if given)
    // says why.
    static bool Write(const QString &path, const QByteArray &bytes, QString *reason = nullptr,
                      Access access = Access::Default);

    // The reason for a failed system call's errno ("the disk is full" for
    // ENOSPC), and for a system error text as Qt reports it.
    static QString ReasonForError(int error);
    static QString ReasonForText(const QString &systemText);

private:
    // Writes straight to the temporary file's descriptor, keeping the errno of
    // a failed write (QSaveFile reports a full disk only as "Unknown error").
    class Sink : public QIODevice
    {
    public:
        void start(int fd);
        int error() const { return m_error; }

    protected:
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *data, qint64 size) override;

    private:
        int m_fd = -1;
        int m_error = 0;
    };

    bool fail(const QString &reason);
    bool failWithDevice();

    QString m_path;
    Access m_access;
    QSaveFile m_file;
    Sink m_sink;
    QString m_reason;
};

} // namespace kelvora
