// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window's event loop stops while the Album Printer prints or
// opens its preview: a 5 ms heartbeat timer on the window's thread records
// the longest gap between two beats.
// Every pause of 20 ms or more is listed with the window thread's own CPU
// time in it: little CPU means the thread waited rather than worked.
// bench_heartbeat print <folder> <out.pdf> [--cold]
//     prints every JPEG of the folder through PrintOut (the progress window
//     and all), four to a page, to the PDF file
// bench_heartbeat preview <folder> [--cold] [--hold]
//     opens the preview of every JPEG of the folder at 5 x 6 to a page, and
//     reports the time to the first page on screen; closes it once drawn
//     (--hold: 3 s later, to look at it)
// --cold: the pictures are first dropped from the page cache, as after a
// restart or for a folder not looked at in a while.
#include "DocControl.h"
#include "Messages.h"
#include "PrintCommands.h"
#include "QtPrinterSystem.h"
#include "frmPrintPreview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace kelvora;

namespace {

// The window thread's own CPU time: a pause that used little of it was
// spent waiting (for a lock, another thread, the disk), not working.
qint64 ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class Heartbeat
{
public:
    Heartbeat()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
        m_clock.start();
        m_last = 0;
        m_lastCpu = ThreadCpuMs();
        m_timer.start();
    }
    ~Heartbeat()
    {
        for (const Pause &p : m_pauses)
            std::printf("  pause at %lld ms: %lld ms, %lld ms of it on the window's CPU\n", p.at,
                        p.length, p.cpu);
    }
    Heartbeat(const Heartbeat &) = delete;
    Heartbeat &operator=(const Heartbeat &) = delete;
    qint64 longestGap() const { return m_longest; }

private:
    void beat()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 cpu = ThreadCpuMs();
        m_longest = std::max(m_longest, now - m_last);
        if (now - m_last >= ReportedPause)
            m_pauses.push_back({m_last, now - m_last, cpu - m_lastCpu});
        m_last = now;
        m_lastCpu = cpu;
    }
    struct Pause
    {
        qint64 at;
        qint64 length;
        qint64 cpu;
    };
    static constexpr qint64 ReportedPause = 20; // ms
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_longest = 0;
    std::vector<Pause> m_pauses;
};

class Quiet : public Messenger
{
public:
    void show(MessageIcon, const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
};

// The window that owns the print and the preview, up before the clock
// starts, as the Album Printer is: the first window's one-time start-up
// (fonts, styles) is not the print's.
std::unique_ptr<QWidget> OwnerWindow()
{
    auto owner = std::make_unique<QWidget>();
    owner->resize(400, 300);
    owner->show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return owner;
}

int AddPictures(DocControl &control, const QString &folder, float width, float height)
{
    Doc &doc = control.aDoc();
    doc.setPrintScale(Unit::Inch);
    doc.DocSetting().setSpacingX(0.1f);
    doc.DocSetting().setSpacingY(0.1f);
    doc.DefaultLabel().setStyle(ItemLabel::None);
    doc.DefaultPhoto().setPrintScale(Unit::Inch);
    doc.DefaultPhoto().setPrintWidth(width);
    doc.DefaultPhoto().setPrintHeight(height);
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        doc.Add(file, QDir(folder).absolutePath() + QLatin1Char('/'));
    return int(files.size());
}

void DropFromPageCache(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &file : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
        const int fd = ::open(QFile::encodeName(dir.filePath(file)).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

int Print(const QString &folder, const QString &pdf)
{
    QtPrinterSystem printers;
    printers.selectPdfFile(QFileInfo(pdf).absoluteFilePath());
    DocControl control(printers);
    control.Setup();
    const int count = AddPictures(control, folder, 3.8f, 5.0f);
    Quiet messages;
    const std::unique_ptr<QWidget> owner = OwnerWindow();
    QElapsedTimer clock;
    clock.start();
    Heartbeat heart;
    PrintOut(control, owner.get(), &messages,
             [](QWidget *, DocControl &, int pages, PageRanges &chosen) {
                 chosen = {PageRange{1, pages}};
                 return true;
             });
    std::printf("print: %d pictures in %.2f s, longest pause of the event loop %lld ms\n", count,
                clock.elapsed() / 1000.0, heart.longestGap());
    return 0;
}

int OpenPreview(const QString &folder, qint64 hold)
{
    QtPrinterSystem printers;
    printers.selectPdfFile(QDir::temp().filePath(QStringLiteral("bench-heartbeat.pdf")));
    DocControl control(printers);
    control.Setup();
    const int count = AddPictures(control, folder, 1.4f, 1.6f);
    Quiet messages;
    const std::unique_ptr<QWidget> owner = OwnerWindow();
    QElapsedTimer clock;
    qint64 shown = -1;
    qint64 started = -1;
    qint64 drawn = -1;
    // Watches for the window; a page counts as on screen once the window
    // says so (pageReady), or once the window is visible where it draws
    // before it shows.
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *window = qobject_cast<frmPrintPreview *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        if (shown < 0)
            shown = clock.elapsed();
        if (started < 0 && window->property("pageStarted").toBool())
            started = clock.elapsed();
        const QVariant ready = window->property("pageReady");
        if (drawn < 0 && (!ready.isValid() || ready.toBool()))
            drawn = clock.elapsed();
        if (drawn >= 0 && clock.elapsed() >= drawn + hold)
            window->close();
    });
    watch.start();
    clock.start();
    Heartbeat heart;
    control.aDoc().DocSetting().setHAlignment(2);
    Preview(control, owner.get(), &messages);
    std::printf("preview: %d pictures, %d per page; window after %lld ms, first cells after %lld "
                "ms, first page after %lld ms, longest pause of the event loop %lld ms\n",
                count, control.aDoc().ItemPerPage(), shown, started, drawn, heart.longestGap());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.contains(QStringLiteral("--cold")))
        DropFromPageCache(args[2]);
    if (args.size() >= 4 && args[1] == QLatin1String("print"))
        return Print(args[2], args[3]);
    if (args.size() >= 3 && args[1] == QLatin1String("preview"))
        return OpenPreview(args[2], args.contains(QStringLiteral("--hold")) ? 3000 : 0);
    std::fprintf(stderr, "usage: bench_heartbeat print <folder> <out.pdf> [--cold]\n"
                         "       bench_heartbeat preview <folder> [--cold] [--hold]\n");
    return 2;
}
