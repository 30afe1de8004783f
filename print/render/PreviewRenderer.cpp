// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewRenderer.h"

#include "PreviewTarget.h"

#include <QThread>

namespace kelvora {

// Stops a page, between two pictures, once a newer one is wanted.
class PreviewRenderer::Monitor : public PrintMonitor
{
public:
    Monitor(const PreviewRenderer &renderer, quint64 number)
        : m_renderer(renderer), m_number(number)
    {}
    void itemPrinted(int, const QString &, int) override {}
    bool cancelRequested() override { return !m_renderer.isWanted(m_number); }

private:
    const PreviewRenderer &m_renderer;
    quint64 m_number;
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
            Monitor monitor(*this, number);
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
