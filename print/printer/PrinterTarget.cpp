// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrinterTarget.h"

#include "CupsJob.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintEngine>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvora {

namespace {

// The options the print dialog keeps for CUPS in the printer's engine.
constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Every message of this file is translated in the "kelvora::PrinterTarget" context.
QString Tr(const char *text)
{
    return QCoreApplication::translate("kelvora::PrinterTarget", text);
}

// Qt's PDF engine does not report failed writes: a full disk leaves a PDF
// cut short that would be renamed into place as if whole. A whole PDF ends in
// "%%EOF" and reaches the disk; for one that does not, writing on past its
// end (the file is thrown away) tells why.
bool WholePdf(const QString &path, QString *reason)
{
    // The file is opened for writing as well because a cut-short file is probed by writing past
    // its end; O_CLOEXEC keeps the descriptor out of any child process started meanwhile. A file
    // that cannot be opened gives the errno reason at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        *reason = WholeFile::ReasonForError(errno);
        return false;
    }
    // Zero-initialised so that, if fstat fails, st_size stays 0: the file counts as not whole and
    // the probe starts at offset 0.
    struct stat info
    {};
    bool whole = false;
    // An empty file, or one whose size cannot be read, is never taken as whole.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        char tail[1024];
        // Only the last 1024 bytes are read: a 5000-byte file is read from offset 3976, a 300-byte
        // file from 0. "%%EOF" anywhere in that tail counts, so line ends after it do not matter.
        const off_t from = std::max<off_t>(0, info.st_size - off_t(sizeof tail));
        const ssize_t got = ::pread(fd, tail, size_t(info.st_size - from), from);
        whole = got > 0 && QByteArrayView(tail, got).contains("%%EOF");
    }
    int error = 0;
    if (!whole) {
        // Up to 16 writes of 64 KiB (1 MiB in all) go past the end, stopping at the first failure,
        // whose errno (such as ENOSPC on a full disk) becomes the reason. If every write succeeds,
        // error stays 0 and the reason given is that the file was cut short.
        const QByteArray probe(64 * 1024, '\0');
        off_t at = info.st_size;
        for (int i = 0; i < 16 && error == 0; ++i) {
            const ssize_t n = ::pwrite(fd, probe.constData(), size_t(probe.size()), at);
            if (n < 0)
                error = errno;
            // A failed write moves on by nothing, a short one by the bytes it wrote.
            at += std::max<ssize_t>(n, 0);
        }
    } else if (::fsync(fd) != 0 && errno != EINVAL) {
        // fsync puts a whole file on the disk so that a failure that shows only on flushing is
        // caught too; EINVAL, from a file system that cannot sync, is not counted as a failure.
        error = errno;
        whole = false;
    }
    ::close(fd);
    // The reason is only written on failure; on success *reason is left as it was.
    if (!whole)
        *reason = error != 0 ? WholeFile::ReasonForError(error) : Tr("the file was cut short");
    return whole;
}

// Turns the user's settings into CUPS name/value pairs in a fixed order: media, copies and
// Collate, sides, landscape, then the options the print dialog kept, appended last.
CupsJob::Options JobOptions(QPrinter &settings)
{
    CupsJob::Options options;
    auto add = [&options](const QByteArray &name, const QByteArray &value) {
        options.append(qMakePair(name, value));
    };
    const QPageLayout layout = settings.pageLayout();
    // A page size without a key sends no media option, and the queue's own default applies.
    if (!layout.pageSize().key().isEmpty())
        add("media", layout.pageSize().key().toLocal8Bit());
    const int copies = settings.copyCount();
    // Copies and Collate are sent only for more than one copy.
    if (copies > 1) {
        add("copies", QByteArray::number(copies));
        if (settings.collateCopies())
            add("Collate", "True");
    }
    switch (settings.duplex()) {
    case QPrinter::DuplexNone:
        add("sides", "one-sided");
        break;
    // Automatic duplex binds on the long edge in portrait and on the short edge in landscape.
    case QPrinter::DuplexAuto:
        add("sides", layout.orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                   : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        add("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        add("sides", "two-sided-short-edge");
        break;
    }
    // landscape is an option without a value.
    if (layout.orientation() == QPageLayout::Landscape)
        add("landscape", "");
    // Only a queue (native format) carries the dialog's CUPS options. The list alternates names
    // and values, so ["a", "1", "b"] adds only a=1, and an unpaired last name is dropped.
    if (settings.outputFormat() == QPrinter::NativeFormat && settings.printEngine()) {
        const QStringList pairs = settings.printEngine()->property(CupsOptionsKey).toStringList();
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            add(pairs[i].toLocal8Bit(), pairs[i + 1].toLocal8Bit());
    }
    return options;
}

bool IsPdfDestination(const QPrinter &settings)
{
    return settings.outputFormat() == QPrinter::PdfFormat;
}

} // namespace

// m_settings is a reference, so the QPrinter passed in must outlive this target.
PrinterTarget::PrinterTarget(QPrinter &settings) : m_settings(settings)
{}

PrinterTarget::~PrinterTarget()
{
    // Destroying the target with a job still open discards that job: nothing is printed and the
    // temporary file is removed.
    abortDocument();
}

const QPaintDevice *PrinterTarget::metricsDevice() const
{
    // While a job is open, text and pictures are measured on the job's own PDF printer, whose
    // layout and resolution were copied from the settings in beginDocument; otherwise on the
    // settings themselves.
    return m_job ? static_cast<const QPaintDevice *>(m_job.get()) : &m_settings;
}

bool PrinterTarget::beginDocument(const QString &title)
{
    // An earlier unfinished job is dropped first, so a second call leaves no stray temporary file
    // behind.
    abortDocument();
    m_error.clear();
    m_failed = false;
    m_pendingSheets = 0;
    m_title = title;

    // The job's file: beside the chosen PDF (so that a rename finishes it),
    // else in the temporary folder until CUPS has taken it.
    QString pattern;
    if (IsPdfDestination(m_settings)) {
        const QString out = m_settings.outputFileName();
        if (out.isEmpty()) {
            m_error = Tr("No file name was given for the PDF file.");
            return false;
        }
        const QFileInfo info(out);
        // For "/home/u/out.pdf" the pattern is "/home/u/.out.pdf.XXXXXX", a hidden file in the
        // same folder, so the final std::rename stays within one file system.
        pattern = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                  QStringLiteral(".XXXXXX");
    } else {
        if (m_settings.printerName().isEmpty()) {
            m_error = Tr("No printer is installed.");
            return false;
        }
        // QTemporaryFile replaces the XXXXXX with characters that make the name unique.
        pattern = QDir::tempPath() + QStringLiteral("/kelvora-print-XXXXXX.pdf");
    }
    QTemporaryFile temp(pattern);
    // The file must outlive `temp`, which is destroyed when this function returns; dropJob or
    // endDocument remove it later.
    temp.setAutoRemove(false);
    if (!temp.open()) {
        // The message names the chosen PDF file for the PDF destination, and the name pattern for
        // a queue.
        m_error = Tr("Cannot write the print file %1: %2")
                      .arg(QDir::toNativeSeparators(IsPdfDestination(m_settings)
                                                        ? m_settings.outputFileName()
                                                        : temp.fileTemplate()),
                           temp.errorString());
        return false;
    }
    m_tempFile = temp.fileName();
    // Closed so that the PDF engine can open the file by name.
    temp.close();

    // The job is always drawn by a PDF writer, even for a queue, with the paper, orientation,
    // resolution and colour mode taken from the settings at this moment.
    m_job = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_job->setOutputFormat(QPrinter::PdfFormat);
    m_job->setOutputFileName(m_tempFile);
    m_job->setPageLayout(m_settings.pageLayout());
    m_job->setResolution(m_settings.resolution());
    m_job->setColorMode(m_settings.colorMode());
    m_job->setDocName(title);
    m_job->setCreator(QStringLiteral("Kelvora"));
    m_painter = std::make_unique<QPainter>();
    // The painter is reset before dropJob, so isDocumentOpen reports false after a failed start.
    if (!m_painter->begin(m_job.get())) {
        m_error = Tr("The printer could not start the document.");
        m_painter.reset();
        dropJob();
        return false;
    }
    return true;
}

bool PrinterTarget::embedsJpeg() const
{
    // In grey the PDF engine stores grey pixels, not JPEG data.
    return m_job && !m_failed && m_job->colorMode() == QPrinter::Color;
}

void PrinterTarget::drawJpeg(const QByteArray &jpeg, QSize pixels, const QRectF &rect)
{
    // When the spool takes the JPEG it returns an image that is painted into the cell now, and the
    // JPEG data itself is written into the PDF by embed() in endDocument; a null image means it
    // was not taken, and the base class draws the JPEG the usual way.
    const QImage standIn = m_pictures.add(jpeg, pixels);
    if (standIn.isNull())
        DrawingTarget::drawJpeg(jpeg, pixels, rect);
    else
        paintImage(standIn, rect, true);
}

bool PrinterTarget::startPendingSheets(int keep)
{
    // Starts sheets until only `keep` breaks remain pending: with 3 pending and keep 1, newPage
    // runs twice and one break is left. A failed newPage marks the whole job failed, and every
    // later drawing is refused.
    while (m_pendingSheets > keep) {
        if (!m_job->newPage()) {
            m_failed = true;
            m_error = Tr("The printer could not start a new sheet.");
            return false;
        }
        --m_pendingSheets;
    }
    return true;
}

QPainter *PrinterTarget::acquirePainter()
{
    // A null painter (no job open, or a failed one) tells the caller to draw nothing.
    if (!m_painter || m_failed)
        return nullptr;
    // A sheet is started only when something is drawn on it, so that a break
    // right before the end adds no blank sheet.
    if (!startPendingSheets(0))
        return nullptr;
    // Paired with the restore in releasePainter, so the pen, transform and clip of one drawing do
    // not carry over to the next.
    m_painter->save();
    return m_painter.get();
}

void PrinterTarget::releasePainter(QPainter *painter)
{
    painter->restore();
}

// Only counts a break; the sheet itself is started by acquirePainter or endDocument.
bool PrinterTarget::newSheet()
{
    if (!m_painter) {
        m_error = Tr("No print job is open.");
        return false;
    }
    if (m_failed)
        return false;
    ++m_pendingSheets;
    return true;
}

bool PrinterTarget::endDocument()
{
    if (!m_painter) {
        m_error = Tr("No print job is open.");
        return false;
    }
    // Blank sheets between drawn ones stay; the last break is dropped.
    const bool sheetsOk = m_failed ? false : startPendingSheets(1);
    m_pendingSheets = 0;
    // The painter is ended even after a failure, so the engine is done with the file before
    // dropJob removes it.
    const bool ended = m_painter->end();
    m_painter.reset();
    // The engine's error state also catches write failures that neither newPage nor end()
    // reported.
    if (!sheetsOk || !ended || m_job->printerState() == QPrinter::Error) {
        if (m_error.isEmpty())
            m_error = Tr("The print file %1 could not be written.").arg(m_tempFile);
        dropJob();
        return false;
    }
    m_job.reset();
    // Sets a message naming the chosen PDF file for the PDF destination, or the temporary file for
    // a queue, drops the job and returns false, so `return cutShort(reason)` ends endDocument.
    const auto cutShort = [this](const QString &reason) {
        m_error = IsPdfDestination(m_settings)
                      ? Tr("Cannot write the PDF file %1: %2.")
                            .arg(QDir::toNativeSeparators(m_settings.outputFileName()), reason)
                      : Tr("The print file %1 could not be written: %2.").arg(m_tempFile, reason);
        dropJob();
        return false;
    };
    // Checked before the pictures go in too: qpdf would mend a cut file
    // into a whole one with pages missing.
    QString reason;
    if (!WholePdf(m_tempFile, &reason))
        return cutShort(reason);
    // embed writes the spooled JPEG data into the temporary file and sets m_error itself when it
    // fails; the spool is emptied either way.
    const bool embedded = m_pictures.embed(m_tempFile, &m_error);
    m_pictures.clear();
    if (!embedded) {
        dropJob();
        return false;
    }
    // Checked again, since the embedding rewrote the file.
    if (!WholePdf(m_tempFile, &reason))
        return cutShort(reason);

    bool ok = true;
    if (IsPdfDestination(m_settings)) {
        const QString out = QFileInfo(m_settings.outputFileName()).absoluteFilePath();
        // QTemporaryFile creates its file for the owner only; the finished PDF is made readable by
        // group and others as well (rw-r--r--).
        QFile::setPermissions(m_tempFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // rename() replaces an old file in one step.
        if (std::rename(QFile::encodeName(m_tempFile).constData(),
                        QFile::encodeName(out).constData()) != 0) {
            m_error = Tr("Cannot write the PDF file %1: %2")
                          .arg(QDir::toNativeSeparators(out), qt_error_string(errno));
            ok = false;
        }
    } else {
        QString error;
        // CUPS receives the job title and the options as the settings stand when the document
        // ends, not when it began.
        if (!CupsJob::Submit(m_settings.printerName(), m_tempFile, m_title, JobOptions(m_settings),
                             &error)) {
            m_error = Tr("The printer %1 did not accept the job: %2")
                          .arg(m_settings.printerName(), error);
            ok = false;
        }
    }
    // Removed whether or not the rename or the submission succeeded; a failure stays in m_error.
    QFile::remove(m_tempFile); // already gone after a rename
    // Cleared so that a later abortDocument, as in the destructor, has no file to remove.
    m_tempFile.clear();
    return ok;
}

void PrinterTarget::abortDocument()
{
    // With no job open, only dropJob's clearing runs.
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    dropJob();
}

// Leaves m_painter to its callers, which reset it first, and keeps m_error, so errorString still
// explains why the job was dropped.
void PrinterTarget::dropJob()
{
    m_job.reset();
    m_pictures.clear();
    if (!m_tempFile.isEmpty())
        QFile::remove(m_tempFile);
    m_tempFile.clear();
    m_pendingSheets = 0;
}

} // namespace kelvora
