// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureLoader.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kelvora {

// Small pictures of the print list's files. Each is decoded off the
// user-interface thread, fitted and centred in one box so every row lines up,
// and kept in memory while the file is unchanged (same path, modification
// time and size). Only the files last asked for are decoded: a list scrolled
// quickly through thousands of rows never queues more than one screenful.
class RowThumbnails : public QObject
{
    Q_OBJECT

public:
    // box: the logical size of every thumbnail; pixelRatio: device pixels
    // per logical pixel, so thumbnails stay sharp on dense screens.
    explicit RowThumbnails(QSize box, qreal pixelRatio = 1.0, QObject *parent = nullptr);

    // A box that fits a row of text in the given line height.
    static QSize BoxFor(int lineHeight);

    QSize box() const { return m_box; }

    // The thumbnail of the file as it is on disk now; null while it has not
    // been decoded. A file that cannot be read gets errorPicture().
    QImage thumbnail(const QString &path) const;
    // Stand-ins, each the size of a thumbnail.
    const QImage &placeholder() const { return m_placeholder; }
    const QImage &blankCell() const { return m_blankCell; }
    const QImage &errorPicture() const { return m_errorPicture; }

    // The files now in view, in the order they are seen. Those without a
    // thumbnail are decoded; what was asked for before and is not yet
    // started is dropped, unless it is still wanted.
    void request(const QStringList &paths);
    // Files asked for and not yet arrived.
    int pendingCount() const { return int(m_pending.size()); }

    // Replaces how a file is read (tests count and shape the decodes).
    void setDecode(PictureLoader::Decode decode);
    // How many thumbnails are kept before the least recently used go.
    void setCapacity(int thumbnails) { m_cache.setMaxCost(thumbnails); }

signals:
    // The file's thumbnail has arrived (or its error picture).
    void thumbnailReady(const QString &path);

private:
    static QString KeyFor(const QString &path);
    QImage fitted(const QImage &picture) const;
    void arrived(int slot, const QString &path, const DecodedPicture &picture);

    QSize m_box;
    qreal m_pixelRatio;
    QImage m_placeholder;
    QImage m_blankCell;
    QImage m_errorPicture;
    PictureLoader *m_loader;
    PictureLoader::Decode m_decode;
    // Least recently used thumbnails go first; keyed by KeyFor().
    mutable QCache<QString, QImage> m_cache;
    // The keys of the page being decoded, by the loader's slot number.
    QHash<int, QString> m_slotKeys;
    QSet<QString> m_pending;
};

} // namespace kelvora
