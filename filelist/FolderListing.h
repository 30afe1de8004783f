// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileEntry.h"
#include "FileTypeCache.h"
#include "FolderLister.h"
#include "RowOrder.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <atomic>

namespace kelvora {

// What one listing reads.
struct ListingRequest
{
    QString folder;
    QString pattern;
    AttributeFilter filter;
    // Each batch comes sorted so, with its sort keys.
    RowOrder order{FileEntry::Name, Qt::AscendingOrder};
};

// Lists folders on a thread of its own and hands the rows back in batches,
// so the window's thread never waits for the disk. Only the newest listing
// reports: starting another (or cancelling) stops the running one at its
// next entry, and its batches still on the way are dropped.
class FolderListing : public QObject
{
    Q_OBJECT

public:
    // types: the "Type" texts, used only on the listing thread from now on.
    explicit FolderListing(FileTypeCache types, QObject *parent = nullptr);
    ~FolderListing() override;

    void start(const ListingRequest &request);
    void cancel();
    // From start() to finished(), or until cancelled.
    bool isRunning() const { return m_running; }

    // Rows per batch. The first batch is small, so the first screenful
    // shows at once; each later one is as large as all before it together,
    // so merging them into the list costs as much as the rows, whatever
    // their number. A batch also goes out when the listing has been quiet
    // for a while (a slow disk, a filter few files pass). A size set here
    // makes every batch that size.
    void setBatchSize(int rows);

signals:
    void batchReady(const SortedRows &rows);
    void finished();

private:
    struct Batching
    {
        int first = 256;
        int later = 4096;    // at least; 0: the first size for good
        qint64 quietMs = 40; // 0: only by size
    };
    void run(const ListingRequest &request, quint64 generation, Batching batching);
    bool stale(quint64 generation) const { return generation != m_generation.load(); }
    void send(SortedRows rows, quint64 generation);
    void sendFinished(quint64 generation);

    FileTypeCache m_types; // the listing thread's alone
    Batching m_batching;
    std::atomic<quint64> m_generation{0};
    bool m_running = false;
    // Last: destroyed first, so no listing outlives the members it uses.
    QThreadPool m_pool;
};

} // namespace kelvora
