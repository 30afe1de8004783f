// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileEntry.h"
#include "FileTypeCache.h"
#include "FolderLister.h"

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

    // Rows per batch; the first batch is smaller so the first screenful
    // shows at once. A batch also goes out when the listing has been quiet
    // for a while (a slow disk, a filter few files pass), except with a size
    // set here, which makes the batches a fixed size.
    void setBatchSize(int rows);

signals:
    void batchReady(const QList<FileEntry> &rows);
    void finished();

private:
    struct Batching
    {
        int first = 256;
        int later = 4096;
        qint64 quietMs = 40; // 0: only by size
    };
    void run(const ListingRequest &request, quint64 generation, Batching batching);
    bool stale(quint64 generation) const { return generation != m_generation.load(); }
    void send(QList<FileEntry> &rows, quint64 generation);
    void sendFinished(quint64 generation);

    FileTypeCache m_types; // the listing thread's alone
    Batching m_batching;
    std::atomic<quint64> m_generation{0};
    bool m_running = false;
    // Last: destroyed first, so no listing outlives the members it uses.
    QThreadPool m_pool;
};

} // namespace kelvora
