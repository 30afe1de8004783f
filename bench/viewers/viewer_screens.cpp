// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of the viewers for a person to look at, taken from the whole
// screen so the window manager's frame shows too. Run by hand under a real X
// server with a window manager, for instance:
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; viewer_screens OUT'
// Writes OUT/image-fit.png (a 6000 x 4000 photo at 72 dpi, as opened),
// OUT/image-plus2.png (after + twice) and OUT/album-names.png.
#include "frmAlbumViewer.h"
#include "frmImageViewer.h"
#include "lvFile.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

using namespace kelvora;

namespace {

QImage Photo(int width, int height, int hue)
{
    QImage photo(width, height, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 250));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 120));
    painter.fillRect(photo.rect(), sky);
    painter.setPen(QPen(Qt::white, qreal(width) / 200));
    painter.drawRect(photo.rect().adjusted(width / 100, width / 100, -width / 100, -width / 100));
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 200, 230));
    painter.drawEllipse(QPoint(width / 2, height / 2), width / 6, width / 6);
    QFont font;
    font.setPixelSize(height / 12);
    painter.setFont(font);
    painter.drawText(photo.rect(), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("%1 x %2").arg(width).arg(height));
    return photo;
}

// A wait that ran out is reported; the picture is taken anyway.
void Check(bool done, const char *what)
{
    if (!done)
        std::fprintf(stderr, "gave up waiting for %s\n", what);
}

void Shoot(const QString &path)
{
    QTest::qWait(700); // the window manager frames and paints
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir dir;

    QImage big = Photo(6000, 4000, 200);
    big.setDotsPerMeterX(2835); // 72 dpi
    big.setDotsPerMeterY(2835);
    const QString photo = dir.filePath(QStringLiteral("IMG_0001.jpg"));
    big.save(photo, "JPEG", 90);
    for (int i = 2; i <= 14; ++i)
        Photo(1200, i % 3 ? 800 : 1600, i * 25)
            .save(dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))),
                  "JPEG", 85);

    {
        frmImageViewer viewer;
        viewer.show();
        Check(QTest::qWaitForWindowExposed(&viewer), "the viewer");
        viewer.LoadImage(photo);
        Check(QTest::qWaitFor(
                  [&] { return viewer.pictureSize().isValid() && !viewer.isDecoding(); }, 30000),
              "the photo");
        Shoot(out + QStringLiteral("/image-fit.png"));
        viewer.activateWindow();
        Check(QTest::qWaitForWindowActive(&viewer), "the viewer's focus");
        QTest::keyClick(&viewer, Qt::Key_Plus);
        QTest::keyClick(&viewer, Qt::Key_Plus);
        Check(QTest::qWaitFor([&] { return !viewer.isDecoding(); }, 30000), "the zoom");
        Shoot(out + QStringLiteral("/image-plus2.png"));
    }
    {
        frmAlbumViewer album;
        album.openFolder(dir.path());
        album.resize(1200, 800);
        album.show();
        Check(QTest::qWaitForWindowExposed(&album), "the Album Viewer");
        Check(QTest::qWaitFor([&] { return !album.fileList()->isListing(); }, 30000),
              "the folder's listing");
        Check(QTest::qWaitFor([&] { return album.pendingCells() == 0; }, 30000), "the thumbnails");
        Shoot(out + QStringLiteral("/album-names.png"));
    }
    return 0;
}
