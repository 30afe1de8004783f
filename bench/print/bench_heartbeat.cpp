// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window's event loop stops while the Album Printer prints or
// opens its preview: a 5 ms heartbeat timer on the window's thread records
// the longest gap between two beats.
// bench_heartbeat print <folder> <out.pdf>
//     prints every JPEG of the folder through PrintOut (the progress window
//     and all), four to a page, to the PDF file
// bench_heartbeat preview <folder>
//     opens the preview of every JPEG of the folder at 5 x 6 to a page, and
//     reports the time to the first page on screen; closes it once drawn
#include "DocControl.h"
#include "Messages.h"
#include "PrintCommands.h"
#include "QtPrinterSystem.h"
#include "frmPrintPreview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace kelvora;

namespace {

class Heartbeat
{
public:
    Heartbeat()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    qint64 longestGap() const { return m_longest; }

private:
    void beat()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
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

int OpenPreview(const QString &folder)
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
        const QVariant ready = window->property("pageReady");
        if (drawn < 0 && (!ready.isValid() || ready.toBool()))
            drawn = clock.elapsed();
        if (drawn >= 0)
            window->close();
    });
    watch.start();
    clock.start();
    Heartbeat heart;
    control.aDoc().DocSetting().setHAlignment(2);
    Preview(control, owner.get(), &messages);
    std::printf("preview: %d pictures, %d per page; window after %lld ms, first page after %lld "
                "ms, longest pause of the event loop %lld ms\n",
                count, control.aDoc().ItemPerPage(), shown, drawn, heart.longestGap());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("print"))
        return Print(args[2], args[3]);
    if (args.size() >= 3 && args[1] == QLatin1String("preview"))
        return OpenPreview(args[2]);
    std::fprintf(stderr, "usage: bench_heartbeat print <folder> <out.pdf>\n"
                         "       bench_heartbeat preview <folder>\n");
    return 2;
}
