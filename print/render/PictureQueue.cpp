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
            // Skipped work not yet begun is dropped; begun, it finishes on
            // its own and is then freed.
            for (qsizetype skipped = 0; skipped < i; ++skipped)
                m_entries[skipped].result.cancel();
            m_entries.remove(0, i + 1);
            return result;
        }
    }
    return std::nullopt;
}

void PictureQueue::clear()
{
    // Work not yet begun is dropped rather than done, so that a page the
    // user moved away from stops at once.
    for (Entry &e : m_entries)
        e.result.cancel();
    for (Entry &e : m_entries)
        e.result.waitForFinished();
    m_entries.clear();
}

} // namespace kelvora
