// SPDX-License-Identifier: GPL-3.0-or-later
// The shared thumbnail cache and the cell pictures built on it.
#include "AppInfo.h"
#include "CellPicture.h"
#include "EncodedPhotos.h"
#include "ThumbnailCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelvora;

namespace {

QString Fixture(const char *name)
{
    // KELVORA_FIXTURES is a directory path fixed at build time; the name is appended after a
    // slash.
    return QStringLiteral(KELVORA_FIXTURES "/") + QLatin1String(name);
}

QString WritePhoto(const QString &path, QSize size, QColor colour)
{
    // The picture is one colour, so a thumbnail of it can be checked by a single pixel.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "jpeg", 90);
    return path;
}

int PermissionBits(const QString &path)
{
    // Keeps only the nine owner, group and other bits. This drops Qt's per-user flags, so an exact
    // set such as owner read-write can be compared.
    return int(QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
}

} // namespace

class TestThumbnails : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void namesFollowTheStandard();
    void bucketFor_data();
    void bucketFor();
    void storedEntryCarriesItsKeys();
    void changedFileInvalidatesEntry();
    void validEntryIsNeverRewritten();
    void failureIsRememberedUntilTheFileChanges();
    void cellPictureFillsTheCacheOnce();
    void phonePhotoGetsAStandardEntry_data();
    void phonePhotoGetsAStandardEntry();
    void exifThumbnailUsedWhenLargeEnough_data();
    void exifThumbnailUsedWhenLargeEnough();
    void oddCacheEntriesAreMisses_data();
    void oddCacheEntriesAreMisses();

private:
    // Qt Test calls init before every test function, so each test gets a new directory, and
    // replacing the pointer removes the previous one.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ThumbnailCache> m_cache;
    QString m_photos;
};

void TestThumbnails::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The cache lives inside the temporary directory, so no test touches the user's real thumbnail
    // cache.
    m_cache = std::make_unique<ThumbnailCache>(m_dir->filePath(QStringLiteral("thumbnails")));
    m_photos = m_dir->filePath(QStringLiteral("photos"));
    QVERIFY(QDir().mkpath(m_photos));
}

void TestThumbnails::namesFollowTheStandard()
{
    // The standard's own worked example.
    QCOMPARE(ThumbnailCache::FileUri(QStringLiteral("/home/jens/photos/me.png")),
             QByteArray("file:///home/jens/photos/me.png"));
    // The name is a 32-digit hex digest of the file URI, not of the raw path, followed by .png.
    QCOMPARE(ThumbnailCache::FileName(QStringLiteral("/home/jens/photos/me.png")),
             QStringLiteral("c6ee772d9e49320e97ec29a7eb5b1697.png"));
    // Spaces and non-ASCII letters are escaped in the URI that is hashed.
    QCOMPARE(ThumbnailCache::FileUri(QStringLiteral("/tmp/a b/\u00e9t\u00e9.jpg")),
             QByteArray("file:///tmp/a%20b/%C3%A9t%C3%A9.jpg"));
    const ThumbnailCache cache(QStringLiteral("/x/thumbnails"));
    // A thumbnail path is the root, then the bucket's folder, then the hashed name.
    QCOMPARE(cache.thumbnailPath(QStringLiteral("/home/jens/photos/me.png"),
                                 ThumbnailCache::Bucket::XLarge),
             QStringLiteral("/x/thumbnails/x-large/c6ee772d9e49320e97ec29a7eb5b1697.png"));
    // Failure records sit under fail/ in a folder named after the program's version, so another
    // version looks in another folder and does not see this version's records.
    QCOMPARE(cache.failurePath(QStringLiteral("/home/jens/photos/me.png")),
             QStringLiteral("/x/thumbnails/fail/kelvora-%1/c6ee772d9e49320e97ec29a7eb5b1697.png")
                 .arg(AppInfo::VersionText()));
    // The variable stays set for the rest of the process; DefaultRoot appends thumbnails to it.
    qputenv("XDG_CACHE_HOME", "/some/cache");
    QCOMPARE(ThumbnailCache::DefaultRoot(), QStringLiteral("/some/cache/thumbnails"));
}

void TestThumbnails::bucketFor_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("folder");
    // The rows pin the edges: 128 is still normal, 129 is large, and sizes past the largest bucket
    // stay xx-large.
    QTest::newRow("small cell") << 90 << "normal";
    QTest::newRow("exactly normal") << 128 << "normal";
    QTest::newRow("just above normal") << 129 << "large";
    QTest::newRow("large") << 256 << "large";
    QTest::newRow("x-large") << 400 << "x-large";
    QTest::newRow("xx-large") << 1000 << "xx-large";
    QTest::newRow("beyond the largest") << 3000 << "xx-large";
}

void TestThumbnails::bucketFor()
{
    QFETCH(int, side);
    QFETCH(QString, folder);
    QCOMPARE(ThumbnailCache::FolderName(ThumbnailCache::BucketFor(side)), folder);
}

void TestThumbnails::storedEntryCarriesItsKeys()
{
    const QString photo = WritePhoto(m_photos + QStringLiteral("/p.jpg"), {600, 400}, Qt::red);
    ThumbnailCache::Entry entry;
    // 256 x 171 is 600 x 400 scaled to fit 256: 400 * 256 / 600 = 170.7, which rounds to 171.
    entry.image = QImage(256, 171, QImage::Format_RGB32);
    entry.image.fill(Qt::red);
    entry.sourceSize = {600, 400};
    entry.colors = 16777216;
    entry.dpiX = 300;
    entry.dpiY = 300;
    QVERIFY(m_cache->store(photo, ThumbnailCache::Bucket::Large, entry));

    const QString stored = m_cache->thumbnailPath(photo, ThumbnailCache::Bucket::Large);
    // The file is read by path with Qt's reader, as another program would read it, and the format
    // is detected from the content.
    QImageReader reader(stored);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage png = reader.read();
    // The URI key must be the fully encoded file URI, and MTime the photo's modification time in
    // whole seconds.
    QCOMPARE(png.text(QStringLiteral("Thumb::URI")),
             QUrl::fromLocalFile(photo).toString(QUrl::FullyEncoded));
    QCOMPARE(png.text(QStringLiteral("Thumb::MTime")),
             QString::number(QFileInfo(photo).lastModified().toSecsSinceEpoch()));
    QCOMPARE(png.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("600"));
    // Thumbnails must be owner read-write only, and the root and bucket folders owner-only with
    // search permission.
    QCOMPARE(PermissionBits(stored), int(QFile::ReadOwner | QFile::WriteOwner));
    for (const QString &folder : {m_cache->root(), m_cache->root() + QStringLiteral("/large")})
        QCOMPARE(PermissionBits(folder),
                 int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_cache->root() + QStringLiteral("/large")).entryList(QDir::Files).size(), 1);

    // A request for a smaller bucket is served by the larger thumbnail.
    const ThumbnailCache::Entry back = m_cache->lookup(photo, ThumbnailCache::Bucket::Normal);
    // Colours and DPI written as metadata come back through the lookup along with the image.
    QVERIFY(back.ok());
    QCOMPARE(back.image.size(), QSize(256, 171));
    QCOMPARE(back.sourceSize, QSize(600, 400));
    QCOMPARE(back.colors, qint64(16777216));
    QCOMPARE(back.dpiX, 300);
    // ...but not a request for a larger one.
    QVERIFY(!m_cache->lookup(photo, ThumbnailCache::Bucket::XLarge).ok());
}

void TestThumbnails::changedFileInvalidatesEntry()
{
    const QString photo = WritePhoto(m_photos + QStringLiteral("/p.jpg"), {600, 400}, Qt::red);
    ThumbnailCache::Entry entry;
    entry.image = QImage(128, 85, QImage::Format_RGB32);
    entry.image.fill(Qt::red);
    QVERIFY(m_cache->store(photo, ThumbnailCache::Bucket::Normal, entry));
    QVERIFY(m_cache->lookup(photo, ThumbnailCache::Bucket::Normal).ok());
    QFile file(photo);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The photo's time stamp is moved an hour back, not forward, so any change of time stamp, not
    // only a newer one, must invalidate the entry.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(!m_cache->lookup(photo, ThumbnailCache::Bucket::Normal).ok());
}

// A second store over a valid entry must report success yet leave the file alone.
void TestThumbnails::validEntryIsNeverRewritten()
{
    const QString photo = WritePhoto(m_photos + QStringLiteral("/p.jpg"), {600, 400}, Qt::red);
    ThumbnailCache::Entry entry;
    entry.image = QImage(128, 85, QImage::Format_RGB32);
    entry.image.fill(Qt::red);
    QVERIFY(m_cache->store(photo, ThumbnailCache::Bucket::Normal, entry));
    const QString stored = m_cache->thumbnailPath(photo, ThumbnailCache::Bucket::Normal);
    // Mark the stored file so a rewrite would show.
    QFile mark(stored);
    QVERIFY(mark.open(QIODevice::ReadWrite));
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    // The backdated time stamp marks the file; a rewrite would give it the current time, and the
    // blue fill would replace the red one.
    QVERIFY(mark.setFileTime(old, QFileDevice::FileModificationTime));
    mark.close();
    entry.image.fill(Qt::blue);
    QVERIFY(m_cache->store(photo, ThumbnailCache::Bucket::Normal, entry));
    QCOMPARE(QFileInfo(stored).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    QCOMPARE(QImage(stored).pixelColor(5, 5), QColor(Qt::red));
}

void TestThumbnails::failureIsRememberedUntilTheFileChanges()
{
    const QString broken = m_photos + QStringLiteral("/broken.jpg");
    QVERIFY(QFile::copy(Fixture("pictures/empty.jpg"), broken));
    // QFile::copy keeps the fixture's permissions, and the later ReadWrite opens need the owner's
    // write bit.
    QVERIFY(QFile::setPermissions(broken, QFile::ReadOwner | QFile::WriteOwner));
    // Decoding fails, and with a cache given, LoadCellPicture records the failure; hasFailure must
    // then return the same message.
    const DecodedPicture first = LoadCellPicture(broken, {200, 200}, m_cache.get());
    QVERIFY(!first.ok());
    QVERIFY(QFileInfo::exists(m_cache->failurePath(broken)));
    QString error;
    QVERIFY(m_cache->hasFailure(broken, &error));
    QCOMPARE(error, first.error);

    // Put a good picture in its place with the same time stamp: the record
    // still stands, so the file is not decoded again.
    const QDateTime stamp = QFileInfo(broken).lastModified();
    QVERIFY(QFile::remove(broken));
    WritePhoto(broken, {600, 400}, Qt::green);
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // The failure record is matched on the time stamp alone, so the good picture in its place is
    // never decoded.
    QVERIFY(!LoadCellPicture(broken, {200, 200}, m_cache.get()).ok());

    // A new time stamp is a new version of the file.
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Ten seconds later is enough for the record to stop matching, so the picture is decoded
        // and loads.
        QVERIFY(file.setFileTime(stamp.addSecs(10), QFileDevice::FileModificationTime));
    }
    QVERIFY(LoadCellPicture(broken, {200, 200}, m_cache.get()).ok());
}

void TestThumbnails::cellPictureFillsTheCacheOnce()
{
    const QString photo = WritePhoto(m_photos + QStringLiteral("/p.jpg"), {1200, 800}, Qt::blue);
    // A 1200 x 800 photo in a 200 x 150 cell scales by 200 / 1200, giving 200 x 133 (800 / 6 =
    // 133.3).
    const DecodedPicture cold = LoadCellPicture(photo, {200, 150}, m_cache.get());
    QVERIFY(cold.ok());
    QCOMPARE(cold.sourceSize, QSize(1200, 800));
    // The cell gets its own size; the cache keeps the standard's.
    QCOMPARE(cold.image.size(), QSize(200, 133));
    // The entry goes in Large, the bucket bucketFor gives for a side of 200, and it is stored at
    // 256 x 171 (800 * 256 / 1200 = 170.7).
    const QString stored = m_cache->thumbnailPath(photo, ThumbnailCache::Bucket::Large);
    QVERIFY(QFileInfo::exists(stored));
    QCOMPARE(m_cache->lookup(photo, ThumbnailCache::Bucket::Large).image.size(), QSize(256, 171));

    // Warm: the same answer from the cache, the information included.
    const DecodedPicture warm = LoadCellPicture(photo, {200, 150}, m_cache.get());
    QVERIFY(warm.ok());
    QCOMPARE(warm.sourceSize, cold.sourceSize);
    QCOMPARE(warm.colors, cold.colors);
    QCOMPARE(warm.dpiX, cold.dpiX);
    QCOMPARE(warm.image.size(), cold.image.size());

    // Small pictures are not worth a thumbnail.
    const QString small = WritePhoto(m_photos + QStringLiteral("/s.jpg"), {100, 80}, Qt::blue);
    // The small photo still loads; only the missing Large entry is checked.
    QVERIFY(LoadCellPicture(small, {200, 150}, m_cache.get()).ok());
    QVERIFY(!QFileInfo::exists(m_cache->thumbnailPath(small, ThumbnailCache::Bucket::Large)));
}

void TestThumbnails::phonePhotoGetsAStandardEntry_data()
{
    QTest::addColumn<QString>("suffix");
    for (const char *suffix : {"heic", "avif", "webp", "jxl"})
        QTest::newRow(suffix) << QString::fromLatin1(suffix);
}

// A photo of today's types gets the same valid PNG entry as any JPEG, read
// back without the decoder.
void TestThumbnails::phonePhotoGetsAStandardEntry()
{
    QFETCH(QString, suffix);
    QString photo;
    // EncodePhoto returns an empty text on success and a problem text otherwise; a missing encoder
    // skips the row rather than failing it.
    const QString problem = test::EncodePhoto(test::ColourBlocks({600, 400}), m_photos,
                                              QStringLiteral("phone"), suffix, &photo);
    if (problem.contains(QStringLiteral("not installed")))
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(LoadCellPicture(photo, {200, 150}, m_cache.get()).ok());

    const QString stored = m_cache->thumbnailPath(photo, ThumbnailCache::Bucket::Large);
    QImageReader reader(stored);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage png = reader.read();
    // 600 x 400 scaled into the Large bucket gives 256 x 171, and the source size is kept in the
    // Width and Height keys.
    QCOMPARE(png.size(), QSize(256, 171));
    QCOMPARE(png.text(QStringLiteral("Thumb::URI")),
             QUrl::fromLocalFile(photo).toString(QUrl::FullyEncoded));
    QCOMPARE(png.text(QStringLiteral("Thumb::MTime")),
             QString::number(QFileInfo(photo).lastModified().toSecsSinceEpoch()));
    QCOMPARE(png.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("600"));
    QCOMPARE(png.text(QStringLiteral("Thumb::Image::Height")), QStringLiteral("400"));
    // Each block's middle must be near its own colour, so the PNG holds the real picture and not a
    // blank or channel-swapped one.
    for (int block = 0; block < 4; ++block)
        QVERIFY(test::Near(test::BlockMiddle(png, block), test::BlockColours[block]));
}

void TestThumbnails::exifThumbnailUsedWhenLargeEnough_data()
{
    // exif_thumb.jpg: a blue 600 x 400 photo whose EXIF thumbnail is red,
    // 300 x 200; exif_thumb_letterbox.jpg: the same with a 160 x 120 one.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QColor>("seen");
    QTest::newRow("thumbnail covers the cell")
        << "exif_thumb.jpg" << QSize(150, 150) << QColor(Qt::red);
    // A thumbnail exactly as large as the cell still counts as large enough.
    QTest::newRow("exactly as large") << "exif_thumb.jpg" << QSize(300, 300) << QColor(Qt::red);
    QTest::newRow("cell larger: decoded")
        << "exif_thumb.jpg" << QSize(400, 400) << QColor(Qt::blue);
    // The 160 x 120 thumbnail covers a 100 x 100 cell, but its 4:3 shape differs from the photo's
    // 3:2, so the photo is decoded instead.
    QTest::newRow("other proportions: decoded")
        << "exif_thumb_letterbox.jpg" << QSize(100, 100) << QColor(Qt::blue);
}

void TestThumbnails::exifThumbnailUsedWhenLargeEnough()
{
    QFETCH(QString, file);
    QFETCH(QSize, cell);
    QFETCH(QColor, seen);
    const QString path = QStringLiteral(KELVORA_FIXTURES "/viewers/") + file;
    // Without a cache, every row chooses afresh between the EXIF thumbnail and decoding the photo.
    const DecodedPicture picture = LoadCellPicture(path, cell, nullptr);
    QVERIFY(picture.ok());
    // The source size is the full photo's even when the EXIF thumbnail supplied the pixels.
    QCOMPARE(picture.sourceSize, QSize(600, 400));
    const QColor centre =
        picture.image.pixelColor(picture.image.width() / 2, picture.image.height() / 2);
    // The loose thresholds leave room for JPEG's colour error at the centre pixel.
    const bool redSeen = centre.red() > 200 && centre.blue() < 60;
    const bool blueSeen = centre.blue() > 200 && centre.red() < 60;
    // On failure, the message shows the centre colour that was actually seen.
    QVERIFY2(seen == QColor(Qt::red) ? redSeen : blueSeen, qPrintable(centre.name()));
}

void TestThumbnails::oddCacheEntriesAreMisses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to a valid thumbnail") << "link";
    QTest::newRow("valid thumbnail padded past the size cap") << "huge";
}

// Whatever sits in the cache in a thumbnail's place, a lookup reads at most
// a thumbnail's size from a plain file and never waits; a new thumbnail then
// replaces the odd entry.
void TestThumbnails::oddCacheEntriesAreMisses()
{
    QFETCH(QString, kind);
    const QString photo = WritePhoto(m_photos + QStringLiteral("/p.jpg"), {600, 400}, Qt::red);
    const auto bucket = ThumbnailCache::Bucket::Normal;
    ThumbnailCache::Entry entry;
    entry.image = QImage(128, 85, QImage::Format_RGB32);
    entry.image.fill(Qt::red);
    QVERIFY(m_cache->store(photo, bucket, entry));
    QVERIFY(m_cache->lookup(photo, bucket).ok());
    const QString stored = m_cache->thumbnailPath(photo, bucket);
    const QByteArray name = QFile::encodeName(stored);
    // The file keeps its valid PNG at the start and only grows one byte past the cap.
    if (kind == u"huge") {
        QFile file(stored);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.resize(ThumbnailCache::MaxFileBytes + 1));
    } else {
        // The real thumbnail is moved aside, which frees its name for the link or fifo and gives
        // the link case a valid target.
        const QString aside = m_dir->filePath(QStringLiteral("aside.png"));
        QVERIFY(QFile::rename(stored, aside));
        if (kind == u"zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), stored));
        else if (kind == u"link")
            QVERIFY(QFile::link(aside, stored));
        else
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    }

    // All four kinds must be misses, including a link to a valid thumbnail.
    QVERIFY(!m_cache->lookup(photo, bucket).ok());

    // Storing must replace the odd entry with a plain file under the cap rather than write through
    // a link, and the next lookup must then hit.
    QVERIFY(m_cache->store(photo, bucket, entry));
    QVERIFY(QFileInfo(stored).isFile() && !QFileInfo(stored).isSymLink());
    QVERIFY(QFileInfo(stored).size() < ThumbnailCache::MaxFileBytes);
    QVERIFY(m_cache->lookup(photo, bucket).ok());
}

QTEST_MAIN(TestThumbnails)
#include "tst_thumbnails.moc"
