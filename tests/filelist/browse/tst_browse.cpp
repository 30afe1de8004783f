// SPDX-License-Identifier: GPL-3.0-or-later
// The browsing layer: fitted drawing, favourites, drives, the picture loader.
#include "DriveList.h"
#include "FavoriteFolders.h"
#include "FittedPicture.h"
#include "PictureLoader.h"
#include "SettingsStore.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtTest>
#include <atomic>

using namespace kelvora;

namespace {

QString Fixture(const char *name)
{
    // KELVORA_FIXTURES is a string literal joined to the folder at compile time, so every fixture
    // path lies under its pictures folder.
    return QStringLiteral(KELVORA_FIXTURES "/pictures/") + QLatin1String(name);
}

// Lets every decode still running finish and its result reach the loader,
// so a result that should never arrive has had every chance to.
void Settle()
{
    // Waiting first matters, because a decode still running could post its result after the event
    // passes below had already run.
    PictureLoader::waitForDecodes();
    // Results posted from decode threads to this thread are delivered here, so Record sees them
    // before the test counts.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// One loaded signal's arguments, plus whether the slot ran on the loader's own thread.
struct Delivery
{
    int slot;
    QString path;
    DecodedPicture picture;
    bool onOwnerThread;
};

// Records what the loader delivers, and on which thread; got must outlive
// the loader.
void Record(PictureLoader &loader, QList<Delivery> &got)
{
    // Passing the loader as the context object makes the lambda run in the loader's thread, queued
    // when the signal comes from a decode thread, and drops the connection when the loader is
    // destroyed.
    QObject::connect(
        &loader, &PictureLoader::loaded, &loader,
        [&got, &loader](int slot, const QString &path, const DecodedPicture &picture) {
            got.append({slot, path, picture, QThread::currentThread() == loader.thread()});
        });
}

} // namespace

class TestBrowse : public QObject
{
    Q_OBJECT

private slots:
    void fittedRect_data();
    void fittedRect();
    void favoritesAddOnce();
    void favoriteOfDeletedFolderCanBeRemoved();
    void driveOf();
    void loaderDecodesAtAskedSize_data();
    void loaderDecodesAtAskedSize();
    void loaderNewestRequestWins();
    void loaderSlotsAreIndependent();
    void loaderCancelledResultNeverArrives();
    void loaderPageRunsInOrderAndDropsStale();
    void loaderLeavesQtPoolToPainting();
};

void TestBrowse::fittedRect_data()
{
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRectF>("expected");
    // With a 100 by 100 area and ratio 2, the width 100 gives height 50, and centring leaves 25
    // above and below.
    QTest::newRow("wide picture touches the sides")
        << QSizeF(100, 100) << 2.0 << QRectF(0, 25, 100, 50);
    QTest::newRow("tall picture touches top and bottom")
        << QSizeF(100, 100) << 0.5 << QRectF(25, 0, 50, 100);
    QTest::newRow("equal ratio fills the area")
        << QSizeF(200, 100) << 2.0 << QRectF(0, 0, 200, 100);
    // At ratio 400 the height would be 105 / 400 = 0.2625; the test expects at least one pixel,
    // centred at y 48 so the centre stays at 48.5.
    QTest::newRow("a thin band keeps one pixel")
        << QSizeF(105, 97) << 400.0 << QRectF(0, 48, 105, 1);
    // At ratio 0.001 the width would be 97 * 0.001 = 0.097, kept at one pixel and centred at x 52.
    QTest::newRow("a tall needle keeps one pixel")
        << QSizeF(105, 97) << 0.001 << QRectF(52, 0, 1, 97);
}

void TestBrowse::fittedRect()
{
    QFETCH(QSizeF, area);
    QFETCH(double, ratio);
    QFETCH(QRectF, expected);
    const QRectF got = FittedRect(area, ratio);
    // Only the size and the centre are compared; the expected rect's position follows from the
    // centre.
    QCOMPARE(got.width(), expected.width());
    QCOMPARE(got.height(), expected.height());
    QCOMPARE(got.center(), QRectF(QPointF(), area).center());
}

void TestBrowse::favoritesAddOnce()
{
    // Clearing the stored favourites section first keeps entries from earlier runs out of the
    // list.
    RemoveSection(AppName, FavoriteFolders::Section);
    QTemporaryDir dir;
    // The folder is given with a trailing slash, and the list is expected to return it in exactly
    // that form.
    const QString folder = dir.path() + QLatin1Char('/');
    FavoriteFolders::Add(folder);
    // A second Add of the same folder leaves a single entry.
    FavoriteFolders::Add(folder);
    QCOMPARE(FavoriteFolders::List(), QStringList{folder});
    QCOMPARE(FavoriteFolders::ExistingFolder(folder), folder);
    QVERIFY(FavoriteFolders::Remove(folder));
    QVERIFY(FavoriteFolders::List().isEmpty());
}

void TestBrowse::favoriteOfDeletedFolderCanBeRemoved()
{
    RemoveSection(AppName, FavoriteFolders::Section);
    QString folder;
    {
        QTemporaryDir dir;
        folder = dir.path() + QLatin1Char('/');
        // QTemporaryDir removes its folder when it leaves this scope, so the stored favourite then
        // names a folder that no longer exists.
        FavoriteFolders::Add(folder);
    }
    QCOMPARE(FavoriteFolders::List(), QStringList{folder});
    // It cannot be opened, but it can be taken off the list.
    QVERIFY(FavoriteFolders::ExistingFolder(folder).isEmpty());
    QVERIFY(FavoriteFolders::Remove(folder));
    QVERIFY(FavoriteFolders::List().isEmpty());
    // Remove reports false when the folder was not on the list.
    QVERIFY(!FavoriteFolders::Remove(folder));
}

void TestBrowse::driveOf()
{
    const QStringList roots{"/home/ann/", "/", "/media/ann/CARD/"};
    // Both "/" and the card root are prefixes of the path; the expected answer is the longer, more
    // specific root.
    QCOMPARE(DriveList::DriveOf(roots, "/media/ann/CARD/DCIM"), QString("/media/ann/CARD/"));
    // A path equal to a root without its trailing slash still maps to that root.
    QCOMPARE(DriveList::DriveOf(roots, "/home/ann"), QString("/home/ann/"));
    // A path under no other root falls back to "/".
    QCOMPARE(DriveList::DriveOf(roots, "/usr/share/"), QString("/"));
}

void TestBrowse::loaderDecodesAtAskedSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("ok");
    QTest::newRow("photo reduced") << Fixture("quad.jpg") << QSize(24, 24) << true;
    QTest::newRow("turned photo reduced") << Fixture("exif_rot6.jpg") << QSize(16, 16) << true;
    // An invalid size asks for no reduction, so the limit checked below is the picture's own
    // source size.
    QTest::newRow("invalid size: full picture") << Fixture("quad.png") << QSize() << true;
    // A 0 by 0 box is valid, and the test expects it raised to at least 1 by 1 rather than an
    // empty image.
    QTest::newRow("empty size: one pixel at least") << Fixture("quad.png") << QSize(0, 0) << true;
    QTest::newRow("file without picture data") << Fixture("empty.jpg") << QSize(64, 64) << false;
    QTest::newRow("missing file") << Fixture("not-there.png") << QSize(64, 64) << false;
}

void TestBrowse::loaderDecodesAtAskedSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, box);
    QFETCH(bool, ok);
    QList<Delivery> got;
    PictureLoader loader;
    Record(loader, got);
    QSignalSpy spy(&loader, &PictureLoader::loaded);
    // The last argument is the slot; the request stays pending until its result is delivered.
    loader.request(path, box, 3);
    QVERIFY(loader.isPending(3));
    // Waits up to 20 seconds for the signal.
    QVERIFY(spy.wait(20000));
    QVERIFY(!loader.isPending(3));
    QCOMPARE(got.size(), 1);
    const Delivery &d = got.first();
    QCOMPARE(d.slot, 3);
    QCOMPARE(d.path, path);
    QVERIFY(d.onOwnerThread);
    QCOMPARE(d.picture.ok(), ok);
    if (!ok) {
        QVERIFY(!d.picture.error.isEmpty());
        return;
    }
    // For QSize(0, 0), expandedTo gives a 1 by 1 limit; for QSize() the limit is the decoded
    // source size, since isValid is false.
    const QSize limit = box.isValid() ? box.expandedTo(QSize(1, 1)) : d.picture.sourceSize;
    QVERIFY2(
        d.picture.image.width() <= limit.width() && d.picture.image.height() <= limit.height(),
        qPrintable(
            QStringLiteral("%1 x %2").arg(d.picture.image.width()).arg(d.picture.image.height())));
}

void TestBrowse::loaderNewestRequestWins()
{
    QList<Delivery> got;
    PictureLoader loader;
    Record(loader, got);
    // The slow decode first, so it would arrive last if nothing stopped it.
    loader.request(Fixture("huge.png"), QSize(200, 200));
    // Both requests use the default slot, so this one replaces the huge.png request still
    // decoding.
    loader.request(Fixture("quad.png"), QSize(200, 200));
    QTRY_VERIFY_WITH_TIMEOUT(!got.isEmpty(), 20000);
    // Settling lets a late huge.png result reach Record, so the count of one proves it was dropped
    // rather than merely slow.
    Settle();
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().path, Fixture("quad.png"));
    QVERIFY(got.first().picture.ok());
}

void TestBrowse::loaderSlotsAreIndependent()
{
    QList<Delivery> got;
    PictureLoader loader;
    Record(loader, got);
    loader.request(Fixture("quad.png"), QSize(32, 32), 1);
    loader.request(Fixture("quad.gif"), QSize(32, 32), 2);
    // QTRY only waits until two results have arrived; Settle below confirms that no third one
    // follows.
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 2, 20000);
    Settle();
    QCOMPARE(got.size(), 2);
    QMap<int, QString> bySlot;
    for (const Delivery &d : std::as_const(got))
        bySlot.insert(d.slot, d.path);
    QCOMPARE(bySlot.value(1), Fixture("quad.png"));
    QCOMPARE(bySlot.value(2), Fixture("quad.gif"));
}

void TestBrowse::loaderCancelledResultNeverArrives()
{
    QList<Delivery> got;
    PictureLoader loader;
    Record(loader, got);
    loader.request(Fixture("quad.png"), QSize(32, 32), 1);
    loader.request(Fixture("quad.gif"), QSize(32, 32), 2);
    // Cancelling slot 1 must also drop a result whose decode has already started, while slot 2
    // keeps running.
    loader.cancel(1);
    QVERIFY(!loader.isPending(1));
    QVERIFY(loader.isPending(2));
    QTRY_VERIFY_WITH_TIMEOUT(!got.isEmpty(), 20000);
    Settle();
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().slot, 2);
}

void TestBrowse::loaderPageRunsInOrderAndDropsStale()
{
    QMutex mutex;
    QStringList started;
    QSemaphore gate;
    // Whatever fails below, the held decode must end or the pool never stops.
    const auto open = qScopeGuard([&gate] { gate.release(); });
    PictureLoader loader;
    // With one decode allowed at a time, a0 runs and a1 and a2 wait, which is why two are queued.
    loader.setMaxRunning(1);
    loader.setDecode([&](const QString &path, QSize size) {
        {
            // Decodes run on other threads, so started is guarded by the mutex, and it is read
            // under the same lock at the end.
            QMutexLocker lock(&mutex);
            started.append(path);
        }
        // a0 holds the only running place until the gate is released, keeping the other requests
        // queued.
        if (path == u"a0")
            gate.acquire();
        DecodedPicture picture;
        // The decode reads no file; it returns a blank image of the asked size.
        picture.image = QImage(size, QImage::Format_RGB32);
        return picture;
    });
    QList<Delivery> got;
    Record(loader, got);
    const QSize box(8, 8);
    loader.requestPage({{QStringLiteral("a0"), box, 0},
                        {QStringLiteral("a1"), box, 1},
                        {QStringLiteral("a2"), box, 2}});
    // a0 is already running, so only a1 and a2 count as queued.
    QCOMPARE(loader.queuedCount(), 2);
    // The next page replaces the waiting requests instead of queueing behind them.
    loader.requestPage({{QStringLiteral("b0"), box, 0}, {QStringLiteral("b1"), box, 1}});
    // b0 and b1 take the places of a1 and a2, and slot 2 stops being pending because the new page
    // has no slot 2.
    QCOMPARE(loader.queuedCount(), 2);
    QVERIFY(!loader.isPending(2));
    gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 2, 20000);
    Settle();
    // a0 finishes, but its result never arrives because slot 0 now belongs to b0; only b0 and b1
    // are delivered, in page order.
    QCOMPARE(got.size(), 2);
    QCOMPARE(got.at(0).path, QStringLiteral("b0"));
    QCOMPARE(got.at(1).path, QStringLiteral("b1"));
    QMutexLocker lock(&mutex);
    // a1 and a2 were never decoded, only a0 and the new page in order.
    QCOMPARE(started,
             QStringList({QStringLiteral("a0"), QStringLiteral("b0"), QStringLiteral("b1")}));
}

// Qt's raster painting hands pieces of large fills and smooth scaling to its
// global pool and waits for them: decodes queued there froze the window's
// painting until they ended.
void TestBrowse::loaderLeavesQtPoolToPainting()
{
    QSemaphore started;
    QSemaphore gate;
    // The held decodes must end before the semaphores they wait on go.
    const auto open = qScopeGuard([&gate] {
        // Frees the blocked decodes, then waits for them to finish before the semaphores and the
        // loader go out of scope.
        gate.release(1000);
        PictureLoader::waitForDecodes();
    });
    PictureLoader loader;
    loader.setDecode([&](const QString &, QSize size) {
        started.release();
        gate.acquire();
        DecodedPicture picture;
        picture.image = QImage(size, QImage::Format_RGB32);
        return picture;
    });
    // One decode per ideal thread count matches the global pool's default thread limit, so decodes
    // there would take every place.
    const int decodes = std::max(1, QThread::idealThreadCount());
    for (int slot = 0; slot < decodes; ++slot)
        loader.request(QStringLiteral("p%1").arg(slot), QSize(8, 8), slot);
    // All decodes must be running and blocked at once before the pool is tried.
    QVERIFY(started.tryAcquire(decodes, 20000));
    std::atomic_bool ran = false;
    // This task can only run while every decode is blocked if the decodes are not occupying Qt's
    // global pool.
    QThreadPool::globalInstance()->start([&ran] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
}

QTEST_MAIN(TestBrowse)
#include "tst_browse.moc"
