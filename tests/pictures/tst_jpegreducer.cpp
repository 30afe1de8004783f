// SPDX-License-Identifier: GPL-3.0-or-later
// The reduced JPEG reading must give what Qt's own reader gives (upright,
// same size), only cheaper, and the general loader that now goes through it
// must still describe the file.
#include "JpegReducer.h"
#include "PictureDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace kelvora;

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 200, 0);
const QColor Blue(0, 0, 255);
const QColor Yellow(255, 255, 0);

// Four coloured quarters: every turn and mirror moves them somewhere else.
QImage Quarters(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // The left and top halves round down; for an odd size the right and bottom quarters take the
    // extra column or row.
    const int w = size.width() / 2, h = size.height() / 2;
    p.fillRect(0, 0, w, h, Red);
    p.fillRect(w, 0, size.width() - w, h, Green);
    p.fillRect(0, h, w, size.height() - h, Blue);
    p.fillRect(w, h, size.width() - w, size.height() - h, Yellow);
    return image;
}

// An EXIF block holding only the orientation, in either byte order.
QByteArray ExifSegment(int orientation, bool littleEndian)
{
    // Two bytes in the chosen order: low first for little-endian (II), high first for big-endian
    // (MM).
    auto u16 = [&](int v) {
        const char hi = char((v >> 8) & 0xff), lo = char(v & 0xff);
        QByteArray bytes;
        bytes.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
        return bytes;
    };
    // Four bytes with the upper half zero, which is enough for the small values written here.
    auto u32 = [&](int v) {
        return littleEndian ? u16(v) + u16(0) : u16(0) + u16(v);
    };
    QByteArray tiff = littleEndian ? QByteArray("II") : QByteArray("MM");
    // The magic number 42, the first IFD at offset 8 right after this header, and an IFD with one
    // entry.
    tiff += u16(42) + u32(8) + u16(1);
    // Tag 0x0112 (orientation), type 3 (SHORT), count 1; the value sits in the first two of the
    // four value bytes and the other two are padding.
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);
    // A next-IFD offset of zero ends the chain.
    tiff += u32(0);
    // The APP1 body: Exif, two NULs, then the TIFF block.
    const QByteArray payload = QByteArray("Exif", 4) + QByteArray(2, '\0') + tiff;
    // The JPEG segment length counts its own two bytes but not the FF E1 marker.
    const int length = int(payload.size()) + 2;
    return QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload;
}

QByteArray Jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 95 keeps the quarters' colours close enough for the tolerance of 40 in Close.
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// Gradients, edges and circles: detail that every reduction must keep.
QImage Scene(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // A diagonal gradient plus 40 outlined, antialiased ellipses placed by modular steps, giving
    // both smooth areas and hard edges at many positions.
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(30, 90, 200));
    sky.setColorAt(1, QColor(250, 200, 60));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv(i * 37 % 360, 180, 120 + i * 3));
        p.setPen(QPen(Qt::black, 1 + i % 4));
        p.drawEllipse(QPointF((i * 131) % size.width(), (i * 71) % size.height()), 20 + i * 2,
                      15 + i);
    }
    return image;
}

// Mean and largest difference of any channel.
std::pair<double, int> Difference(const QImage &a, const QImage &b)
{
    // Both images must be the same size: b is read at every coordinate of a.
    qint64 sum = 0;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += qAbs(d);
                worst = qMax(worst, qAbs(d));
            }
        }
    }
    // The mean is taken over three values per pixel, one for each channel.
    return {double(sum) / (3.0 * a.width() * a.height()), worst};
}

bool Close(QRgb pixel, const QColor &colour, int tolerance = 40)
{
    // Each channel must be within the tolerance, 40 by default, so JPEG noise near a quarter's
    // centre still matches.
    return qAbs(qRed(pixel) - colour.red()) <= tolerance &&
           qAbs(qGreen(pixel) - colour.green()) <= tolerance &&
           qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The colour in the middle of each quarter, named by its nearest corner colour.
QString Layout(const QImage &image)
{
    QString out;
    const int w = image.width(), h = image.height();
    // Samples the centre of each quarter in the order top left, top right, bottom left, bottom
    // right, giving RGBY for an unturned picture; ? marks a colour near none of the four.
    for (const QPoint at : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4),
                            QPoint(w / 4, 3 * h / 4), QPoint(3 * w / 4, 3 * h / 4)}) {
        const QRgb p = image.pixel(at);
        out += Close(p, Red)      ? QLatin1Char('R')
               : Close(p, Green)  ? QLatin1Char('G')
               : Close(p, Blue)   ? QLatin1Char('B')
               : Close(p, Yellow) ? QLatin1Char('Y')
                                  : QLatin1Char('?');
    }
    return out;
}

} // namespace

class TestJpegReducer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void matchesQtsReader_data();
    void matchesQtsReader();
    void generalLoaderStillDescribesTheFile_data();
    void generalLoaderStillDescribesTheFile();
    void leavesOtherFilesToTheGeneralLoader_data();
    void leavesOtherFilesToTheGeneralLoader();
    void shrunkLikeAWholeDecodeScaled_data();
    void shrunkLikeAWholeDecodeScaled();
    void longSegmentsAndCutFiles();
    void orientationOfHostileExif_data();
    void orientationOfHostileExif();

private:
    QString write(const QString &name, const QByteArray &bytes)
    {
        // Returns an empty path when the file cannot be written in full, which callers check.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }
    QTemporaryDir m_dir;
};

void TestJpegReducer::matchesQtsReader_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("littleEndian");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");

    const QSize whole;
    // 400 x 240 stored; orientations 5 to 8 stand it upright as 240 x 400.
    for (int o = 1; o <= 8; ++o) {
        const bool sideways = o >= 5;
        // In the 150 box the longer upright side fills 150: 400 by 240 scales by 150/400 to 150 by
        // 90, and the sideways 240 by 400 to 90 by 150.
        const QSize upright = sideways ? QSize(240, 400) : QSize(400, 240);
        // The byte order differs between the whole and half rows of each orientation, so every
        // orientation is read in both orders.
        QTest::addRow("orientation %d, whole", o) << o << (o % 2 == 0) << whole << upright;
        // Half the size: decoded at a reduced DCT scale.
        QTest::addRow("orientation %d, half", o) << o << (o % 2 == 1) << upright / 2 << upright / 2;
        // Not a power of two: reduced, then scaled down to fit.
        QTest::addRow("orientation %d, 150 box", o)
            << o << true << QSize(150, 150) << (sideways ? QSize(90, 150) : QSize(150, 90));
    }
    // A box larger than the picture keeps the stored 400 by 240 instead of enlarging it.
    QTest::newRow("larger box: never enlarged")
        << 1 << true << QSize(1000, 1000) << QSize(400, 240);
}

void TestJpegReducer::matchesQtsReader()
{
    QFETCH(int, orientation);
    QFETCH(bool, littleEndian);
    QFETCH(QSize, box);
    QFETCH(QSize, expected);

    // The JPEG is built without EXIF, and the segment is inserted right after the two-byte start
    // marker.
    QByteArray jpeg = Jpeg(Quarters(QSize(400, 240)));
    jpeg.insert(2, ExifSegment(orientation, littleEndian));
    const QString path = write(QStringLiteral("turned.jpg"), jpeg);
    QVERIFY(!path.isEmpty());

    // The reduced reader and Qt's reader with auto-transform must agree on the upright size and on
    // where each quarter lands.
    const std::optional<ReducedJpeg> reduced = ReadJpegReduced(path, box);
    QVERIFY(reduced.has_value());
    QImageReader reader(path, "jpeg");
    reader.setAutoTransform(true);
    const QImage reference = reader.read();
    QVERIFY(!reference.isNull());

    QCOMPARE(reduced->image.size(), expected);
    // sourceSize is the upright full size, matching the reference: 240 by 400 for orientations 5
    // to 8.
    QCOMPARE(reduced->sourceSize, reference.size());
    QVERIFY(!reduced->grey);
    const QString layout = Layout(reduced->image);
    // Every centre must be a clean quarter colour, or the comparison below could pass on two
    // equally wrong layouts.
    QVERIFY2(!layout.contains(QLatin1Char('?')), qPrintable(layout));
    QCOMPARE(layout, Layout(reference));

    const std::optional<JpegHeader> header = ReadJpegHeader(path);
    QVERIFY(header.has_value());
    QCOMPARE(header->sourceSize, reference.size());
    // The header reader gives the raw EXIF value, 1 to 8, as written into the segment.
    QCOMPARE(header->orientation, orientation);

    // Every reduced view of the file takes this way and must agree with it.
    const DecodedPicture loaded = LoadPictureScaled(path, box);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.image.size(), expected);
    QCOMPARE(loaded.sourceSize, reference.size());
    QCOMPARE(Layout(loaded.image), layout);
}

void TestJpegReducer::generalLoaderStillDescribesTheFile_data()
{
    QTest::addColumn<bool>("grey");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qint64>("colors");

    QTest::newRow("colour at 300 dpi") << false << 300 << qint64(16777216);
    QTest::newRow("grey at 72 dpi") << true << 72 << qint64(256);
}

void TestJpegReducer::generalLoaderStillDescribesTheFile()
{
    QFETCH(bool, grey);
    QFETCH(int, dpi);
    QFETCH(qint64, colors);

    // 800 by 400 into a 100 box gives 100 by 50, a factor of eight.
    QImage picture = Quarters(QSize(800, 400));
    if (grey)
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    // Dots per metre from dots per inch: 300 / 0.0254 rounds to 11811 and 72 to 2835, which read
    // back as 300 and 72.
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    const QString path = write(QStringLiteral("described.jpg"), Jpeg(picture));
    QVERIFY(!path.isEmpty());

    const std::optional<ReducedJpeg> reduced = ReadJpegReduced(path, QSize(100, 100));
    QVERIFY(reduced.has_value());
    // A greyscale source must be flagged as grey by the reduced reader.
    QCOMPARE(reduced->grey, grey);

    const DecodedPicture loaded = LoadPictureScaled(path, QSize(100, 100));
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.image.size(), QSize(100, 50));
    QCOMPARE(loaded.sourceSize, QSize(800, 400));
    // Colour reports 16777216 colours and grey 256, as the data rows give.
    QCOMPARE(loaded.colors, colors);
    QCOMPARE(loaded.dpiX, dpi);
    QCOMPARE(loaded.dpiY, dpi);
}

void TestJpegReducer::leavesOtherFilesToTheGeneralLoader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Quarters(QSize(40, 20)).save(&buffer, "PNG");
    const QByteArray jpeg = Jpeg(Quarters(QSize(400, 240)));

    // A PNG named .jpg and a JPEG named .png must both be refused, so both the name and the bytes
    // have to look like JPEG.
    QTest::newRow("PNG named .jpg") << QStringLiteral("png.jpg") << png;
    QTest::newRow("JPEG under another name") << QStringLiteral("photo.png") << jpeg;
    // Twenty bytes are only the start of the file, so even the header reader gives nothing.
    QTest::newRow("header only") << QStringLiteral("head.jpg") << jpeg.left(20);
    QTest::newRow("empty") << QStringLiteral("empty.jpg") << QByteArray();
}

void TestJpegReducer::leavesOtherFilesToTheGeneralLoader()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(name);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Both readers give no value, leaving the file to the general loader.
    QVERIFY(!ReadJpegReduced(path, QSize(100, 100)).has_value());
    QVERIFY(!ReadJpegHeader(path).has_value());
}

void TestJpegReducer::shrunkLikeAWholeDecodeScaled_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");
    // 1600 x 1200: decoded at 1/2, at full size and at 1/8 before shrinking.
    QTest::newRow("half, then shrunk") << QSize(570, 570) << QSize(570, 428);
    // At 1/2 the decode would be 800 by 600, smaller than the 1000 box, so the whole picture is
    // decoded and shrunk to 1000 by 750.
    QTest::newRow("whole, then shrunk") << QSize(1000, 1000) << QSize(1000, 750);
    // At 1/8 the decode is 200 by 150, still at least 123 by 92, so that reduction is used before
    // shrinking.
    QTest::newRow("eighth, then shrunk") << QSize(123, 123) << QSize(123, 92);
    // A box of exactly half the size needs no shrinking after the 1/2 decode.
    QTest::newRow("exactly half") << QSize(800, 600) << QSize(800, 600);
}

void TestJpegReducer::shrunkLikeAWholeDecodeScaled()
{
    QFETCH(QSize, box);
    QFETCH(QSize, expected);
    const QString path = write(QStringLiteral("scene.jpg"), Jpeg(Scene(QSize(1600, 1200))));
    QVERIFY(!path.isEmpty());
    const std::optional<ReducedJpeg> reduced = ReadJpegReduced(path, box);
    QVERIFY(reduced.has_value());
    // Heights are rounded to nearest: 427.5 gives 428 in the 570 box and 92.25 gives 92 in the 123
    // box.
    QCOMPARE(reduced->image.size(), expected);
    QCOMPARE(reduced->sourceSize, QSize(1600, 1200));

    const QImage whole = QImageReader(path, "jpeg").read();
    // The reference is Qt's full decode scaled smoothly to the same size.
    const QImage reference =
        whole.scaled(expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto [mean, worst] = Difference(reduced->image.convertToFormat(QImage::Format_RGB32),
                                          reference.convertToFormat(QImage::Format_RGB32));
    // The mean allows for the small differences between a reduced decode and a full one, while
    // worst below 64 bounds any single channel.
    QVERIFY2(mean < 2.0 && worst < 64,
             qPrintable(QStringLiteral("mean %1, worst %2").arg(mean).arg(worst)));
}

// Segments longer than the read buffer are skipped, not decoded; a file cut
// short decodes as far as it goes and no further.
void TestJpegReducer::longSegmentsAndCutFiles()
{
    const QByteArray plain = Jpeg(Scene(QSize(1600, 1200)));
    QVERIFY(plain.size() > 65536); // the pixels too take several reads
    QByteArray padded = plain;
    for (int i = 0; i < 3; ++i) {
        // Three APP2 segments of 65000 bytes, each with length 65002, which still fits the
        // two-byte length; each is inserted after the start marker, so all come before the
        // original segments.
        const QByteArray payload(65000, char('a' + i));
        const int length = int(payload.size()) + 2;
        padded.insert(2, QByteArray("\xff\xe2", 2) + char(length >> 8) + char(length & 0xff) +
                             payload);
    }
    const QSize box(570, 570);
    const std::optional<ReducedJpeg> fromPlain =
        ReadJpegReduced(write(QStringLiteral("plain.jpg"), plain), box);
    const std::optional<ReducedJpeg> fromPadded =
        ReadJpegReduced(write(QStringLiteral("padded.jpg"), padded), box);
    QVERIFY(fromPlain && fromPadded);
    // Skipping the padding must give exactly the same pixels.
    QCOMPARE(fromPadded->image, fromPlain->image);

    const std::optional<ReducedJpeg> cut =
        ReadJpegReduced(write(QStringLiteral("cut.jpg"), plain.left(plain.size() / 2)), box);
    QVERIFY(cut.has_value());
    // A cut file still gives the full-size image.
    QCOMPARE(cut->image.size(), fromPlain->image.size());
    const int top = cut->image.height() / 5;
    const auto [topMean, topWorst] =
        Difference(cut->image.copy(0, 0, cut->image.width(), top),
                   fromPlain->image.copy(0, 0, cut->image.width(), top));
    // The top fifth was wholly in the file, so it must match exactly.
    QCOMPARE(topWorst, 0);
    const int bottom = cut->image.height() - top;
    const auto [bottomMean, bottomWorst] =
        Difference(cut->image.copy(0, bottom, cut->image.width(), top),
                   fromPlain->image.copy(0, bottom, cut->image.width(), top));
    QVERIFY(bottomMean > 10); // the missing half is not made up
    // Only the worst difference at the top and the mean difference at the bottom are checked.
    Q_UNUSED(topMean);
    Q_UNUSED(bottomWorst);
}

// An APP1 body ("Exif", two NULs, then TIFF) whose first IFD sits where
// ifdOffset says and claims `count` entries; one orientation entry follows
// the count when it fits.
QByteArray HostileExif(quint32 ifdOffset, quint16 count)
{
    QByteArray body("Exif\0\0II\x2a\0", 10);
    // The IFD offset is written low byte first.
    for (int i = 0; i < 4; ++i)
        body.append(char((ifdOffset >> (8 * i)) & 0xff));
    // The entry count is also written low byte first.
    body.append(char(count & 0xff)).append(char(count >> 8));
    // One twelve-byte IFD entry right after the count; with the IFD at offset 8 it fills TIFF
    // bytes 10 to 21, so the TIFF part is 22 bytes long.
    body.append(QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12));
    return body;
}

// Offsets near the top of their range used to wrap round to small ones and
// send the walk far outside the block.
void TestJpegReducer::orientationOfHostileExif_data()
{
    QTest::addColumn<QByteArray>("app1");
    QTest::addColumn<int>("orientation");
    // Offset 8 puts the IFD right after the header, where the entry is read as orientation 6.
    QTest::newRow("plain") << HostileExif(8, 1) << 6;
    // 0xfffffffe plus the two bytes of the count is 2^32, which is 0 in 32 bits; the walk must
    // refuse it and fall back to 1, the upright orientation.
    QTest::newRow("IFD offset wraps to 0") << HostileExif(0xfffffffe, 1) << 1;
    QTest::newRow("IFD offset wraps to 1") << HostileExif(0xffffffff, 1) << 1;
    // The TIFF part is 22 bytes long, so offset 22 is its very end, with no count left to read.
    QTest::newRow("IFD just past the end") << HostileExif(22, 1) << 1;
    // 65535 entries of 12 bytes each need far more bytes than the one entry present.
    QTest::newRow("more entries than bytes") << HostileExif(8, 0xffff) << 1;
    // Twenty body bytes leave 14 of TIFF: the count is there, but the entry is cut after 4 of its
    // bytes.
    QTest::newRow("cut inside the entry") << HostileExif(8, 1).left(20) << 1;
    // Nine bytes end inside the TIFF header, before the IFD offset.
    QTest::newRow("cut inside the header") << HostileExif(8, 1).left(9) << 1;
}

void TestJpegReducer::orientationOfHostileExif()
{
    QFETCH(QByteArray, app1);
    QFETCH(int, orientation);
    // ExifOrientation takes the APP1 body alone, without the marker or the length.
    QCOMPARE(ExifOrientation(app1), orientation);
}

QTEST_MAIN(TestJpegReducer)
#include "tst_jpegreducer.moc"
