// SPDX-License-Identifier: GPL-3.0-or-later
// How the Album Printer window keeps up with big folders and big photos, and
// a picture of the window for the documentation.
//
//   bench_albumprinter list 5000            time to list a folder of 5,000 files
//   bench_albumprinter preview PHOTO.jpg    time to show one photo in the preview
//   bench_albumprinter shot FOLDER OUT.png  the window with FOLDER and a print list
//
// Run with QT_QPA_PLATFORM=offscreen (or under xvfb-run).
#include "FolderList.h"
#include "PictureDecoder.h"
#include "PicturePreview.h"
#include "PrintListBox.h"
#include "PrinterSystem.h"
#include "frmAlbumPrinter.h"
#include "lvFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace kelvora;

namespace {

// Drives a real frmAlbumPrinter window from the command line. list times how long the file list
// takes to fill from a folder of empty .jpg files. preview times three showings of one photo and
// one unscaled decode. shot fills the file and print lists and saves a grab of the window. Listing
// and previews finish asynchronously, so WaitListed and WaitShown spin the event loop until the
// widget stops reporting busy or 60 s pass. main picks the command, and the exit code is 0 on
// success, 1 on a wrong count or a failed save, and 2 for usage.
QTextStream out(stdout);

bool WaitListed(const lvFile *files, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    // Each pass handles events for at most 5 ms, so the busy flag is checked often without
    // blocking.
    while (files->isListing() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // This gives false on a timeout. Only Preview reports it; the other callers go on regardless.
    return !files->isListing();
}

bool WaitShown(PicturePreview *preview, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (preview->isLoading() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !preview->isLoading();
}

int ListFolder(int count)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/many/");
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        // For i = 42 the name is photo_00042.jpg. Each file is only opened and then closed empty
        // when it goes out of scope.
        QFile file(folder + QStringLiteral("photo_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
    }
    frmAlbumPrinter window(CurrentPrinterSystem());
    window.show();
    // The window's first layout and paint happen before the clock starts, so they are not timed.
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    window.folderList()->setPath(folder);
    // The list fills on a thread of its own: until it holds the whole folder.
    WaitListed(window.fileList());
    const qint64 listed = clock.elapsed();
    // The clock was already read, so the time spent waiting for the preview is not part of the
    // listed figure.
    WaitShown(window.filePreview());
    out << "listed " << window.fileList()->ListCount() << " files in " << listed << " ms\n";
    // The exit code is 1 when the list holds a different count, for example after a timeout.
    return window.fileList()->ListCount() == count ? 0 : 1;
}

int Preview(const QString &path)
{
    frmAlbumPrinter window(CurrentPrinterSystem());
    window.show();
    QCoreApplication::processEvents();
    PicturePreview *preview = window.filePreview();
    // Each of the three runs is timed on its own, so the first showing can be set against repeats
    // of the same file.
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        preview->showFile(path);
        const bool shown = WaitShown(preview);
        out << "preview " << (shown ? "shown" : "timed out") << " in " << clock.elapsed() << " ms ("
            << (preview->showsError() ? "error picture" : "picture") << ")\n";
    }
    QElapsedTimer clock;
    clock.start();
    // An empty QSize is passed as the target size, and the output reports this as the full-size
    // decode.
    const DecodedPicture full = LoadPictureScaled(path, QSize());
    out << "full-size decode of " << full.sourceSize.width() << "x" << full.sourceSize.height()
        << " takes " << clock.elapsed() << " ms\n";
    return 0;
}

int Shot(const QString &folder, const QString &file)
{
    frmAlbumPrinter window(CurrentPrinterSystem());
    window.resize(1100, 680);
    window.show();
    QCoreApplication::processEvents();
    window.folderList()->setPath(folder);
    WaitListed(window.fileList());
    // This selects the third file, or the last one when there are fewer than three.
    window.fileList()->setListIndex(qMin(2, window.fileList()->ListCount() - 1));
    window.AddAll();
    window.AddBlank();
    PrintListBox *list = window.printListBox();
    list->setFocus();
    // Row 1 is the second print-list entry, so the list preview has a picture to show in the grab.
    list->setCurrentRow(1);
    WaitShown(window.filePreview());
    WaitShown(window.listPreview());
    // One more pass lets the last paints land before the window is grabbed.
    QCoreApplication::processEvents();
    const bool saved = window.grab().save(file);
    out << (saved ? "saved " : "could not save ") << file << "\n";
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == QStringLiteral("list"))
        return ListFolder(args.value(1, QStringLiteral("5000")).toInt());
    if (command == QStringLiteral("preview") && args.size() > 1)
        return Preview(args.at(1));
    if (command == QStringLiteral("shot") && args.size() > 2)
        return Shot(args.at(1), args.at(2));
    out << "usage: bench_albumprinter list N | preview PHOTO | shot FOLDER OUT.png\n";
    return 2;
}
