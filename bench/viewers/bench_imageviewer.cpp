// SPDX-License-Identifier: GPL-3.0-or-later
// The image viewer with a camera-sized photo: the first fitted view beside
// `vipsthumbnail -s 1280` on the same file, the longest pause of the window
// while the full picture is decoded for 100 %, the next picture (decoded
// ahead) on screen, the time to draw one view at each zoom, and the peak
// memory. Run by hand: bench_imageviewer [width height]   (default 6000 x 4000)
#include "FolderPictures.h"
#include "ImageCanvas.h"
#include "PictureLoader.h"
#include "frmImageViewer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>

using namespace kelvora;

namespace {

qint64 PeakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    }
    return -1;
}

// A photo-like JPEG: smooth bands with grain, so the file is about the size
// a camera writes (a flat picture would decode unrealistically fast).
QString WritePhoto(const QString &folder, const QString &name, int width, int height, int hue)
{
    QImage photo(width, height, QImage::Format_RGB32);
    QRandomGenerator grain(quint32(hue + 1));
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        const QColor band = QColor::fromHsv((hue + y * 90 / height) % 360, 150, 200);
        for (int x = 0; x < width; ++x) {
            const int n = int(grain.bounded(40)) - 20 + (x * 60 / width);
            line[x] = qRgb(std::clamp(band.red() + n, 0, 255), std::clamp(band.green() + n, 0, 255),
                           std::clamp(band.blue() + n, 0, 255));
        }
    }
    const QString path = folder + QLatin1Char('/') + name;
    photo.save(path, "JPEG", 92);
    return path;
}

// CPU time of the calling thread: beside a wall-clock figure it tells work
// on the window's thread from waiting for it.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void WaitUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// vipsthumbnail's time for the same file, best of three; -1 without it.
qint64 VipsMs(const QString &photo, const QString &folder)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (tool.isEmpty())
        return -1;
    qint64 best = -1;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        QProcess::execute(tool, {photo, QStringLiteral("-s"), QStringLiteral("1280"),
                                 QStringLiteral("-o"), folder + QStringLiteral("/tn_%s.jpg")});
        const qint64 ms = clock.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

// The viewer's first fitted view of photo in a 1280 x 800 window, best of three.
qint64 FirstViewMs(const QString &photo)
{
    qint64 best = -1;
    for (int run = 0; run < 3; ++run) {
        frmImageViewer viewer;
        viewer.setWindowState(Qt::WindowNoState);
        viewer.resize(1280, 800);
        viewer.show();
        WaitUntil([&viewer] { return viewer.isVisible(); });
        QElapsedTimer clock;
        clock.start();
        viewer.LoadImage(photo);
        WaitUntil([&viewer] { return !viewer.canvas()->picture().isNull(); });
        viewer.canvas()->viewport()->repaint();
        const qint64 ms = clock.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
        viewer.close();
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 6000;
    const int height = argc > 2 ? std::atoi(argv[2]) : 4000;

    QTemporaryDir dir;
    const QString first = WritePhoto(dir.path(), QStringLiteral("a.jpg"), width, height, 20);
    const QString second = WritePhoto(dir.path(), QStringLiteral("b.jpg"), width, height, 200);
    std::printf("%d x %d photo, %lld KiB\n", width, height, QFile(first).size() / 1024);

    const qint64 vips = VipsMs(first, dir.path());
    const qint64 fitted = FirstViewMs(first);
    if (vips > 0)
        std::printf("first fitted view %lld ms; vipsthumbnail -s 1280 %lld ms; ratio %.2f "
                    "(goal at most 1.5)\n",
                    (long long)fitted, (long long)vips, double(fitted) / vips);
    else
        std::printf("first fitted view %lld ms (vipsthumbnail not installed)\n", (long long)fitted);

    if (QFile refs(QStringLiteral("/proc/self/clear_refs")); refs.open(QIODevice::WriteOnly))
        refs.write("5");
    frmImageViewer viewer;
    viewer.setWindowState(Qt::WindowNoState);
    viewer.resize(1280, 800);
    viewer.show();
    viewer.setFolderPictures({first, second});
    viewer.LoadImage(first);
    WaitUntil([&viewer] { return viewer.pictureSize().isValid(); });

    // The window's longest pause while the full picture is decoded for 100 %.
    QElapsedTimer clock;
    qint64 longestGap = 0;
    qint64 lastTick = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    clock.start();
    heartbeat.start();
    viewer.actualPixels();
    viewer.canvas()->viewport()->repaint();
    WaitUntil([&viewer] { return !viewer.isDecoding(); });
    viewer.canvas()->viewport()->repaint();
    heartbeat.stop();
    std::printf("full picture at actual pixels in %lld ms; longest pause of the window %lld ms "
                "(goal under 100)\n",
                (long long)clock.elapsed(), (long long)longestGap);

    // The next picture, decoded ahead, on screen.
    viewer.fitToWindow();
    WaitUntil([&viewer, &second] { return viewer.decodedAhead().contains(second); });
    clock.restart();
    const double cpuBefore = ThreadCpuMs();
    viewer.step(PictureStep::Next);
    viewer.canvas()->viewport()->repaint();
    std::printf("next picture on screen in %.1f ms, %.1f ms of it working on the window's "
                "thread (goal under 50)\n",
                clock.nsecsElapsed() / 1e6, ThreadCpuMs() - cpuBefore);
    viewer.step(PictureStep::Previous);
    WaitUntil([&viewer] { return viewer.pictureSize().isValid() && !viewer.isDecoding(); });

    for (int item = 0; item < int(viewer.zoomItems().size()); ++item) {
        clock.restart();
        viewer.chooseZoom(item);
        WaitUntil([&viewer] { return !viewer.isDecoding(); });
        const qint64 decodeMs = clock.elapsed();
        ImageCanvas *canvas = viewer.canvas();
        constexpr int Steps = 40;
        clock.restart();
        for (int i = 0; i < Steps; ++i) {
            canvas->horizontalScrollBar()->setValue(i * 25);
            canvas->verticalScrollBar()->setValue(1000 - i * 25);
            canvas->viewport()->repaint();
        }
        std::printf("%-5s canvas %6d x %-6d decoded %5d x %-5d in %5lld ms; %.1f ms per view\n",
                    qPrintable(viewer.zoomItems().at(item)->text()), canvas->canvasSize().width(),
                    canvas->canvasSize().height(), canvas->picture().width(),
                    canvas->picture().height(), (long long)decodeMs,
                    clock.elapsed() / double(Steps));
    }
    std::printf("peak resident memory while viewing: %lld MiB (see bench_imageviewer_memory "
                "for 400 %% alone)\n",
                (long long)PeakMiB());
    PictureLoader::waitForDecodes();
    return 0;
}
