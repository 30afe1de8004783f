// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintJob.h"

#include <QThread>

namespace kelvora {

// Hears the control on the job's thread and passes everything on as the
// job's signals, which Qt queues to the receivers' threads.
class PrintJob::Monitor : public PrintMonitor
{
public:
    explicit Monitor(PrintJob &job) : m_job(job) {}
    void itemPrinted(int page, const QString &fileName, int percent) override
    {
        emit m_job.itemPrinted(page, fileName, percent);
    }
    bool cancelRequested() override { return m_job.isCancelled(); }
    void pageFinished(int page) override { emit m_job.pageFinished(page); }
    void pictureFailed(const QString &path, const QString &reason) override
    {
        emit m_job.pictureFailed(path, reason);
    }
    void pictureDamaged(const QString &path) override { emit m_job.pictureDamaged(path); }

private:
    PrintJob &m_job;
};

PrintJob::PrintJob(DocControl &control, PageRanges pages, QObject *parent)
    : QObject(parent), m_control(control), m_pages(std::move(pages)),
      m_monitor(std::make_unique<Monitor>(*this))
{}

PrintJob::~PrintJob()
{
    if (!m_thread)
        return;
    cancel();
    m_thread->wait();
}

void PrintJob::start()
{
    if (m_thread)
        return;
    m_thread.reset(
        QThread::create([this] { m_result = m_control.Print(m_pages, m_monitor.get()); }));
    m_thread->setObjectName(QStringLiteral("print job"));
    // The thread's own finished() is emitted on it; the job's reaches the
    // caller's thread after the result was written.
    connect(m_thread.get(), &QThread::finished, this, &PrintJob::finished, Qt::QueuedConnection);
    m_thread->start();
}

} // namespace kelvora
