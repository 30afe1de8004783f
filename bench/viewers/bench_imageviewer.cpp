// SPDX-License-Identifier: GPL-3.0-or-later
// How smoothly the image viewer scrolls a large photo: the time to draw one
// view at each zoom, the wait for the sharper decoding, and the peak memory.
// Run by hand: bench_imageviewer [width height]   (default 6000 x 4000)
#include "ImageCanvas.h"
#include "frmImageViewer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 6000;
    const int height = argc > 2 ? std::atoi(argv[2]) : 4000;

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/photo.jpg");
    {
        QImage photo(width, height, QImage::Format_RGB32);
        QPainter painter(&photo);
        for (int y = 0; y < height; y += 100)
            painter.fillRect(0, y, width, 100, QColor::fromHsv((y / 100 * 17) % 360, 180, 220));
        painter.end();
        photo.save(path, "JPEG", 90);
    }
    if (QFile refs(QStringLiteral("/proc/self/clear_refs")); refs.open(QIODevice::WriteOnly))
        refs.write("5");

    frmImageViewer viewer;
    viewer.show();
    QElapsedTimer clock;
    clock.start();
    viewer.LoadImage(path);
    std::printf("%d x %d photo: first view in %lld ms\n", width, height,
                (long long)clock.elapsed());
    for (int item = 0; item < int(viewer.zoomItems().size()); ++item) {
        clock.restart();
        viewer.chooseZoom(item);
        while (viewer.isDecoding())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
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
    std::printf("peak resident memory while viewing: %lld MiB\n", (long long)PeakMiB());
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
