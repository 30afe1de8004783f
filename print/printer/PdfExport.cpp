// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfExport.h"

#include "DocControl.h"
#include "DocFile.h"
#include "LayoutStore.h"
#include "QtPrinterSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <unistd.h>

namespace kelvora {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("kelvora::PdfExport", text);
}

QString DamagedLine(const QString &path)
{
    return Tr("Damaged, printed only as far as it could be read: %1")
        .arg(QDir::toNativeSeparators(path));
}

// One line per page, for a person watching the terminal.
class TerminalProgress : public PrintMonitor
{
public:
    // Page lines appear only when standard error is a terminal; lines about failed or damaged
    // pictures are written whatever m_show is.
    TerminalProgress(QTextStream &err, int first, int last)
        : m_err(err), m_first(first), m_last(last), m_show(isatty(STDERR_FILENO) == 1)
    {}
    // Per-item progress is ignored and cancelling is never requested, so a headless export runs to
    // its end.
    void itemPrinted(int, const QString &, int) override {}
    bool cancelRequested() override { return false; }
    // Printing goes on without the picture, but the user learns why.
    void pictureFailed(const QString &path, const QString &reason) override
    {
        // Each path is reported once, even when the picture appears on several pages.
        if (m_failed.contains(path))
            return;
        m_failed.insert(path);
        m_err << Tr("Cannot read the picture %1: %2").arg(QDir::toNativeSeparators(path), reason)
              << Qt::endl;
    }
    void pictureDamaged(const QString &path) override
    {
        if (m_damaged.contains(path))
            return;
        m_damaged.insert(path);
        m_err << DamagedLine(path) << Qt::endl;
    }
    // A picture already named before printing.
    void namedDamaged(const QString &path) { m_damaged.insert(path); }
    void pageFinished(int page) override
    {
        if (!m_show)
            return;
        // Page numbers count from m_first. With first 1 and last 12, page 5 prints "Printed page 5
        // of 12"; with first 3, page 5 would print "3 of 10".
        m_err << Tr("Printed page %1 of %2").arg(page - m_first + 1).arg(m_last - m_first + 1)
              << Qt::endl;
    }

private:
    QTextStream &m_err;
    int m_first;
    int m_last;
    bool m_show;
    QSet<QString> m_failed;
    QSet<QString> m_damaged;
};

} // namespace

// Exit codes: 2 for a missing output path or an unreadable document, 3 for a document with no
// pictures, 4 when the layout cannot be prepared, 5 when printing fails, and 0 on success.
int PrintDocumentToPdf(const QString &docPath, const QString &pdfPath, QTextStream &err)
{
    const QString doc = QDir::toNativeSeparators(docPath);
    const QFileInfo out(pdfPath);
    if (pdfPath.isEmpty() || out.isDir()) {
        err << Tr("No output file was given for the PDF.") << Qt::endl;
        return 2;
    }

    QtPrinterSystem printers;
    printers.selectPdfFile(out.absoluteFilePath());
    DocControl control(printers);
    // Keys that Setup had to reset are reported, but they do not stop the export.
    if (const QStringList reset = control.Setup(DocControl::StoredPrinter::KeepCurrent);
        !reset.isEmpty())
        err << LayoutStore::ResetKeysMessage(reset) << Qt::endl;

    const DocFileResult read = DocFile::LoadDOCFile(control.aDoc(), docPath);
    if (!read) {
        err << Tr("Cannot print %1: %2").arg(doc, read.message) << Qt::endl;
        return 2;
    }
    if (control.aDoc().Count() == 0) {
        err << Tr("The document %1 holds no pictures; nothing was printed.").arg(doc) << Qt::endl;
        return 3;
    }
    // completeBaseName keeps everything up to the last dot, so "album.v2.kdoc" gives the job title
    // "album.v2".
    control.setJobTitle(QFileInfo(docPath).completeBaseName());
    const PrintResult layout = control.PrepareLayout();
    if (!layout.ok()) {
        err << layout.error << Qt::endl;
        return 4;
    }
    // Pictures that cannot be decoded are named as the pages print, with the
    // reason; here the soft ones and the ones cut short.
    const int pages = control.aDoc().PageCount();
    TerminalProgress progress(err, 1, pages);
    // Low-resolution warnings are only printed. Damaged pictures are printed and also recorded in
    // progress, so its pictureDamaged callback does not report them a second time.
    for (const PictureWarning &warning : control.CheckPictures()) {
        if (warning.problem == PictureWarning::Problem::LowResolution) {
            err << Tr("Below %1 ppi, may print blurred: %2")
                       .arg(LowResolutionPpi)
                       .arg(PictureWarningLines({warning}).constFirst())
                << Qt::endl;
        } else if (warning.problem == PictureWarning::Problem::Damaged) {
            err << DamagedLine(warning.path) << Qt::endl;
            progress.namedDamaged(warning.path);
        }
    }
    // The whole document is printed as one range, from page 1 to the last page.
    const PrintResult result = control.Print(PageRanges{PageRange{1, pages}}, &progress);
    if (!result.ok()) {
        err << Tr("Printing %1 failed: %2").arg(doc, result.error) << Qt::endl;
        return 5;
    }
    return 0;
}

} // namespace kelvora
