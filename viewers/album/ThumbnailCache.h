// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kelvora {

// The desktop's shared thumbnail cache, as file managers keep it:
// <root>/{normal,large,x-large,xx-large}/<md5 of the file URI>.png, each PNG
// naming its file (Thumb::URI) and the file's modification time
// (Thumb::MTime), and <root>/fail/<program>/ for files that could not be
// read. An entry counts only while the file's modification time is unchanged.
// Safe to use from several threads: every call works on files alone.
class ThumbnailCache
{
public:
    enum class Bucket
    {
        Normal,  // 128
        Large,   // 256
        XLarge,  // 512
        XXLarge, // 1024
    };

    // What the file said about itself when the thumbnail was made.
    struct Entry
    {
        QImage image;
        QSize sourceSize;   // 0 x 0 when the entry does not say
        qint64 colors = -1; // -1 when the entry does not say
        int dpiX = 0;
        int dpiY = 0;
        bool ok() const { return !image.isNull(); }
    };

    // root: the thumbnails folder; empty: $XDG_CACHE_HOME/thumbnails.
    explicit ThumbnailCache(const QString &root = {});

    // The largest cache file read: a 1024-pixel thumbnail is far smaller.
    static constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;

    QString root() const { return m_root; }
    static QString DefaultRoot();

    // The canonical file:// URI of a local path (three slashes, escaped).
    static QByteArray FileUri(const QString &path);
    static QString FileName(const QString &path);
    static int Side(Bucket bucket);
    static QString FolderName(Bucket bucket);
    // The smallest bucket whose thumbnails are at least longest pixels on
    // their long side; the largest when none is.
    static Bucket BucketFor(int longestSide);

    QString thumbnailPath(const QString &path, Bucket bucket) const;
    QString failurePath(const QString &path) const;

    // A valid thumbnail of bucket or a larger one; none when the file
    // changed since, is not readable, or lies inside the cache itself.
    Entry lookup(const QString &path, Bucket bucket) const;
    // Writes the thumbnail (already fitted into the bucket) unless a valid
    // one is there; false when it could not be written.
    bool store(const QString &path, Bucket bucket, const Entry &entry) const;

    // Whether a failure to read the file is on record for its current
    // version; *error receives the reason that was recorded.
    bool hasFailure(const QString &path, QString *error = nullptr) const;
    bool recordFailure(const QString &path, const QString &error) const;

    // Whether the path lies inside the cache (never thumbnailed).
    bool contains(const QString &path) const;

private:
    bool writePng(const QString &target, const QImage &image) const;
    bool ensureFolder(const QString &folder) const;

    QString m_root;
};

} // namespace kelvora
