// SPDX-License-Identifier: GPL-3.0-or-later
// Thumbnail PNGs through libpng: what Qt (standing in for other programs)
// writes must read back pixel for pixel with its text, and what we write
// must be a PNG that Qt reads the same way.
#include "ThumbnailPng.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>

using namespace kelvora;

namespace {

// Builds a 37 x 23 picture whose channels all change with position, so a lost, moved or altered
// pixel shows. Red rises by 7 per column (at most 36 * 7 = 252) and green by 11 per row (at most
// 22 * 11 = 242), so neither wraps. With transparent set, alpha is (x * 6) % 256, giving 60 at
// column 10; otherwise every pixel is opaque.
QImage Gradient(QImage::Format format, bool transparent)
{
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgba(x * 7, y * 11, (x * y) % 256, transparent ? (x * 6) % 256 : 255));
    // The conversion comes last, so the grey, palette and one-bit rows lose detail here, before
    // any PNG is written.
    return image.convertToFormat(format);
}

// Encodes with Qt's own PNG writer into memory, standing in for another program's thumbnail. The
// image's text keys go into the file along with it, and the reading test depends on that.
QByteArray QtPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

// Qt's decoding of the same bytes is the reference that DecodeThumbnailPng is held to.
QImage QtRead(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

// Compared as 8-bit ARGB: what a cell shows.
void ComparePixels(const QImage &actual, const QImage &expected)
{
    // Size and alpha are checked first, so an opaque picture that decodes with an alpha channel
    // fails even when every pixel value would match.
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(actual.hasAlphaChannel(), expected.hasAlphaChannel());
    // Both sides go to 8-bit ARGB, so a 16-bit or palette image decoded into another layout still
    // compares equal when the visible values agree.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            QCOMPARE(a.pixel(x, y), e.pixel(x, y));
}

} // namespace

class TestThumbnailPng : public QObject
{
    Q_OBJECT

private slots:
    void readsOtherProgramsPngs_data();
    void readsOtherProgramsPngs();
    void writesWhatOthersRead_data();
    void writesWhatOthersRead();
    void refusesWhatIsNoThumbnail_data();
    void refusesWhatIsNoThumbnail();
};

void TestThumbnailPng::readsOtherProgramsPngs_data()
{
    QTest::addColumn<QImage>("image");
    // Each row is one pixel layout Qt's writer can produce: colour, colour with alpha, grey, 16
    // bits per channel, palette and one bit.
    QTest::newRow("RGB") << Gradient(QImage::Format_RGB32, false);
    QTest::newRow("RGBA") << Gradient(QImage::Format_ARGB32, true);
    QTest::newRow("grey") << Gradient(QImage::Format_Grayscale8, false);
    QTest::newRow("16-bit") << Gradient(QImage::Format_RGBA64, true);
    QTest::newRow("palette") << Gradient(QImage::Format_Indexed8, false);
    QTest::newRow("one bit") << Gradient(QImage::Format_Mono, false);
}

void TestThumbnailPng::readsOtherProgramsPngs()
{
    QFETCH(QImage, image);
    // The URI keeps its escaped space, so the text must come back byte for byte and not decoded.
    image.setText(QStringLiteral("Thumb::URI"), QStringLiteral("file:///tmp/a%20b.jpg"));
    image.setText(QStringLiteral("Thumb::MTime"), QStringLiteral("1700000000"));
    const QByteArray png = QtPng(image);

    const QImage decoded = DecodeThumbnailPng(png);
    QVERIFY(!decoded.isNull());
    // The comparison is against Qt's reading of the PNG, not against the source image, because the
    // file may hold less than the image did.
    ComparePixels(decoded, QtRead(png));
    QCOMPARE(decoded.text(QStringLiteral("Thumb::URI")), QStringLiteral("file:///tmp/a%20b.jpg"));
    QCOMPARE(decoded.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1700000000"));
}

void TestThumbnailPng::writesWhatOthersRead_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("text");
    QTest::newRow("RGB, ASCII") << Gradient(QImage::Format_RGB32, false)
                                << QStringLiteral("file:///home/u/p.jpg");
    QTest::newRow("RGBA, Latin-1")
        << Gradient(QImage::Format_ARGB32, true) << QStringLiteral("caf\u00e9");
    // Text beyond Latin-1 cannot go in a plain Latin-1 PNG text chunk, so this row checks that the
    // encoder picks a form that both readers bring back intact.
    QTest::newRow("RGB, beyond Latin-1") << Gradient(QImage::Format_RGB888, false)
                                         << QStringLiteral("\u5199\u771f \u2014 unreadable");
}

void TestThumbnailPng::writesWhatOthersRead()
{
    QFETCH(QImage, image);
    QFETCH(QString, text);
    image.setText(QStringLiteral("X-Test::Value"), text);

    const QByteArray png = EncodeThumbnailPng(image);
    QVERIFY(!png.isEmpty());
    // Qt and DecodeThumbnailPng read the same bytes, and both must give the source pixels and the
    // text unchanged.
    const QImage byQt = QtRead(png);
    QVERIFY(!byQt.isNull());
    // Unlike the reading test, this compares with the source image itself, so the encoder must
    // keep every pixel of these formats.
    ComparePixels(byQt, image);
    QCOMPARE(byQt.text(QStringLiteral("X-Test::Value")), text);

    const QImage byUs = DecodeThumbnailPng(png);
    ComparePixels(byUs, image);
    QCOMPARE(byUs.text(QStringLiteral("X-Test::Value")), text);
}

void TestThumbnailPng::refusesWhatIsNoThumbnail_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray png = QtPng(Gradient(QImage::Format_RGB32, false));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a PNG") << QByteArray("GIF89a and then some bytes");
    // Half of a valid file: the signature and header are still there, so only the missing image
    // data can make the decoder refuse it.
    QTest::newRow("cut short") << png.left(png.size() / 2);
    // A well-formed PNG that is 4097 pixels wide and 1 high; its width is the only reason the
    // decoder has to refuse it.
    QTest::newRow("too large") << QtPng(QImage(4097, 1, QImage::Format_Mono));
}

void TestThumbnailPng::refusesWhatIsNoThumbnail()
{
    QFETCH(QByteArray, bytes);
    // Every row, whether empty, foreign, truncated or oversized, must give a null image.
    QVERIFY(DecodeThumbnailPng(bytes).isNull());
}

QTEST_MAIN(TestThumbnailPng)
#include "tst_thumbnailpng.moc"
