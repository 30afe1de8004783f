// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailCache.h"

#include "AppInfo.h"
#include "ThumbnailPng.h"
#include "WholeFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvora {

namespace {

// Keys shared with other programs that use the same cache. lookup and store read and write them as
// PNG text.
const QString KeyUri = QStringLiteral("Thumb::URI");
const QString KeyMTime = QStringLiteral("Thumb::MTime");
const QString KeySize = QStringLiteral("Thumb::Size");
const QString KeyWidth = QStringLiteral("Thumb::Image::Width");
const QString KeyHeight = QStringLiteral("Thumb::Image::Height");
// Our own additions, in the namespace the standard leaves to programs.
const QString KeyColors = QStringLiteral("X-Kelvora::Colors");
const QString KeyDpiX = QStringLiteral("X-Kelvora::DpiX");
const QString KeyDpiY = QStringLiteral("X-Kelvora::DpiY");
const QString KeyError = QStringLiteral("X-Kelvora::Error");

// Read, write and search for the owner only, which is 0700 on Unix.
constexpr QFile::Permissions OwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner |
                                               QFile::ExeOwner | QFile::ReadUser |
                                               QFile::WriteUser | QFile::ExeUser;

QString MTimeText(const QFileInfo &info)
{
    // Whole seconds since the epoch, as text. It is compared as a string with the stored
    // Thumb::MTime.
    return QString::number(info.lastModified().toSecsSinceEpoch());
}

// The bytes of a cache file, when it is a plain file of a thumbnail's size.
// Anything else in the cache (a link to a device, a fifo, a huge file) is
// somebody else's doing and counts as no thumbnail: it is never followed,
// waited on or read without end.
QByteArray ReadCacheFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW refuses a link and O_NONBLOCK keeps a fifo from blocking the open. The type and
    // size are then checked by fstat on the same descriptor, so the file checked is the one read.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat info
    {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size <= ThumbnailCache::MaxFileBytes) {
        bytes.resize(qsizetype(info.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            // A read cut short by a signal is retried. End of file or an error stops the loop, and
            // only the bytes that arrived are kept.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    return bytes;
}

// The PNG, when it names this file in this version.
QImage ReadValid(const QString &thumbnail, const QByteArray &uri, const QString &mtime)
{
    const QByteArray bytes = ReadCacheFile(thumbnail);
    if (bytes.isEmpty())
        return {};
    const QImage image = DecodeThumbnailPng(bytes);
    if (image.isNull())
        return {};
    // The URI and the modification time must both match. A moved or edited file makes its old
    // thumbnail count as none.
    if (image.text(KeyUri).toUtf8() != uri || image.text(KeyMTime) != mtime)
        return {};
    return image;
}

} // namespace

ThumbnailCache::ThumbnailCache(const QString &root) : m_root(root.isEmpty() ? DefaultRoot() : root)
{
    // Made absolute and cleaned, so contains() can compare it as a prefix with cleaned paths.
    m_root = QDir::cleanPath(QFileInfo(m_root).absoluteFilePath());
}

QString ThumbnailCache::DefaultRoot()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored, just like an unset one.
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/thumbnails");
}

QByteArray ThumbnailCache::FileUri(const QString &path)
{
    // Cleaning first makes "dir/../a.jpg" and "a.jpg" give the same URI, and so the same cache
    // file name.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return QUrl::fromLocalFile(absolute).toEncoded();
}

QString ThumbnailCache::FileName(const QString &path)
{
    // The name is the 32-character hex MD5 of the encoded URI, plus ".png".
    return QString::fromLatin1(
               QCryptographicHash::hash(FileUri(path), QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

int ThumbnailCache::Side(Bucket bucket)
{
    switch (bucket) {
    case Bucket::Normal:
        return 128;
    case Bucket::Large:
        return 256;
    case Bucket::XLarge:
        return 512;
    case Bucket::XXLarge:
        return 1024;
    }
    // Reached only for a value outside the enum.
    return 128;
}

QString ThumbnailCache::FolderName(Bucket bucket)
{
    switch (bucket) {
    case Bucket::Normal:
        return QStringLiteral("normal");
    case Bucket::Large:
        return QStringLiteral("large");
    case Bucket::XLarge:
        return QStringLiteral("x-large");
    case Bucket::XXLarge:
        return QStringLiteral("xx-large");
    }
    return QStringLiteral("normal");
}

// Examples: 100 gives Normal, 300 gives XLarge, and 600 or even 3000 give XXLarge.
ThumbnailCache::Bucket ThumbnailCache::BucketFor(int longestSide)
{
    for (Bucket b : {Bucket::Normal, Bucket::Large, Bucket::XLarge}) {
        if (longestSide <= Side(b))
            return b;
    }
    return Bucket::XXLarge;
}

QString ThumbnailCache::thumbnailPath(const QString &path, Bucket bucket) const
{
    return m_root + QLatin1Char('/') + FolderName(bucket) + QLatin1Char('/') + FileName(path);
}

QString ThumbnailCache::failurePath(const QString &path) const
{
    // Each program version has its own failure folder, so a newer version retries files an older
    // one could not read.
    return m_root + QStringLiteral("/fail/kelvora-") + AppInfo::VersionText() + QLatin1Char('/') +
           FileName(path);
}

bool ThumbnailCache::contains(const QString &path) const
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The trailing slash keeps a sibling folder such as "<root>2" from counting as inside.
    return absolute.startsWith(m_root + QLatin1Char('/'));
}

ThumbnailCache::Entry ThumbnailCache::lookup(const QString &path, Bucket bucket) const
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || contains(path))
        return {};
    const QByteArray uri = FileUri(path);
    const QString mtime = MTimeText(info);
    // The search runs from the requested bucket upward and takes the first valid thumbnail. A
    // larger one serves a smaller cell; a smaller one is never used.
    for (int b = int(bucket); b <= int(Bucket::XXLarge); ++b) {
        QImage image = ReadValid(thumbnailPath(path, Bucket(b)), uri, mtime);
        if (image.isNull())
            continue;
        Entry entry;
        // Missing or non-numeric size text gives 0 x 0, which is an invalid size.
        entry.sourceSize = QSize(image.text(KeyWidth).toInt(), image.text(KeyHeight).toInt());
        bool known = false;
        const qint64 colors = image.text(KeyColors).toLongLong(&known);
        // Missing or non-numeric colours give -1, as Entry documents.
        entry.colors = known ? colors : -1;
        entry.dpiX = image.text(KeyDpiX).toInt();
        entry.dpiY = image.text(KeyDpiY).toInt();
        entry.image = std::move(image);
        return entry;
    }
    return {};
}

bool ThumbnailCache::ensureFolder(const QString &folder) const
{
    // Each level we create is the owner's alone; levels that exist keep the
    // permissions the user gave them.
    const QString relative = QDir(m_root).relativeFilePath(folder);
    QString current = m_root;
    // The leading empty level stands for the root itself, so the root is checked and, if need be,
    // created first. A folder equal to the root gives the relative path ".".
    QStringList levels = {QString()};
    if (relative != u".")
        levels += relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &level : levels) {
        if (!level.isEmpty())
            current += QLatin1Char('/') + level;
        if (QFileInfo(current).isDir())
            continue;
        // Levels are created one at a time, so only the ones made here get owner-only permissions.
        // A failure to set them is ignored.
        if (!QDir().mkpath(current))
            return false;
        QFile::setPermissions(current, OwnerOnlyFolder);
    }
    return true;
}

bool ThumbnailCache::writePng(const QString &target, const QImage &image) const
{
    const QString folder = QFileInfo(target).path();
    if (!ensureFolder(folder))
        return false;
    // Written whole (the owner's alone) and renamed over the target, so a
    // reader never sees half a thumbnail. A link in the cache is replaced,
    // never written through.
    if (QFileInfo(target).isSymLink())
        QFile::remove(target);
    const QByteArray png = EncodeThumbnailPng(image);
    // An empty encoding counts as a failed write.
    return !png.isEmpty() && WholeFile::Write(target, png, nullptr, WholeFile::Access::OwnerOnly);
}

bool ThumbnailCache::store(const QString &path, Bucket bucket, const Entry &entry) const
{
    const QFileInfo info(path);
    if (entry.image.isNull() || !info.isFile() || !info.isReadable() || contains(path))
        return false;
    const QString target = thumbnailPath(path, bucket);
    const QByteArray uri = FileUri(path);
    const QString mtime = MTimeText(info);
    // Returning early means a valid thumbnail from any program is kept unchanged.
    if (!ReadValid(target, uri, mtime).isNull())
        return true; // still valid: never rewritten
    QImage image = entry.image;
    image.setText(KeyUri, QString::fromUtf8(uri));
    image.setText(KeyMTime, mtime);
    // The file's size in bytes, from the same QFileInfo as the modification time.
    image.setText(KeySize, QString::number(info.size()));
    image.setText(QStringLiteral("Software"), QStringLiteral("Kelvora"));
    if (entry.sourceSize.isValid()) {
        image.setText(KeyWidth, QString::number(entry.sourceSize.width()));
        image.setText(KeyHeight, QString::number(entry.sourceSize.height()));
    }
    // Written only when known, so a later lookup gives -1 again when there was none.
    if (entry.colors >= 0)
        image.setText(KeyColors, QString::number(entry.colors));
    image.setText(KeyDpiX, QString::number(entry.dpiX));
    image.setText(KeyDpiY, QString::number(entry.dpiY));
    return writePng(target, image);
}

bool ThumbnailCache::hasFailure(const QString &path, QString *error) const
{
    const QFileInfo info(path);
    // Only reads. Unlike recordFailure it does not check readability or whether the path lies in
    // the cache.
    if (!info.isFile())
        return false;
    const QImage mark = ReadValid(failurePath(path), FileUri(path), MTimeText(info));
    if (mark.isNull())
        return false;
    if (error)
        *error = mark.text(KeyError);
    return true;
}

bool ThumbnailCache::recordFailure(const QString &path, const QString &error) const
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || contains(path))
        return false;
    // A 1 x 1 transparent PNG carries the failure, so the same URI and modification-time check as
    // for thumbnails decides whether it still counts.
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    mark.setText(KeyUri, QString::fromUtf8(FileUri(path)));
    mark.setText(KeyMTime, MTimeText(info));
    mark.setText(QStringLiteral("Software"), QStringLiteral("Kelvora"));
    if (!error.isEmpty())
        mark.setText(KeyError, error);
    return writePng(failurePath(path), mark);
}

} // namespace kelvora
