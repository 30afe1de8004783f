// SPDX-License-Identifier: GPL-3.0-or-later
// bench_print make-corpus <folder> <count> [--exif-thumbnails]
//     writes <count> photo-like 4000 x 3000 JPEG files (every fourth one
//     3000 x 4000), kept when they already exist; with --exif-thumbnails
//     each carries a 160 pixel EXIF thumbnail, as a camera's photo does
// bench_print print <folder> <out.pdf> [--one-by-one]
//     prints every JPEG of the folder to a PDF, four 3.8 x 2.85 inch pictures
//     a page at 300 dpi, as the Album Printer would
// bench_print save-document <folder> <out.kvd>
//     saves that print list as a document, for kelvora /PrintToPDF
#include "DocControl.h"
#include "DocFile.h"
#include "QtPrinterSystem.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentMap>
#include <cstdio>

using namespace kelvora;

namespace {

// Sky, hills, a few round things, grass and twigs (fine detail that a
// camera resolves), and sensor-like noise in every channel: it compresses the
// way a camera picture does, not the way a flat test card does. Every fourth
// picture stands upright, as a portrait shot.
QImage PhotoLike(int index)
{
    QRandomGenerator rng(quint32(index * 7919 + 17));
    const bool portrait = index % 4 == 0;
    const int w = portrait ? 3000 : 4000;
    const int h = portrait ? 4000 : 3000;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = h * 0.55;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor::fromHsv(int(rng.bounded(200, 240)), 120, 240));
    sky.setColorAt(1, QColor::fromHsv(int(rng.bounded(20, 60)), 60, 250));
    p.fillRect(image.rect(), sky);
    for (int layer = 0; layer < 4; ++layer) {
        QPainterPath hill(QPointF(0, h));
        const double base = horizon * 0.75 + layer * h * 0.11 + rng.bounded(200);
        const double amplitude = 120 + rng.bounded(250);
        const double phase = rng.bounded(6.28);
        for (int x = 0; x <= w; x += 40)
            hill.lineTo(x, base + amplitude * std::sin(x / (300.0 + layer * 90) + phase));
        hill.lineTo(w, h);
        p.fillPath(hill,
                   QColor::fromHsv(int(rng.bounded(70, 140)), 120 + layer * 25, 150 - layer * 25));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 25; ++i) {
        const QColor c = QColor::fromHsv(int(rng.bounded(360)), int(rng.bounded(60, 255)),
                                         int(rng.bounded(60, 255)));
        p.setBrush(c);
        const double r = 30 + rng.bounded(220);
        p.drawEllipse(QPointF(rng.bounded(w), rng.bounded(h)), r, r);
    }
    // Blades of grass over the lower third, twigs against the sky.
    for (int i = 0; i < 12000; ++i) {
        const double x = rng.bounded(w);
        const double y = h * 0.66 + rng.bounded(h * 0.34);
        const double length = 15 + rng.bounded(60);
        p.setPen(QPen(QColor::fromHsv(int(rng.bounded(60, 130)), int(rng.bounded(80, 220)),
                                      int(rng.bounded(40, 200))),
                      1 + rng.bounded(2.5)));
        p.drawLine(QPointF(x, y), QPointF(x + rng.bounded(24.0) - 12, y - length));
    }
    for (int i = 0; i < 600; ++i) {
        const double x = rng.bounded(w);
        const double y = rng.bounded(horizon);
        p.setPen(QPen(QColor::fromHsv(30, 80, int(rng.bounded(30, 90))), 1 + rng.bounded(2.0)));
        p.drawLine(QPointF(x, y),
                   QPointF(x + rng.bounded(160.0) - 80, y + rng.bounded(160.0) - 80));
    }
    p.end();
    // Luminance grain plus a little colour noise per channel.
    quint32 seed = quint32(index) * 2654435761u + 1;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 r = next();
            const int n = int((r >> 24) % 7) - 3;
            const int cr = int((r >> 4) % 6 == 0) - int((r >> 4) % 6 == 1);
            const int cb = int((r >> 8) % 6 == 0) - int((r >> 8) % 6 == 1);
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n + cr, 255), qBound(0, qGreen(c) + n, 255),
                           qBound(0, qBlue(c) + n + cb, 255));
        }
    }
    return image;
}

// The JPEG with an EXIF block whose only content is a thumbnail (IFD1), as
// cameras and phones write one: 160 pixels on the long side.
QByteArray WithExifThumbnail(const QByteArray &jpeg, const QImage &image)
{
    QByteArray thumb;
    QBuffer thumbBuffer(&thumb);
    thumbBuffer.open(QIODevice::WriteOnly);
    image.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(&thumbBuffer, "JPEG", 80);
    QByteArray tiff("II*\0", 4);
    QDataStream out(&tiff, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 thumbAt = 8 + 6 + 2 + 3 * 12 + 4;
    out << quint32(8) << quint16(0) << quint32(14); // IFD0: empty, then IFD1
    out << quint16(3);                              // IFD1: three entries
    out << quint16(0x0103) << quint16(3) << quint32(1) << quint16(6) << quint16(0); // JPEG
    out << quint16(0x0201) << quint16(4) << quint32(1) << thumbAt;
    out << quint16(0x0202) << quint16(4) << quint32(1) << quint32(thumb.size());
    out << quint32(0);
    tiff += thumb;
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xff));
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

void SavePhoto(const QImage &image, const QString &file, bool exifThumbnail)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(exifThumbnail ? WithExifThumbnail(jpeg, image) : jpeg);
}

int MakeCorpus(const QString &folder, int count, bool exifThumbnails)
{
    QDir().mkpath(folder);
    QList<int> indexes;
    for (int i = 1; i <= count; ++i)
        indexes << i;
    QtConcurrent::blockingMap(indexes, [&](int i) {
        const QString file =
            QStringLiteral("%1/photo-%2.jpg").arg(folder).arg(i, 3, 10, QChar('0'));
        if (!QFile::exists(file))
            SavePhoto(PhotoLike(i), file, exifThumbnails);
    });
    return 0;
}

// Every JPEG of the folder, four to a page, as the Album Printer would lay them out.
int AddPictures(DocControl &control, const QString &folder)
{
    Doc &doc = control.aDoc();
    doc.DocSetting().setSpacingX(0.1f);
    doc.DocSetting().setSpacingY(0.1f);
    doc.DocSetting().setHAlignment(2);
    doc.DocSetting().setVAlignment(2);
    doc.DefaultLabel().setStyle(ItemLabel::None);
    doc.DefaultPhoto().setPrintWidth(3.8f);
    doc.DefaultPhoto().setPrintHeight(5.0f);
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        doc.Add(file, QDir(folder).absolutePath() + QLatin1Char('/'));
    return int(files.size());
}

// The same print list as a document, for timing the program's own /PrintToPDF.
int SaveDocument(const QString &folder, const QString &path)
{
    QtPrinterSystem printers;
    DocControl control(printers);
    control.Setup();
    AddPictures(control, folder);
    const DocFileResult saved = DocFile::SaveDOCFile(control.aDoc(), path);
    if (!saved) {
        std::fprintf(stderr, "saving failed: %s\n", qPrintable(saved.message));
        return 1;
    }
    return 0;
}

int Print(const QString &folder, const QString &pdf, bool oneByOne)
{
    QtPrinterSystem printers;
    printers.selectPdfFile(QFileInfo(pdf).absoluteFilePath());
    DocControl control(printers);
    control.Setup();
    control.setDecodeAhead(!oneByOne);
    Doc &doc = control.aDoc();
    const int count = AddPictures(control, folder);

    QElapsedTimer clock;
    clock.start();
    const PrintResult layout = control.PrepareLayout();
    if (!layout.ok() || doc.ItemPerPage() != 4) {
        std::fprintf(stderr, "layout failed: %d per page %s\n", doc.ItemPerPage(),
                     qPrintable(layout.error));
        return 1;
    }
    const PrintResult result = control.Print();
    if (!result.ok()) {
        std::fprintf(stderr, "printing failed: %s\n", qPrintable(result.error));
        return 1;
    }
    std::printf("%d pictures, %d pages in %.2f s\n", count, result.pages, clock.elapsed() / 1000.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("make-corpus"))
        return MakeCorpus(args[2], args[3].toInt(),
                          args.contains(QStringLiteral("--exif-thumbnails")));
    if (args.size() >= 4 && args[1] == QLatin1String("save-document"))
        return SaveDocument(args[2], args[3]);
    if (args.size() >= 4 && args[1] == QLatin1String("print"))
        return Print(args[2], args[3], args.contains(QStringLiteral("--one-by-one")));
    std::fprintf(stderr, "usage: bench_print make-corpus <folder> <count> [--exif-thumbnails]\n"
                         "       bench_print print <folder> <out.pdf> [--one-by-one]\n"
                         "       bench_print save-document <folder> <out.kvd>\n");
    return 2;
}
