// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureLoader.h"

#include "PictureDecoder.h"

#include <QFutureWatcher>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvora {

namespace {

// Not Qt's global pool: Qt's own painting splits large fills and smooth
// scaling into pieces on that pool and waits for them, so a decode of
// several hundred milliseconds queued there stops the window from painting.
QThreadPool &DecodingPool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace

PictureLoader::PictureLoader(QObject *parent)
    : QObject(parent), m_decode(LoadPictureScaled),
      m_maxRunning(std::max(1, DecodingPool().maxThreadCount()))
{}

// Decodes still running finish on the pool; their watchers go with us and
// nobody hears of them.
PictureLoader::~PictureLoader() = default;

void PictureLoader::waitForDecodes()
{
    DecodingPool().waitForDone();
}

void PictureLoader::setDecode(Decode decode)
{
    m_decode = decode ? std::move(decode) : Decode(LoadPictureScaled);
}

void PictureLoader::setMaxRunning(int count)
{
    m_maxRunning = std::max(1, count);
    startQueued();
}

void PictureLoader::request(const QString &path, QSize size, int slot)
{
    const quint64 number = ++m_lastRequest;
    m_waiting.insert(slot, number);
    start(path, size, slot, number, false);
}

void PictureLoader::requestPage(const QList<PageRequest> &requests)
{
    cancelPage();
    for (const PageRequest &r : requests) {
        const quint64 number = ++m_lastRequest;
        m_waiting.insert(r.slot, number);
        m_pageSlots.append(r.slot);
        m_queue.push_back({r, number});
    }
    startQueued();
}

void PictureLoader::cancelPage()
{
    m_queue.clear();
    for (int slot : std::as_const(m_pageSlots))
        m_waiting.remove(slot);
    m_pageSlots.clear();
}

void PictureLoader::startQueued()
{
    while (m_running < m_maxRunning && !m_queue.empty()) {
        const Queued next = m_queue.front();
        m_queue.pop_front();
        start(next.request.path, next.request.size, next.request.slot, next.number, true);
    }
}

void PictureLoader::start(const QString &path, QSize size, int slot, quint64 number, bool paged)
{
    auto *watcher = new QFutureWatcher<DecodedPicture>(this);
    if (paged)
        ++m_running;
    connect(watcher, &QFutureWatcher<DecodedPicture>::finished, this,
            [this, watcher, path, slot, number, paged] {
                watcher->deleteLater();
                if (paged) {
                    --m_running;
                    startQueued();
                }
                if (m_waiting.value(slot) != number)
                    return; // replaced or cancelled meanwhile
                m_waiting.remove(slot);
                if (paged)
                    m_pageSlots.removeOne(slot);
                emit loaded(slot, path, watcher->result());
            });
    const QSize box = size.isValid() ? size.expandedTo(QSize(1, 1)) : QSize();
    const Decode decode = m_decode;
    watcher->setFuture(
        QtConcurrent::run(&DecodingPool(), [decode, path, box] { return decode(path, box); }));
}

void PictureLoader::cancel(int slot)
{
    m_waiting.remove(slot);
}

bool PictureLoader::isPending(int slot) const
{
    return m_waiting.contains(slot);
}

} // namespace kelvora
