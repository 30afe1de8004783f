// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocControl.h"
#include "PrintMonitor.h"

#include <QObject>
#include <atomic>
#include <memory>

class QThread;

namespace kelvora {

// One print of a document control's pages on a thread of its own, so that
// the window's thread keeps answering the user. The control, its document
// and its printer belong to the job until finished() arrives: the caller
// keeps them alive and unchanged meanwhile. Progress comes as signals,
// delivered on the thread that made the job.
class PrintJob : public QObject
{
    Q_OBJECT

public:
    PrintJob(DocControl &control, PageRanges pages, QObject *parent = nullptr);
    // Stops a job still running and waits for its thread.
    ~PrintJob() override;
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    // Starts the job; once only.
    void start();
    // Asks the job to stop: it checks between pictures and between pages,
    // and then abandons the whole printer document, so no page is sent.
    void cancel() { m_cancel.store(true); }
    bool isCancelled() const { return m_cancel.load(); }
    // How the job ended; valid once finished() arrived.
    PrintResult result() const { return m_result; }

signals:
    void itemPrinted(int page, const QString &fileName, int percent);
    void pageFinished(int page);
    void pictureFailed(const QString &path, const QString &reason);
    void pictureDamaged(const QString &path);
    // The job's thread has ended; result() tells how.
    void finished();

private:
    class Monitor;

    DocControl &m_control;
    const PageRanges m_pages;
    std::atomic<bool> m_cancel{false};
    PrintResult m_result;
    std::unique_ptr<Monitor> m_monitor;
    std::unique_ptr<QThread> m_thread;
};

} // namespace kelvora
