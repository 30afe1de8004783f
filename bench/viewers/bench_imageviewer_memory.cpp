// SPDX-License-Identifier: GPL-3.0-or-later
// A 24-megapixel photo at 400 % must not become a 384-megapixel canvas: the
// viewer's peak memory stays under 250 MB, with the neighbours decoded ahead.
// Its own process, so nothing else the tests allocate counts.
#include "ImageCanvas.h"
#include "frmImageViewer.h"

#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <malloc.h>

using namespace kelvora;

namespace {

constexpr qint64 LimitKiB = 250 * 1024;

// The process's peak resident memory since the last reset, in KiB; -1 when
// the system does not say.
qint64 PeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

bool ResetPeak()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

QString WritePhoto(const QString &folder)
{
    QImage photo(6000, 4000, QImage::Format_RGB32);
    photo.fill(QColor(40, 90, 160));
    QPainter painter(&photo);
    for (int i = 0; i < 40; ++i)
        painter.fillRect(i * 150, (i * 97) % 3800, 140, 200, QColor::fromHsv(i * 9, 200, 230));
    painter.end();
    const QString path = folder + QStringLiteral("/photo 6000x4000.jpg");
    return photo.save(path, "JPEG", 90) ? path : QString();
}

} // namespace

class TestImageViewerMemory : public QObject
{
    Q_OBJECT

private slots:
    void largePhotoAtFourHundredPercent()
    {
        QTemporaryDir dir;
        const QString path = WritePhoto(dir.path());
        QVERIFY(!path.isEmpty());
        if (!ResetPeak() || PeakKiB() < 0)
            QSKIP("this system cannot measure peak memory");

        frmImageViewer viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.LoadImage(path));
        QTRY_VERIFY_WITH_TIMEOUT(viewer.pictureSize().isValid(), 60000);
        viewer.chooseZoom(0); // 400%
        ImageCanvas *canvas = viewer.canvas();
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.isDecoding(), 60000);
        // Full resolution, because the zoom needs it, and no more.
        QCOMPARE(canvas->picture().size(), QSize(6000, 4000));
        QVERIFY(qint64(canvas->canvasSize().width()) * canvas->canvasSize().height() >=
                qint64(24000) * 16000 * 95 / 100);

        // Scroll over the picture, drawing each view.
        for (int value : {0, 250, 500, 750, 1000}) {
            canvas->horizontalScrollBar()->setValue(value);
            canvas->verticalScrollBar()->setValue(1000 - value);
            QVERIFY(!canvas->viewport()->grab().isNull());
        }
        const qint64 peak = PeakKiB();
        qInfo("peak resident memory: %lld MiB", peak / 1024);
        QVERIFY2(peak < LimitKiB, qPrintable(QStringLiteral("%1 MiB").arg(peak / 1024)));
    }
};

QTEST_MAIN(TestImageViewerMemory)
#include "bench_imageviewer_memory.moc"
