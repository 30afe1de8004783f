// SPDX-License-Identifier: GPL-3.0-or-later
// Fits the pictures of a folder into 256 x 256 boxes, as an album page does,
// and reports wall time, pictures per second and peak memory.
//
//   bench_album_page [--threads N] [--count 25] [--box 256] [--save page.png] FOLDER
#include "FileTypes.h"
#include "PictureDecoder.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent>
#include <cstdio>
#include <sys/resource.h>

using namespace kelvora;

namespace {

// Decodes up to --count pictures from a folder, taken in name order and filtered by IsPictureFile,
// in parallel on a private QThreadPool. Each picture is scaled into a box and then drawn centred
// on a white page of five columns. Two times are taken, decode alone and decode plus drawing.
// Failures go to stderr, the page is saved if asked, and one summary line with peak RSS follows.
// getrusage reports ru_maxrss in kilobytes on Linux, hence the division by 1024. The exit code is
// 1 when any picture failed.
long PeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QImage AlbumPage(const QList<DecodedPicture> &pictures, int box)
{
    constexpr int Columns = 5;
    // The row count rounds up: 25 pictures give 5 rows, and 23 give (23 + 4) / 5 = 5.
    const int rows = int((pictures.size() + Columns - 1) / Columns);
    QImage page(Columns * box, rows * box, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        // For i = 7 and box 256 the cell sits at column 2, row 1, so its corner is (512, 256).
        const QRect cell(int(i % Columns) * box, int(i / Columns) * box, box, box);
        const QImage picture = pictures[i].ok() ? pictures[i].image : FileErrorPicture();
        QRect place(QPoint(), picture.size());
        // The picture is centred in its cell, so one smaller than the box leaves white margins.
        place.moveCenter(cell.center());
        painter.drawImage(place, picture);
    }
    return page;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // some formats draw text, which needs fonts
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"threads", "Worker threads (default: all cores).", "n"});
    parser.addOption({"count", "Pictures on the page (default 25).", "n", "25"});
    parser.addOption({"box", "Box side in pixels (default 256).", "px", "256"});
    parser.addOption({"save", "Write the album page to this PNG file.", "file"});
    parser.addPositionalArgument("folder", "Folder with the pictures.");
    parser.process(app);
    // Exactly one folder is required; otherwise help is shown and the exit code is 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QDir folder(parser.positionalArguments().constFirst());
    QStringList files;
    for (const QFileInfo &info : folder.entryInfoList(QDir::Files, QDir::Name)) {
        if (IsPictureFile(info.filePath()))
            files << info.filePath();
    }
    // Only the first count files are kept. A count above the number of files keeps them all.
    files = files.mid(0, parser.value("count").toInt());
    if (files.isEmpty()) {
        std::fprintf(stderr, "no pictures in %s\n", qPrintable(folder.path()));
        return 1;
    }
    const int box = parser.value("box").toInt();
    QThreadPool pool;
    // Without --threads the pool keeps its default maximum thread count.
    if (parser.isSet("threads"))
        pool.setMaxThreadCount(parser.value("threads").toInt());

    QElapsedTimer timer;
    timer.start();
    // blockingMapped returns the results in the order of files, so pictures[i] belongs to files[i]
    // in the failure report below.
    const QList<DecodedPicture> pictures =
        QtConcurrent::blockingMapped(&pool, files, [box](const QString &path) {
            return LoadPictureScaled(path, QSize(box, box));
        });
    const qint64 decodeNs = timer.nsecsElapsed();
    const QImage page = AlbumPage(pictures, box);
    const qint64 wallNs = timer.nsecsElapsed();

    int failed = 0;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        if (!pictures[i].ok()) {
            ++failed;
            std::fprintf(stderr, "%s: %s\n", qPrintable(files[i]), qPrintable(pictures[i].error));
        }
    }
    if (parser.isSet("save"))
        page.save(parser.value("save"));

    // pictures_per_s uses the wall time, which includes drawing the page, not the decode time
    // alone.
    const double wallS = double(wallNs) / 1e9;
    std::printf("pictures=%lld failed=%d threads=%d wall_s=%.3f decode_s=%.3f "
                "pictures_per_s=%.1f peak_rss_mib=%.1f\n",
                static_cast<long long>(files.size()), failed, pool.maxThreadCount(), wallS,
                double(decodeNs) / 1e9, double(files.size()) / wallS, PeakRssKiB() / 1024.0);
    return failed ? 1 : 0;
}
