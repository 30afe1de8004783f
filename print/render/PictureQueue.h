// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PicturePreparer.h"

#include <QFuture>
#include <QList>
#include <QThreadPool>
#include <optional>

namespace kelvora {

// Pictures prepared ahead on worker threads while the page is drawn. Drawing
// itself stays on the calling thread; only decoding, turning and scaling
// move out.
class PictureQueue
{
public:
    PictureQueue();
    ~PictureQueue();
    PictureQueue(const PictureQueue &) = delete;
    PictureQueue &operator=(const PictureQueue &) = delete;

    // Starts preparing a request unless it is already queued.
    void enqueue(const PictureRequest &request);
    bool isQueued(const PictureRequest &request) const;
    // The prepared picture for a queued request (waits for it); requests
    // queued before it are dropped. Nothing when it was never queued.
    std::optional<PreparedPicture> take(const PictureRequest &request);
    // Drops everything, waiting for running work to end.
    void clear();
    int size() const { return int(m_entries.size()); }

private:
    struct Entry
    {
        PictureRequest request;
        QFuture<PreparedPicture> result;
    };
    QList<Entry> m_entries;
    QThreadPool m_pool;
};

} // namespace kelvora
