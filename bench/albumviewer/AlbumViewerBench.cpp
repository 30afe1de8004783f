// SPDX-License-Identifier: GPL-3.0-or-later
// One album page: every photo_*.jpg of a folder decoded into 256 x 256 cells
// the way the Album Viewer does it (worker threads, EXIF thumbnails, the
// thumbnail cache), timed from the request to the last picture.
//   bench_album_viewer [--threads N] --cache DIR FOLDER
#include "CellPicture.h"
#include "PictureLoader.h"
#include "ThumbnailCache.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <cstdio>

using namespace kelvora;

namespace {
// Times one album page: every photo_*.jpg in the folder is requested from a PictureLoader as a 256
// x 256 cell and decoded by LoadCellPicture through a ThumbnailCache. The worker count comes from
// --threads, or else from the ideal thread count. Each loaded signal counts failures and down to
// zero, then quits the event loop. One line reports the count, failures, elapsed ms and peak
// resident memory. The exit code is 1 if any picture failed and 2 for usage.
double PeakRssMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   123456 kB" gives 123456 / 1024 = 120.6 MiB. The result is 0
        // when the file or the line is missing.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int threads = QThread::idealThreadCount();
    QString cacheRoot;
    // Options are read only while more than one argument remains, so the last one is always kept
    // as the folder. Unknown options are dropped without their value.
    while (args.size() > 1 && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == u"--threads")
            threads = args.takeFirst().toInt();
        else if (option == u"--cache")
            cacheRoot = args.takeFirst();
    }
    if (args.isEmpty() || cacheRoot.isEmpty()) {
        std::fprintf(stderr, "usage: bench_album_viewer [--threads N] --cache DIR FOLDER\n");
        return 2;
    }
    const QDir folder(args.first());
    const ThumbnailCache cache(cacheRoot);
    PictureLoader loader;
    loader.setMaxRunning(threads);
    loader.setDecode(
        [&cache](const QString &path, QSize size) { return LoadCellPicture(path, size, &cache); });
    QList<PictureLoader::PageRequest> page;
    int slot = 0;
    for (const QString &name : folder.entryList({QStringLiteral("photo_*.jpg")}, QDir::Files))
        page.append({folder.filePath(name), QSize(256, 256), slot++});
    int left = int(page.size());
    int failed = 0;
    QObject::connect(&loader, &PictureLoader::loaded, &app,
                     [&](int, const QString &, const DecodedPicture &picture) {
                         failed += picture.ok() ? 0 : 1;
                         if (--left == 0)
                             app.quit();
                     });
    QElapsedTimer clock;
    clock.start();
    // The clock starts before the request, so queuing and every decode up to the last signal are
    // timed.
    loader.requestPage(page);
    // With no matching files no signal will come, so exec is skipped instead of waiting forever,
    // and pictures=0 is printed.
    if (left > 0)
        app.exec();
    std::printf("pictures=%lld failed=%d ms=%lld peak_rss_mib=%.1f\n", qlonglong(page.size()),
                failed, qlonglong(clock.elapsed()), PeakRssMiB());
    return failed == 0 ? 0 : 1;
}
