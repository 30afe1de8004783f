// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <deque>
#include <functional>

namespace kelvora {

// Decodes picture files off the user-interface thread, each reduced to the
// size it will be shown at. Every client (a preview, a viewer, the slide
// show's next picture) asks through its own slot number; a slot holds one
// request, so a newer one makes the older result disappear unseen. Results
// arrive on the thread that owns the loader.
class PictureLoader : public QObject
{
    Q_OBJECT

public:
    // How one request is decoded: path, box (invalid: full size). Runs on a
    // worker thread, so it must be safe to call from several at once.
    using Decode = std::function<DecodedPicture(const QString &path, QSize size)>;

    struct PageRequest
    {
        QString path;
        QSize size;
        int slot = 0;
    };

    explicit PictureLoader(QObject *parent = nullptr);
    ~PictureLoader() override;

    // Waits until every loader's decodes have ended, delivered or not.
    static void waitForDecodes();

    // Replaces the decoding (LoadPictureScaled by default).
    void setDecode(Decode decode);

    // Decodes path to fit inside size (at least 1 x 1; an invalid size asks
    // for the full picture); replaces whatever the slot was waiting for.
    void request(const QString &path, QSize size, int slot = 0);
    // Forgets the slot's request; its result is never delivered.
    void cancel(int slot = 0);
    bool isPending(int slot = 0) const;

    // A page of requests, started in the given order with at most
    // maxRunning() decoding at once. A new page drops every request of the
    // previous one that has not started, and the results of those still
    // running are never delivered.
    void requestPage(const QList<PageRequest> &requests);
    // Drops the page's requests that are waiting or running.
    void cancelPage();
    int maxRunning() const { return m_maxRunning; }
    void setMaxRunning(int count);
    // Page requests not yet started.
    int queuedCount() const { return int(m_queue.size()); }

signals:
    // The newest request of the slot is decoded (picture.ok() false: it
    // could not be read, picture.error says why).
    void loaded(int slot, const QString &path, const kelvora::DecodedPicture &picture);

private:
    struct Queued
    {
        PageRequest request;
        quint64 number;
    };
    void start(const QString &path, QSize size, int slot, quint64 number, bool paged);
    void startQueued();

    Decode m_decode;
    std::deque<Queued> m_queue;
    QList<int> m_pageSlots;
    int m_running = 0;
    int m_maxRunning;
    // The number of the newest request per slot; 0 when none is waiting.
    QHash<int, quint64> m_waiting;
    quint64 m_lastRequest = 0;
};

} // namespace kelvora
