// SPDX-License-Identifier: GPL-3.0-or-later
// Times how long the file list takes to list a large folder, from the start
// to the whole folder shown (bench_listing_pause measures what the window
// notices meanwhile). Run by hand: bench_filelist [file count]
#include "BenchFolder.h"
#include "FileTypeCache.h"
#include "FolderLister.h"
#include "lvFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace kelvora;

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timing
{
    double wallMs;
    double cpuMs; // this process alone, whatever else the machine runs
};

template <typename F> Timing median(int runs, F &&work)
{
    std::vector<double> walls, cpus;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double cpuStart = cpuMs();
        timer.start();
        work();
        walls.push_back(timer.nsecsElapsed() / 1e6);
        cpus.push_back(cpuMs() - cpuStart);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

void report(const char *what, Timing t, int listed = -1)
{
    std::printf("%-44s wall %7.1f ms, cpu %7.1f ms", what, t.wallMs, t.cpuMs);
    if (listed >= 0)
        std::printf(", %d listed", listed);
    std::printf("\n");
}

// The list fills on a thread of its own; this waits until it holds the
// whole folder and has painted it.
void WaitListed(const lvFile &list)
{
    while (list.isListing())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;

    QTemporaryDir dir;
    if (bench::MakeBenchFolder(dir.path(), count) < 0)
        return 1;

    lvFile list;
    list.resize(800, 600);
    list.show();
    QApplication::processEvents();

    const Timing cold = median(1, [&] {
        list.setPath(dir.path()); // every extension is looked up once
        WaitListed(list);
    });
    const int listedAll = list.ListCount();
    const auto refresh = [&] {
        list.Refresh();
        WaitListed(list);
    };
    const Timing warm = median(7, refresh);

    FileTypeCache types;
    const Timing scanOnly =
        median(7, [&] { listFolder(dir.path(), QStringLiteral("*.*"), {}, types); });

    list.setPattern(QString::fromLatin1(bench::PicturePattern));
    WaitListed(list);
    const int listedPictures = list.ListCount();
    const Timing pictures = median(7, refresh);

    const Timing sortSize = median(7, [&] {
        list.sortByColumnClick(1);
        QApplication::processEvents();
    });

    std::printf("files in folder: %d (median of 7 runs unless first)\n", count);
    report("\"*.*\" first listing, types looked up", cold, listedAll);
    report("\"*.*\" refresh and repaint", warm, listedAll);
    report("\"*.*\" folder scan alone (listFolder)", scanOnly);
    report("24-piece picture pattern refresh", pictures, listedPictures);
    report("header click re-sort", sortSize);
    return 0;
}
