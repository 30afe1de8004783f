// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures for print files come out as whole JPEG files of the picture,
// however much the data outgrows the first guess, and hold no spare memory.
#include "JpegEncoder.h"
#include "NoisePicture.h"

#include <QBuffer>
#include <QTest>

using namespace kelvora;

namespace {

QImage Gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    return image;
}

// The mean difference of all channels, in levels.
double MeanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

class TestJpegEncoder : public QObject
{
    Q_OBJECT

private slots:
    void wholeFiles_data();
    void wholeFiles();
    void refusesWhatItCannotEncode();
};

void TestJpegEncoder::wholeFiles_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("quality");
    // Noise at the highest quality takes twice a byte a pixel: the data
    // outgrows its first room.
    QTest::newRow("noise") << test::NoisePicture(QSize(160, 120), 7) << 100;
    QTest::newRow("smooth") << Gradient(QSize(333, 97)) << PrintJpegQuality;
    QTest::newRow("tiny") << Gradient(QSize(3, 2)) << PrintJpegQuality;
}

void TestJpegEncoder::wholeFiles()
{
    QFETCH(QImage, picture);
    QFETCH(int, quality);
    const QByteArray jpeg = EncodeJpeg(picture, quality);
    QVERIFY(jpeg.startsWith("\xff\xd8"));
    QVERIFY(jpeg.endsWith("\xff\xd9"));
    QCOMPARE(jpeg.capacity(), jpeg.size());
    if (quality == 100)
        QVERIFY(jpeg.size() > 2 * picture.width() * picture.height());
    QImage decoded;
    QVERIFY(decoded.loadFromData(jpeg, "JPEG"));
    QCOMPARE(decoded.size(), picture.size());
    // The same picture as the system's own JPEG writer makes at this quality
    // (both 4:2:0, so the colours of noise are lost alike).
    QByteArray reference;
    QBuffer buffer(&reference);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(picture.save(&buffer, "JPEG", quality));
    const double difference = MeanDifference(decoded, QImage::fromData(reference, "JPEG"));
    QVERIFY2(difference < 0.5, qPrintable(QString::number(difference)));
}

void TestJpegEncoder::refusesWhatItCannotEncode()
{
    QVERIFY(EncodeJpeg(QImage()).isEmpty());
    QImage clear(8, 8, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QVERIFY(EncodeJpeg(clear).isEmpty());
}

QTEST_GUILESS_MAIN(TestJpegEncoder)
#include "tst_jpegencoder.moc"
