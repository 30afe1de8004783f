// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PainterTarget.h"
#include "PdfJpegSpool.h"

#include <QPrinter>
#include <memory>

class QPainter;

namespace kelvora {

// The current printer as a drawing target. A job is always drawn into a
// temporary PDF first: on success it becomes the chosen PDF file or goes to
// the CUPS queue; an abandoned job leaves nothing behind and prints nothing.
class PrinterTarget : public PainterTarget, public PrintTarget
{
public:
    // settings: the printer as the user chose it (queue or PDF file, paper,
    // orientation, copies); the target follows its changes.
    explicit PrinterTarget(QPrinter &settings);
    ~PrinterTarget() override;

    TargetKind kind() const override { return TargetKind::Printer; }
    bool beginDocument(const QString &title) override;
    bool newSheet() override;
    bool endDocument() override;
    void abortDocument() override;
    bool isDocumentOpen() const override { return m_painter != nullptr; }
    QString errorString() const override { return m_error; }

    bool embedsJpeg() const override;
    void drawJpeg(const QByteArray &jpeg, QSize pixels, const QRectF &rect) override;

protected:
    const QPaintDevice *metricsDevice() const override;
    QPainter *acquirePainter() override;
    void releasePainter(QPainter *painter) override;

private:
    bool startPendingSheets(int keep);
    void dropJob();

    QPrinter &m_settings;
    std::unique_ptr<QPrinter> m_job;
    std::unique_ptr<QPainter> m_painter;
    PdfJpegSpool m_pictures;
    QString m_tempFile;
    QString m_title;
    int m_pendingSheets = 0;
    bool m_failed = false;
    QString m_error;
};

} // namespace kelvora
