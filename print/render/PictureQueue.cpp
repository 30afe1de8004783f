// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureQueue.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvora {

PictureQueue::PictureQueue()
{
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

PictureQueue::~PictureQueue()
{
    clear();
}

bool PictureQueue::isQueued(const PictureRequest &request) const
{
    for (const Entry &e : m_entries) {
        if (e.request == request)
            return true;
    }
    return false;
}

void PictureQueue::enqueue(const PictureRequest &request)
{
    if (isQueued(request))
        return;
    m_entries.append({request, QtConcurrent::run(&m_pool, PreparePicture, request)});
}

std::optional<PreparedPicture> PictureQueue::take(const PictureRequest &request)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].request == request) {
            PreparedPicture result = m_entries[i].result.result();
            // Skipped work finishes on its own and is then freed.
            m_entries.remove(0, i + 1);
            return result;
        }
    }
    return std::nullopt;
}

void PictureQueue::clear()
{
    for (Entry &e : m_entries)
        e.result.waitForFinished();
    m_entries.clear();
}

} // namespace kelvora
