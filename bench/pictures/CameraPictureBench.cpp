// SPDX-License-Identifier: GPL-3.0-or-later
// Times phone and camera pictures (HEIC, RAW) to a 256 px thumbnail and to a
// 6 x 4 inch print cell at 300 dpi, best of several runs, one thread.
//
//   bench_camera_pictures [--runs 5] FILE...
//   bench_camera_pictures --make-dng OUT.dng   (a 24 MP DNG with a 1620 x 1080 preview)
//   bench_camera_pictures --dates FOLDER       (the date taken of every picture in it)
#include "DngWriter.h"
#include "ExifDateTaken.h"
#include "FileTypes.h"
#include "PictureDecoder.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>

using namespace kelvora;

namespace {

// A scene with some detail: colour ramps across and down, and fine stripes.
std::array<double, 3> Scene(int x, int y)
{
    // u and v run from 0 to 1 across the 6000 x 4000 picture, so the ramps span the whole frame.
    const double u = x / 6000.0, v = y / 4000.0;
    // The parity of x / 3 + y / 3 flips every three pixels, giving diagonal stripes three pixels
    // wide that add 0.05 to red and blue.
    const double stripe = ((x / 3 + y / 3) & 1) ? 0.05 : 0.0;
    // Every channel stays inside 0 to 1: red tops out at 0.85, green at 0.7 and blue at 0.55, so
    // the gamma step below stays between 0 and 255.
    return {0.1 + 0.7 * u + stripe, 0.1 + 0.6 * v, 0.5 - 0.4 * u * v + stripe};
}

bool MakeDng(const QString &path)
{
    test::DngPicture picture;
    picture.size = QSize(6000, 4000);
    picture.linear = Scene;
    QImage preview(1620, 1080, QImage::Format_RGB32);
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            // Each preview pixel samples the full-size scene with integer scaling; x = 1619 maps
            // to 1619 * 6000 / 1620 = 5996.
            const auto c = Scene(x * 6000 / 1620, y * 4000 / 1080);
            // The 1 / 2.2 power turns the scene's values into display values, e.g. 0.1 becomes
            // about 0.351, which is 89 after scaling and truncation.
            preview.setPixel(x, y,
                             qRgb(int(std::pow(c[0], 1 / 2.2) * 255),
                                  int(std::pow(c[1], 1 / 2.2) * 255),
                                  int(std::pow(c[2], 1 / 2.2) * 255)));
        }
    picture.preview = preview;
    picture.dateTaken = "2024:05:17 08:30:12";
    QFile file(path);
    const QByteArray bytes = test::WriteDng(picture);
    // This succeeds only if the file opens and every byte is written; a short write makes main
    // exit with 1.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

double BestMs(const QString &path, QSize box, int runs, QSize *size)
{
    // The huge start makes the first run's time always become the best.
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const DecodedPicture picture = LoadPictureScaled(path, box);
        // The time covers the whole load and scale, converted from nanoseconds to milliseconds.
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        // On failure main prints -1 ms, and the size stays invalid if no earlier run succeeded.
        if (!picture.ok()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(picture.error));
            return -1;
        }
        *size = picture.image.size();
    }
    return best;
}

// As the date labels of a page of pictures read them, without the cache.
int TimeDates(const QString &folder)
{
    // Only plain files, sorted by name; folders are skipped.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    QElapsedTimer timer;
    timer.start();
    int dated = 0, pictures = 0;
    for (const QFileInfo &file : files) {
        if (!IsPictureFile(file.filePath()))
            continue;
        ++pictures;
        dated += ReadDateTaken(file.filePath()).isValid() ? 1 : 0;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("%d pictures, %d dated: %.1f ms (%.3f ms each)\n", pictures, dated, ms,
                pictures ? ms / pictures : 0.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs per case."), QStringLiteral("n"),
                      QStringLiteral("5")});
    parser.addOption(
        {QStringLiteral("make-dng"), QStringLiteral("Write a 24 MP DNG."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("dates"), QStringLiteral("Time the dates taken in a folder."),
                      QStringLiteral("folder")});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Pictures to time."));
    parser.process(app);
    // --make-dng wins over --dates and over any files, and failure exits with 1.
    if (parser.isSet(QStringLiteral("make-dng")))
        return MakeDng(parser.value(QStringLiteral("make-dng"))) ? 0 : 1;

    if (parser.isSet(QStringLiteral("dates")))
        return TimeDates(parser.value(QStringLiteral("dates")));

    // A missing, zero or non-numeric --runs still gives one run.
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());
    const struct
    {
        const char *name;
        QSize box;
    } cases[] = {{"thumbnail 256", QSize(256, 256)}, {"print cell 6x4 in @300", QSize(1800, 1200)}};
    for (const QString &path : parser.positionalArguments()) {
        for (const auto &c : cases) {
            QSize size;
            const double ms = BestMs(path, c.box, runs, &size);
            std::printf("%-40s %-24s %5d x %-5d %8.1f ms\n", qPrintable(path), c.name, size.width(),
                        size.height(), ms);
        }
    }
    // Exits with 0 even when some file failed to load.
    return 0;
}
