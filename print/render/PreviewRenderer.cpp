// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewRenderer.h"

#include "PreviewTarget.h"

#include <QElapsedTimer>
#include <QThread>

namespace kelvora {

// Stops a page, between two pictures, once a newer one is wanted, and
// hands the page drawn so far out now and then, so that a page of many
// pictures fills in on screen rather than appearing at the end.
class PreviewRenderer::Monitor : public PrintMonitor
{
public:
    Monitor(PreviewRenderer &renderer, quint64 number, const PreviewTarget &page)
        : m_renderer(renderer), m_number(number), m_page(page)
    {
        m_clock.start();
    }
    void itemPrinted(int, const QString &, int) override {}
    bool cancelRequested() override { return !m_renderer.isWanted(m_number); }
    void cellDrawn(int page) override
    {
        if (m_clock.elapsed() < m_nextPart || !m_renderer.isWanted(m_number))
            return;
        m_nextPart = m_clock.elapsed() + PartInterval;
        // Shared, not copied: the next drawing on the page detaches it.
        emit m_renderer.pagePartlyDrawn(m_number, page, m_page.image());
    }

private:
    PreviewRenderer &m_renderer;
    quint64 m_number;
    const PreviewTarget &m_page;
    QElapsedTimer m_clock;
    qint64 m_nextPart = PartInterval;
};

PreviewRenderer::PreviewRenderer(DocControl &control, QObject *parent)
    : QObject(parent), m_control(control)
{
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->setObjectName(QStringLiteral("preview pages"));
    m_thread->start();
}

PreviewRenderer::~PreviewRenderer()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop.store(true);
    }
    m_wake.notify_one();
    m_thread->wait();
}

quint64 PreviewRenderer::request(const Request &request)
{
    quint64 number = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_pending = request;
        number = m_newest.load() + 1;
        m_newest.store(number);
    }
    m_wake.notify_one();
    return number;
}

void PreviewRenderer::run()
{
    for (;;) {
        Request next;
        quint64 number = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop.load() || m_pending.has_value(); });
            if (m_stop.load())
                return;
            next = *m_pending;
            m_pending.reset();
            number = m_newest.load();
        }
        QImage image;
        PrintResult result;
        {
            // Ended before the picture leaves the thread: no painter is left on it.
            PreviewTarget page(next.dpi);
            page.setSheet(next.sheet.width(), next.sheet.height(), next.unit, next.zoom);
            Monitor monitor(*this, number, page);
            result = m_control.PreviewPage(page, next.page, next.zoom, next.outlines, &monitor);
            image = page.image();
        }
        if (result.status == PrintResult::Cancelled || !isWanted(number))
            continue;
        const QString error = result.status == PrintResult::Failed ? result.error : QString();
        emit pageReady(number, next.page, image, error);
    }
}

} // namespace kelvora
