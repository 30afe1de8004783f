// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderListing.h"

#include <QMetaObject>

namespace kelvora {

FolderListing::FolderListing(FileTypeCache types, QObject *parent)
    : QObject(parent), m_types(std::move(types))
{
    // One listing at a time: a cancelled one leaves at its next entry, and
    // the type cache is never shared between threads.
    m_pool.setMaxThreadCount(1);
}

FolderListing::~FolderListing()
{
    cancel();
    m_pool.waitForDone();
}

void FolderListing::start(const ListingRequest &request)
{
    const quint64 generation = ++m_generation;
    m_running = true;
    m_pool.start(
        [this, request, generation, batching = m_batching] { run(request, generation, batching); });
}

void FolderListing::cancel()
{
    ++m_generation;
    m_running = false;
}

void FolderListing::setBatchSize(int rows)
{
    m_batching = {std::max(1, rows), std::max(1, rows), 0};
}

void FolderListing::run(const ListingRequest &request, quint64 generation, Batching batching)
{
    if (stale(generation))
        return;
    FolderScan scan(request.folder, request.pattern, request.filter, m_types);
    QList<FileEntry> rows;
    int batchSize = batching.first;
    QElapsedTimer sinceSent;
    sinceSent.start();
    while (std::optional<FileEntry> entry = scan.next()) {
        if (stale(generation))
            return;
        rows.append(std::move(*entry));
        const bool quiet = batching.quietMs > 0 && sinceSent.elapsed() >= batching.quietMs;
        if (rows.size() >= batchSize || quiet) {
            send(rows, generation);
            batchSize = batching.later;
            sinceSent.restart();
        }
    }
    if (!rows.isEmpty())
        send(rows, generation);
    sendFinished(generation);
}

void FolderListing::send(QList<FileEntry> &rows, quint64 generation)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, batch = std::move(rows)] {
            if (!stale(generation))
                emit batchReady(batch);
        },
        Qt::QueuedConnection);
    rows = {};
}

void FolderListing::sendFinished(quint64 generation)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (stale(generation))
                return;
            m_running = false;
            emit finished();
        },
        Qt::QueuedConnection);
}

} // namespace kelvora
