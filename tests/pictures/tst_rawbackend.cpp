// SPDX-License-Identifier: GPL-3.0-or-later
// Camera RAW: reduced views from the embedded preview when it is large
// enough, the demosaiced sensor otherwise and at full size, upright for the
// file's orientation; damaged files refused with a reason.
#include "DngWriter.h"
#include "ExifFixtures.h"
#include "PictureDecoder.h"
#include "PictureSize.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The scene: two halves, left and right as the sensor stores them.
const QColor SensorLeft(200, 60, 40);
const QColor SensorRight(40, 90, 200);
// The camera's preview shows other colours, so that the test tells which
// one a picture came from.
const QColor PreviewLeft(40, 190, 60);
const QColor PreviewRight(230, 220, 50);
const QSize Sensor(128, 96);
const QSize Preview(32, 24);

QImage HalvesPicture(QSize size, const QColor &left, const QColor &right)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(left);
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixelColor(x, y, right);
    return image;
}

QByteArray HalvesDng(int orientation)
{
    DngPicture picture;
    picture.size = Sensor;
    const auto left = LinearOf(SensorLeft), right = LinearOf(SensorRight);
    picture.linear = [=](int x, int) {
        return x < Sensor.width() / 2 ? left : right;
    };
    picture.preview = HalvesPicture(Preview, PreviewLeft, PreviewRight);
    picture.orientation = orientation;
    picture.dateTaken = "2024:05:17 08:30:12";
    return WriteDng(picture);
}

bool Near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString Describe(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

class TestRawBackend : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void damaged_data();
    void damaged();
    void pixelsForThePrintCheck();

private:
    QTemporaryDir m_dir;
};

void TestRawBackend::decode_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("size");
    // Where the sensor's left half shows up in the upright picture, and the
    // colours expected there and opposite.
    QTest::addColumn<bool>("leftOnTop");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");

    QTest::newRow("thumbnail from the preview")
        << 1 << QSize(32, 32) << QSize(32, 24) << false << false << PreviewLeft << PreviewRight;
    QTest::newRow("preview too small: half-size sensor")
        << 1 << QSize(48, 48) << QSize(48, 36) << false << false << SensorLeft << SensorRight;
    QTest::newRow("preview too small: whole sensor")
        << 1 << QSize(100, 100) << QSize(100, 75) << false << false << SensorLeft << SensorRight;
    QTest::newRow("full size") << 1 << QSize() << Sensor << false << false << SensorLeft
                               << SensorRight;
    QTest::newRow("turned a quarter clockwise, preview")
        << 6 << QSize(24, 24) << QSize(18, 24) << true << false << PreviewLeft << PreviewRight;
    QTest::newRow("turned a quarter clockwise, full size")
        << 6 << QSize() << Sensor.transposed() << true << false << SensorLeft << SensorRight;
    QTest::newRow("upside down, full size")
        << 3 << QSize() << Sensor << false << true << SensorLeft << SensorRight;
    QTest::newRow("turned a quarter anticlockwise, reduced")
        << 8 << QSize(72, 72) << QSize(54, 72) << true << true << SensorLeft << SensorRight;
}

void TestRawBackend::decode()
{
    QFETCH(int, orientation);
    QFETCH(QSize, box);
    QFETCH(QSize, size);
    QFETCH(bool, leftOnTop);
    QFETCH(bool, mirrored);
    QFETCH(QColor, first);
    QFETCH(QColor, second);

    const QString path = m_dir.filePath(QStringLiteral("o%1.dng").arg(orientation));
    QVERIFY(WriteFile(path, HalvesDng(orientation)));
    const DecodedPicture picture = LoadPictureScaled(path, box);
    QVERIFY2(picture.ok(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), size);
    QCOMPARE(picture.sourceSize, orientation >= 5 ? Sensor.transposed() : Sensor);

    // Samples a quarter of the way in from either end, away from the seam.
    const int w = size.width(), h = size.height();
    QPoint a = leftOnTop ? QPoint(w / 2, h / 4) : QPoint(w / 4, h / 2);
    QPoint b = leftOnTop ? QPoint(w / 2, h - 1 - h / 4) : QPoint(w - 1 - w / 4, h / 2);
    if (mirrored)
        std::swap(a, b);
    const QColor atA = picture.image.pixelColor(a), atB = picture.image.pixelColor(b);
    QVERIFY2(Near(atA, first, 16), qPrintable(Describe(atA) + " for " + Describe(first)));
    QVERIFY2(Near(atB, second, 16), qPrintable(Describe(atB) + " for " + Describe(second)));
}

void TestRawBackend::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = HalvesDng(1);
    QTest::newRow("not a raw file") << Encode(SamplePicture(), "PNG");
    QTest::newRow("cut inside the directories") << whole.left(200);
    QTest::newRow("cut inside the sensor data") << whole.left(whole.size() * 2 / 3);
    QByteArray huge = whole;
    // The sensor's width and height (IFD after the main one): 100000 x 100000.
    const qsizetype at = huge.indexOf(QByteArray("\0\1\4\0\1\0\0\0\x80\0\0\0", 12));
    QVERIFY(at > 0);
    huge.replace(at + 8, 4, QByteArray("\xa0\x86\x01\0", 4));
    huge.replace(at + 20, 4, QByteArray("\xa0\x86\x01\0", 4));
    QTest::newRow("too large") << huge;
}

void TestRawBackend::damaged()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("damaged.dng"));
    QVERIFY(WriteFile(path, bytes));
    // Full size: a thumbnail from an intact preview never reads the sensor data.
    const DecodedPicture picture = LoadPictureScaled(path, QSize());
    QVERIFY2(!picture.ok() || picture.damaged, "a damaged file passes for a whole one");
    if (!picture.ok())
        QVERIFY(!picture.error.isEmpty());
}

// The pre-print resolution check counts the sensor's pixels, not the
// preview's that the file's TIFF structure shows first.
void TestRawBackend::pixelsForThePrintCheck()
{
    const QString path = m_dir.filePath(QStringLiteral("pixels.dng"));
    QVERIFY(WriteFile(path, HalvesDng(6)));
    const PicturePixels pixels = ReadPicturePixels(path);
    QCOMPARE(pixels.kind, PicturePixels::Kind::Raster);
    QCOMPARE(pixels.size, Sensor.transposed());
}

QTEST_MAIN(TestRawBackend)
#include "tst_rawbackend.moc"
