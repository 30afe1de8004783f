// SPDX-License-Identifier: GPL-3.0-or-later
// What the window notices while the file list lists a big folder with the
// picture filter: the longest pause of its event loop (a 5 ms heartbeat
// timer), the time until the first rows are painted, the time until the
// whole folder is listed, and the window thread's own CPU time meanwhile.
// Run by hand: bench_listing_pause [file count] [runs]
#include "BenchFolder.h"
#include "FileListView.h"
#include "lvFile.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace kelvora;

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Paints of the list's rows: the first one with rows is the first screenful.
class FirstRows : public QObject
{
public:
    FirstRows(lvFile &list, const QElapsedTimer &clock) : m_list(list), m_clock(clock) {}
    qint64 at = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && at < 0 && m_list.ListCount() > 0) {
            at = m_clock.elapsed();
            // The list as it first shows, for a look (once painted).
            const QString out = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR");
            if (!out.isEmpty())
                QTimer::singleShot(0, [this, out] {
                    m_list.grab().save(out + QStringLiteral("/listing-first-rows.png"));
                });
        }
        return false;
    }

private:
    lvFile &m_list;
    const QElapsedTimer &m_clock;
};

struct Run
{
    qint64 longestGap = 0;
    qint64 firstRows = -1;
    qint64 complete = -1;
    double windowCpuMs = 0;
};

Run ListOnce(lvFile &list, const QString &folder, int expected)
{
    Run run;
    QElapsedTimer clock;
    FirstRows first(list, clock);
    list.innerList()->viewport()->installEventFilter(&first);
    // Not QApplication::quit, which would close the list's window.
    QEventLoop loop;
    QTimer heart;
    heart.setInterval(5);
    qint64 last = 0;
    QObject::connect(&heart, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        run.longestGap = std::max(run.longestGap, now - last);
        last = now;
        if (run.complete < 0 && list.ListCount() == expected && list.Path() == folder) {
            run.complete = now;
            run.windowCpuMs = threadCpuMs() - run.windowCpuMs;
        }
        // A few beats more, for the pause the last rows may cause.
        if (run.complete >= 0 && now - run.complete > 50)
            loop.quit();
    });
    clock.start();
    heart.start();
    run.windowCpuMs = threadCpuMs();
    QTimer::singleShot(0, &list, [&] { list.setPath(folder); });
    loop.exec();
    list.innerList()->viewport()->removeEventFilter(&first);
    run.firstRows = first.at;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const int expected = bench::MakeBenchFolder(dir.path(), count);
    if (expected < 0)
        return 1;
    QTemporaryDir empty;

    lvFile list;
    list.setPath(empty.path());
    list.setPattern(QString::fromLatin1(bench::PicturePattern));
    list.resize(800, 600);
    list.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    std::printf("%d files, %d pass the picture filter\n", count, expected);
    for (int i = 0; i < runs; ++i) {
        list.setPath(empty.path());
        settle.restart();
        while (settle.elapsed() < 100)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        const Run run = ListOnce(list, folder, expected);
        std::printf("run %d: longest pause %lld ms, first rows painted %lld ms, "
                    "complete %lld ms, window thread cpu %.0f ms\n",
                    i + 1, run.longestGap, run.firstRows, run.complete, run.windowCpuMs);
    }
    // The order the list ends in, so a run can be checked by eye.
    std::printf("first %s, last %s\n", qPrintable(list.List(0)),
                qPrintable(list.List(list.ListCount() - 1)));
    return 0;
}
