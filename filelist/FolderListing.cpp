// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderListing.h"

#include <QMetaObject>
#include <utility>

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
    m_batching = {std::max(1, rows), 0, 0};
}

void FolderListing::run(const ListingRequest &request, quint64 generation, Batching batching)
{
    if (stale(generation))
        return;
    FolderScan scan(request.folder, request.pattern, request.filter, m_types);
    // The sort keys are the costly part of sorting: made here, not on the
    // window's thread.
    const QCollator collator(QLocale::system());
    QList<FileEntry> rows;
    qsizetype sent = 0;
    qsizetype batchSize = batching.first;
    QElapsedTimer sinceSent;
    sinceSent.start();
    const auto sendRows = [&] {
        sent += rows.size();
        send(SortRows(std::exchange(rows, {}), request.order, collator), generation);
        if (batching.later > 0)
            batchSize = std::max<qsizetype>(batching.later, sent);
        sinceSent.restart();
    };
    while (std::optional<FileEntry> entry = scan.next()) {
        if (stale(generation))
            return;
        rows.append(std::move(*entry));
        // Early on also after a quiet while, but never a batch so small
        // that merging it costs more than its share.
        const bool quiet = batching.quietMs > 0 && sinceSent.elapsed() >= batching.quietMs &&
                           rows.size() * 4 >= sent;
        if (rows.size() >= batchSize || quiet)
            sendRows();
    }
    if (!rows.isEmpty())
        sendRows();
    sendFinished(generation);
}

void FolderListing::send(SortedRows rows, quint64 generation)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, batch = std::move(rows)] {
            if (!stale(generation))
                emit batchReady(batch);
        },
        Qt::QueuedConnection);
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
